import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { DEFAULT_SETTINGS } from '../../src/lib/settings.js';

vi.mock('../../src/lib/invoke.js', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../../src/lib/invoke.js');
const { selectFolder, scanFolder, rescanOnTokenBlur, renameWithSuffix, exportWorkbook } =
  await import('../../src/lib/flows.js');

// A fake bridge: `answers[cmd]` is a value, an Error-free rejection text wrapped as {fail}, or a
// function of the arguments.
let answers;
let messages;
let consoleErrors;

function fakeInvoke(cmd, args) {
  const answer = typeof answers[cmd] === 'function' ? answers[cmd](args) : answers[cmd];
  if (answer && typeof answer === 'object' && 'fail' in answer) return Promise.reject(answer.fail);
  return Promise.resolve(answer ?? null);
}

function newView(changes = {}) {
  return {
    folderPath: null,
    pairs: [],
    errors: [],
    subject: '',
    skipImages: false,
    isExporting: false,
    settings: { ...DEFAULT_SETTINGS },
    ...changes,
  };
}

const callsOf = (cmd) => invoke.mock.calls.filter(([c]) => c === cmd).map(([, a]) => a);
const row = (key, left = null, right = null, extra = null) => ({
  key,
  left_image: left,
  right_image: right,
  extra_image: extra,
});

beforeEach(() => {
  answers = {};
  messages = [];
  consoleErrors = [];
  invoke.mockReset();
  invoke.mockImplementation(fakeInvoke);
  vi.stubGlobal('alert', (text) => messages.push(text));
  vi.spyOn(console, 'error').mockImplementation((...args) => consoleErrors.push(args));
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('selectFolder', () => {
  test('asks for one folder, shows it and scans it with the current tokens', async () => {
    answers['plugin:dialog|open'] = '/data/証跡';
    answers.scan_directory = {
      pairs: [row('a', '/data/証跡/a_b.png'), row('b', null, '/data/証跡/b_a.png')],
      errors: ['a: 右側の画像がありません'],
    };
    const view = newView({ errors: ['old'] });
    view.settings.leftToken = '-before';
    await selectFolder(view);
    expect(callsOf('plugin:dialog|open')).toEqual([{ options: { directory: true, multiple: false } }]);
    const [scanArgs] = callsOf('scan_directory');
    expect(Object.keys(scanArgs)).toEqual(['path', 'leftToken', 'rightToken', 'extraToken']);
    expect(scanArgs).toEqual({ path: '/data/証跡', leftToken: '-before', rightToken: '_a', extraToken: '_aa' });
    expect(view.folderPath).toBe('/data/証跡');
    expect(view.pairs).toEqual([
      { ...row('a', '/data/証跡/a_b.png'), id: 'a' },
      { ...row('b', null, '/data/証跡/b_a.png'), id: 'b' },
    ]);
    expect(view.errors).toEqual(['a: 右側の画像がありません']);
  });

  test.each([[null], ['']])('a cancelled dialog (%j) changes nothing', async (answer) => {
    answers['plugin:dialog|open'] = answer;
    const view = newView({ folderPath: '/old', pairs: [{ ...row('k'), id: 'k' }], errors: ['e'] });
    const before = structuredClone(view);
    await selectFolder(view);
    expect(view).toEqual(before);
    expect(callsOf('scan_directory')).toEqual([]);
  });

  test('a failing dialog leaves one error line and keeps the folder and rows', async () => {
    answers['plugin:dialog|open'] = { fail: 'dialog broke' };
    const view = newView({ folderPath: '/old', pairs: [{ ...row('k'), id: 'k' }] });
    await selectFolder(view);
    expect(view.errors).toEqual(['フォルダの選択に失敗しました: dialog broke']);
    expect(view.folderPath).toBe('/old');
    expect(view.pairs).toHaveLength(1);
    expect(consoleErrors).toEqual([['Failed to select folder', 'dialog broke']]);
  });
});

describe('scanFolder', () => {
  test('empties the error box while it runs and keeps it empty without findings', async () => {
    let release;
    answers.scan_directory = () => new Promise((r) => (release = r));
    const view = newView({ errors: ['stale'] });
    const running = scanFolder(view, '/f');
    expect(view.errors).toEqual([]);
    release({ pairs: [row('x', '/f/x_b.png')], errors: [] });
    await running;
    expect(view.errors).toEqual([]);
    expect(view.pairs.map((p) => p.id)).toEqual(['x']);
  });

  test('of two overlapping scans the answer that arrives last decides rows and findings', async () => {
    const releases = [];
    answers.scan_directory = () => new Promise((r) => releases.push(r));
    const view = newView();
    const first = scanFolder(view, '/f');
    const second = scanFolder(view, '/f');
    releases[0]({ pairs: [row('old')], errors: ['old の右画像が見つかりません'] });
    await first;
    expect(view.errors).toEqual(['old の右画像が見つかりません']);
    releases[1]({ pairs: [row('new', '/f/new_b.png', '/f/new_a.png')], errors: [] });
    await second;
    expect(view.pairs.map((p) => p.key)).toEqual(['new']);
    expect(view.errors).toEqual([]);
  });

  test('replaces a dragged order with the answer order', async () => {
    answers.scan_directory = { pairs: [row('a'), row('b'), row('c')], errors: [] };
    const view = newView({ pairs: ['c', 'a', 'b'].map((k) => ({ ...row(k), id: k })) });
    await scanFolder(view, '/f');
    expect(view.pairs.map((p) => p.key)).toEqual(['a', 'b', 'c']);
  });

  test('a failure keeps the previous rows and shows one line', async () => {
    answers.scan_directory = { fail: 'Command scan_directory not found' };
    const kept = [{ ...row('k'), id: 'k' }];
    const view = newView({ pairs: kept });
    await scanFolder(view, '/new');
    expect(view.pairs).toBe(kept);
    expect(view.errors).toEqual([
      'ディレクトリのスキャンに失敗しました: Command scan_directory not found',
    ]);
    expect(consoleErrors).toEqual([['Scan failed', 'Command scan_directory not found']]);
  });
});

describe('rescanOnTokenBlur', () => {
  test('does nothing without a folder', () => {
    rescanOnTokenBlur(newView());
    expect(invoke).not.toHaveBeenCalled();
  });

  test('scans the folder again with the tokens of that moment', () => {
    answers.scan_directory = { pairs: [], errors: [] };
    const view = newView({ folderPath: '/f' });
    view.settings.rightToken = '';
    rescanOnTokenBlur(view);
    expect(callsOf('scan_directory')).toEqual([
      { path: '/f', leftToken: '_b', rightToken: '', extraToken: '_aa' },
    ]);
  });
});

describe('renameWithSuffix', () => {
  const files = ['/f/one.png', '/f/二.jpg', '/f/three.bmp'];

  test('renames the chosen files, reports it and scans the folder again', async () => {
    answers['plugin:dialog|open'] = files;
    answers.rename_files = null;
    answers.scan_directory = { pairs: [row('one')], errors: [] };
    const view = newView({ folderPath: '/f', errors: ['old'] });
    await renameWithSuffix(view, '_a');
    expect(callsOf('plugin:dialog|open')).toEqual([
      { options: { multiple: true, filters: [{ name: 'Images', extensions: ['png', 'jpg', 'jpeg', 'bmp'] }] } },
    ]);
    const [renameArgs] = callsOf('rename_files');
    expect(Object.keys(renameArgs)).toEqual(['filePaths', 'suffix']);
    expect(renameArgs).toEqual({ filePaths: files, suffix: '_a' });
    expect(messages).toEqual(['3個のファイルに「_a」を付与しました']);
    expect(callsOf('scan_directory')).toHaveLength(1);
    expect(view.errors).toEqual([]);
  });

  test('without a folder it runs no scan and keeps the error box', async () => {
    answers['plugin:dialog|open'] = ['/f/one.png'];
    const view = newView({ errors: ['kept'] });
    await renameWithSuffix(view, '_b');
    expect(messages).toEqual(['1個のファイルに「_b」を付与しました']);
    expect(callsOf('scan_directory')).toEqual([]);
    expect(view.errors).toEqual(['kept']);
  });

  test.each([[null], [[]]])('a cancelled dialog (%j) changes nothing', async (answer) => {
    answers['plugin:dialog|open'] = answer;
    const view = newView({ folderPath: '/f', errors: ['kept'] });
    await renameWithSuffix(view, '_a');
    expect(callsOf('rename_files')).toEqual([]);
    expect(messages).toEqual([]);
    expect(view.errors).toEqual(['kept']);
  });

  test.each([
    ['the dialog', { 'plugin:dialog|open': { fail: 'no dialog' } }, 'no dialog'],
    ['the rename', { 'plugin:dialog|open': files, rename_files: { fail: 'two.png: busy' } }, 'two.png: busy'],
  ])('a failure of %s shows one line, no message and no scan', async (_what, given, text) => {
    Object.assign(answers, given);
    const kept = [{ ...row('k'), id: 'k' }];
    const view = newView({ folderPath: '/f', pairs: kept });
    await renameWithSuffix(view, '_a');
    expect(view.errors).toEqual([`一括リネームに失敗しました: ${text}`]);
    expect(view.pairs).toBe(kept);
    expect(messages).toEqual([]);
    expect(callsOf('scan_directory')).toEqual([]);
    expect(consoleErrors).toEqual([['Failed to rename files', text]]);
  });
});

describe('exportWorkbook', () => {
  const rows = [{ ...row('b', '/f/b_b.png'), id: 'b' }, { ...row('a'), id: 'a' }];

  test('with no rows and images wanted it only says so', async () => {
    const view = newView();
    await exportWorkbook(view);
    expect(messages).toEqual(['エクスポートするデータがありません']);
    expect(invoke).not.toHaveBeenCalled();
  });

  test('proposes the dated name and sends the twelve values in order', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 2, 5, 23, 59));
    let release;
    answers['plugin:dialog|save'] = '/out/book.xlsx';
    answers.generate_excel = () => new Promise((r) => (release = r));
    const view = newView({ pairs: rows, subject: ' ログイン画面', errors: ['kept'] });
    view.settings.sheetName = '';
    const running = exportWorkbook(view);
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    expect(view.isExporting).toBe(true);
    expect(callsOf('plugin:dialog|save')).toEqual([
      {
        options: {
          filters: [{ name: 'Excel', extensions: ['xlsx'] }],
          defaultPath: '250305-【担当者名】【単体テスト】システムA-ログイン画面.xlsx',
        },
      },
    ]);
    const [args] = callsOf('generate_excel');
    expect(Object.keys(args)).toEqual([
      'savePath', 'pairs', 'leftHeader', 'rightHeader', 'extraHeader', 'leftColor',
      'rightColor', 'extraColor', 'subjectColor', 'sheetName', 'subject', 'skipImages',
    ]);
    expect(args).toEqual({
      savePath: '/out/book.xlsx',
      pairs: rows,
      leftHeader: '改修前',
      rightHeader: '改修後',
      extraHeader: '補足',
      leftColor: '#fed7aa',
      rightColor: '#bbf7d0',
      extraColor: '#fef08a',
      subjectColor: '#FFFF00',
      sheetName: '',
      subject: ' ログイン画面',
      skipImages: false,
    });
    release(null);
    await running;
    expect(messages).toEqual(['Excelの出力が完了しました']);
    expect(view.isExporting).toBe(false);
    expect(view.errors).toEqual(['kept']);
  });

  test('with images skipped it exports even without rows', async () => {
    answers['plugin:dialog|save'] = '/out/empty.xlsx';
    const view = newView({ skipImages: true });
    await exportWorkbook(view);
    expect(callsOf('generate_excel')[0]).toMatchObject({ pairs: [], skipImages: true });
  });

  test('a cancelled save dialog sends nothing and shows nothing', async () => {
    answers['plugin:dialog|save'] = null;
    const view = newView({ pairs: rows });
    await exportWorkbook(view);
    expect(callsOf('generate_excel')).toEqual([]);
    expect(messages).toEqual([]);
    expect(view.isExporting).toBe(false);
  });

  test.each([
    ['the save dialog', { 'plugin:dialog|save': { fail: 'no dialog' } }, 'no dialog'],
    ['the workbook', { 'plugin:dialog|save': '/x.xlsx', generate_excel: { fail: 'disk full' } }, 'disk full'],
  ])('a failure of %s is shown in a message box', async (_what, given, text) => {
    Object.assign(answers, given);
    const view = newView({ pairs: rows, errors: ['kept'] });
    await exportWorkbook(view);
    expect(messages).toEqual([`Excelの出力に失敗しました: ${text}`]);
    expect(consoleErrors).toEqual([['Export failed', text]]);
    expect(view.isExporting).toBe(false);
    expect(view.errors).toEqual(['kept']);
    expect(view.pairs).toBe(rows);
  });
});
