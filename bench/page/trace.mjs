// Traces one render of 2,000 scanned pairs (no images) into the empty table, in Debian's
// Chromium on the built page, and prints where the renderer's main thread spent the time:
// totals by kind (script, style, layout, paint...), every style and layout pass with the
// script that forced it, and the heaviest script functions by self time.
// Usage: node bench/page/trace.mjs [trace.json]   (VELLACOR_PAGE_DIR picks another build,
// e.g. an unminified one, so that the function names read)
import { writeFile } from 'node:fs/promises';
import { openPage } from '../../web/tests/browser/harness.mjs';

const out = process.argv[2];

const session = await openPage();
const { page } = session;
const pairs = Array.from({ length: 2000 }, (_, i) => ({
  key: `t-画面-${String(i).padStart(4, '0')}`,
  left_image: null,
  right_image: null,
  extra_image: null,
}));
session.dialogs.open = () => '/bench';
session.answer.scan_directory = () => ({ ok: { pairs, errors: [] } });

const cdp = await page.context().newCDPSession(page);
const events = [];
cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
await cdp.send('Tracing.start', {
  transferMode: 'ReportEvents',
  traceConfig: {
    includedCategories: [
      'devtools.timeline',
      'disabled-by-default-devtools.timeline',
      'disabled-by-default-devtools.timeline.stack',
      'disabled-by-default-v8.cpu_profiler',
      'v8.execute',
      'blink',
      'blink.user_timing',
    ],
  },
});
await page.evaluate(() => performance.mark('scan-click'));
await page.click('text=画像一括選択');
await page.waitForFunction(() => document.querySelectorAll('tbody:first-of-type > tr').length === 2000);
await page.evaluate(
  () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50))),
);
await cdp.send('Tracing.end');
await complete;
await session.close();
if (out) await writeFile(out, JSON.stringify({ traceEvents: events }));

// The renderer's main thread is the one that ran the page's script.
const main = events.find((e) => e.name === 'FunctionCall' || e.name === 'EvaluateScript');
const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
const KINDS = {
  FunctionCall: 'script',
  EvaluateScript: 'script',
  EventDispatch: 'script',
  TimerFire: 'script',
  FireAnimationFrame: 'script',
  RunMicrotasks: 'script',
  'v8.run': 'script',
  UpdateLayoutTree: 'style',
  RecalculateStyles: 'style',
  Layout: 'layout',
  PrePaint: 'pre-paint',
  Paint: 'paint',
  PaintImage: 'paint',
  Layerize: 'layerize',
  'Commit': 'commit',
  UpdateLayer: 'paint',
  HitTest: 'hit test',
  ParseHTML: 'parse',
  GCEvent: 'gc',
  MinorGC: 'gc',
  MajorGC: 'gc',
  'V8.GC_SCAVENGER': 'gc',
};

// Complete ('X') events, or B/E pairs, nested by time; a kind is charged only for time not
// already inside an outer event of a known kind, so that nothing counts twice.
const spans = [];
const open = new Map();
for (const e of onMain) {
  if (e.ph === 'X') spans.push({ name: e.name, ts: e.ts, end: e.ts + (e.dur ?? 0), args: e.args });
  else if (e.ph === 'B') open.set(e.name, e);
  else if (e.ph === 'E' && open.has(e.name)) {
    const b = open.get(e.name);
    open.delete(e.name);
    spans.push({ name: e.name, ts: b.ts, end: e.ts, args: { ...b.args, ...e.args } });
  }
}
spans.sort((a, b) => a.ts - b.ts || b.end - a.end);
const click = onMain.find((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'click');
const start = click ? click.ts : spans[0].ts;
const known = spans.filter((s) => KINDS[s.name] && s.ts >= start);
const totals = {};
const stack = [];
const passes = [];
for (const s of known) {
  while (stack.length && stack.at(-1).end <= s.ts) stack.pop();
  const kind = KINDS[s.name];
  const outer = stack.find((o) => KINDS[o.name] === kind);
  if (!outer) {
    totals[kind] = (totals[kind] ?? 0) + (s.end - s.ts);
    // Subtract from the enclosing kind, so the split is of wall time.
    const parent = stack.at(-1);
    if (parent) totals[KINDS[parent.name]] -= s.end - s.ts;
  }
  if (kind === 'style' || kind === 'layout') {
    const forcedBy = stack.find((o) => KINDS[o.name] === 'script');
    const top = s.args?.beginData?.stackTrace?.[0];
    passes.push({
      kind,
      ms: (s.end - s.ts) / 1000,
      at: (s.ts - start) / 1000,
      forced: Boolean(forcedBy),
      where: top ? `${top.functionName || '(anonymous)'} ${top.url?.split('/').pop()}:${top.lineNumber}` : '',
      elements: s.args?.elementCount ?? s.args?.beginData?.dirtyObjects ?? '',
    });
  }
  stack.push(s);
}
const end = Math.max(...known.map((s) => s.end));
console.log(`click to last main-thread work: ${((end - start) / 1000).toFixed(1)} ms`);
for (const [kind, us] of Object.entries(totals).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${kind.padEnd(10)} ${(us / 1000).toFixed(1).padStart(7)} ms`);
}
console.log('style and layout passes (ms from the click):');
for (const p of passes.filter((p) => p.ms > 0.5)) {
  console.log(
    `  ${p.kind.padEnd(6)} ${p.ms.toFixed(1).padStart(6)} ms at ${p.at.toFixed(1).padStart(6)}` +
      `${p.forced ? ' forced by script' : ''} ${p.where} ${p.elements}`,
  );
}

// Self time by function from the sampling profiler's chunks.
const nodes = new Map();
const self = new Map();
let lastTs = null;
for (const e of events.filter((e) => e.name === 'ProfileChunk')) {
  const data = e.args?.data ?? {};
  for (const node of data.cpuProfile?.nodes ?? []) nodes.set(node.id, node);
  const samples = data.cpuProfile?.samples ?? [];
  const deltas = data.timeDeltas ?? [];
  samples.forEach((id, i) => {
    lastTs = (lastTs ?? 0) + deltas[i];
    self.set(id, (self.get(id) ?? 0) + (deltas[i + 1] ?? 0));
  });
}
const byFunction = new Map();
for (const [id, us] of self) {
  const frame = nodes.get(id)?.callFrame;
  if (!frame) continue;
  const name = `${frame.functionName || '(anonymous)'} ${frame.url?.split('/').pop() ?? ''}:${frame.lineNumber}`;
  byFunction.set(name, (byFunction.get(name) ?? 0) + us);
}
console.log('script self time by function (sampled):');
for (const [name, us] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
  console.log(`  ${(us / 1000).toFixed(1).padStart(7)} ms  ${name}`);
}
