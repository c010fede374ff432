// SPDX-License-Identifier: GPL-3.0-or-later
// The built site served for every test of the run, on a port of its own; the test workers,
// started after this, read its address from PHYSLABS_WEB_URL.
"use strict";
const path = require("node:path");
const { serveFolder } = require("./server");

module.exports = async function serveSite() {
  const site = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
  const server = await serveFolder(site);
  process.env.PHYSLABS_WEB_URL = server.url;
  return () => server.close();
};
