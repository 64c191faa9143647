// Page benchmark, in Debian's Chromium on the built page (build/page):
//  1. rows: the time from a scan answer of 2,000 pairs (no images) reaching the page to the
//     table holding its 2,000 rows, laid out and painted. Target: at most 250 ms.
//  2. thumbnails: the time from a scan answer of 200 pairs with 600 image files of 200 KB each
//     to all 600 pictures decoded and shown, every file read as a data URL by the real
//     vellacor-dispatch through the test bridge.
// Prints figures; never fails on them. Usage: node bench/page/bench.mjs [runs] [rows|thumbnails]
import { randomBytes } from 'node:crypto';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import {
  makeFolder,
  openPage,
  pngOf,
  removeFolder,
} from '../../web/tests/browser/harness.mjs';

const runs = Number(process.argv[2] ?? 7);
const only = process.argv[3];

// Marks the moment each scan answer reaches the page, before the page's own code sees it.
const MARK_SCAN_ANSWER = () => {
  const bridge = window.__vellacor_ipc;
  window.__vellacor_ipc = {
    invoke(cmd, args) {
      const answer = bridge.invoke(cmd, args);
      if (cmd === 'read_file_base64') {
        return answer.then((url) => {
          window.__lastReadAt = performance.now();
          return url;
        });
      }
      if (cmd !== 'scan_directory') return answer;
      return answer.then((result) => {
        window.__scanAnsweredAt = performance.now();
        return result;
      });
    },
  };
};

// Resolves, in the page, once `done()` holds at a frame, with the ms since the scan answer
// (taken after the next frame, so that layout and paint are included).
function timeUntil(page, done) {
  return page.evaluate(
    (doneText) =>
      new Promise((resolve) => {
        const isDone = new Function(`return (${doneText})();`);
        const check = () => {
          if (window.__scanAnsweredAt !== undefined && isDone()) {
            requestAnimationFrame(() =>
              setTimeout(() => resolve(performance.now() - window.__scanAnsweredAt)),
            );
          } else {
            requestAnimationFrame(check);
          }
        };
        check();
      }),
    done.toString(),
  );
}

// Builds a bare 2,000-row table in a fresh element and resolves with the ms until it was laid
// out and painted.
function bareTable(run) {
  return new Promise((resolve) => {
    const start = performance.now();
    const table = document.createElement('table');
    const body = table.createTBody();
    for (let i = 0; i < 2000; i++) {
      const row = body.insertRow();
      for (const text of ['', `r${run}-画面-${i}`, '×', '×', '-']) row.insertCell().textContent = text;
    }
    document.body.append(table);
    requestAnimationFrame(() =>
      setTimeout(() => {
        resolve(performance.now() - start);
        table.remove();
      }),
    );
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const figure = (xs) =>
  `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)} ms, max ${Math.max(...xs).toFixed(1)} ms`;

async function benchRows() {
  const session = await openPage({ initScripts: [MARK_SCAN_ANSWER] });
  const { page } = session;
  const pairs = (prefix) =>
    Array.from({ length: 2000 }, (_, i) => ({
      key: `${prefix}-画面-${String(i).padStart(4, '0')}`,
      left_image: null,
      right_image: null,
      extra_image: null,
    }));
  session.dialogs.open = () => '/bench';
  const fromEmpty = [];
  const same = [];
  const replacing = [];
  const scan = async (list, times) => {
    session.answer.scan_directory = () => ({ ok: { pairs: list, errors: [] } });
    await page.evaluate(() => delete window.__scanAnsweredAt);
    await page.click('text=画像一括選択');
    const count = list.length;
    const time = await timeUntil(
      page,
      new Function(`return () => document.querySelectorAll('tbody:first-of-type > tr').length === ${count};`)(),
    );
    times?.push(time);
  };
  for (let run = 0; run < runs; run++) {
    // From an empty table every row is built; the same keys again keep every row; new keys
    // remove every row and build every row.
    const list = pairs(`r${run}`);
    await scan([], null);
    await scan(list, fromEmpty);
    await scan(list.map((p) => ({ ...p })), same);
    await scan(pairs(`s${run}`), replacing);
  }
  // The anchor: the same 2,000 rows as a bare table built by hand in the same browser, five
  // cells each, laid out and painted; no framework, no reorderable list, no styles.
  const bare = [];
  for (let run = 0; run < runs; run++) bare.push(await page.evaluate(bareTable, run));
  await session.close();
  const ratio = median(fromEmpty) / median(bare);
  console.log(`rows: 2,000 pairs from scan answer to rendered table (${runs} runs)`);
  console.log(`  empty table to 2,000 rows: ${figure(fromEmpty)}   (target <= 250 ms)`);
  console.log(`  same 2,000 keys again:     ${figure(same)}`);
  console.log(`  2,000 new keys replacing:  ${figure(replacing)}`);
  console.log(`  bare table (anchor):       ${figure(bare)}   (page/anchor ${ratio.toFixed(2)})`);
}

async function benchThumbnails() {
  const names = [];
  for (let i = 0; i < 200; i++) {
    for (const side of ['b', 'a', 'aa']) names.push(`item${String(i).padStart(3, '0')}_${side}.png`);
  }
  const folder = await makeFolder({});
  // Random pixels do not compress, so each 260 x 260 RGB picture is about 200 KB.
  let bytes = 0;
  for (const name of names) {
    const data = pngOf(260, 260, randomBytes(260 * 260 * 3));
    bytes += data.length;
    await writeFile(path.join(folder, name), data);
  }
  const times = [];
  const reads = [];
  const thumbRuns = Math.max(1, Math.min(runs, 3));
  for (let run = 0; run < thumbRuns; run++) {
    const session = await openPage({ initScripts: [MARK_SCAN_ANSWER] });
    session.dialogs.open = () => folder;
    await session.page.click('text=画像一括選択');
    times.push(
      await timeUntil(session.page, () => {
        const images = document.querySelectorAll('img[alt=Preview]');
        return images.length === 600 && [...images].every((i) => i.complete && i.naturalWidth > 0);
      }),
    );
    reads.push(await session.page.evaluate(() => window.__lastReadAt - window.__scanAnsweredAt));
    const count = session.count('read_file_base64');
    await session.close();
    if (count !== 600) throw new Error(`expected 600 reads, saw ${count}`);
  }
  await removeFolder(folder);
  const mb = bytes / 1e6;
  console.log(
    `thumbnails: 600 files of ${(bytes / 600 / 1024).toFixed(0)} KiB (${mb.toFixed(0)} MB) through the test bridge (${thumbRuns} runs)`,
  );
  console.log(`  scan answer to last read answered: ${figure(reads)}`);
  console.log(`  scan answer to all shown:         ${figure(times)}; ${(mb / (median(times) / 1000)).toFixed(0)} MB/s`);
}

if (only !== 'thumbnails') await benchRows();
if (only !== 'rows') await benchThumbnails();
