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
const { typeAndPress } = require("./support");

const site = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
const sources = path.resolve(__dirname, "../../web");

function filesOf(dir) {
  return fs.readdirSync(dir, { recursive: true }).filter((file) => fs.statSync(path.join(dir, file)).isFile()).sort();
}

// Version B: a changed style sheet and page, and its service worker written as the build
// writes it, from the files' contents.
function makeVersionB(a, b) {
  fs.cpSync(a, b, { recursive: true });
  fs.appendFileSync(path.join(b, "lab.css"), "html { --site-version: B; }\n");
  const page = path.join(b, "plate.html");
  fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("<head>", "<head>\n<meta name=\"site-version\" content=\"B\">"));
  execFileSync("cmake", [`-DSITE=${b}`, `-DFILES=${filesOf(b).filter((file) => file !== "sw.js").join(";")}`,
                         `-DTEMPLATE=${path.join(sources, "site/sw.js.in")}`, `-DOUTPUT=${path.join(b, "sw.js")}`,
                         "-P", path.join(sources, "WriteServiceWorker.cmake")]);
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
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    // B is active once its cache alone is left.
    await page.waitForFunction(async () => (await (await caches.match("lab.css")).text()).includes("--site-version"),
                               null, { polling: 100 });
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
});
