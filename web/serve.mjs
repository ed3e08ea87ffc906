// A small static server for the web build, on 127.0.0.1 only: the site at /, and extra
// folders under their own prefixes (the tests' scripts). Used by `scripts/web --serve`
// and by the web tests.
//   node web/serve.mjs SITE_DIR [PORT] [/prefix=DIR ...]
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".txt": "text/plain; charset=utf-8", ".pl-script": "text/plain; charset=utf-8",
};

// Resolves a request path inside one of the mounted folders; null outside them.
function locate(mounts, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  for (const [prefix, dir] of mounts) {
    if (!path.startsWith(prefix)) continue;
    const rel = normalize(path.slice(prefix.length)).replace(/^([/\\])+/, "");
    const full = resolve(dir, rel || "index.html");
    if (full !== dir && !full.startsWith(dir + sep)) return null;
    return full;
  }
  return null;
}

// `override(pathname)` may answer a request itself with a Buffer (tests use it to publish
// a new version under the same address).
export async function serve(siteDir, port = 0, extra = {}, override = null) {
  const mounts = Object.entries(extra).map(([p, d]) => [p.endsWith("/") ? p : p + "/", resolve(d)]);
  mounts.push(["/", resolve(siteDir)]);
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const own = override && override(url.pathname);
    if (own) {
      res.writeHead(200, { "Content-Type": TYPES[extname(url.pathname)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      res.end(req.method === "HEAD" ? undefined : own);
      return;
    }
    let file = locate(mounts, url.pathname);
    try {
      if (file && (await stat(file)).isDirectory()) file = join(file, "index.html");
      if (!file) throw new Error("outside");
      const body = await readFile(file);
      res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      res.end(req.method === "HEAD" ? undefined : body);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
    }
  });
  await new Promise((ok) => server.listen(port, "127.0.0.1", ok));
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, port = "8080", ...rest] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node web/serve.mjs SITE_DIR [PORT] [/prefix=DIR ...]");
    process.exit(2);
  }
  const extra = Object.fromEntries(rest.map((m) => m.split("=")));
  const server = await serve(site, Number(port), extra);
  console.log(`serving ${site} at http://127.0.0.1:${server.address().port}/`);
}
