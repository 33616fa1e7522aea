// Serves the web build on the loopback address only: `node tools/web_serve.mjs build-web 8080`.
// Plain files, no listing, nothing outside the folder; the types the browser needs for WebAssembly,
// the manifest and the service worker. Port 0 picks a free one; the address is printed either way.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || 'build-web');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.json': 'application/json',
};

export function serve(folder, listenPort, onReady) {
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(folder, path));
    if (!file.startsWith(folder + sep) || !(extname(file) in types) || request.method !== 'GET') {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      // The service worker decides what is kept; the browser's own cache keeps nothing stale.
      response.writeHead(200, { 'Content-Type': types[extname(file)], 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.listen(listenPort, '127.0.0.1', () => onReady && onReady(server.address().port));
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  serve(root, port, (p) => console.log(`Serving ${root} on http://127.0.0.1:${p}/ (Ctrl+C stops)`));
}
