// SPDX-License-Identifier: GPL-3.0-or-later
// A folder served on localhost by Python's static server, as "./lab web" serves the site, or
// by a server that holds back a file until the test lets it go; each on a port that the
// system gives it (port 0): test runs at the same time never share one.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

// Starts the server on `directory`; gives {url, close()} once it listens.
function serveFolder(directory) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", directory],
                       { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    let written = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the server of ${directory} ended (${code}) before it listened`)));
    server.stdout.on("data", (chunk) => {
      written += chunk;
      const port = written.match(/ port (\d+) /);
      if (!port) return;
      server.stdout.removeAllListeners("data");
      server.stdout.resume();  // its request log, read and dropped
      resolve({
        url: `http://127.0.0.1:${port[1]}/`,
        close: () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();
          server.removeAllListeners("exit");
          server.on("exit", () => done());
          server.kill();
        }),
      });
    });
  });
}

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml", ".png": "image/png", ".woff2": "font/woff2", ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json",
};

// Serves `directory` as a slow network may: a file named to hold(name) is answered only when
// the function that hold gives is called (the core on a slow phone's line). Nothing is kept
// by the browser (no-store, and no service worker: sw.js is not found), so that every visit
// asks the server again. Gives {url, hold(name), close()} once it listens.
async function serveHolding(directory) {
  const held = new Map();  // a file's name -> {released: the promise of its release, release}
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
    if (held.has(name)) await held.get(name).released;
    const file = path.join(directory, name);
    const found = name !== "sw.js" && file.startsWith(directory + path.sep) && fs.statSync(file, { throwIfNoEntry: false })?.isFile();
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve, reject) => server.listen(0, "127.0.0.1", resolve).on("error", reject));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    hold(name) {
      const entry = {};
      entry.released = new Promise((resolve) => { entry.release = resolve; });
      held.set(name, entry);
      return () => {
        if (held.get(name) === entry) held.delete(name);
        entry.release();
      };
    },
    close() {
      for (const { release } of held.values()) release();  // nothing left waiting
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

module.exports = { serveFolder, serveHolding };
