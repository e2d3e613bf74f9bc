// Local HTTPS server for tests: 127.0.0.1 only, throwaway certificate in tests/keys.
// See tests/support/README.md. As a module: startHttpsServer({ root }); from the command line:
// node https_server.mjs <root>  — prints {"port":…,"silentPort":…} on one line and serves until
// its standard input closes (so it never outlives the test that started it).
import fs from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const certFile = path.resolve(here, '../keys/https_test.crt');
const keyFile = path.resolve(here, '../keys/https_test.key');

function sendBytes(res, status, n, { chunked = false } = {}) {
  const block = Buffer.alloc(16384, 0x61);
  const headers = { 'Content-Type': 'application/octet-stream' };
  if (!chunked) headers['Content-Length'] = String(n);
  res.writeHead(status, headers);
  let left = n;
  const pump = () => {
    while (left > 0) {
      const part = block.subarray(0, Math.min(left, block.length));
      left -= part.length;
      if (!res.write(part)) return res.once('drain', pump);
    }
    res.end();
  };
  pump();
}

function serveFile(root, urlPath, res) {
  const rel = path.normalize(decodeURIComponent(urlPath)).replace(/^([/\\])+/, '');
  const file = path.resolve(root, rel);
  if (!root || !file.startsWith(path.resolve(root) + path.sep)) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': String(data.length) }).end(data);
  });
}

function route(root, req, res) {
  const url = new URL(req.url, 'https://127.0.0.1');
  const p = url.pathname;
  let m;
  if ((m = p.match(/^\/redirect\/(\d+)(\/.*)$/))) {
    const n = Number(m[1]);
    const next = n <= 1 ? m[2] : `/redirect/${n - 1}${m[2]}`;
    res.writeHead(302, { Location: next, 'Content-Length': '0' }).end();
  } else if ((m = p.match(/^\/slow\/(\d+)(\/.*)$/))) {
    const rest = m[2];
    setTimeout(() => route(root, { ...req, url: rest, headers: req.headers }, res), Number(m[1]));
  } else if ((m = p.match(/^\/bytes\/(\d+)$/))) {
    sendBytes(res, 200, Number(m[1]));
  } else if ((m = p.match(/^\/chunked\/(\d+)$/))) {
    sendBytes(res, 200, Number(m[1]), { chunked: true });
  } else if ((m = p.match(/^\/status\/(\d+)(?:\/(\d+))?$/))) {
    sendBytes(res, Number(m[1]), Number(m[2] ?? 0));
  } else if (p === '/headers') {
    const body = JSON.stringify(req.headers);
    res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': String(Buffer.byteLength(body)) }).end(body);
  } else {
    serveFile(root, p, res);
  }
}

// Serves `root` (files read at each request, so a test may change them) and the special paths:
//   /redirect/<n>/<path>  n redirects, then <path>      /slow/<ms>/<path>  <path> after a delay
//   /bytes/<n>  n bytes with Content-Length              /chunked/<n>  n bytes, chunked, no length
//   /status/<code>[/<n>]  that status with n body bytes  /headers  the request headers as JSON
// anything else is a file under root, or 404. `silentPort` accepts connections and never answers.
export async function startHttpsServer({ root = null } = {}) {
  const server = https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) }, (req, res) =>
    route(root, req, res),
  );
  const sockets = new Set();
  const silent = net.createServer((socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => {});
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  const silentPort = silent.address().port;
  return {
    port,
    silentPort,
    host: `127.0.0.1:${port}`,
    url: (p) => `https://127.0.0.1:${port}${p}`,
    close: async () => {
      for (const s of sockets) s.destroy();
      await Promise.all([new Promise((r) => server.close(r)), new Promise((r) => silent.close(r))]);
    },
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] ? path.resolve(process.argv[2]) : null;
  const s = await startHttpsServer({ root });
  process.stdout.write(JSON.stringify({ port: s.port, silentPort: s.silentPort }) + '\n');
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('close', () => process.exit(0));
  process.stdin.resume();
  process.on('SIGTERM', () => process.exit(0));
}
