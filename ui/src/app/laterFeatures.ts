// Work that belongs to features this version does not have yet (remote bank updates, the
// online guide). The main window's timers and start-up call these;
// until the features exist they do nothing, and say so in the console once.
const told = new Set<string>();
function notYet(name: string) {
  if (told.has(name)) return;
  told.add(name);
  console.info(`${name}: not available in this version`);
}

export async function recordBankDefaultsInUse(_savedLayouts: Record<string, unknown>): Promise<void> {
  notYet('recordBankDefaultsInUse');
}

export async function offerBankUpdates(): Promise<string[]> {
  notYet('offerBankUpdates');
  return [];
}

// Answers whether a new banks document arrived.
export async function fetchRemoteProfiles(): Promise<boolean> {
  notYet('fetchRemoteProfiles');
  return false;
}

export async function refreshOnlineGuide(_force: boolean): Promise<void> {
  notYet('refreshOnlineGuide');
}

