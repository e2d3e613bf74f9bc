// The history list: the rows of the chosen dates (or all), reloaded on every change of the
// register; a slow answer of an earlier round never overwrites a newer one.
import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../shell/invoke';
import { localDateString, type ChequeRow } from './chequeForm';

export function useHistory(dataVersion: number) {
  const [from, setFromState] = useState(() => localDateString());
  const [to, setToState] = useState(() => localDateString());
  const [filterOn, setFilterOn] = useState(true);
  const [rows, setRows] = useState<ChequeRow[]>([]);
  const [historyPayees, setHistoryPayees] = useState<string[]>([]);
  const [firstLoadDone, setFirstLoadDone] = useState(false);
  const round = useRef(0);

  useEffect(() => {
    const mine = ++round.current;
    const current = () => mine === round.current;
    const args = filterOn ? { from, to } : { from: null, to: null };
    const chequesDone = invoke('get_cheques_range', args).then(
      (answer) => {
        if (current()) setRows(Array.isArray(answer) ? (answer as ChequeRow[]) : []);
      },
      (e) => console.error('Cheque range load error:', e),
    );
    const payeesDone = invoke('get_history_payees', {}).then(
      (answer) => {
        if (current()) setHistoryPayees(Array.isArray(answer) ? answer.filter((p): p is string => typeof p === 'string') : []);
      },
      (e) => console.error('Payee list load error:', e),
    );
    void Promise.all([chequesDone, payeesDone]).then(() => setFirstLoadDone(true));
  }, [from, to, filterOn, dataVersion]);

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

  return { from, to, filterOn, rows, historyPayees, firstLoadDone, setFrom, setTo, setFilterOn, showToday, showAll };
}
