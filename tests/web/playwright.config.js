// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition in Debian's headless Chromium: one browser process for every test, the
// built site served on localhost by Python's static server, as "./lab web" serves it, on a
// port that the system gives it (global-setup.js).
//   PHYSLABS_SITE     the built site (build-wasm/site)
//   PHYSLABS_LABKEY   a native labkey, whose keys the pages must show
//   PHYSLABS_WEB_OUT  where the screenshots go, each named by its engine and lab
//   PHYSLABS_WEB_RESULTS  where the runner's files go (PHYSLABS_WEB_OUT/results): one folder a
//                     run, as each ctest runs one file in one engine beside the others
"use strict";
const path = require("node:path");
const { defineConfig } = require("@playwright/test");

const out = process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests");

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: "*.test.js",
  outputDir: process.env.PHYSLABS_WEB_RESULTS || path.join(out, "results"),
  workers: 1,
  fullyParallel: false,
  retries: 0,
  timeout: 60_000,
  reporter: [["list"]],
  use: {
    // Set by the global set-up before the workers, which read this file again, start.
    baseURL: process.env.PHYSLABS_WEB_URL,
    locale: "ru-RU",
    viewport: { width: 1600, height: 1000 },
    serviceWorkers: "allow",
    launchOptions: {
      executablePath: process.env.PHYSLABS_CHROMIUM || "/usr/bin/chromium",
      args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
    },
  },
  // Chromium runs every test; Firefox ESR and WebKitGTK the files that engine-files.json names
  // for each (the tests of each engine, *engines.test.js, and in Firefox ESR those with Orca),
  // the one list of them, from which tests/CMakeLists.txt makes a ctest of each file in each
  // engine.
  projects: [
    { name: "chromium", use: { engineName: "chromium" } },
    ...Object.entries(require("./engine-files.json")).map(([name, testMatch]) => ({ name, testMatch, use: { engineName: name } })),
  ],
  globalSetup: require.resolve("./global-setup"),
});
