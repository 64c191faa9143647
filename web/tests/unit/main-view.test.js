import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { render, screen, fireEvent, cleanup } from '@testing-library/svelte';
import { tick } from 'svelte';
import { DEFAULT_SETTINGS, SETTINGS_KEY, storedForm } from '../../src/lib/settings.js';

vi.mock('../../src/lib/invoke.js', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../../src/lib/invoke.js');
const { default: MainView } = await import('../../src/MainView.svelte');
const { default: ImagePreview } = await import('../../src/ImagePreview.svelte');

let answers;
let writes;

beforeEach(() => {
  localStorage.clear();
  answers = {};
  invoke.mockReset();
  invoke.mockImplementation((cmd, args) => {
    const answer = typeof answers[cmd] === 'function' ? answers[cmd](args) : answers[cmd];
    return answer instanceof Error ? Promise.reject(answer.message) : Promise.resolve(answer ?? null);
  });
  vi.stubGlobal('alert', () => {});
  writes = [];
  const setItem = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (key, value) {
    writes.push([key, value]);
    return setItem.call(this, key, value);
  });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  document.documentElement.className = '';
});

const stored = () => JSON.parse(localStorage.getItem(SETTINGS_KEY));

async function mountView() {
  const result = render(MainView);
  await tick();
  return result;
}

async function scanInto(pairs, errors = []) {
  answers['plugin:dialog|open'] = '/f';
  answers.scan_directory = { pairs, errors };
  await fireEvent.click(screen.getByText('画像一括選択'));
  await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith('scan_directory', expect.anything()));
  await tick();
}

describe('first screen and stored settings', () => {
  test('shows the empty table, and writes the defaults once at start', async () => {
    await mountView();
    expect(screen.getByText('データがありません')).toBeTruthy();
    expect(screen.getByText('Excel出力').disabled).toBe(true);
    expect(screen.getByText('画像一括選択').disabled).toBe(false);
    for (const name of ['左側識別子', '右側識別子', '補足識別子']) {
      expect(screen.getByText(name).disabled).toBe(false);
    }
    expect(document.querySelector('[title]')).toBeNull();
    expect(writes).toEqual([[SETTINGS_KEY, storedForm(DEFAULT_SETTINGS)]]);
  });

  test('an unreadable item gives the defaults and is overwritten', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(SETTINGS_KEY, 'not json');
    writes.length = 0;
    await mountView();
    expect(localStorage.getItem(SETTINGS_KEY)).toBe(storedForm(DEFAULT_SETTINGS));
    expect(console.error).toHaveBeenCalledWith('Failed to parse settings', expect.any(SyntaxError));
  });

  test('stored values show, and each keystroke writes once', async () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ sheetName: '本番', extra: 'x' }));
    writes.length = 0;
    await mountView();
    const sheet = document.getElementById('sheetNameTop');
    expect(sheet.value).toBe('本番');
    expect(writes).toHaveLength(1);
    expect(Object.keys(stored())).toEqual(Object.keys(DEFAULT_SETTINGS));
    for (const text of ['本', '']) {
      await fireEvent.input(sheet, { target: { value: text } });
      await tick();
    }
    expect(writes).toHaveLength(3);
    expect(stored().sheetName).toBe('');
    // The subject and the check box are not settings.
    await fireEvent.input(document.getElementById('subjectTop'), { target: { value: 'x' } });
    await fireEvent.click(screen.getByLabelText('画像選択なし'));
    await tick();
    expect(writes).toHaveLength(3);
  });
});

describe('selects and their chosen value', () => {
  test('a value not among the options shows no choice until picked', async () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ selectedSystem: 'システムZ' }));
    await mountView();
    const select = document.getElementById('systemTop');
    expect([...select.options].map((o) => o.value)).toEqual(['システムA', 'システムB', 'システムC']);
    expect(select.selectedIndex).toBe(-1);
    select.value = 'システムB';
    await fireEvent.change(select);
    await tick();
    expect(stored().selectedSystem).toBe('システムB');
  });

  test('duplicates give options and the first one is chosen', async () => {
    localStorage.setItem(
      SETTINGS_KEY,
      JSON.stringify({ registeredConditions: ' 結合 ,単体,,結合', selectedCondition: '結合' }),
    );
    await mountView();
    const select = document.getElementById('conditionTop');
    expect([...select.options].map((o) => o.value)).toEqual(['結合', '単体', '結合']);
    expect(select.selectedIndex).toBe(0);
  });
});

describe('toolbar and footer rules', () => {
  test('skipping images disables the folder button and enables the export', async () => {
    await mountView();
    await fireEvent.click(screen.getByLabelText('画像選択なし'));
    expect(screen.getByText('画像一括選択').disabled).toBe(true);
    expect(screen.getByText('Excel出力').disabled).toBe(false);
  });

  test('the export button reads 出力中... and is disabled while the export runs', async () => {
    let release;
    answers['plugin:dialog|save'] = '/o.xlsx';
    answers.generate_excel = () => new Promise((r) => (release = r));
    await mountView();
    await fireEvent.click(screen.getByLabelText('画像選択なし'));
    await fireEvent.click(screen.getByText('Excel出力'));
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await tick();
    const button = screen.getByText('出力中...');
    expect(button.disabled).toBe(true);
    await fireEvent.click(screen.getByLabelText('画像選択なし'));
    expect(button.disabled).toBe(true);
    release(null);
    await vi.waitFor(() => expect(screen.getByText('Excel出力')).toBeTruthy());
  });
});

describe('rows, marks and messages', () => {
  test('missing sides show their marks, present ones a thumbnail', async () => {
    answers.read_file_base64 = () => new Promise(() => {});
    await mountView();
    await scanInto([{ key: 'only-right', left_image: null, right_image: '/f/r.png', extra_image: '' }], [
      'one',
      'two',
      'three',
    ]);
    const cells = [...document.querySelectorAll('tbody tr td')].map((c) => c.textContent.trim());
    expect(cells).toEqual(['', 'only-right', '×', '○', '-']);
    expect(screen.queryByText('データがありません')).toBeNull();
    expect(screen.getByText('/f').getAttribute('title')).toBe('/f');
    expect(screen.getByText('one').parentElement.textContent).toBe('onetwothree');
    expect(invoke.mock.calls.filter(([c]) => c === 'read_file_base64')).toEqual([
      ['read_file_base64', { path: '/f/r.png' }],
    ]);
  });

  test('the column headings follow the settings', async () => {
    localStorage.setItem(SETTINGS_KEY, JSON.stringify({ rightHeader: 'After' }));
    await mountView();
    const headings = [...document.querySelectorAll('th')].map((th) => th.textContent);
    expect(headings).toEqual(['', '項目', '改修前', 'After', '補足']);
  });
});

describe('ImagePreview', () => {
  // The picture is shown from a blob: URL of the answer's bytes; jsdom has no object URLs.
  let blobs;
  let revoked;
  beforeEach(() => {
    blobs = new Map();
    revoked = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      const url = `blob:app://localhost/${blobs.size}`;
      blobs.set(url, blob);
      return url;
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => revoked.push(url));
  });
  const dataUrl = (text, type = 'image/png') => `data:${type};base64,${btoa(text)}`;
  const picture = async () => {
    const blob = blobs.get(document.querySelector('img').getAttribute('src'));
    return [blob.type, await blob.text()];
  };

  test('reads once per distinct path, keeps its picture and applies answers as they arrive', async () => {
    const pending = [];
    invoke.mockImplementation((cmd, args) => new Promise((resolve, reject) => pending.push({ args, resolve, reject })));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const view = render(ImagePreview, { path: '/a.png' });
    await tick();
    expect(pending.map((p) => p.args.path)).toEqual(['/a.png']);
    expect(document.querySelector('img')).toBeNull();
    expect(document.body.textContent.trim()).toBe('○');

    pending[0].resolve(dataUrl('first', 'image/jpeg'));
    await vi.waitFor(() => expect(document.querySelector('img')).not.toBeNull());
    expect(await picture()).toEqual(['image/jpeg', 'first']);
    expect(document.querySelector('img').alt).toBe('Preview');

    await view.rerender({ path: '/a.png' });
    expect(pending).toHaveLength(1);

    await view.rerender({ path: '/b.png' });
    await view.rerender({ path: '/c.png' });
    expect(pending.map((p) => p.args.path)).toEqual(['/a.png', '/b.png', '/c.png']);
    pending[2].resolve(dataUrl('third'));
    await tick();
    pending[1].resolve(dataUrl('second'));
    await vi.waitFor(async () => expect(await picture()).toEqual(['image/png', 'second']));
    // Each replaced picture's URL is given back.
    expect(revoked).toEqual(['blob:app://localhost/0', 'blob:app://localhost/1']);

    await view.rerender({ path: '/d.png' });
    pending[3].reject('No such file or directory (os error 2)');
    await view.rerender({ path: '/e.png' });
    pending[4].resolve('not a data URL');
    await tick();
    await tick();
    expect(await picture()).toEqual(['image/png', 'second']);
    expect(error).toHaveBeenCalledWith('Failed to load image', 'No such file or directory (os error 2)');
    expect(error).toHaveBeenCalledTimes(2);
  });

  test('gives its URL back when it goes, and ignores an answer that comes later', async () => {
    const pending = [];
    invoke.mockImplementation((cmd, args) => new Promise((resolve) => pending.push({ args, resolve })));
    const first = render(ImagePreview, { path: '/a.png' });
    const second = render(ImagePreview, { path: '/b.png' });
    await tick();
    pending[0].resolve(dataUrl('a'));
    await vi.waitFor(() => expect(blobs.size).toBe(1));
    first.unmount();
    second.unmount();
    pending[1].resolve(dataUrl('b'));
    await tick();
    await tick();
    expect(revoked).toEqual(['blob:app://localhost/0']);
    expect(blobs.size).toBe(1);
  });
});

describe('names for assistive technology', () => {
  // The three side columns repeat their labels, so each field is named with its column too.
  const SIDE_FIELDS = [
    ['左側設定 画像識別子', 'leftToken', '画像識別子'],
    ['右側設定 画像識別子', 'rightToken', '画像識別子'],
    ['補足設定 画像識別子', 'extraToken', '画像識別子'],
    ['左側設定 エクセル文言', 'leftHeader', 'エクセル文言'],
    ['右側設定 エクセル文言', 'rightHeader', 'エクセル文言'],
    ['補足設定 エクセル文言', 'extraHeader', 'エクセル文言'],
    ['左側設定 セル背景色', 'leftColor', 'セル背景色'],
    ['右側設定 セル背景色', 'rightColor', 'セル背景色'],
    ['補足設定 セル背景色', 'extraColor', 'セル背景色'],
  ];

  test('the settings button, the close button and the side fields say what they are', async () => {
    await mountView();
    const opener = screen.getByRole('button', { name: '設定' });
    expect(opener.textContent).toBe('');
    await fireEvent.click(opener);
    await vi.waitFor(() => expect(screen.getByRole('dialog', { name: '設定' })).toBeTruthy());
    for (const [name, id, label] of SIDE_FIELDS) {
      expect(screen.getByLabelText(name).id, name).toBe(id);
      // On screen the label still reads alone under its column heading.
      expect(document.querySelector(`label[for=${id}]`).textContent).toBe(label);
    }
    // Colour inputs have no role; the text fields are found by role and name as well.
    for (const [name, id] of SIDE_FIELDS.filter(([, id]) => !id.endsWith('Color'))) {
      expect(screen.getByRole('textbox', { name }).id).toBe(id);
    }
    expect(screen.getByLabelText('主題・ヘッダー背景色 (A1~E1)').id).toBe('subjectColor');
    const close = screen.getByRole('button', { name: '閉じる' });
    expect(close.textContent).toBe('');
    await fireEvent.click(close);
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  test('the error box is one status region, there from the start, whose lines change', async () => {
    await mountView();
    const region = screen.getByRole('status');
    expect(region.getAttribute('aria-live')).toBe('polite');
    expect(region.textContent).toBe('');
    const lines = () => [...screen.getByRole('status').children].map((line) => line.textContent);

    await scanInto([{ key: 'k', left_image: null, right_image: null, extra_image: null }], ['one', 'two']);
    expect(screen.getByRole('status')).toBe(region);
    expect(lines()).toEqual(['one', 'two']);

    answers.scan_directory = new Error('denied');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await fireEvent.click(screen.getByText('画像一括選択'));
    await vi.waitFor(() => expect(lines()).toEqual(['ディレクトリのスキャンに失敗しました: denied']));
    expect(screen.getByRole('status')).toBe(region);

    answers.scan_directory = { pairs: [], errors: [] };
    await fireEvent.click(screen.getByText('画像一括選択'));
    await vi.waitFor(() => expect(lines()).toEqual([]));
    expect(screen.getByRole('status')).toBe(region);
  });
});
