// The main view's flows that reach outside the page: the folder, file and save dialogs and the
// native commands. Each reads the view's state when it needs a value and writes its outcome back
// into it; `view` is the main view's reactive state (folderPath, pairs, errors, subject,
// skipImages, isExporting, settings). Message boxes come from the shell's `alert`, which returns
// at once, so no flow waits for the user to close one.
import { invoke } from './invoke.js';
import { defaultSaveName } from './save-name.js';

const IMAGE_FILTER = { name: 'Images', extensions: ['png', 'jpg', 'jpeg', 'bmp'] };
const EXCEL_FILTER = { name: 'Excel', extensions: ['xlsx'] };

export async function selectFolder(view) {
  let chosen;
  try {
    chosen = await invoke('plugin:dialog|open', { options: { directory: true, multiple: false } });
  } catch (failure) {
    console.error('Failed to select folder', failure);
    view.errors = [`フォルダの選択に失敗しました: ${String(failure)}`];
    return;
  }
  if (typeof chosen !== 'string' || chosen === '') return;
  view.folderPath = chosen;
  await scanFolder(view, chosen);
}

export async function scanFolder(view, path) {
  view.errors = [];
  const { leftToken, rightToken, extraToken } = view.settings;
  try {
    const result = await invoke('scan_directory', { path, leftToken, rightToken, extraToken });
    view.pairs = result.pairs.map((pair) => ({ ...pair, id: pair.key }));
    // Set even when there are no findings: another scan may have answered since this one began.
    view.errors = result.errors && result.errors.length > 0 ? [...result.errors] : [];
  } catch (failure) {
    console.error('Scan failed', failure);
    view.errors = [`ディレクトリのスキャンに失敗しました: ${String(failure)}`];
  }
}

// Started when a token field loses the focus; not awaited by the panel.
export function rescanOnTokenBlur(view) {
  if (view.folderPath) scanFolder(view, view.folderPath);
}

export async function renameWithSuffix(view, suffix) {
  try {
    const filePaths = await invoke('plugin:dialog|open', {
      options: { multiple: true, filters: [IMAGE_FILTER] },
    });
    if (!Array.isArray(filePaths) || filePaths.length === 0) return;
    await invoke('rename_files', { filePaths, suffix });
    alert(`${filePaths.length}個のファイルに「${suffix}」を付与しました`);
  } catch (failure) {
    console.error('Failed to rename files', failure);
    view.errors = [`一括リネームに失敗しました: ${String(failure)}`];
    return;
  }
  if (view.folderPath) await scanFolder(view, view.folderPath);
}

export async function exportWorkbook(view) {
  if (!view.skipImages && view.pairs.length === 0) {
    alert('エクスポートするデータがありません');
    return;
  }
  const s = view.settings;
  const proposedName = defaultSaveName(new Date(), s, view.subject);
  try {
    const savePath = await invoke('plugin:dialog|save', {
      options: { filters: [EXCEL_FILTER], defaultPath: proposedName },
    });
    if (!savePath) return;
    view.isExporting = true;
    await invoke('generate_excel', {
      savePath,
      pairs: view.pairs,
      leftHeader: s.leftHeader,
      rightHeader: s.rightHeader,
      extraHeader: s.extraHeader,
      leftColor: s.leftColor,
      rightColor: s.rightColor,
      extraColor: s.extraColor,
      subjectColor: s.subjectColor,
      sheetName: s.sheetName,
      subject: view.subject,
      skipImages: view.skipImages,
    });
    alert('Excelの出力が完了しました');
  } catch (failure) {
    console.error('Export failed', failure);
    alert(`Excelの出力に失敗しました: ${String(failure)}`);
  } finally {
    view.isExporting = false;
  }
}
