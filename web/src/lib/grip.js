// The vertical grip of every table row, drawn by Lucide's grip-vertical icon. As an inline SVG
// it costs seven elements a row, which at two thousand rows is more than half of the table's
// style and layout time. So Lucide's component is rendered once, its SVG becomes the mask
// image of the class `grip-icon` (app.css), and each row shows one element painted in the
// current text colour through that mask. The rule lives in an adopted style sheet, so that it
// also reaches the copy of a row that the drag list moves to the end of the body.
import { mount, unmount } from 'svelte';
import GripVertical from '@lucide/svelte/icons/grip-vertical';

function gripMaskImage() {
  const host = document.createElement('div');
  const icon = mount(GripVertical, { target: host, props: { size: 16, color: '#000' } });
  const svg = new XMLSerializer().serializeToString(host.querySelector('svg'));
  unmount(icon);
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}

let installed = false;

export function installGripIcon() {
  if (installed || typeof CSSStyleSheet === 'undefined' || !('adoptedStyleSheets' in document)) {
    return;
  }
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(`.grip-icon { mask-image: ${gripMaskImage()}; }`);
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
  installed = true;
}
