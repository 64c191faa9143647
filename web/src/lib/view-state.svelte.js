// The main view's working state and its sixteen settings. Nothing here but `settings` is ever
// stored. Rows and messages are replaced whole, never edited in place, so they are kept as plain
// (unproxied) arrays; the table's rows are keyed by `id`.
import { DEFAULT_SETTINGS } from './settings.js';

export class ViewState {
  folderPath = $state(null);
  pairs = $state.raw([]);
  errors = $state.raw([]);
  subject = $state('');
  skipImages = $state(false);
  isExporting = $state(false);
  showSettings = $state(false);
  settingsLoaded = $state(false);
  settings = $state({ ...DEFAULT_SETTINGS });
}
