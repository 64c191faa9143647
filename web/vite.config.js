import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import tailwindcss from '@tailwindcss/vite';

// The built page is embedded in the program: one document, one script, one style sheet, and
// nothing fetched at run time (no module-preload helper, no inlined or split assets).
export default defineConfig({
  plugins: [tailwindcss(), svelte()],
  publicDir: false,
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
  },
});
