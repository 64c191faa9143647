// A folder of before/after screenshots with Japanese names, as a tester would have one.
import { JPEG, makeFolder, png } from './harness.mjs';

export const EXPECTED_KEYS = ['ログイン画面', '検索結果', '設定画面', '重複'];
export const EXPECTED_FINDINGS = ['重複 の左画像が複数存在します', '検索結果 の左画像が見つかりません'];

export function evidenceFolder() {
  return makeFolder({
    'ログイン画面_b.png': png(64, 48, [220, 80, 60]),
    'ログイン画面_a.jpg': JPEG,
    'ログイン画面_aa.png': png(48, 48, [60, 160, 80]),
    '検索結果_a.png': png(80, 40, [40, 90, 200]),
    '重複_b.png': png(32, 32, [10, 10, 10]),
    '重複_a.png': png(32, 32, [200, 200, 10]),
    'サブ/重複_b.png': png(32, 32, [90, 90, 90]),
    'サブ/設定画面_b.jpg': JPEG,
    'サブ/設定画面_a.png': png(300, 40, [150, 20, 150]),
    'メモ.txt': 'not an image',
  });
}
