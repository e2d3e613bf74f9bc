// The CUPS test printer for end-to-end runs: a private scheduler with one queue that writes each
// job as a PDF of the page size asked for (test_printer.sh), and readers for what arrived.
//
//   const printer = await startTestPrinter();
//   await startApp(env, { extraEnv: printer.env });   // the program prints to printer.queue
//   await printer.waitForJobs(n);                     // completed jobs so far
//   const page = await printer.lastPage();            // { pages, widthMm, heightMm, rotation, words }
//   await printer.stop();
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));

const run = promisify(execFile);
const script = path.join(here, 'test_printer.sh');
const MM_PER_PT = 25.4 / 72;

export async function startTestPrinter({ queue = 'VeskTest' } = {}) {
  const dir = await mkdtemp(path.join(tmpdir(), 'vesk-cups-'));
  // The scheduler ends with this process even when the test is killed before stop().
  await run(script, ['start', dir, queue], {
    timeout: 30000,
    env: { ...process.env, VESK_CUPS_OWNER_PID: String(process.pid) },
  });
  const env = { CUPS_SERVER: path.join(dir, 'cups.sock') };
  const clientEnv = { ...process.env, ...env };
  const jobFile = path.join(dir, 'out', 'job.pdf');

  const completedJobs = async () => {
    const { stdout } = await run('lpstat', ['-W', 'completed', '-o', queue], { env: clientEnv, timeout: 10000 });
    return stdout.split('\n').filter((l) => l.trim()).length;
  };

  return {
    queue,
    env,
    jobFile,
    completedJobs,
    async waitForJobs(n, timeout = 20000) {
      const end = Date.now() + timeout;
      for (;;) {
        const done = await completedJobs();
        if (done >= n) return done;
        if (Date.now() > end) throw new Error(`only ${done} of ${n} print jobs completed`);
        await new Promise((r) => setTimeout(r, 200));
      }
    },
    // The last job's PDF: page count, first page size in mm, rotation, and each word with its box in mm.
    async lastPage() {
      const { stdout: info } = await run('pdfinfo', [jobFile], { timeout: 10000 });
      const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
      const { stdout: bbox } = await run('pdftotext', ['-bbox', jobFile, '-'], { timeout: 10000 });
      const words = [...bbox.matchAll(/xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</g)].map(
        (m) => ({
          text: m[5],
          xMinMm: Number(m[1]) * MM_PER_PT,
          yMinMm: Number(m[2]) * MM_PER_PT,
          xMaxMm: Number(m[3]) * MM_PER_PT,
          yMaxMm: Number(m[4]) * MM_PER_PT,
        }),
      );
      return {
        pages: Number(/Pages:\s+(\d+)/.exec(info)?.[1] ?? 0),
        widthMm: size ? Number(size[1]) * MM_PER_PT : NaN,
        heightMm: size ? Number(size[2]) * MM_PER_PT : NaN,
        rotation: Number(/Page rot:\s+(\d+)/.exec(info)?.[1] ?? 0),
        words,
      };
    },
    async stop() {
      await run(script, ['stop', dir], { timeout: 30000 }).catch(() => {});
      await rm(dir, { recursive: true, force: true });
    },
  };
}
