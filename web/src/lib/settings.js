// UiSettings: the sixteen texts the user keeps from run to run, stored whole as one JSON object
// under one local-storage key. Members keep the order below in the stored text.

export const SETTINGS_KEY = 'vellacor_settings';

export const DEFAULT_SETTINGS = Object.freeze({
  leftToken: '_b',
  rightToken: '_a',
  extraToken: '_aa',
  leftHeader: '改修前',
  rightHeader: '改修後',
  extraHeader: '補足',
  leftColor: '#fed7aa',
  rightColor: '#bbf7d0',
  extraColor: '#fef08a',
  subjectColor: '#FFFF00',
  authorName: '担当者名',
  registeredSystems: 'システムA,システムB,システムC',
  selectedSystem: 'システムA',
  registeredConditions: '単体テスト,結合テスト',
  selectedCondition: '単体テスト',
  sheetName: '検証（開発）',
});

export const SETTING_NAMES = Object.keys(DEFAULT_SETTINGS);

// The settings to start with: the defaults, each replaced by a non-empty text stored under its
// name. A missing item or an empty text gives the defaults; so does an unreadable item, which is
// reported on the console only (the next save overwrites it).
export function loadSettings(storedText) {
  const settings = { ...DEFAULT_SETTINGS };
  if (storedText == null || storedText === '') return settings;
  const taken = {};
  try {
    const stored = JSON.parse(storedText);
    for (const name of SETTING_NAMES) {
      const value = stored[name];
      if (typeof value === 'string' && value !== '') taken[name] = value;
    }
  } catch (error) {
    console.error('Failed to parse settings', error);
    return settings;
  }
  return Object.assign(settings, taken);
}

// The stored text: exactly the sixteen names in their order, compact JSON.
export function storedForm(settings) {
  const ordered = {};
  for (const name of SETTING_NAMES) ordered[name] = settings[name];
  return JSON.stringify(ordered);
}

export function readStoredSettings(storage) {
  return loadSettings(storage.getItem(SETTINGS_KEY));
}

export function writeStoredSettings(storage, settings) {
  storage.setItem(SETTINGS_KEY, storedForm(settings));
}

// The options of a registered list: its pieces between ASCII commas, trimmed of white space
// (String.prototype.trim covers the no-break and ideographic spaces), empty ones dropped,
// duplicates kept in order.
export function registeredOptions(listText) {
  return listText
    .split(',')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}
