// web/serve.mjs on raw sockets: each malformed request gets 400, each name that is no file of
// the folder 404 (a name too long for any file, a link out of the folder), HEAD gets GET's
// head alone, 500 requests at once are all answered, and a plain GET afterwards is still
// answered with the file. Serves a scratch folder beside a file outside it; closed however
// it went.
//   node --test tests/web/serve_test.mjs
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { servePage } from "../../web/serve.mjs";

const page = "<!DOCTYPE html><title>served</title>\n";
const secret = "not the page's\n";
let scratch;   // holds the served folder and, beside it, what must not be served
let server;

before(async () => {
  scratch = mkdtempSync(path.join(tmpdir(), "serve-test-"));
  const folder = path.join(scratch, "page");
  mkdirSync(folder);
  mkdirSync(path.join(scratch, "outside"));
  writeFileSync(path.join(folder, "index.html"), page);
  writeFileSync(path.join(scratch, "outside", "secret.txt"), secret);
  symlinkSync(path.join(scratch, "outside", "secret.txt"), path.join(folder, "out.txt"));
  symlinkSync("../outside/secret.txt", path.join(folder, "relative-out.txt"));
  symlinkSync(path.join(scratch, "outside"), path.join(folder, "out-dir"));
  symlinkSync("index.html", path.join(folder, "home.html"));   // a link within the folder
  server = await servePage(folder);
});

after(async () => {
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// Sends `bytes` on a fresh connection, closes our side, and gives all the server answered.
function exchange(bytes) {
  const { port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const socket = connect(Number(port), "127.0.0.1", () => socket.end(bytes));
    let answer = "";
    socket.setEncoding("latin1");
    socket.on("data", (chunk) => { answer += chunk; });
    socket.on("close", () => resolve(answer));
    socket.on("error", reject);
  });
}

const request = (method, target) =>
  `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;
const get = (target) => request("GET", target);

// The answer to a plain GET of the page is still the page.
async function stillServes(after) {
  const answer = await exchange(get("/"));
  assert.match(answer, /^HTTP\/1\.1 200 /, `after ${after}`);
  assert.ok(answer.endsWith(page), `after ${after}`);
}

test("answers malformed requests with 400 and serves the next request", async () => {
  const malformed = [
    { name: "not HTTP at all", bytes: "garbage\r\n\r\n" },
    { name: "binary noise", bytes: "\x00\xff\x13\x37\r\n\r\n" },
    { name: "a broken percent escape", bytes: get("/%zz") },
    { name: "a NUL in the name", bytes: get("/index.html%00") },
    { name: "a target that is no URL", bytes: get("http://[") },
  ];
  for (const { name, bytes } of malformed) {
    const answer = await exchange(bytes);
    assert.match(answer, /^HTTP\/1\.1 400 /, name);
    await stillServes(name);
  }
});

test("answers 404 for every name that is no file of the folder, and serves the next request",
     async () => {
  const noFiles = [
    { name: "a name of 300 bytes", target: "/" + "a".repeat(300) },
    { name: "a name of 256 bytes", target: "/" + "b".repeat(252) + ".js" },
    { name: "a name of 300 bytes in 100 three-byte letters",
      target: "/" + "%E2%82%AC".repeat(100) },
    { name: "a name of 20000 bytes", target: "/" + "c".repeat(20000) },
    { name: "a link to a file outside", target: "/out.txt" },
    { name: "a relative link out of the folder", target: "/relative-out.txt" },
    { name: "a file through a link to a folder outside", target: "/out-dir/secret.txt" },
    { name: "a link to a folder outside", target: "/out-dir" },
    { name: "the folder above", target: "/%2e%2e/outside/secret.txt" },
    { name: "an escaped slash", target: "/..%2foutside%2fsecret.txt" },
    { name: "a backslash", target: "/..%5coutside%5csecret.txt" },
    { name: "a hidden name", target: "/.index.html" },
    { name: "no such file", target: "/missing.js" },
  ];
  for (const { name, target } of noFiles) {
    const answer = await exchange(get(target));
    // node itself refuses a request line past its limit with 431: no file either way
    assert.match(answer, /^HTTP\/1\.1 (404|431) /, name);
    assert.ok(!answer.includes(secret.trim()), name);
    await stillServes(name);
  }
  const within = await exchange(get("/home.html"));
  assert.match(within, /^HTTP\/1\.1 200 /, "a link within the folder");
  assert.ok(within.endsWith(page), "a link within the folder");
});

test("answers HEAD as GET without the body, and other methods with 405", async () => {
  const [head, got] = [await exchange(request("HEAD", "/")), await exchange(get("/"))];
  const headOf = (answer) => answer.slice(0, answer.indexOf("\r\n\r\n") + 4)
    .replace(/^date: .*\r\n/im, "");
  assert.match(head, /^HTTP\/1\.1 200 /);
  assert.equal(headOf(head), headOf(got));
  assert.match(head, new RegExp(`content-length: ${Buffer.byteLength(page)}\r\n`, "i"));
  assert.ok(head.endsWith("\r\n\r\n"), "HEAD has no body");
  assert.match(await exchange(request("HEAD", "/missing.js")), /^HTTP\/1\.1 404 /);
  const posted = await exchange(request("POST", "/"));
  assert.match(posted, /^HTTP\/1\.1 405 /);
  assert.match(posted, /allow: GET, HEAD\r\n/i);
  await stillServes("HEAD and POST");
});

test("answers 500 requests at once, each with the file", async () => {
  const answers = await Promise.all(Array.from({ length: 500 }, () => exchange(get("/"))));
  assert.equal(answers.filter((answer) => /^HTTP\/1\.1 200 /.test(answer) &&
                                          answer.endsWith(page)).length, 500);
  await stillServes("500 requests at once");
});
