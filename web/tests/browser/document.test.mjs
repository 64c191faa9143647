import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import { chromium } from 'playwright-core';
import { pageDir, startServer } from './harness.mjs';

test('the build gives one document, one script and one style sheet', async () => {
  assert.deepEqual((await readdir(pageDir)).sort(), ['assets', 'index.html']);
  const assets = (await readdir(`${pageDir}/assets`)).map((name) => name.split('.').pop()).sort();
  assert.deepEqual(assets, ['css', 'js']);
});

test('the document: lang ja, its head in order, a body of one empty #app', async () => {
  const server = await startServer();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  try {
    const page = await browser.newPage();
    await page.goto(`${server.url}favicon.ico`);
    const shape = await page.evaluate(async (url) => {
      const text = await (await fetch(url)).text();
      const doc = new DOMParser().parseFromString(text, 'text/html');
      const describe = (el) =>
        [el.tagName.toLowerCase(), ...[...el.attributes].map((a) => `${a.name}=${a.value.replace(/-[\w-]{8}\./, '-*.')}`)].join(' ');
      return {
        root: describe(doc.documentElement),
        head: [...doc.head.children].map(describe),
        body: doc.body.innerHTML.trim(),
      };
    }, server.url);
    assert.deepEqual(shape, {
      root: 'html lang=ja',
      head: [
        'meta charset=UTF-8',
        'meta name=viewport content=width=device-width, initial-scale=1.0',
        'title',
        'script type=module crossorigin= src=/assets/index-*.js',
        'link rel=stylesheet crossorigin= href=/assets/index-*.css',
      ],
      body: '<div id="app"></div>',
    });
    assert.equal(await page.title(), 'Vellacor');
  } finally {
    await browser.close();
    await server.close();
  }
});
