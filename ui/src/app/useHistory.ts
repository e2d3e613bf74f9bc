// The history list: the rows of the chosen dates (or all), reloaded on every change of the
// register; a slow answer of an earlier round never overwrites a newer one. The past payees feed
// only the payee suggestions: they are asked for once wanted (after the first frame, or when the
// field opens first), then again after every change of the register.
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
  const [payeesWanted, setPayeesWanted] = useState(false);
  const round = useRef(0);
  const payeeRound = useRef(0);

  useEffect(() => {
    const mine = ++round.current;
    const current = () => mine === round.current;
    const args = filterOn ? { from, to } : { from: null, to: null };
    void invoke('get_cheques_range', args)
      .then(
        (answer) => {
          if (current()) setRows(Array.isArray(answer) ? (answer as ChequeRow[]) : []);
        },
        (e) => console.error('Cheque range load error:', e),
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

  return { from, to, filterOn, rows, historyPayees, firstLoadDone, wantPayees, setFrom, setTo, setFilterOn, showToday, showAll };
}
