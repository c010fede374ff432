// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition in Debian's headless Chromium: one browser process for every test, the
// built site served on localhost by Python's static server, as "./lab web" serves it.
//   PHYSLABS_SITE     the built site (build-wasm/site)
//   PHYSLABS_LABKEY   a native labkey, whose keys the pages must show
//   PHYSLABS_WEB_OUT  where the screenshots and the runner's files go
//   PHYSLABS_WEB_PORT the server's port (8731)
"use strict";
const path = require("node:path");
const { defineConfig } = require("@playwright/test");

const port = Number(process.env.PHYSLABS_WEB_PORT || 8731);
const site = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
const out = process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests");

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: "*.test.js",
  outputDir: path.join(out, "results"),
  workers: 1,
  fullyParallel: false,
  retries: 0,
  timeout: 60_000,
  reporter: [["list"]],
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    locale: "ru-RU",
    viewport: { width: 1600, height: 1000 },
    serviceWorkers: "allow",
    launchOptions: {
      executablePath: process.env.PHYSLABS_CHROMIUM || "/usr/bin/chromium",
      args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
    },
  },
  // Chromium runs every test; Firefox ESR and WebKitGTK the tests of each engine.
  projects: [
    { name: "chromium", use: { engineName: "chromium" } },
    { name: "firefox", testMatch: ["engines.test.js", "teacher-engines.test.js"], use: { engineName: "firefox" } },
    { name: "webkit", testMatch: ["engines.test.js", "teacher-engines.test.js"], use: { engineName: "webkit" } },
  ],
  webServer: {
    command: `python3 -m http.server ${port} --bind 127.0.0.1 --directory "${site}"`,
    url: `http://127.0.0.1:${port}/index.html`,
    reuseExistingServer: false,
    stdout: "ignore",
    stderr: "ignore",
  },
});
