// The history list: the rows of the chosen dates (or all), reloaded on every change of the
// register; a slow answer of an earlier round never overwrites a newer one. `rows` is the last
// whole answer; `shown` is what the table draws, which may be the first rows of all of them while
// the rest is still read. The past payees feed
// only the payee suggestions: they are asked for once wanted (after the first frame, or when the
// field opens first), then again after every change of the register.
import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke, invokeInParts } from '../shell/invoke';
import { localDateString, type ChequeRow } from './chequeForm';
import { askEarly, invokeAtStart } from './earlyReads';

// Today's cheques, the list's first load, asked for while the page starts.
export function askHistoryAtStart() {
  const today = localDateString();
  askEarly('get_cheques_range', { from: today, to: today });
}

export function useHistory(dataVersion: number) {
  const [from, setFromState] = useState(() => localDateString());
  const [to, setToState] = useState(() => localDateString());
  const [filterOn, setFilterOn] = useState(true);
  const [rows, setRows] = useState<ChequeRow[]>([]);
  // The first rows of a long answer still being read; shown only, never reported on.
  const [early, setEarly] = useState<{ rows: ChequeRow[]; count: number } | null>(null);
  const [historyPayees, setHistoryPayees] = useState<string[]>([]);
  const [firstLoadDone, setFirstLoadDone] = useState(false);
  const [payeesWanted, setPayeesWanted] = useState(false);
  const round = useRef(0);
  const payeeRound = useRef(0);

  useEffect(() => {
    const mine = ++round.current;
    const current = () => mine === round.current;
    const args = filterOn ? { from, to } : { from: null, to: null };
    // Every row may be many: the first screen of them is shown while the rest is read.
    const answered = filterOn
      ? (mine === 1 ? invokeAtStart : invoke)('get_cheques_range', args)
      : invokeInParts('get_cheques_range', args, (first, items) => {
          if (current()) setEarly({ rows: first as ChequeRow[], count: items });
        });
    void answered
      .then(
        (answer) => {
          if (!current()) return;
          setRows(Array.isArray(answer) ? (answer as ChequeRow[]) : []);
          setEarly(null);
        },
        (e) => {
          if (current()) setEarly(null);
          console.error('Cheque range load error:', e);
        },
      )
      .then(() => setFirstLoadDone(true));
  }, [from, to, filterOn, dataVersion]);

  useEffect(() => {
    if (!payeesWanted) return;
    const mine = ++payeeRound.current;
    invoke('get_history_payees', {}).then(
      (answer) => {
        if (mine === payeeRound.current) setHistoryPayees(Array.isArray(answer) ? answer.filter((p): p is string => typeof p === 'string') : []);
      },
      (e) => console.error('Payee list load error:', e),
    );
  }, [payeesWanted, dataVersion]);
  const wantPayees = useCallback(() => setPayeesWanted(true), []);

  const setFrom = useCallback((date: string) => {
    setFromState(date);
    setFilterOn(true);
  }, []);
  const setTo = useCallback((date: string) => {
    setToState(date);
    setFilterOn(true);
  }, []);
  const showToday = useCallback(() => {
    const today = localDateString();
    setFromState(today);
    setToState(today);
    setFilterOn(true);
  }, []);
  const showAll = useCallback(() => {
    const today = localDateString();
    setFromState(today);
    setToState(today);
    setFilterOn(false);
  }, []);

  const shown = early ?? { rows, count: rows.length };

  return { from, to, filterOn, rows, shown, historyPayees, firstLoadDone, wantPayees, setFrom, setTo, setFilterOn, showToday, showAll };
}
