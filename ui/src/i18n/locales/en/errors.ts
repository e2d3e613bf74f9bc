// The back end's failures in words (shell/errorWords); a clerk never reads a code.
const table: Record<string, string> = {
  errPrinterUnavailable: 'The printer is not available. It may have been removed from this computer, or it is switched off or offline.',
  errPrinterUnavailableNamed:
    'The printer "{{printer}}" is not available. It may have been removed from this computer, or it is switched off or offline.',
  errPrinterNotFound: 'The printer is not installed on this computer.',
  errPrinterNotFoundNamed: 'The printer "{{printer}}" is not installed on this computer.',
  errPrintCancelled: 'The print dialog was cancelled.',
  errPrintTimeout: 'The printer did not answer within 2 minutes.',
  errPrintTimeoutNamed: 'The printer "{{printer}}" did not answer within 2 minutes.',
  errPrintBadPageSize: 'The paper size of the printer setup is not valid. Please set up the printer again in Settings → Printer.',
  errPrintFailed: 'The printer could not print it. Please check that it is switched on, has paper and shows no error.',
  errPrintFailedNamed: 'The printer "{{printer}}" could not print it. Please check that it is switched on, has paper and shows no error.',
  errSettingNotAllowed: 'This setting cannot be saved.',
  errUnexpected: 'Something unexpected stopped this. Please try again.',
};

export default table;
