// Benchmark, run by hand: the history's Save PDF in the real window over a register of `count`
// cheques of today (default 100,000), `runs` times: how long the export took from the click to
// the saved popup, and the longest gap of a 10 ms timer in the page meanwhile.
// Usage (after scripts/build.sh):  cd tests/e2e && node pdf_export_bench.mjs [count] [runs]
import { statSync } from 'node:fs';
import path from 'node:path';

import { startEnvironment } from './harness.mjs';
import { saveHistoryPdfWatched, startWithRegister } from './pdf_export_probe.mjs';

const COUNT = Number(process.argv[2] ?? 100000);
const RUNS = Number(process.argv[3] ?? 3);

const env = await startEnvironment({ notifications: false });
let app;
try {
  app = await startWithRegister(env, COUNT);
  for (let run = 1; run <= RUNS; run++) {
    const file = path.join(env.dirs.home, `report-${run}.pdf`);
    const probe = await saveHistoryPdfWatched(app, env, file);
    const mib = statSync(file).size / 1048576;
    console.log(
      `run ${run}: ${COUNT} cheques, export ${(probe.ms / 1000).toFixed(2)} s, ${mib.toFixed(2)} MiB; ` +
        `${probe.gaps.length} timer ticks, longest gap ${probe.longest.toFixed(1)} ms; workers started ${probe.workers}`,
    );
  }
} finally {
  await app?.stop();
  await env.stop();
}
