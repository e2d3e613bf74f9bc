import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { commandNames } from './invoke';

// The back end's command table is the one source of truth for the names the page may call.
const tablePath = resolve(__dirname, '../../../src/commands/command_table.cpp');

function backEndCommandNames(): string[] {
  const source = readFileSync(tablePath, 'utf8');
  const table = source.slice(source.indexOf('kCommands{{'));
  return [...table.matchAll(/^\s*\{"([a-z_]+)", [IT], /gm)].map((m) => m[1]);
}

describe('commandNames', () => {
  it('lists the back end table in its order', () => {
    const names = backEndCommandNames();
    expect(names).toHaveLength(44);
    expect([...commandNames]).toEqual(names);
  });
});
