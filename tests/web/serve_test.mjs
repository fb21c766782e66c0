// web/serve.mjs on raw sockets: each malformed request gets 400, and a plain GET afterwards is
// still answered with the file. Serves a scratch folder of one file; closed however it went.
//   node --test tests/web/serve_test.mjs
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { servePage } from "../../web/serve.mjs";

const page = "<!DOCTYPE html><title>served</title>\n";
let folder;
let server;

before(async () => {
  folder = mkdtempSync(path.join(tmpdir(), "serve-test-"));
  writeFileSync(path.join(folder, "index.html"), page);
  server = await servePage(folder);
});

after(async () => {
  await server?.close();
  rmSync(folder, { recursive: true, force: true });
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

const get = (target) => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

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
    const after = await exchange(get("/"));
    assert.match(after, /^HTTP\/1\.1 200 /, `after ${name}`);
    assert.ok(after.endsWith(page), `after ${name}`);
  }
});
