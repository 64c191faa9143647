import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { accessibleNodes, openPage, removeFolder, rowKeys, until } from './harness.mjs';
import { evidenceFolder } from './fixture.mjs';

let session;
let folder;

// A short window with rows, so that the page has a vertical scrollbar behind the panel.
before(async () => {
  folder = await evidenceFolder();
  session = await openPage({
    viewport: { width: 1000, height: 400 },
    launch: { ignoreDefaultArgs: ['--hide-scrollbars'] },
  });
  session.dialogs.open = () => folder;
  await session.page.click('text=画像一括選択');
  await until(async () => (await rowKeys(session.page)).length === 4, 'the rows');
});

after(async () => {
  await session?.close();
  await removeFolder(folder);
});

const SETTINGS_BUTTON = '[aria-haspopup="dialog"]';
const focused = () =>
  session.page.evaluate(() => {
    const el = document.activeElement;
    return { id: el.id, tag: el.tagName, inPanel: !!el.closest('[role=dialog]') };
  });
const panelOpen = async () => (await session.page.$('[role=dialog]')) !== null;

const unlocked = () =>
  session.page.evaluate(() => {
    const style = getComputedStyle(document.body);
    return style.paddingRight === '0px' && style.overflow !== 'hidden';
  });

async function closeByEscape() {
  await session.page.keyboard.press('Escape');
  await until(async () => !(await panelOpen()), 'the panel to close');
}

async function openPanel() {
  await session.page.click(SETTINGS_BUTTON);
  await session.page.waitForSelector('[role=dialog]');
}

test('the panel opens with the focus on its close button and keeps Tab inside', async () => {
  const { page } = session;
  assert.equal(await page.getAttribute(SETTINGS_BUTTON, 'aria-expanded'), 'false');
  await openPanel();
  assert.equal(await page.getAttribute(SETTINGS_BUTTON, 'aria-expanded'), 'true');
  const title = await page.$eval('[role=dialog]', (d) => {
    const h = document.getElementById(d.getAttribute('aria-labelledby'));
    return `${h.tagName} ${h.textContent}`;
  });
  assert.equal(title, 'H2 設定');
  const first = await focused();
  assert.equal(first.tag, 'BUTTON');
  assert.ok(first.inPanel);

  const stops = await page.$$eval('[role=dialog] input, [role=dialog] select, [role=dialog] button', (e) => e.length);
  for (let i = 0; i < stops + 2; i++) {
    await page.keyboard.press('Tab');
    assert.ok((await focused()).inPanel, `Tab ${i + 1} left the panel`);
  }
  await page.focus('[role=dialog] button');
  await page.keyboard.press('Shift+Tab');
  assert.equal((await focused()).id, 'subjectColor');
  await page.keyboard.press('Tab');
  assert.equal((await focused()).tag, 'BUTTON');
});

test('Escape closes the panel and gives the focus back to the settings button', async () => {
  await closeByEscape();
  assert.equal(await session.page.evaluate(() => document.activeElement.getAttribute('aria-haspopup')), 'dialog');
  assert.equal(await session.page.$('#authorName'), null);
});

test('a right press outside leaves the panel open, a primary press closes it', async () => {
  await openPanel();
  await session.page.mouse.click(100, 200, { button: 'right' });
  assert.equal(await panelOpen(), true);
  await session.page.mouse.click(100, 200);
  await until(async () => !(await panelOpen()), 'the panel to close');
});

test('while open the page behind keeps its place, padded by the scrollbar width', async () => {
  const { page } = session;
  await until(unlocked, 'the previous lock to be released');
  const scrollbar = await page.evaluate(() => window.innerWidth - document.documentElement.clientWidth);
  assert.ok(scrollbar > 0, 'the page has a vertical scrollbar');
  const before = await page.evaluate(() => document.querySelector('table').getBoundingClientRect().left);
  await openPanel();
  const locked = await page.evaluate(() => ({
    overflow: getComputedStyle(document.body).overflow,
    padding: getComputedStyle(document.body).paddingRight,
    left: document.querySelector('table').getBoundingClientRect().left,
  }));
  assert.equal(locked.overflow, 'hidden');
  assert.equal(locked.padding, `${scrollbar}px`);
  assert.equal(locked.left, before);
  await page.mouse.move(100, 200);
  await page.mouse.wheel(0, 300);
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await closeByEscape();
  await until(unlocked, 'the lock to be released');
});

test('leaving a token field rescans, by Tab or by Escape, changed or not', async () => {
  const { page } = session;
  await openPanel();
  let scans = session.count('scan_directory');
  await page.focus('#leftToken');
  await page.keyboard.press('Tab');
  await until(() => session.count('scan_directory') === scans + 1, 'a rescan after Tab');
  scans += 1;
  await page.keyboard.press('Escape');
  await until(() => session.count('scan_directory') === scans + 1, 'a rescan after Escape');
  await until(async () => !(await panelOpen()), 'the panel to close');
  assert.equal(session.lastCall('scan_directory').args.path, folder);
  // Other fields call nothing.
  scans += 1;
  await openPanel();
  await page.focus('#leftHeader');
  await page.keyboard.press('Tab');
  await closeByEscape();
  await page.waitForTimeout(100);
  assert.equal(session.count('scan_directory'), scans);
});

test('edits show at once in the view, and the fields are rebuilt from it at each opening', async () => {
  const { page } = session;
  await openPanel();
  await page.fill('#rightHeader', 'After');
  assert.equal(await page.textContent('thead th:nth-child(4)'), 'After');
  await page.fill('#registeredSystems', ' 基幹 ,, 会計 ,基幹');
  assert.deepEqual(
    await page.$$eval('#systemTop option', (o) => o.map((x) => x.value)),
    ['基幹', '会計', '基幹'],
  );
  assert.equal(await page.$eval('#systemTop', (s) => s.selectedIndex), -1);
  await page.selectOption('#selectedSystemSettings', '会計');
  assert.equal(await page.$eval('#systemTop', (s) => s.value), '会計');
  await closeByEscape();
  await page.selectOption('#systemTop', { index: 0 });
  await openPanel();
  assert.equal(await page.$eval('#selectedSystemSettings', (s) => s.selectedIndex), 0);
  assert.equal(await page.inputValue('#rightHeader'), 'After');
  await closeByEscape();
});

test('the settings survive a reload, stored whole in their order', async () => {
  const { page } = session;
  await openPanel();
  await page.fill('#authorName', '山田');
  await closeByEscape();
  await page.fill('#sheetNameTop', '');
  const stored = await page.evaluate(() => localStorage.getItem('vellacor_settings'));
  assert.equal(
    stored,
    '{"leftToken":"_b","rightToken":"_a","extraToken":"_aa","leftHeader":"改修前",' +
      '"rightHeader":"After","extraHeader":"補足","leftColor":"#fed7aa","rightColor":"#bbf7d0",' +
      '"extraColor":"#fef08a","subjectColor":"#FFFF00","authorName":"山田",' +
      '"registeredSystems":" 基幹 ,, 会計 ,基幹","selectedSystem":"基幹",' +
      '"registeredConditions":"単体テスト,結合テスト","selectedCondition":"単体テスト",' +
      '"sheetName":""}',
  );
  await page.reload();
  await page.waitForSelector('text=データがありません');
  assert.equal(await page.textContent('thead th:nth-child(4)'), 'After');
  assert.equal(await page.$eval('#systemTop', (s) => s.value), '基幹');
  // An empty text is stored, but the next start shows the default again.
  assert.equal(await page.inputValue('#sheetNameTop'), '検証（開発）');
  await openPanel();
  assert.equal(await page.inputValue('#authorName'), '山田');
  assert.equal(await page.inputValue('#subjectColor'), '#ffff00');
  await closeByEscape();
  assert.match(await page.evaluate(() => localStorage.getItem('vellacor_settings')), /"subjectColor":"#FFFF00"/);
});

// The three side columns repeat their labels, so each field is named with its column too.
const SIDE_FIELDS = [
  ['textbox', '左側設定 画像識別子'],
  ['textbox', '右側設定 画像識別子'],
  ['textbox', '補足設定 画像識別子'],
  ['textbox', '左側設定 エクセル文言'],
  ['textbox', '右側設定 エクセル文言'],
  ['textbox', '補足設定 エクセル文言'],
  ['ColorWell', '左側設定 セル背景色'],
  ['ColorWell', '右側設定 セル背景色'],
  ['ColorWell', '補足設定 セル背景色'],
];

test('the accessibility tree names the two buttons and the nine side fields', async () => {
  const { page } = session;
  const buttons = async () =>
    (await accessibleNodes(session)).filter((n) => n.role === 'button').map((n) => n.name);
  assert.ok((await buttons()).includes('設定'));
  await page.getByRole('button', { name: '設定', exact: true }).click();
  await page.waitForSelector('[role=dialog]');
  assert.ok((await buttons()).includes('閉じる'));
  const sideFields = (await accessibleNodes(session))
    .filter((n) => /^(左側|右側|補足)設定 /.test(n.name))
    .map((n) => [n.role, n.name]);
  assert.deepEqual(sideFields, SIDE_FIELDS);
  await page.getByRole('button', { name: '閉じる', exact: true }).click();
  await until(async () => !(await panelOpen()), 'the panel to close');
});
