// SPDX-License-Identifier: GPL-3.0-or-later
// A folder served on localhost by Python's static server, as "./lab web" serves the site, on
// a port that the system gives it (port 0): test runs at the same time never share one.
"use strict";
const { spawn } = require("node:child_process");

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

module.exports = { serveFolder };
