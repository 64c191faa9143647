// Drives the built page in Debian's Chromium. The page is served from a local static server on
// 127.0.0.1; the test installs the bridge object the shell would install, routing every
// command to a real vellacor-dispatch child process and answering the dialog calls itself.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile, mkdtemp, writeFile, mkdir, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { deflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const repoDir = path.resolve(webDir, '..');

export const pageDir = process.env.VELLACOR_PAGE_DIR ?? path.join(repoDir, 'build/page');
export const dispatchPath =
  process.env.VELLACOR_DISPATCH ?? path.join(repoDir, 'build/vellacor-dispatch');
export const outputDir = path.join(webDir, 'test-output');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
};

// Serves the built page the way the shell does: unknown paths get the document.
export async function startServer(dir = pageDir) {
  const root = path.resolve(dir);
  if (!existsSync(path.join(root, 'index.html'))) {
    throw new Error(`no built page in ${root}; build the vellacor_page target first`);
  }
  const server = createServer(async (req, res) => {
    const requested = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    let file = path.join(root, path.normalize(requested));
    if (!file.startsWith(root) || !existsSync(file) || requested.endsWith('/')) {
      file = path.join(root, 'index.html');
    }
    const body = await readFile(file);
    res.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) };
}

// One vellacor-dispatch process. It answers one line for each line, in order.
export function startDispatch() {
  const child = spawn(dispatchPath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const waiting = [];
  createInterface({ input: child.stdout }).on('line', (line) => waiting.shift()(JSON.parse(line)));
  return {
    call(cmd, args) {
      return new Promise((resolve) => {
        waiting.push(resolve);
        child.stdin.write(JSON.stringify({ cmd, args }) + '\n');
      });
    },
    close() {
      child.stdin.end();
      return new Promise((resolve) => child.once('exit', resolve));
    },
  };
}

const BRIDGE = () => {
  window.__vellacor_ipc = {
    invoke(cmd, args) {
      if (cmd.startsWith('plugin:dialog|')) return window.__vellacorDialog(cmd, args);
      return window.__vellacorCommand(cmd, args).then((answer) =>
        'ok' in answer ? answer.ok : Promise.reject(answer.err),
      );
    },
  };
  // The shell's dialog script does the same: a message box that nobody waits for.
  window.alert = (value) => {
    window.__vellacor_ipc.invoke('plugin:dialog|message', { message: String(value) });
  };
};

// A browser with the page open. `calls` records every bridge call, `messages` every message
// box text, `consoleErrors` the console's error entries. Set `dialogs[name]` (open, save) to a
// function of the options that returns the answer; `hold[cmd]` to a promise that a command's
// answer waits for; `answer[cmd]` to a function of the arguments that answers in place of the
// dispatcher ({ok: value} or {err: text}), for benchmarks and states the real commands never
// reach.
export async function openPage({
  viewport = { width: 1280, height: 800 },
  launch = {},
  context: contextOptions = {},
  initScripts = [],
} = {}) {
  const server = await startServer();
  const dispatch = startDispatch();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', ...launch });
  const { fixedTime, ...options } = contextOptions;
  const context = await browser.newContext({ viewport, ...options });
  const session = {
    browser,
    context,
    calls: [],
    messages: [],
    consoleErrors: [],
    dialogs: {},
    hold: {},
    answer: {},
    url: server.url,
    async close() {
      await browser.close();
      await dispatch.close();
      await server.close();
    },
    count(cmd) {
      return this.calls.filter((c) => c.cmd === cmd).length;
    },
    lastCall(cmd) {
      return this.calls.filter((c) => c.cmd === cmd).at(-1);
    },
  };
  await context.exposeBinding('__vellacorCommand', async (_source, cmd, args) => {
    session.calls.push({ cmd, args });
    if (session.hold[cmd]) await session.hold[cmd];
    if (session.answer[cmd]) return session.answer[cmd](args);
    return dispatch.call(cmd, args);
  });
  await context.exposeBinding('__vellacorDialog', async (_source, cmd, args) => {
    session.calls.push({ cmd, args });
    const operation = cmd.slice('plugin:dialog|'.length);
    if (operation === 'message') {
      session.messages.push(args.message);
      return null;
    }
    const answer = session.dialogs[operation];
    if (!answer) return null;
    return answer(args.options);
  });
  await context.addInitScript(BRIDGE);
  for (const script of initScripts) await context.addInitScript(script);
  if (fixedTime) await context.clock.setFixedTime(fixedTime);
  session.page = await context.newPage();
  session.page.on('console', (msg) => {
    if (msg.type() === 'error') session.consoleErrors.push(msg.text());
  });
  await session.page.goto(server.url);
  await session.page.waitForSelector('text=データがありません');
  return session;
}

// Waits until `condition()` holds, polling; fails with `what` after a few seconds.
export async function until(condition, what, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// --- fixture images --------------------------------------------------------------------------

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A PNG of one colour, RGB 8-bit.
export function png(width, height, [r, g, b]) {
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0; i < pixels.length; i += 3) pixels.set([r, g, b], i);
  return pngOf(width, height, pixels);
}

// A PNG of the given RGB 8-bit pixels, row by row.
export function pngOf(width, height, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const stride = width * 3;
  const raw = Buffer.alloc(height * (1 + stride));
  for (let y = 0; y < height; y++) pixels.copy(raw, y * (1 + stride) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 1 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A 40x30 baseline JPEG (a gradient).
export const JPEG = Buffer.from(
  '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAYEBQYFBAYGBQYHBwYIChAKCgkJChQODwwQFxQYGBcUFhYaHSUfGhsjHBYWICwgIyYnKSopGR8tMC0oMCUoKSj/2wBDAQcHBwoIChMKChMoGhYaKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCj/wAARCAAeACgDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAb/xAAXEAEBAQEAAAAAAAAAAAAAAAAAFGEC/8QAFgEBAQEAAAAAAAAAAAAAAAAAAAcC/8QAGBEBAAMBAAAAAAAAAAAAAAAAAAERFWH/2gAMAwEAAhEDEQA/AKm/S/Ulfpfqc43FBtW36X6kr9L9Mbhatv0SV+hjcLSd+l+pWzos6VfIhi1VfpfqVs6LOjIgtVX6JWzoMiC3/9k=',
  'base64',
);

// Writes `files` ({relative name: bytes}) into a fresh temporary folder and returns its path.
export async function makeFolder(files) {
  const dir = await mkdtemp(path.join(tmpdir(), 'vellacor-page-'));
  for (const [name, bytes] of Object.entries(files)) {
    const file = path.join(dir, name);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, bytes);
  }
  return dir;
}

export async function removeFolder(dir) {
  await rm(dir, { recursive: true, force: true });
}

// The keys of the table's rows, top to bottom.
export function rowKeys(page) {
  return page.$$eval('tbody:first-of-type tr td:nth-child(2)', (cells) =>
    cells.map((c) => c.textContent),
  );
}

// The page's accessibility tree as Chromium gives it to assistive technology: one
// {role, name, live} for each node that is not ignored, in tree order.
export async function accessibleNodes(session) {
  const cdp = await session.context.newCDPSession(session.page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes
      .filter((node) => !node.ignored)
      .map((node) => ({
        role: node.role?.value,
        name: node.name?.value ?? '',
        live: node.properties?.find((p) => p.name === 'live')?.value.value ?? null,
      }));
  } finally {
    await cdp.detach();
  }
}
