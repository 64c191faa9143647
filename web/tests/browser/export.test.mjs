import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { openPage, removeFolder, rowKeys, until } from './harness.mjs';
import { EXPECTED_KEYS, evidenceFolder } from './fixture.mjs';

let session;
let folder;

before(async () => {
  folder = await evidenceFolder();
  // 2029-12-31 15:30 UTC is already 1 January 2030 in Tokyo: the proposed name takes the local date.
  session = await openPage({
    context: { timezoneId: 'Asia/Tokyo', fixedTime: new Date('2029-12-31T15:30:00Z') },
  });
  session.dialogs.open = () => folder;
  await session.page.click('text=画像一括選択');
  await until(async () => (await rowKeys(session.page)).length === 4, 'the scanned rows');
  assert.deepEqual(await rowKeys(session.page), EXPECTED_KEYS);
});

after(async () => {
  await session?.close();
  await removeFolder(folder);
});

function itemKeys(workbook) {
  const script = [
    'import sys, openpyxl',
    'ws = openpyxl.load_workbook(sys.argv[1]).active',
    'print("\\n".join(str(ws.cell(row=r, column=2).value) for r in range(4, ws.max_row + 1, 2)))',
  ].join('\n');
  return execFileSync('/usr/bin/python3', ['-c', script, workbook], { encoding: 'utf8' })
    .trim()
    .split('\n');
}

async function rowBox(index) {
  return session.page.locator('tbody:first-of-type tr').nth(index).boundingBox();
}

test('a pointer drag moves the third row to the top after the glide, sending nothing', async () => {
  const { page } = session;
  const calls = session.calls.length;
  const from = await rowBox(2);
  const to = await rowBox(0);
  await page.mouse.move(from.x + 200, from.y + from.height / 2);
  await page.mouse.down();
  for (let step = 1; step <= 10; step++) {
    await page.mouse.move(from.x + 200, from.y + from.height / 2 - ((from.y - to.y + 10) * step) / 10);
    await page.waitForTimeout(20);
  }
  // The list checks the pointer on its own clock: hold still until the gap has opened at the top.
  await until(async () => (await rowKeys(page))[0] === '設定画面', 'the gap at the top');
  await page.mouse.up();
  await page.waitForTimeout(600);
  assert.deepEqual(await rowKeys(page), ['設定画面', 'ログイン画面', '検索結果', '重複']);
  const sent = session.calls.slice(calls).map((c) => c.cmd);
  assert.ok(sent.every((cmd) => cmd === 'read_file_base64'), `sent ${sent}`);
});

test('Space, Down, Down, Space moves the focused second row two places down', async () => {
  const { page } = session;
  await page.locator('tbody:first-of-type tr').nth(1).focus();
  for (const key of ['Space', 'ArrowDown', 'ArrowDown', 'Space']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(400);
  assert.deepEqual(await rowKeys(page), ['設定画面', '検索結果', '重複', 'ログイン画面']);
});

test('the zone carries the reorderable list\'s own description', async () => {
  const described = await session.page.$eval('tbody:first-of-type', (zone) =>
    document.getElementById(zone.getAttribute('aria-describedby')).textContent,
  );
  assert.equal(described, 'Tab to one the items and press space-bar or enter to start dragging it');
});

test('a cancelled save dialog sends nothing and shows nothing', async () => {
  session.dialogs.save = () => null;
  const messages = session.messages.length;
  await session.page.click('text=Excel出力');
  await until(() => session.count('plugin:dialog|save') === 1, 'the save dialog');
  await session.page.waitForTimeout(100);
  assert.equal(session.count('generate_excel'), 0);
  assert.equal(session.messages.length, messages);
  assert.equal(await session.page.isEnabled('text=Excel出力'), true);
});

test('the export proposes the dated name and writes the rows in screen order', async () => {
  const { page } = session;
  await page.fill('#subjectTop', ' ログイン画面 ');
  const book = path.join(folder, 'out.xlsx');
  let seen;
  session.dialogs.save = (options) => {
    seen = options;
    return book;
  };
  let release;
  session.hold.generate_excel = new Promise((r) => (release = r));
  await page.click('text=Excel出力');
  await until(() => session.count('generate_excel') === 1, 'the export call');
  assert.equal(await page.isDisabled('text=出力中...'), true);
  release();
  delete session.hold.generate_excel;
  await until(() => session.messages.includes('Excelの出力が完了しました'), 'the success message');
  await page.waitForSelector('text=Excel出力');
  assert.equal(await page.isEnabled('text=Excel出力'), true);

  assert.deepEqual(seen, {
    filters: [{ name: 'Excel', extensions: ['xlsx'] }],
    defaultPath: '300101-【担当者名】【単体テスト】システムA-ログイン画面.xlsx',
  });
  const { args } = session.lastCall('generate_excel');
  assert.equal(args.subject, ' ログイン画面 ');
  const screenOrder = ['設定画面', '検索結果', '重複', 'ログイン画面'];
  assert.deepEqual(args.pairs.map((p) => p.id), screenOrder);
  assert.deepEqual(itemKeys(book), screenOrder);
});

test('a failed export shows the writer\'s text in a message box and enables the button again', async () => {
  session.dialogs.save = () => path.join(folder, 'no-such-folder', 'out.xlsx');
  const messages = session.messages.length;
  await session.page.click('text=Excel出力');
  await until(() => session.messages.length > messages, 'the failure message');
  const [message] = session.messages.slice(messages);
  assert.match(message, /^Excelの出力に失敗しました: .+/);
  assert.equal(await session.page.isEnabled('text=Excel出力'), true);
  assert.equal(await session.page.$('.bg-red-50 >> text=Excel'), null);
  assert.ok(session.consoleErrors.some((e) => e.startsWith('Export failed')));
});
