#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, for each lab page of the built site, in headless Chromium on localhost:
//   - the bytes a first visit transfers (empty cache, no service worker yet), every file the
//     page and its service worker fetch, as a server sends them gzip-compressed (level 9), and
//     what brotli (quality 11, for a server with precompressed files) would make of the same;
//   - the time from navigation to the identification window shown and taking input (the
//     "form1-ready" mark: the dialog open, "ВВОД" focused) and to its first paint, beside the
//     load time of a blank page from the same server; the same on a repeat visit (through the
//     service worker), and when the core is loaded;
//   - the time from Enter on "ВВОД" to the table written, and to the next frame;
//   - all of it on a desktop (1600 x 1000) and on a slow phone (390 x 844, the CPU 6 times
//     slower, 400 kbit/s each way with 400 ms latency);
//   - for each profile, whether every lab's medians stay within its goals;
//   - on the slow phone's first visit, with the service worker's requests throttled as the
//     page's are (a target of its own in the DevTools protocol, reached through puppeteer-core),
//     a student who types at once and presses Enter at 1 s: when the core is ready and his table
//     is painted, beside the floor that the line sets, the gzip bytes the page fetched before
//     the table was shown at 400 kbit/s and 400 ms for each round trip of the longest chain of
//     requests, each asked for once the one before it had come; and the bytes the worker
//     fetched before the table was painted, which shared the line with it;
//   - a megabyte of text pasted into the field (a name of 524,288 letters Ж, a record-book
//     "number" of a million nines), until the table and its error box are shown.
// Each figure is the median of a number of visits in fresh browser profiles, 21 on the desktop,
// where a blank page's load itself spreads by a fifth from one visit to the next, 5 on the slow
// phone, where each visit's worker fills its cache over the slow line; beside the window's time
// in blank pages, its quartiles over the visits, which show how firm the median is.
// A figure to read, not a test. RUNS, a number, is the visits of every profile instead;
// PROFILE, "desktop", "phone" or "first-table" (the slow phone's first table alone), measures
// that alone.
//   node bench/web-first-visit.js [SITE_DIR] [RUNS] [PROFILE]
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const zlib = require("node:zlib");
const { chromium } = require(path.join(__dirname, "../tests/web/node_modules/playwright-core"));
const puppeteer = require(path.join(__dirname, "../tests/web/node_modules/puppeteer-core"));

const site = path.resolve(process.argv[2] || path.join(__dirname, "../build-wasm/site"));
const options = process.argv.slice(3);
const runsGiven = options.find((option) => /^\d+$/.test(option));
const only = options.find((option) => !/^\d+$/.test(option));
// The labs of the site, in its window data's order.
const labData = (() => {
  const context = { self: {} };
  require("node:vm").runInNewContext(fs.readFileSync(path.join(site, "labs-data.js"), "utf8"), context);
  return context.self.PHYSLABS.labs;
})();
const labs = labData.map((lab) => lab.name);
const firstOfKind = (identification) => labData.find((lab) => lab.identification === identification).name;
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
                ".svg": "image/svg+xml", ".png": "image/png", ".woff2": "font/woff2",
                ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8" };
const blank = "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>blank</title></head><body></body></html>";

// A static server as a web server is set up for static files: it compresses what compresses
// (not PNG or WOFF2, compressed already), answers a request for a file the browser has with
// "304 Not Modified", and counts the body bytes it sends, and what brotli would have sent.
const sent = { gzip: 0, brotli: 0, files: [] };
const compressed = new Map();
const modified = new Date().toUTCString();
const server = http.createServer((request, response) => {
  const url = new URL(request.url, "http://localhost");
  let body;
  let type;
  if (url.pathname === "/blank.html") {
    body = Buffer.from(blank);
    type = types[".html"];
  } else {
    const file = path.join(site, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    body = fs.readFileSync(file);
    type = types[path.extname(file)] || "application/octet-stream";
  }
  if (request.headers["if-modified-since"] === modified) {
    sent.files.push(`${url.pathname} 304`);
    response.writeHead(304).end();
    return;
  }
  const compressible = !/png|woff2/.test(type);
  if (!compressed.has(url.pathname)) {
    compressed.set(url.pathname, {
      gzip: compressible ? zlib.gzipSync(body, { level: 9 }) : body,
      brotli: compressible ? zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }) : body,
    });
  }
  const { gzip, brotli } = compressed.get(url.pathname);
  sent.gzip += gzip.length;
  sent.brotli += brotli.length;
  sent.files.push(`${url.pathname} ${gzip.length}`);
  response.writeHead(200, { "Content-Type": type, "Last-Modified": modified, "Cache-Control": "no-cache",
                            ...(compressible ? { "Content-Encoding": "gzip" } : {}) });
  response.end(gzip);
});

// The value at the fraction `at` of the visits' values in order (0.5: the median).
const quantile = (values, at) => [...values].sort((a, b) => a - b)[Math.round(at * (values.length - 1))];
const median = (values) => quantile(values, 0.5);
const ms = (value) => `${value.toFixed(1)} ms`;
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;

// The desktop as the tests use it, and a slow phone: what Chromium's developer tools call a
// mid-range phone on a slow 3G network, throttled through the DevTools protocol.
// Each with its goals: what the median of a lab's visits should stay within.
const profiles = [
  { name: "desktop (1600 x 1000)", runs: 21, context: { viewport: { width: 1600, height: 1000 } },
    goals: [["window takes input within 2 x the blank page's load", "readyPerBlank", 2, (v) => `${v.toFixed(2)} x`],
            ["Enter to the painted table within 16 ms", "frame", 16, ms]] },
  { name: "slow phone (390 x 844, CPU x6, 400 kbit/s, 400 ms latency)", runs: 5,
    context: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    cpu: 6, network: { offline: false, latency: 400, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8 },
    goals: [["window takes input within 2 s on the first visit", "ready", 2000, ms],
            ["and within 0.5 s on a repeat visit", "repeatReady", 500, ms]] },
];

async function throttle(page, profile) {
  if (!profile.cpu) return;
  const session = await page.context().newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate: profile.cpu });
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", profile.network);
}

// The marks of one visit, from navigation: the window taking input, its first paint, the core.
async function visitMarks(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state === "identifying", null, { timeout: 120_000 });
  return page.evaluate(() => {
    const mark = (name) => (performance.getEntriesByName(name)[0] || { startTime: NaN }).startTime;
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    return { ready: mark("form1-ready"), core: mark("core-ready"), painted: paint ? paint.startTime : NaN };
  });
}

// A blank page, a lab's first visit, its repeat visit once the service worker holds the site,
// and Enter on "ВВОД", in one fresh browser profile.
async function visits(browser, profile, base, lab) {
  const context = await browser.newContext({ locale: "ru-RU", ...profile.context });
  const page = await context.newPage();
  await throttle(page, profile);
  await page.goto(`${base}blank.html`);
  const blank = await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd);
  sent.gzip = sent.brotli = 0;
  sent.files = [];
  await page.goto(`${base}${lab}.html`, { timeout: 120_000 });
  const first = await visitMarks(page);
  // The first visit ends when the service worker holds the page's files.
  await page.waitForFunction(async (name) => {
    const registration = await navigator.serviceWorker.ready;
    return Boolean(registration.active) && Boolean(await caches.match(location.href)) &&
           Boolean(await caches.match(`${name}.svg`)) && Boolean(await caches.match(`icons/${name}.png`));
  }, lab, { polling: 100, timeout: 120_000 });
  await page.waitForTimeout(300);
  const bytes = { gzip: sent.gzip, brotli: sent.brotli };
  const again = await context.newPage();
  await throttle(again, profile);
  await again.goto(`${base}${lab}.html`, { timeout: 120_000 });
  const repeat = await visitMarks(again);
  await again.waitForTimeout(200);
  await again.keyboard.press("Enter");
  await again.waitForFunction(() => performance.getEntriesByName("table-painted").length > 0);
  const [start, shown, painted] = await again.evaluate(() => ["click", "table-shown", "table-painted"]
    .map((name) => performance.getEntriesByName(name)[0].startTime));
  await context.close();
  return { ...bytes, blank, ...first, readyPerBlank: first.ready / blank, repeatReady: repeat.ready,
           repeatPainted: repeat.painted, click: shown - start, frame: painted - start };
}

// What a student types at once, for each kind of identification.
const typed = { surnameAndName: "Иванов Иван", recordBookDigits: "37" };

// The slow phone's first visit in a fresh profile, the worker's requests throttled as the
// page's: the student types at once and presses Enter at 1 s.
async function firstTable(browser, base, lab) {
  const phone = profiles[1];
  const context = await browser.createBrowserContext();
  const worker = { bytes: 0, finished: [] };
  const onTarget = async (target) => {
    if (target.type() !== "service_worker" || target.browserContext() !== context) return;
    const session = await target.createCDPSession();
    session.on("Network.loadingFinished", (event) => worker.finished.push({ at: Date.now(), bytes: event.encodedDataLength }));
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", phone.network);
  };
  browser.on("targetcreated", onTarget);
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.setExtraHTTPHeaders({ "Accept-Language": "ru-RU,ru" });
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", { rate: phone.cpu });
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", phone.network);
  // Not waiting for the page's load: the student types as soon as the window takes input.
  const loaded = page.goto(`${base}${lab}.html`, { waitUntil: "domcontentloaded", timeout: 120_000 });
  await page.waitForNavigation({ waitUntil: "domcontentloaded", timeout: 120_000 }).catch(() => {});
  await page.waitForFunction(() => performance.getEntriesByName("form1-ready").length > 0, { timeout: 120_000, polling: 20 });
  const kind = labData.find((l) => l.name === lab).identification;
  await page.focus(".form1 .edit");
  await page.keyboard.type(typed[kind]);
  await page.focus("#Button1");
  const wait = await page.evaluate(() => 1000 - performance.now());
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => performance.getEntriesByName("table-painted").length > 0, { timeout: 120_000, polling: 50 });
  const figures = await page.evaluate(() => {
    const mark = (name) => performance.getEntriesByName(name)[0].startTime;
    const shown = mark("table-shown");
    // The page's requests that had come when the table was shown, and the longest chain of them,
    // each asked for once the one before it had come.
    const requests = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")]
      .filter((r) => r.responseEnd <= shown)
      .sort((a, b) => a.startTime - b.startTime);
    const depth = [];
    requests.forEach((r, i) => {
      depth[i] = 1 + Math.max(0, ...requests.slice(0, i).map((before, j) => before.responseEnd <= r.startTime ? depth[j] : 0));
    });
    return { core: mark("core-ready"), click: mark("click"), painted: mark("table-painted"), origin: performance.timeOrigin,
             bytes: requests.reduce((sum, r) => sum + r.encodedBodySize, 0), trips: Math.max(...depth),
             files: requests.map((r) => `${new URL(r.name).pathname} ${r.encodedBodySize} ${r.startTime.toFixed(0)}-${r.responseEnd.toFixed(0)}`) };
  });
  await loaded;
  // The visit ends when the worker, throttled too, holds the site: the time it took shows that
  // it was (the whole site over the slow line takes seconds).
  figures.workerFilled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!(await caches.match(location.href))) await new Promise((resolve) => setTimeout(resolve, 100));
    return performance.now();
  });
  browser.off("targetcreated", onTarget);
  await context.close();
  const floor = figures.bytes * 8 / 400 + 400 * figures.trips;
  const paintedAt = figures.origin + figures.painted;
  const workerBytes = worker.finished.filter((f) => f.at <= paintedAt).reduce((sum, f) => sum + f.bytes, 0);
  return { ...figures, floor, perFloor: figures.painted / floor, workerBytes };
}

async function firstTables(base, runs) {
  const browser = await puppeteer.launch({
    executablePath: process.env.PHYSLABS_CHROMIUM || "/usr/bin/chromium", headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--no-sandbox",
           "--lang=ru-RU"],
  });
  console.log(`\nslow phone, first visit, the worker's requests throttled too: typed at once, Enter at 1 s; median of ${runs} visits`);
  console.log("lab        core ready  table painted  floor (bytes before the table, round trips)  painted/floor  worker's bytes before the paint  worker's copy kept");
  const missed = [];
  let last = null;
  for (const lab of labs) {
    const figures = [];
    for (let run = 0; run < runs; ++run) figures.push(await firstTable(browser, base, lab));
    last = figures[figures.length - 1];
    const m = (name) => median(figures.map((f) => f[name]));
    console.log(`${lab.padEnd(10)} ${ms(m("core")).padStart(10)} ${ms(m("painted")).padStart(14)} ` +
                `${ms(m("floor")).padStart(10)} (${kb(m("bytes"))}, ${m("trips")})`.padEnd(45) +
                `${m("perFloor").toFixed(2).padStart(12)} x  ${kb(m("workerBytes")).padStart(10)}` +
                `                      ${ms(m("workerFilled")).padStart(10)}`);
    if (!(m("perFloor") <= 1.3)) missed.push(`${lab} (${m("perFloor").toFixed(2)} x)`);
  }
  console.log(`goal: Enter at 1 s to the painted table within 1.3 x the floor: ${missed.length === 0 ? "met by every lab" : `not met by ${missed.join(", ")}`}`);
  console.log("the page's requests of the last visit before its table (gzip bytes, from-to ms):\n  " + last.files.join("\n  "));
  await browser.close();
}

(async () => {
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  for (const file of fs.readdirSync(site, { recursive: true })) {
    if (fs.statSync(path.join(site, file)).isFile()) await fetch(`http://127.0.0.1:${server.address().port}/${file}`);
  }
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.PHYSLABS_CHROMIUM || "/usr/bin/chromium",
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
  console.log(`site ${site}, headless Chromium ${browser.version()}`);
  const measured = only === "first-table" ? [] : profiles.filter((p) => !only || p.name.startsWith(only === "phone" ? "slow phone" : only));
  for (const profile of measured) {
    const runs = Number(runsGiven || profile.runs);
    console.log(`\n${profile.name}, median of ${runs} visits`);
    console.log("lab        first visit (gzip / brotli)   ready     painted  core ready  blank load  ready/blank (quartiles)" +
                "  repeat: ready  painted   Enter->table  ->next frame");
    const medians = {};
    for (const lab of labs) {
      const figures = [];
      for (let run = 0; run < runs; ++run) figures.push(await visits(browser, profile, base, lab));
      const m = (name) => median(figures.map((f) => f[name]));
      const ratios = figures.map((f) => f.readyPerBlank);
      const quartiles = `(${quantile(ratios, 0.25).toFixed(2)}-${quantile(ratios, 0.75).toFixed(2)})`;
      medians[lab] = m;
      console.log(`${lab.padEnd(10)} ${kb(m("gzip")).padStart(9)} / ${kb(m("brotli")).padEnd(18)} ` +
                  `${ms(m("ready")).padStart(9)} ${ms(m("painted")).padStart(9)} ${ms(m("core")).padStart(10)} ` +
                  `${ms(m("blank")).padStart(10)}  ${m("readyPerBlank").toFixed(2).padStart(9)} x ${quartiles.padEnd(11)}` +
                  `   ${ms(m("repeatReady")).padStart(9)} ${ms(m("repeatPainted")).padStart(9)}` +
                  `   ${ms(m("click")).padStart(9)}   ${ms(m("frame")).padStart(9)}`);
    }
    for (const [goal, name, limit, show] of profile.goals) {
      const missed = labs.filter((lab) => !(medians[lab](name) <= limit));
      console.log(`goal: ${goal}: ${missed.length === 0 ? "met by every lab" :
        `not met by ${missed.map((lab) => `${lab} (${show(medians[lab](name))})`).join(", ")}`}`);
    }
  }
  if (!only || only === "phone" || only === "first-table") await firstTables(base, Number(runsGiven || 3));
  if (only === "first-table") {
    await browser.close();
    server.close();
    return;
  }
  const megabytes = [[firstOfKind("surnameAndName"), "Ж".repeat(1 << 19)], [firstOfKind("recordBookDigits"), "9".repeat(1 << 20)]];
  for (const [lab, text] of megabytes) {
    const context = await browser.newContext({ locale: "ru-RU", viewport: { width: 1600, height: 1000 } });
    const page = await context.newPage();
    await page.goto(`${base}${lab}.html`);
    await page.waitForFunction(() => document.documentElement.dataset.state === "identifying");
    await page.locator(".form1 .edit").fill(text);
    await page.locator("#Button1").focus();
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.documentElement.dataset.state !== "identifying" || document.querySelector("#MessageBox").open);
    await page.waitForFunction(() => performance.getEntriesByName("table-painted").length > 0);
    const [start, shown, painted] = await page.evaluate(() => ["click", "table-shown", "table-painted"]
      .map((name) => performance.getEntriesByName(name)[0].startTime));
    console.log(`${lab}, ${(Buffer.byteLength(text) / 1e6).toFixed(2)} MB pasted: Enter->table ${ms(shown - start)}, ->next frame ${ms(painted - start)}`);
    await context.close();
  }
  console.log("files of the last first visit (gzip bytes):\n  " + sent.files.join("\n  "));
  await browser.close();
  server.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
