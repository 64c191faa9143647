// The vertical grip of every table row, drawn by Lucide's grip-vertical icon. As an inline SVG
// it costs seven elements a row, which at two thousand rows is more than half of the table's
// style and layout time. So Lucide's component is rendered once, its SVG becomes a mask image,
// and each row shows a single element painted in the current text colour through that mask.
import { mount, unmount } from 'svelte';
import GripVertical from '@lucide/svelte/icons/grip-vertical';

// The CSS value of the mask: a url() of Lucide's SVG, stroked opaque.
export function gripMaskImage() {
  const host = document.createElement('div');
  const icon = mount(GripVertical, { target: host, props: { size: 16, color: '#000' } });
  const svg = new XMLSerializer().serializeToString(host.querySelector('svg'));
  unmount(icon);
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}
