import { describe, expect, test, vi } from 'vitest';
import {
  DEFAULT_SETTINGS,
  loadSettings,
  registeredOptions,
  storedForm,
} from '../../src/lib/settings.js';

describe('loadSettings', () => {
  const cases = [
    ['no item', null, {}, false],
    ['an empty text', '', {}, false],
    ['text that is not JSON', '{leftToken:', {}, true],
    ['JSON null', 'null', {}, true],
    ['some keys missing', '{"leftToken":"L","sheetName":"S"}', { leftToken: 'L', sheetName: 'S' }, false],
    ['keys beyond the sixteen', '{"theme":"dark","rightToken":"R"}', { rightToken: 'R' }, false],
    ['empty and null values', '{"leftToken":"","authorName":null}', {}, false],
    ['values that are not texts', '{"leftToken":5,"rightToken":true,"extraToken":{}}', {}, false],
    ['values of spaces', '{"authorName":"  "}', { authorName: '  ' }, false],
  ];
  test.each(cases)('%s', (_name, stored, taken, reported) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(loadSettings(stored)).toEqual({ ...DEFAULT_SETTINGS, ...taken });
    if (reported) {
      expect(error).toHaveBeenCalledTimes(1);
      expect(error.mock.calls[0][0]).toBe('Failed to parse settings');
    } else {
      expect(error).not.toHaveBeenCalled();
    }
    error.mockRestore();
  });

  test('every one of the sixteen can be replaced', () => {
    const stored = Object.fromEntries(Object.keys(DEFAULT_SETTINGS).map((k) => [k, `v-${k}`]));
    expect(loadSettings(JSON.stringify(stored))).toEqual(stored);
  });
});

describe('storedForm', () => {
  test('the defaults, byte for byte', () => {
    expect(storedForm(DEFAULT_SETTINGS)).toBe(
      '{"leftToken":"_b","rightToken":"_a","extraToken":"_aa","leftHeader":"改修前",' +
        '"rightHeader":"改修後","extraHeader":"補足","leftColor":"#fed7aa","rightColor":"#bbf7d0",' +
        '"extraColor":"#fef08a","subjectColor":"#FFFF00","authorName":"担当者名",' +
        '"registeredSystems":"システムA,システムB,システムC","selectedSystem":"システムA",' +
        '"registeredConditions":"単体テスト,結合テスト","selectedCondition":"単体テスト",' +
        '"sheetName":"検証（開発）"}',
    );
  });

  test('keeps the fixed order and drops anything else', () => {
    const shuffled = { sheetName: 'S', other: 'x', ...DEFAULT_SETTINGS, leftToken: '"\\' };
    const text = storedForm(shuffled);
    expect(Object.keys(JSON.parse(text))).toEqual(Object.keys(DEFAULT_SETTINGS));
    expect(text.startsWith('{"leftToken":"\\"\\\\","rightToken"')).toBe(true);
    expect(JSON.parse(text).sheetName).toBe('検証（開発）');
  });
});

describe('registeredOptions', () => {
  test.each([
    ['システムA,システムB,システムC', ['システムA', 'システムB', 'システムC']],
    [' a ,  b\t', ['a', 'b']],
    ['\u00a0a\u3000,\u3000b\n', ['a', 'b']],
    ['a,,b,', ['a', 'b']],
    [' , ,, ', []],
    ['', []],
    ['a、b', ['a、b']],
    ['a，b,c', ['a，b', 'c']],
    ['a,b,a', ['a', 'b', 'a']],
  ])('%j', (list, options) => {
    expect(registeredOptions(list)).toEqual(options);
  });
});
