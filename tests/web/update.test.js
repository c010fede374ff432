// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's update of the site as students meet it: version A, a month old and served
// without Cache-Control by Python's server (as many university servers send static files),
// visited once; then version B on the same address, visited again in the same browser profile.
"use strict";
const { execFileSync } = require("node:child_process");
const crypto = require("node:crypto");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { test, expect } = require("@playwright/test");
const { serveFolder } = require("./server");
const { typeAndPress, labkey, pageCells } = require("./support");

const site = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
const sources = path.resolve(__dirname, "../../web");

function filesOf(dir) {
  return fs.readdirSync(dir, { recursive: true }).filter((file) => fs.statSync(path.join(dir, file)).isFile()).sort();
}

// The service worker of the site in `dir`, written as the build writes it, from the files'
// contents.
function writeWorker(dir) {
  execFileSync("cmake", [`-DSITE=${dir}`, `-DFILES=${filesOf(dir).filter((file) => file !== "sw.js").join(";")}`,
                         `-DTEMPLATE=${path.join(sources, "site/sw.js.in")}`, `-DOUTPUT=${path.join(dir, "sw.js")}`,
                         "-P", path.join(sources, "WriteServiceWorker.cmake")]);
}

// Each version's core says whose it is, once it has run (self.coreOfVersion).
function markCore(dir, version) {
  fs.appendFileSync(path.join(dir, "lab_web.js"), `\nself.coreOfVersion = "${version}";\n`);
}

// Version B: a changed style sheet, page and core, and its service worker.
function makeVersionB(a, b) {
  fs.cpSync(a, b, { recursive: true });
  fs.appendFileSync(path.join(b, "lab.css"), "html { --site-version: B; }\n");
  const page = path.join(b, "plate.html");
  fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("<head>", "<head>\n<meta name=\"site-version\" content=\"B\">"));
  fs.writeFileSync(path.join(b, "lab_web.js"), fs.readFileSync(path.join(a, "lab_web.js"), "utf8").replace(/\nself\.coreOfVersion = "A";\n$/, ""));
  markCore(b, "B");
  writeWorker(b);
}

function ageBy(dir, days) {
  const then = new Date(Date.now() - days * 86400e3);
  for (const file of filesOf(dir)) fs.utimesSync(path.join(dir, file), then, then);
}

test.describe("an update of the site", () => {
  let root;
  let server;
  let base;  // the address of the test's own server

  test.beforeEach(async () => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), "physlabs-update-"));
    fs.cpSync(site, path.join(root, "A"), { recursive: true });
    markCore(path.join(root, "A"), "A");
    writeWorker(path.join(root, "A"));
    makeVersionB(path.join(root, "A"), path.join(root, "B"));
    ageBy(path.join(root, "A"), 31);
    ageBy(path.join(root, "B"), 30);
    // The served folder is a link, so that B replaces A under the running server.
    fs.symlinkSync("A", path.join(root, "served"));
    server = await serveFolder(path.join(root, "served"));
    base = server.url;
  });

  test.afterEach(async () => {
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
  });

  function publishB() {
    fs.unlinkSync(path.join(root, "served"));
    fs.symlinkSync("B", path.join(root, "served"));
  }

  // Visits a lab and waits until the service worker controls the page and keeps it.
  async function visitA(context) {
    const page = await context.newPage();
    await page.goto(`${base}plate.html`);
    await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
    await page.waitForFunction(async () => Boolean(navigator.serviceWorker.controller) && Boolean(await caches.match(location.href)),
                               null, { polling: 100 });
    return page;
  }

  // The browser's check for an update from `page`, until B's worker has taken the page over.
  async function updateToB(page) {
    const versionB = fs.readFileSync(path.join(root, "B", "version.js"), "utf8").match(/"(\w+)"/)[1];
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await page.waitForFunction((wanted) => new Promise((resolve) => {
      const worker = navigator.serviceWorker.controller;
      if (!worker) return resolve(false);
      const channel = new MessageChannel();
      channel.port1.onmessage = ({ data }) => resolve(data === wanted);
      worker.postMessage("version?", [channel.port2]);
    }), versionB, { polling: 100 });
  }

  // Every file of B, as the browser's caches give it: its SHA-256, or null where none is kept.
  async function keptFiles(page) {
    const files = filesOf(path.join(root, "B")).filter((file) => file !== "sw.js");
    const kept = await page.evaluate(async (names) => {
      const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
      const result = {};
      for (const name of names) {
        const response = await caches.match(name);
        result[name] = response ? hex(await crypto.subtle.digest("SHA-256", await response.arrayBuffer())) : null;
      }
      return result;
    }, files);
    const expected = Object.fromEntries(files.map((file) => [file, crypto.createHash("sha256")
      .update(fs.readFileSync(path.join(root, "B", file))).digest("hex")]));
    return { kept, expected };
  }

  test("reaches a student on the first visit after it, whole, leaving other caches alone", async ({ context }) => {
    const first = await visitA(context);
    // Caches of others on the same origin: another application's, and a second copy of the labs.
    const others = ["another application", `physlabs ${base}copy/ 0123456789abcdef`];
    await first.evaluate(async (names) => {
      for (const name of names) await (await caches.open(name)).put("/other.txt", new Response("kept"));
    }, others);
    await first.close();

    publishB();
    const second = await context.newPage();
    await second.goto(`${base}plate.html`);
    // The page takes the new version and reloads itself, as nothing was typed yet.
    await expect(second.locator("meta[name='site-version']")).toHaveAttribute("content", "B", { timeout: 20_000 });
    await expect(second.locator("html")).toHaveAttribute("data-state", "identifying");
    await expect(second.locator("html")).toHaveCSS("--site-version", "B");
    // A's files, kept while its page was open, are dropped once it has gone.
    await expect.poll(() => second.evaluate(async (names) => (await caches.keys()).filter((name) => !names.includes(name)).length, others))
      .toBe(1);

    const { kept, expected } = await keptFiles(second);
    expect(kept).toEqual(expected);
    const names = await second.evaluate(() => caches.keys());
    expect(names).toEqual(expect.arrayContaining(others));
    expect(names.filter((name) => !others.includes(name))).toHaveLength(1);

    // The index and a lab never visited, offline.
    await context.setOffline(true);
    try {
      await second.goto(base);
      await expect(second.locator("ul.labs a")).toHaveCount(4);
      await second.goto(`${base}cylinder.html`);
      await expect(second.locator("html")).toHaveAttribute("data-state", "identifying");
      expect(await second.locator(".picture img").evaluate((img) => img.decode().then(() => img.naturalWidth > 0))).toBe(true);
    } finally {
      await context.setOffline(false);
    }
  });

  test("waits for the next visit when the student has typed", async ({ context }) => {
    await (await visitA(context)).close();
    const page = await context.newPage();
    await page.goto(`${base}plate.html`);
    await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
    await page.keyboard.press("Tab");
    await page.keyboard.type("37");
    publishB();
    // The browser's next check for an update finds B while the student is typing.
    const before = await page.evaluate(() => navigator.serviceWorker.controller.scriptURL + performance.timeOrigin);
    await updateToB(page);
    await page.waitForTimeout(500);
    expect(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL + performance.timeOrigin)).toBe(before);
    await expect(page.locator(".form1 .edit")).toHaveValue("37");
    await expect(page.locator("meta[name='site-version']")).toHaveCount(0);
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter");
    await expect(page.locator("html")).toHaveAttribute("data-state", "results");

    const next = await context.newPage();
    await next.goto(`${base}plate.html`);
    await expect(next.locator("meta[name='site-version']")).toHaveAttribute("content", "B");
    await typeAndPress(next, "37");
    await expect(next.locator("html")).toHaveAttribute("data-state", "results");
  });

  test("a page of A that the student has touched runs A's core when B's worker takes over before it loads it", async ({ context }) => {
    await (await visitA(context)).close();
    const page = await context.newPage();
    // The page's first frame held, and with it the core, which the page loads after that frame.
    await page.addInitScript(() => {
      const nextFrame = self.requestAnimationFrame;
      const released = new Promise((resolve) => { self.releaseFirstFrame = resolve; });
      let first = true;
      self.requestAnimationFrame = (callback) => {
        if (!first) return nextFrame(callback);
        first = false;
        released.then(() => nextFrame(callback));
        return 0;
      };
    });
    await page.goto(`${base}plate.html`);
    await page.keyboard.press("Tab");
    await page.keyboard.type("37");
    publishB();
    await updateToB(page);
    await page.evaluate(() => self.releaseFirstFrame());
    await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
    expect(await page.evaluate(() => self.coreOfVersion)).toBe("A");
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter");
    await expect(page.locator("html")).toHaveAttribute("data-state", "results");
    expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
    await expect(page.locator("meta[name='site-version']")).toHaveCount(0);

    // A's files are kept while its page is open, and only so long.
    const cachesOfTheLabs = (on) => on.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith("physlabs ")).length);
    expect(await cachesOfTheLabs(page)).toBe(2);
    await page.close();
    const next = await context.newPage();
    await next.goto(`${base}plate.html`);
    await expect(next.locator("meta[name='site-version']")).toHaveAttribute("content", "B");
    await expect.poll(() => cachesOfTheLabs(next)).toBe(1);
    await typeAndPress(next, "37");
    await expect(next.locator("html")).toHaveAttribute("data-state", "results");
    expect(await next.evaluate(() => self.coreOfVersion)).toBe("B");
  });
});
