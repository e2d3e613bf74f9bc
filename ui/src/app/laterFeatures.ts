// Work that belongs to features this version does not have yet (the online guide). The main
// window's timers and start-up call these;
// until the features exist they do nothing, and say so in the console once.
const told = new Set<string>();
function notYet(name: string) {
  if (told.has(name)) return;
  told.add(name);
  console.info(`${name}: not available in this version`);
}

export async function refreshOnlineGuide(_force: boolean): Promise<void> {
  notYet('refreshOnlineGuide');
}

