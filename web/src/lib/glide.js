// Moves the rows of a reordered list to their new places over `duration` ms, the way Svelte's
// flip animation does. It runs only for reorders: an animated keyed list would also measure
// and pin every removed row when a new scan replaces the table, which costs seconds with
// thousands of rows.
import { tick } from 'svelte';

export async function glide(zone, update, duration) {
  const before = new Map();
  for (const row of zone.children) before.set(row, row.getBoundingClientRect().top);
  update();
  await tick();
  for (const row of zone.children) {
    const top = before.get(row);
    if (top === undefined) continue;
    const offset = top - row.getBoundingClientRect().top;
    if (offset === 0) continue;
    row.animate([{ transform: `translateY(${offset}px)` }, { transform: 'none' }], {
      duration,
      easing: 'cubic-bezier(0.33, 1, 0.68, 1)',
    });
  }
}
