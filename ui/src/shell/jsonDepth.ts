// Stored settings and backup files are read back as JSON; the walks that follow them (copies,
// fingerprints, the bridge) recurse, and a hostile value nested a hundred thousand levels deep
// would overflow the stack. Readers refuse such values with a plain error instead.

// Well inside the bridge's own limit, with room for the arguments a value travels in.
export const MAX_JSON_DEPTH = 48;

export class JsonTooDeepError extends Error {
  constructor() {
    super(`The stored value is nested deeper than ${MAX_JSON_DEPTH} levels`);
  }
}

/** Whether arrays and objects in `value` nest deeper than `max` levels; walks without recursion. */
export function nestedDeeperThan(value: unknown, max: number = MAX_JSON_DEPTH): boolean {
  const stack: [unknown, number][] = [[value, 0]];
  while (stack.length) {
    const [v, depth] = stack.pop()!;
    if (v === null || typeof v !== 'object') continue;
    if (depth >= max) return true;
    const items = Array.isArray(v) ? v : Object.values(v);
    for (const item of items) if (item !== null && typeof item === 'object') stack.push([item, depth + 1]);
  }
  return false;
}

/** JSON.parse for stored values: throws on bad text and on a value nested too deep. */
export function parseBoundedJson(text: string): unknown {
  const value: unknown = JSON.parse(text);
  if (nestedDeeperThan(value)) throw new JsonTooDeepError();
  return value;
}
