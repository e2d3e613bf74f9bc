// What the form is drawn and numbered with: layouts, bank choices, the next cheque numbers,
// the default bank, the company card and the saved payees; loaded once at start.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Dispatch, SetStateAction } from 'react';
import { bankList } from '../cheque/banks';
import { builtInLayouts, effectiveBankLayout, type BankLayout } from '../cheque/layouts';
import { invoke } from '../shell/invoke';
import { askEarly, invokeAtStart, takeEarly } from './earlyReads';
import {
  chequeNumbersFrom,
  isRecordableChequeNo,
  parseJsonObject,
  payeeNames,
  type BankChequeNumbers,
  type ChequeForm,
  type ChequeRow,
} from './chequeForm';
import { recordBankDefaultsInUse, subscribeRemoteProfiles } from '../remote/profiles';
import type { SettingsChange } from '../settings/types';

export type { SettingsChange };

export interface CompanyCard {
  name: string;
  logo: string;
}

interface Branding {
  companyName?: unknown;
  logo?: { file?: unknown } | null;
  voucherLogo?: { file?: unknown } | null;
  seal?: { file?: string | null } | null;
  signature?: { file?: string | null } | null;
  startingChequeNo?: unknown;
}


export type Layouts = Record<string, BankLayout>;

const fileOf = (p: { file?: unknown } | null | undefined) => (p && typeof p.file === 'string' ? p.file : '');

export function companyCardOf(branding: Branding | null | undefined): CompanyCard {
  const name = typeof branding?.companyName === 'string' ? branding.companyName : '';
  return { name, logo: fileOf(branding?.voucherLogo) || fileOf(branding?.logo) };
}

const uniq = (names: readonly string[]) => [...new Set(names)];

// The bank choices after the catalogue changed: those kept, in their order, then the catalogue's new names.
function choicesWithCatalogue(current: readonly string[], keep: (bank: string) => boolean): string[] {
  const kept = current.filter(keep);
  return [...kept, ...bankList.filter((b) => !kept.includes(b))];
}

export function layoutsWithSaved(saved: Record<string, unknown>, branding: Branding | null | undefined): Layouts {
  const layouts: Layouts = { ...builtInLayouts };
  for (const bank of Object.keys(saved)) {
    layouts[bank] = effectiveBankLayout(bank, saved[bank] as BankLayout, branding as Parameters<typeof effectiveBankLayout>[2]);
  }
  return layouts;
}

// The banks with cheques for the start-up load, asked for while the first frame renders: the query
// reads the whole register, and nothing can change the register before the form is up.
export function askHistoryBanksAtStart() {
  askEarly('get_history_banks', {});
}

const startupSettings = [
  ['saved_layouts', '{}'],
  ['branding_settings', '{}'],
  ['bank_cheque_numbers', '{}'],
  ['default_bank', 'Default'],
] as const;

// The settings and saved payees of the start-up load, asked for while the page starts: nothing
// writes them before the form is up.
export function askSettingsAtStart() {
  for (const [key, defaultVal] of startupSettings) askEarly('get_app_setting', { key, defaultVal });
  askEarly('get_saved_payees', {});
}

export async function loadSetting(key: string, defaultVal: string, read: typeof invoke<'get_app_setting'> = invoke): Promise<string> {
  const value = await read('get_app_setting', { key, defaultVal });
  return typeof value === 'string' ? value : defaultVal;
}

export function useChequeSettings(setForm: Dispatch<SetStateAction<ChequeForm>>) {
  const [layouts, setLayouts] = useState<Layouts>(() => ({ ...builtInLayouts }));
  const [bankChoices, setBankChoices] = useState<string[]>(() => [...bankList]);
  const [bankChequeNos, setBankChequeNosState] = useState<BankChequeNumbers>({});
  const chequeNosRef = useRef<BankChequeNumbers>({});
  const [defaultBank, setDefaultBank] = useState('Default');
  const [company, setCompany] = useState<CompanyCard>({ name: '', logo: '' });
  const [savedPayees, setSavedPayees] = useState<string[]>([]);
  const [loaded, setLoaded] = useState(false);
  // What the layouts were built from, to build them again when the built-in tables change.
  const savedRef = useRef<Record<string, unknown>>({});
  const brandingRef = useRef<Branding | null>(null);

  const setBankChequeNos = useCallback((next: BankChequeNumbers) => {
    chequeNosRef.current = next;
    setBankChequeNosState(next);
  }, []);

  useEffect(() => {
    let alive = true;
    // Every early answer is taken now, so none is left for a later read.
    const defaultBankAnswer = takeEarly('get_app_setting', { key: 'default_bank', defaultVal: 'Default' });
    const historyBanks = takeEarly('get_history_banks', {});
    (async () => {
      try {
        const [layoutsText, brandingText, numbersText] = await Promise.all([
          loadSetting('saved_layouts', '{}', invokeAtStart),
          loadSetting('branding_settings', '{}', invokeAtStart),
          loadSetting('bank_cheque_numbers', '{}', invokeAtStart),
          invokeAtStart('get_saved_payees', {}).then(
            (answer) => {
              const names = payeeNames(answer);
              if (alive && names.length) setSavedPayees(names);
            },
            (e) => console.error('Saved payees load error:', e),
          ),
        ]);
        if (!alive) return;
        const saved = parseJsonObject(layoutsText);
        const branding = parseJsonObject(brandingText) as Branding;
        const numbers = chequeNumbersFrom(parseJsonObject(numbersText));
        setCompany(companyCardOf(branding));
        setBankChequeNos(numbers);
        await recordBankDefaultsInUse(saved, historyBanks);
        if (!alive) return;
        savedRef.current = saved;
        brandingRef.current = branding;
        if (Object.keys(saved).length) {
          setLayouts(layoutsWithSaved(saved, branding));
          setBankChoices(uniq([...bankList, ...Object.keys(saved)]));
        }
        const bank = (await loadSetting('default_bank', 'Default', defaultBankAnswer ? () => defaultBankAnswer : invoke)) || 'Default';
        if (!alive) return;
        setDefaultBank(bank);
        const starting = typeof branding.startingChequeNo === 'string' ? branding.startingChequeNo : '';
        setForm((f) => ({ ...f, bank, chequeNo: numbers[bank] ?? starting }));
      } catch (e) {
        console.error('SQLite Load Error:', e);
      } finally {
        if (alive) setLoaded(true);
      }
    })();
    return () => {
      alive = false;
    };
  }, [setForm, setBankChequeNos]);

  const applySettingsChange = useCallback(
    (change: SettingsChange) => {
      if (change.branding) setCompany(companyCardOf(change.branding));
      if (change.layouts) {
        const saved = change.layouts;
        savedRef.current = saved;
        brandingRef.current = change.branding ?? null;
        setLayouts(layoutsWithSaved(saved, change.branding));
        setBankChoices(uniq([...bankList, ...Object.keys(saved)]));
      }
      const before = chequeNosRef.current;
      if (change.bankChequeNos) {
        const numbers = change.bankChequeNos;
        setBankChequeNos(numbers);
        setForm((f) => (numbers[f.bank] !== undefined ? { ...f, chequeNo: numbers[f.bank] } : change.chequeNo !== undefined ? { ...f, chequeNo: change.chequeNo } : f));
      } else if (change.chequeNo !== undefined) {
        const chequeNo = change.chequeNo;
        setForm((f) => ({ ...f, chequeNo }));
      }
      if (change.defaultBank) {
        const bank = change.defaultBank;
        setDefaultBank(bank);
        setForm((f) => ({ ...f, bank, chequeNo: before[bank] !== undefined ? before[bank] : f.chequeNo }));
      }
    },
    [setForm, setBankChequeNos],
  );

  const resetBankLayouts = useCallback((banks: readonly string[]) => {
    setLayouts((current) => {
      const next = { ...current };
      for (const bank of banks) {
        if (builtInLayouts[bank]) next[bank] = { ...builtInLayouts[bank] };
        else delete next[bank];
      }
      return next;
    });
    setBankChoices((current) => choicesWithCatalogue(current, (b) => !banks.includes(b) || bankList.includes(b)));
  }, []);

  // A remote update applied, undone or loaded late: the form draws and prints with the tables in force.
  useEffect(
    () =>
      subscribeRemoteProfiles(() => {
        const saved = savedRef.current;
        setLayouts(layoutsWithSaved(saved, brandingRef.current));
        setBankChoices((current) => choicesWithCatalogue(current, (b) => bankList.includes(b) || Object.prototype.hasOwnProperty.call(saved, b)));
      }),
    [],
  );

  // Stores `next` as the bank's next number (read fresh, so other banks' entries are kept).
  const storeNextChequeNo = useCallback(
    async (bank: string, next: string) => {
      try {
        const numbers = chequeNumbersFrom(parseJsonObject(await loadSetting('bank_cheque_numbers', '{}')));
        numbers[bank] = next;
        await invoke('save_app_setting', { key: 'bank_cheque_numbers', value: JSON.stringify(numbers) });
        setBankChequeNos(numbers);
      } catch (e) {
        console.error('Failed to update bank cheque no in SQLite:', e);
      }
    },
    [setBankChequeNos],
  );

  // After a deletion: when the deleted cheque was the last one numbered for its bank, its
  // number becomes the next one again.
  const rollBackChequeNo = useCallback(
    async (cheque: Pick<ChequeRow, 'bank' | 'chequeNo'>) => {
      const deleted = (cheque.chequeNo ?? '').trim();
      const bank = cheque.bank ?? '';
      if (!bank || !isRecordableChequeNo(deleted) || !/^\d+$/.test(deleted)) return;
      try {
        const numbers = chequeNumbersFrom(parseJsonObject(await loadSetting('bank_cheque_numbers', '{}')));
        const stored = numbers[bank];
        if (stored === undefined || !/^\d+$/.test(stored.trim()) || BigInt(stored.trim()) !== BigInt(deleted) + 1n) return;
        numbers[bank] = deleted;
        await invoke('save_app_setting', { key: 'bank_cheque_numbers', value: JSON.stringify(numbers) });
        setBankChequeNos(numbers);
        setForm((f) => (f.bank === bank ? { ...f, chequeNo: deleted } : f));
      } catch (e) {
        console.error('Cheque no rollback error:', e);
      }
    },
    [setForm, setBankChequeNos],
  );

  return {
    layouts,
    bankChoices,
    bankChequeNos,
    chequeNosRef,
    setBankChequeNos,
    defaultBank,
    company,
    savedPayees,
    setSavedPayees,
    loaded,
    applySettingsChange,
    resetBankLayouts,
    storeNextChequeNo,
    rollBackChequeNo,
  };
}
