import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibleNodes, openPage, removeFolder, rowKeys, until } from './harness.mjs';
import { EXPECTED_FINDINGS, EXPECTED_KEYS, evidenceFolder } from './fixture.mjs';

let session;
let folder;

before(async () => {
  folder = await evidenceFolder();
  session = await openPage();
});

after(async () => {
  await session?.close();
  await removeFolder(folder);
});

const thumbnails = () =>
  session.page.$$eval('img[alt=Preview]', (images) => images.map((i) => i.getAttribute('src')));

test('a cancelled folder dialog changes nothing', async () => {
  session.dialogs.open = () => null;
  await session.page.click('text=画像一括選択');
  await until(() => session.count('plugin:dialog|open') === 1, 'the folder dialog');
  assert.equal(session.count('scan_directory'), 0);
  assert.equal(await session.page.isVisible('text=データがありません'), true);
});

// The error box stays in the document as a status region, so that its lines are announced when
// they come; while empty it must not show or shift the layout.
test('before any finding the error box is an empty polite status region that takes no room', async () => {
  const { page } = session;
  const regions = (await accessibleNodes(session)).filter((n) => n.role === 'status');
  assert.deepEqual(regions, [{ role: 'status', name: '', live: 'polite' }]);
  // With no folder line either, the table card sits one 8 px gap below the toolbar card.
  const gap = await page.$$eval('.card', ([toolbar, table]) =>
    table.getBoundingClientRect().top - toolbar.getBoundingClientRect().bottom,
  );
  assert.equal(gap, 8);
  await page.evaluate(() => (window.regionAtStart = document.querySelector('[role=status]')));
});

test('a chosen folder scans into rows, findings and thumbnails', async () => {
  const { page } = session;
  session.dialogs.open = (options) => {
    assert.deepEqual(options, { directory: true, multiple: false });
    return folder;
  };
  await page.click('text=画像一括選択');
  await until(async () => (await rowKeys(page)).length === 4, 'four rows');
  assert.deepEqual(await rowKeys(page), EXPECTED_KEYS);
  assert.deepEqual(session.lastCall('scan_directory').args, {
    path: folder,
    leftToken: '_b',
    rightToken: '_a',
    extraToken: '_aa',
  });
  assert.equal(await page.textContent(`[title="${folder}"]`), folder);

  const errorLines = await page.$$eval('.bg-red-50 > div', (lines) => lines.map((l) => l.textContent));
  assert.deepEqual(errorLines, EXPECTED_FINDINGS);

  // Eight image files are present; each gets its own read and its picture.
  await until(async () => (await thumbnails()).length === 8, 'eight thumbnails');
  assert.equal(session.count('read_file_base64'), 8);
  // Each picture is shown from a blob: URL of the file's bytes, of the media type its answer named.
  const sources = await thumbnails();
  assert.ok(sources.every((s) => s.startsWith('blob:')), `sources ${sources}`);
  const types = await page.evaluate(
    (urls) => Promise.all(urls.map(async (u) => (await (await fetch(u)).blob()).type)),
    sources,
  );
  assert.equal(types.filter((t) => t === 'image/png').length, 6);
  assert.equal(types.filter((t) => t === 'image/jpeg').length, 2);
  const loaded = await page.$$eval('img[alt=Preview]', (images) =>
    images.every((i) => i.complete && i.naturalWidth > 0),
  );
  assert.equal(loaded, true);

  // 検索結果 has only a right image: red cross, thumbnail, grey hyphen.
  const cells = await page.$$eval('tbody:first-of-type tr:nth-child(2) td', (tds) =>
    tds.map((td) => td.textContent.trim()),
  );
  assert.deepEqual(cells, ['', '検索結果', '×', '○', '-']);
  assert.deepEqual(session.consoleErrors, []);
});

test('the findings came into the region that was there from the start', async () => {
  const { page } = session;
  const same = await page.evaluate(() => window.regionAtStart === document.querySelector('[role=status]'));
  assert.equal(same, true);
  assert.deepEqual(await page.getByRole('status').locator('div').allTextContents(), EXPECTED_FINDINGS);
});

test('a rescan that finds the same files reads no image again', async () => {
  const { page } = session;
  const reads = session.count('read_file_base64');
  const scans = session.count('scan_directory');
  await page.click('[aria-haspopup="dialog"]');
  await page.focus('#leftToken');
  await page.keyboard.press('Tab');
  await until(() => session.count('scan_directory') > scans, 'the rescan');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  assert.deepEqual(await rowKeys(page), EXPECTED_KEYS);
  assert.equal(session.count('read_file_base64'), reads);
  assert.equal((await thumbnails()).length, 8);
});
