// The banks the page knows and the correction of misspelt bank names.

/** Bank names in the order the bank field lists them. Mutable: remote bank updates add and remove names. */
export const bankList: string[] = [
  'Default',
  'Amana Bank',
  'AXIS Bank',
  'BOC',
  'Cargills Bank',
  'Citi Bank',
  'Commercial Bank',
  'Deutsche Bank',
  'DFCC Bank',
  'Habib Bank',
  'HNB',
  'HSBC Bank',
  'ICICI Bank',
  'Indian Bank',
  'Indian Overseas Bank',
  'MCB Bank',
  'NDB',
  'NTB',
  'Pan Asia Bank',
  'Peoples Bank',
  'Public Bank',
  'Sampath Bank',
  'Sanasa Bank',
  'Seylan Bank',
  'Standard Chartered Bank',
  'State Bank of India',
  'Union Bank',
];

/** Misspelt bank name -> the catalogue's name. */
export const bankNameAliases: Record<string, string> = {
  'AXIX Bank': 'AXIS Bank',
};

/** The catalogue name for a misspelt one; anything else (also a non-text) comes back as given, untrimmed. */
export function canonicalBankName<T>(name: T): T | string {
  if (typeof name !== 'string') return name;
  const wanted = name.trim().toLowerCase();
  for (const [alias, correct] of Object.entries(bankNameAliases)) {
    if (alias.toLowerCase() === wanted) return correct;
  }
  return name;
}

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const hasOwn = (value: object, key: string) => Object.prototype.hasOwnProperty.call(value, key);
// A plain assignment of "__proto__" would change the prototype instead of adding a member.
const setOwn = (table: Record<string, unknown>, key: string, value: unknown) =>
  Object.defineProperty(table, key, { value, enumerable: true, writable: true, configurable: true });

// Re-keys a bank-keyed object; an entry under the correct name always wins over one under an alias.
function rekeyByBank(source: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(source)) {
    const correct = canonicalBankName(key);
    if (correct === key) {
      setOwn(out, key, value);
    } else if (!hasOwn(source, correct) && !hasOwn(out, correct)) {
      setOwn(out, correct, value);
    }
  }
  return out;
}

/** A copy of a backup object with every bank name corrected; a non-object comes back unchanged. */
export function normalizeBackupBankNames<T>(backup: T): T {
  if (!isPlainObject(backup)) return backup;
  const copy: Record<string, unknown> = { ...backup };
  for (const member of ['layouts', 'bankChequeNos']) {
    const value = copy[member];
    if (isPlainObject(value)) copy[member] = rekeyByBank(value);
  }
  // Only the records whose bank is misspelt are copied: a restore may carry 100,000 of them.
  const records = copy.records;
  if (Array.isArray(records)) {
    let fixed: unknown[] | null = null;
    for (let i = 0; i < records.length; i++) {
      const record: unknown = records[i];
      if (!isPlainObject(record) || typeof record.bank !== 'string') continue;
      const bank = canonicalBankName(record.bank);
      if (bank === record.bank) continue;
      fixed ??= records.slice();
      fixed[i] = { ...record, bank };
    }
    if (fixed) copy.records = fixed;
  }
  if (copy.defaultBank) copy.defaultBank = canonicalBankName(copy.defaultBank);
  return copy as T;
}
