import { describe, expect, it } from 'vitest';
import { askEarly, invokeAtStart, takeEarly } from './earlyReads';
import { installRegister } from '../test/fakeRegister';

describe('reads asked for early', () => {
  it('are taken only with the same arguments, and a failure reaches the one who takes it', async () => {
    const register = installRegister({ saved_layouts: '{"BOC":{}}' });
    register.handlers.get_saved_payees = () => {
      throw 'database is locked';
    };
    askEarly('get_app_setting', { key: 'saved_layouts', defaultVal: '{}' });
    askEarly('get_saved_payees', {});

    expect(takeEarly('get_app_setting', { key: 'saved_layouts', defaultVal: '' })).toBeUndefined();
    await expect(invokeAtStart('get_app_setting', { key: 'saved_layouts', defaultVal: '{}' })).resolves.toBe('{"BOC":{}}');
    await expect(invokeAtStart('get_saved_payees', {})).rejects.toBe('database is locked');
    expect(takeEarly('get_app_setting', { key: 'saved_layouts', defaultVal: '{}' })).toBeUndefined();
    expect(register.callsOf('get_app_setting')).toHaveLength(1);
  });
});
