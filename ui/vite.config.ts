import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The PDF library's optional HTML and SVG renderers are not shipped: all three resolve to one
// module that refuses.
const unbundled = fileURLToPath(new URL('./src/vouchers/pdf/unbundled.ts', import.meta.url));

// The page is embedded into the program, so everything is served from our own scheme root.
export default defineConfig({
  base: '/',
  esbuild: { jsx: 'automatic' },
  resolve: { alias: [{ find: /^(html2canvas|dompurify|canvg)$/, replacement: unbundled }] },
  build: {
    // CMake passes its own build folder's; this is scripts/build.sh's.
    outDir: '../build/dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: 'es2022',
  },
  // The PDF worker is a module worker of our own origin (the policy allows no blob: workers).
  worker: { format: 'es' },
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    setupFiles: ['./src/test/setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // Typing tests slow down a lot when the whole suite runs beside the builds and the window tests.
    testTimeout: 30000,
  },
});
