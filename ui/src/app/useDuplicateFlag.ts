// The live duplicate flag of the cheque number: asked 120 ms after the last change; a newer
// change or a failure drops the answer.
import { useEffect, useState } from 'react';
import { invoke } from '../shell/invoke';
import { isRecordableChequeNo } from './chequeForm';

export const DUPLICATE_CHECK_DELAY_MS = 120;

// A find_cheque_no answer that names a recorded cheque.
export const isHit = (answer: unknown) => answer !== null && answer !== undefined && answer !== false;

export function useDuplicateFlag(bank: string, chequeNo: string, dataVersion: number): boolean {
  const [duplicate, setDuplicate] = useState(false);
  useEffect(() => {
    const number = chequeNo.trim();
    if (!isRecordableChequeNo(number) || !bank.trim()) {
      setDuplicate(false);
      return;
    }
    let current = true;
    const timer = window.setTimeout(() => {
      invoke('find_cheque_no', { bank, chequeNo: number }).then(
        (answer) => current && setDuplicate(isHit(answer)),
        () => current && setDuplicate(false),
      );
    }, DUPLICATE_CHECK_DELAY_MS);
    return () => {
      current = false;
      window.clearTimeout(timer);
    };
  }, [bank, chequeNo, dataVersion]);
  return duplicate;
}
