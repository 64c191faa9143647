import { expect, test } from 'vitest';
import { DEFAULT_SETTINGS } from '../../src/lib/settings.js';
import { defaultSaveName } from '../../src/lib/save-name.js';

const at = (y, m, d, h = 12) => new Date(y, m - 1, d, h, 0, 0);

test.each([
  [at(2025, 3, 5), {}, ' ログイン画面', '250305-【担当者名】【単体テスト】システムA-ログイン画面.xlsx'],
  [at(2030, 1, 1, 0), {}, '', '300101-【担当者名】【単体テスト】システムA.xlsx'],
  [at(2099, 12, 31, 23), {}, '   \u3000\n', '991231-【担当者名】【単体テスト】システムA.xlsx'],
  [at(2025, 11, 9), {}, '\u3000件名 あり\n', '251109-【担当者名】【単体テスト】システムA-件名 あり.xlsx'],
  [at(2025, 3, 5), { authorName: '' }, '', '250305-【】【単体テスト】システムA.xlsx'],
  [
    at(2025, 3, 5),
    { authorName: ' 山田/太郎 ', selectedCondition: '', selectedSystem: 'X:Y' },
    'a',
    '250305-【 山田/太郎 】【】X:Y-a.xlsx',
  ],
])('%s %j %j', (now, changed, subject, name) => {
  expect(defaultSaveName(now, { ...DEFAULT_SETTINGS, ...changed }, subject)).toBe(name);
});
