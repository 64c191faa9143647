import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { openPage, outputDir, removeFolder, rowKeys, until } from './harness.mjs';
import { evidenceFolder } from './fixture.mjs';

let session;
let folder;

// The system prefers dark; the page still starts light.
before(async () => {
  folder = await evidenceFolder();
  await mkdir(outputDir, { recursive: true });
  session = await openPage({ context: { colorScheme: 'dark' } });
  session.dialogs.open = () => folder;
  await session.page.click('text=画像一括選択');
  await until(async () => (await rowKeys(session.page)).length === 4, 'the rows');
  await until(
    async () => (await session.page.$$('img[alt=Preview]')).length === 8,
    'the thumbnails',
  );
});

after(async () => {
  await session?.close();
  await removeFolder(folder);
});

const TOGGLE = '[aria-label="Toggle theme"]';

// The system's user-interface sans-serif, then the colour-emoji fonts; form fields take it too.
const FONT =
  'ui-sans-serif, system-ui, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", ' +
  '"Segoe UI Symbol", "Noto Color Emoji"';

// Computed look of a few roles, light then dark.
const LOOK = [
  ['body', 'fontFamily', FONT, FONT],
  ['#subjectTop', 'fontFamily', FONT, FONT],
  ['.primary-button', 'fontFamily', FONT, FONT],
  // The check box is the page's own, in the field's colours.
  ['input[type=checkbox]', 'borderTopColor', 'rgb(203, 213, 225)', 'rgb(51, 65, 85)'],
  ['input[type=checkbox]', 'backgroundColor', 'rgb(255, 255, 255)', 'rgb(2, 6, 23)'],
  ['body', 'backgroundColor', 'rgb(255, 255, 255)', 'rgb(2, 6, 23)'],
  ['body', 'color', 'rgb(15, 23, 42)', 'rgb(241, 245, 249)'],
  ['.card', 'backgroundColor', 'rgb(255, 255, 255)', 'rgb(15, 23, 42)'],
  ['.card', 'borderTopColor', 'rgb(226, 232, 240)', 'rgb(30, 41, 59)'],
  ['#sheetNameTop', 'borderTopColor', 'rgb(203, 213, 225)', 'rgb(51, 65, 85)'],
  ['label[for=systemTop]', 'color', 'rgb(51, 65, 85)', 'rgb(203, 213, 225)'],
  ['.bg-red-50', 'color', 'rgb(185, 28, 28)', 'rgb(248, 113, 113)'],
  ['thead tr', 'backgroundColor', 'rgb(248, 250, 252)', 'rgb(30, 41, 59)'],
  ['tbody tr', 'backgroundColor', 'rgb(255, 255, 255)', 'rgb(15, 23, 42)'],
  ['tbody .text-red-500', 'color', 'rgb(239, 68, 68)', 'rgb(239, 68, 68)'],
  ['tbody .text-green-600', 'color', 'rgb(22, 163, 74)', 'rgb(34, 197, 94)'],
  ['.secondary-button', 'backgroundColor', 'rgb(226, 232, 240)', 'rgb(30, 41, 59)'],
  ['.primary-button', 'backgroundColor', 'rgb(37, 99, 235)', 'rgb(37, 99, 235)'],
];

async function look(which) {
  const column = which === 'light' ? 2 : 3;
  const seen = await session.page.evaluate(
    (rows) => rows.map(([sel, prop]) => getComputedStyle(document.querySelector(sel))[prop]),
    LOOK,
  );
  assert.deepEqual(
    seen,
    LOOK.map((row) => row[column]),
  );
}

const icon = () =>
  session.page.$eval(`${TOGGLE} svg`, (svg) => ({
    name: [...svg.classList].find((c) => c === 'lucide-moon' || c === 'lucide-sun'),
    size: svg.getAttribute('width'),
    hidden: svg.getAttribute('aria-hidden'),
  }));

test('the page starts light with the moon, whatever the system prefers', async () => {
  assert.equal(await session.page.evaluate(() => document.documentElement.className), '');
  assert.deepEqual(await icon(), { name: 'lucide-moon', size: '18', hidden: 'true' });
  // Each row's grip is Lucide's grip-vertical drawing, as a mask in the text colour.
  const grip = await session.page.$eval('tbody .grip-icon', (g) => {
    const s = getComputedStyle(g);
    const mask = decodeURIComponent(s.maskImage);
    return [
      mask.startsWith('url("data:image/svg+xml,') && mask.includes('lucide-grip-vertical'),
      s.width,
      s.backgroundColor,
      g.getAttribute('aria-hidden'),
    ];
  });
  assert.deepEqual(grip, [
    true,
    '16px',
    'rgb(148, 163, 184)',
    'true',
  ]);
  await session.page.mouse.move(0, 0);
  await session.page.waitForTimeout(300);
  await look('light');
  await session.page.screenshot({ path: path.join(outputDir, 'main-light.png') });
});

test('a press switches to dark, the body colours over 200 ms, the panel too', async () => {
  const { page } = session;
  await page.click(TOGGLE);
  assert.equal(await page.evaluate(() => document.documentElement.className), 'dark');
  assert.equal((await icon()).name, 'lucide-sun');
  assert.deepEqual(
    await page.evaluate(() => {
      const s = getComputedStyle(document.body);
      return [s.transitionDuration, s.transitionTimingFunction];
    }),
    ['0.2s, 0.2s', 'cubic-bezier(0.4, 0, 0.2, 1), cubic-bezier(0.4, 0, 0.2, 1)'],
  );
  await page.mouse.move(0, 0);
  await page.waitForTimeout(400);
  await look('dark');
  await page.screenshot({ path: path.join(outputDir, 'main-dark.png') });
  await page.click('[aria-haspopup="dialog"]');
  await page.waitForSelector('[role=dialog]');
  assert.equal(
    await page.$eval('[role=dialog]', (d) => getComputedStyle(d).backgroundColor),
    'rgb(15, 23, 42)',
  );
  await page.screenshot({ path: path.join(outputDir, 'panel-dark.png') });
  await page.keyboard.press('Escape');
});

test('a second press brings back light and the moon', async () => {
  const { page } = session;
  await page.click(TOGGLE);
  assert.equal(await page.evaluate(() => document.documentElement.className), '');
  assert.equal((await icon()).name, 'lucide-moon');
  await page.mouse.move(0, 0);
  await page.waitForTimeout(400);
  await look('light');
  await page.click('[aria-haspopup="dialog"]');
  await page.waitForSelector('[role=dialog]');
  const panel = await page.$eval('[role=dialog]', (d) => {
    const s = getComputedStyle(d);
    return [s.width, s.backgroundColor, s.borderLeftColor, s.paddingTop];
  });
  assert.deepEqual(panel, ['500px', 'rgb(255, 255, 255)', 'rgb(226, 232, 240)', '16px']);
  await page.screenshot({ path: path.join(outputDir, 'panel-light.png') });
  await page.keyboard.press('Escape');
});

test('a reload starts light again', async () => {
  await session.page.click(TOGGLE);
  await session.page.reload();
  await session.page.waitForSelector('text=データがありません');
  assert.equal(await session.page.evaluate(() => document.documentElement.className), '');
});
