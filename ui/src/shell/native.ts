// Thin wrappers over the shell's built-in commands ("plugin:<set>|<command>"), so page code
// never touches the transport. The shell checks each call against the window's grants.
import { invokeRaw, listenRaw } from './ipc';

const call = <T = unknown>(set: string, command: string, args: Record<string, unknown> = {}) =>
  invokeRaw<T>(`plugin:${set}|${command}`, args);

// ---- window "main" (the page draws its own title bar) ----
export const appWindow = {
  minimize: () => call<null>('window', 'minimize'),
  maximize: () => call<null>('window', 'maximize'),
  unmaximize: () => call<null>('window', 'unmaximize'),
  toggleMaximize: () => call<null>('window', 'toggle_maximize'),
  close: () => call<null>('window', 'close'),
  isMaximized: () => call<boolean>('window', 'is_maximized'),
  isMinimized: () => call<boolean>('window', 'is_minimized'),
  isVisible: () => call<boolean>('window', 'is_visible'),
  // Edge resizing needs no call: the shell resizes the frameless window from its outer pixels.
  startDragging: () => call<null>('window', 'start_dragging'),
};

// ---- events from the back end ----
export function listen<T = unknown>(event: string, handler: (payload: T) => void): () => void {
  return listenRaw(event, (p) => handler(p as T));
}

// ---- dialogs ----
export interface DialogFilter {
  name: string;
  extensions: string[];
}
export const dialog = {
  message: (message: string, options: { title?: string; kind?: 'info' | 'warning' | 'error' } = {}) =>
    call<null>('dialog', 'message', { message, ...options }),
  // Resolves with the chosen path, or null when the user cancelled.
  open: (options: { title?: string; defaultPath?: string; filters?: DialogFilter[] } = {}) =>
    call<string | null>('dialog', 'open', options),
  save: (options: { title?: string; defaultPath?: string; filters?: DialogFilter[] } = {}) =>
    call<string | null>('dialog', 'save', options),
};

// ---- files: only paths the user chose in the dialogs above ----
export const fs = {
  readTextFile: (path: string) => call<string>('fs', 'read_text_file', { path }),
  writeTextFile: (path: string, contents: string) => call<null>('fs', 'write_text_file', { path, contents }),
  // Bytes travel as standard base64.
  writeFile: (path: string, data: Uint8Array) => fs.writeBase64File(path, toBase64(data)),
  // Bytes that are base64 already (a PDF from the worker).
  writeBase64File: (path: string, base64: string) => call<null>('fs', 'write_file', { path, data: base64 }),
};

export const path = {
  join: (...parts: string[]) => call<string>('path', 'join', { parts }),
  documentDir: () => call<string>('path', 'document_dir'),
};

// ---- opener ----
export const opener = {
  openUrl: (url: string) => call<null>('opener', 'open_url', { url }),
  revealItemInDir: (path: string) => call<null>('opener', 'reveal_item_in_dir', { path }),
};

// ---- notifications ----
export const notification = {
  isPermissionGranted: () => call<boolean>('notification', 'is_permission_granted'),
  requestPermission: () => call<'granted' | 'denied' | 'default'>('notification', 'request_permission'),
  send: (options: { title: string; body?: string; icon?: string }) => call<null>('notification', 'notify', options),
};

// ---- process ----
export const processControl = {
  relaunch: () => call<null>('process', 'restart'),
};

// ---- printing ----
export const printing = {
  // The system print dialog for the page, on paper of the given size (portrait, as it feeds).
  printDialog: (page: { pageWidthMm: number; pageHeightMm: number }) => call<null>('printing', 'print_dialog', page),
  // A PDF document (as base64) through the system print dialog; resolves once the job is handed over.
  printPdf: (base64: string) => call<null>('printing', 'print_pdf', { data: base64 }),
};

// ---- clipboard ----
export const clipboard = {
  writeText: (text: string) => call<null>('clipboard', 'write_text', { text }),
};

// ---- updater ----
export interface UpdateInfo {
  version: string;
  currentVersion: string;
  notes: string | null;
  pubDate: string | null;
}
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export const updater = {
  // Resolves with the update on offer, or null when the program is current.
  check: () => call<UpdateInfo | null>('updater', 'check'),
  // Progress arrives as "updater://progress" events while the promise is pending.
  downloadAndInstall: async (onEvent?: (e: DownloadEvent) => void) => {
    const unlisten = onEvent ? listen<DownloadEvent>('updater://progress', onEvent) : undefined;
    try {
      return await call<null>('updater', 'download_and_install');
    } finally {
      unlisten?.();
    }
  },
};

function toBase64(bytes: Uint8Array): string {
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(bin);
}
