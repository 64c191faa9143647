import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { JPEG, makeFolder, openPage, png, removeFolder, rowKeys, until } from './harness.mjs';

let session;
let folder;
const at = (name) => path.join(folder, name);

before(async () => {
  folder = await makeFolder({
    'ホーム画面.png': png(20, 20, [1, 2, 3]),
    '一覧.png': png(20, 20, [4, 5, 6]),
    '詳細.jpg': JPEG,
    '設定.png': png(20, 20, [7, 8, 9]),
    '履歴.png': png(20, 20, [7, 8, 9]),
    '履歴_b.png': png(20, 20, [9, 8, 7]),
    '終了.png': png(20, 20, [3, 2, 1]),
  });
  session = await openPage();
  session.dialogs.open = (options) => (options.directory ? folder : null);
  await session.page.click('text=画像一括選択');
  await until(() => session.count('scan_directory') === 1, 'the first scan');
});

after(async () => {
  await session?.close();
  await removeFolder(folder);
});

const errorLines = () =>
  session.page.$$eval('.bg-red-50 > div', (lines) => lines.map((l) => l.textContent));

test('a cancelled file dialog renames nothing', async () => {
  await session.page.click('text=右側識別子');
  await until(() => session.count('plugin:dialog|open') === 2, 'the file dialog');
  await session.page.waitForTimeout(100);
  assert.equal(session.count('rename_files'), 0);
  assert.deepEqual(session.messages, []);
});

test('the chosen files get the token, the user is told, and the folder is scanned again', async () => {
  const chosen = [at('ホーム画面.png'), at('一覧.png'), at('詳細.jpg')];
  session.dialogs.open = (options) => {
    assert.deepEqual(options, {
      multiple: true,
      filters: [{ name: 'Images', extensions: ['png', 'jpg', 'jpeg', 'bmp'] }],
    });
    return chosen;
  };
  await session.page.click('text=右側識別子');
  await until(() => session.count('scan_directory') === 2, 'the rescan');
  assert.deepEqual(session.lastCall('rename_files').args, { filePaths: chosen, suffix: '_a' });
  assert.deepEqual(session.messages, ['3個のファイルに「_a」を付与しました']);
  assert.ok(existsSync(at('ホーム画面_a.png')) && existsSync(at('詳細_a.jpg')));
  await until(async () => (await rowKeys(session.page)).length === 4, 'four rows');
  assert.deepEqual(await rowKeys(session.page), ['一覧', 'ホーム画面', '詳細', '履歴'].sort(byBytes));
  assert.equal((await errorLines()).length, 4);
});

test('a rename that fails on the second file shows the error and runs no scan', async () => {
  // 履歴_b.png exists already, and a rename never replaces a file.
  session.dialogs.open = () => [at('設定.png'), at('履歴.png'), at('終了.png')];
  const scans = session.count('scan_directory');
  const messages = session.messages.length;
  await session.page.click('text=左側識別子');
  await until(async () => (await errorLines()).length === 1, 'the error line');
  const [line] = await errorLines();
  const failed = `一括リネームに失敗しました: ファイル '${at('履歴.png')}' のリネームに失敗しました: `;
  assert.ok(line.startsWith(failed) && / \(os error 17\)$/.test(line), line);
  assert.equal(session.count('scan_directory'), scans);
  assert.equal(session.messages.length, messages);
  assert.ok(existsSync(at('設定_b.png')), 'the first file stays renamed');
  assert.ok(existsSync(at('履歴.png')) && existsSync(at('終了.png')), 'the others are untouched');
  assert.equal((await rowKeys(session.page)).length, 4);
  assert.ok(session.consoleErrors.some((e) => e.startsWith('Failed to rename files')));
});

function byBytes(a, b) {
  return Buffer.compare(Buffer.from(a), Buffer.from(b));
}
