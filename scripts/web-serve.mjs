// Serves a folder on 127.0.0.1 (scripts/web --serve, and the browser tests): plain files with the
// types a browser insists on (application/wasm streams), gzip for a client that asks, as a web host
// would, and nothing outside the folder. Prints the address once listening.
// Usage: node scripts/web-serve.mjs FOLDER [PORT]   (port 0 picks a free one)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(process.argv[2] ?? "build/web");
const port = Number(process.argv[3] ?? 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json", ".txt": "text/plain",
};
const zipped = new Map();

const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(403).end();
    return;
  }
  let body, status;
  try {
    status = await stat(file);
    body = await readFile(file);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const headers = { "Content-Type": types[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache" };
  if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
    const key = `${file}:${status.mtimeMs}:${body.length}`;
    if (!zipped.has(key)) zipped.set(key, gzipSync(body, { level: 6 }));
    body = zipped.get(key);
    headers["Content-Encoding"] = "gzip";
  }
  headers["Content-Length"] = body.length;
  response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
});
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
