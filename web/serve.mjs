// A static server for the built page, on 127.0.0.1 only: `node web/serve.mjs DIR [PORT]`
// serves the files of DIR (no subfolders) and prints the address; the page's tests and bench
// import servePage. Any static web server does as well: the page is plain files.
import { createServer } from "node:http";
import { readFileSync, realpathSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
};

// The longest file name the file systems the page lives on allow, in bytes.
const longestNameBytes = 255;

// The file name that `target` (the request line's target) asks for: "" for the folder itself,
// "xterm.js" for "/xterm.js?v=1"; null when the target is malformed ("/%zz", "http://[") or
// names no possible file ("/%00").
function requestedName(target) {
  let name;
  try {
    name = decodeURIComponent(new URL(target, "http://localhost").pathname).slice(1);
  } catch {
    return null;
  }
  return name.includes("\0") ? null : name;
}

// The bytes of file `name` of the folder whose real path is `realDir`, or null when `name`
// cannot be one of its files: a path, a hidden name, a name too long for any file, no such
// file, not a plain file, or a link that leads out of the folder. Never throws.
function fileOf(realDir, name) {
  if (name.includes("/") || name.includes("\\") || name.startsWith(".") ||
      Buffer.byteLength(name) > longestNameBytes) {
    return null;
  }
  try {
    const real = realpathSync(path.join(realDir, name));
    if (path.dirname(real) !== realDir || !statSync(real).isFile()) return null;
    return readFileSync(real);
  } catch {   // missing, unreadable, or gone since the look
    return null;
  }
}

// Serves the files of `dir` on 127.0.0.1 at `port` (0: a free one). Gives { url, served,
// close }: served lists the file names asked for, in order. GET and HEAD are answered (HEAD
// with GET's head and no body), any other method with 405; a malformed request gets 400 (a
// request line that is not HTTP at all gets it from node itself), a name that is no file of
// the folder 404; the server stays up whatever it is asked.
export async function servePage(dir, port = 0) {
  const realDir = realpathSync(dir);
  const served = [];
  const server = createServer((request, response) => {
    const asked = requestedName(request.url);
    if (asked === null) {
      response.writeHead(400).end();
      return;
    }
    const name = asked || "index.html";
    served.push(name);
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { allow: "GET, HEAD" }).end();
      return;
    }
    const body = fileOf(realDir, name);
    if (body === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "content-type": types[path.extname(name)] ?? "application/octet-stream",
      "content-length": body.length,
      "cache-control": "no-cache",
    });
    response.end(request.method === "HEAD" ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen({ port, host: "127.0.0.1", backlog: 1024 }, resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node web/serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const { url } = await servePage(dir, Number(port ?? 0));
  console.log(`The calculator is at ${url}  (Ctrl-C stops the server)`);
}
