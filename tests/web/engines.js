// SPDX-License-Identifier: GPL-3.0-or-later
// The three browser engines behind one small interface, so that one set of page tests runs in
// each: Debian's Chromium (puppeteer-core over the DevTools protocol), Firefox ESR
// (puppeteer-core over WebDriver BiDi) and WebKitGTK (WebKitWebDriver with selenium-webdriver,
// its MiniBrowser on an Xvfb display of its own). An engine that cannot start fails the tests.
// Each engine: open(url, {width, height}, {untilLoaded}) (untilLoaded false: once the page's
// document is parsed, before its load), evaluate(fn, argument), press("Shift+Tab"),
// type(text), click(selector), screenshot(file), pdf(file) (the page printed by the engine's
// own print), close().
"use strict";
const { execFile, spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

// A function and its argument, as a script that WebDriver and puppeteer run alike.
const call = (fn) => `return (${fn.toString()}).apply(null, arguments);`;

// --- Chromium and Firefox: puppeteer-core ---------------------------------------------------

// A screen reader's session (orca.js) gives its environment: the browser then opens its window
// on that display, with its accessibility on for the screen reader.
async function launchPuppeteer(name, screenReader = null) {
  const puppeteer = require("puppeteer-core");
  const env = { ...(screenReader ? screenReader.env : process.env), LANG: "ru_RU.UTF-8" };
  const browser = name === "firefox"
    ? await puppeteer.launch({
      browser: "firefox",
      protocol: "webDriverBiDi",
      executablePath: process.env.PHYSLABS_FIREFOX || "/usr/bin/firefox-esr",
      headless: !screenReader,
      env,
      extraPrefsFirefox: { "intl.accept_languages": "ru-RU", "intl.locale.requested": "ru-RU",
                           ...(screenReader ? { "accessibility.force_disabled": -1 } : {}) },
    })
    : await puppeteer.launch({
      browser: "chrome",
      executablePath: process.env.PHYSLABS_CHROMIUM || "/usr/bin/chromium",
      headless: !screenReader,
      args: ["--no-sandbox", "--lang=ru-RU", "--accept-lang=ru-RU", "--disable-background-networking", "--disable-component-update", "--no-first-run",
             ...(screenReader ? ["--force-renderer-accessibility", "--test-type", "--window-position=0,0", "--window-size=1600,1000", "--disable-features=Translate"] : [])],
      env,
    });
  let page = null;
  return {
    name,
    async open(url, { width, height }, { untilLoaded = true } = {}) {
      if (page) await page.close();
      page = await browser.newPage();
      await page.setViewport({ width, height });
      if (untilLoaded) {
        await page.goto(url, { waitUntil: "load" });
        return;
      }
      // Parsed, its deferred scripts perhaps still on their way (DOMContentLoaded waits for them).
      page.goto(url, { waitUntil: "load", timeout: 0 }).catch(() => {});  // ends with the page
      const parsed = (href) => location.href === href && document.readyState !== "loading";
      for (const deadline = Date.now() + 30_000; !(await page.evaluate(parsed, new URL(url).href).catch(() => false));) {
        if (Date.now() > deadline) throw new Error(`${url} not opened`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
    evaluate: (fn, argument) => page.evaluate(fn, argument),
    async press(chord) {
      const keys = chord.split("+").map((key) => (key.length === 1 ? key.toLowerCase() : key));
      for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
      await page.keyboard.press(keys[keys.length - 1]);
      for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
    },
    type: (text) => page.keyboard.type(text),
    click: (selector) => page.click(selector),
    screenshot: (file) => page.screenshot({ path: file, fullPage: true }),
    // The page printed to a PDF file by the engine's own print, on the page size and margins
    // of its @page rule.
    pdf: (file) => page.pdf({ path: file, preferCSSPageSize: true, printBackground: true }),
    async close() {
      await browser.close();
    },
  };
}

// --- WebKitGTK: WebKitWebDriver and selenium-webdriver ---------------------------------------

// The port on which the process `pid` listens on 127.0.0.1, once it does: a server started on
// port 0, where the system gives it a free one, that does not say which.
async function listeningPort(pid, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const sockets = new Set();
    for (const fd of fs.readdirSync(`/proc/${pid}/fd`)) {
      try {
        const inode = fs.readlinkSync(`/proc/${pid}/fd/${fd}`).match(/^socket:\[(\d+)\]$/);
        if (inode) sockets.add(inode[1]);
      } catch {
        // closed meanwhile
      }
    }
    // /proc/net/tcp: "sl local_address rem_address st ... inode", addresses in hex, 0A listening.
    for (const line of fs.readFileSync("/proc/net/tcp", "utf8").split("\n").slice(1)) {
      const fields = line.trim().split(/\s+/);
      if (fields[3] === "0A" && fields[1].startsWith("0100007F:") && sockets.has(fields[9])) return parseInt(fields[1].slice(9), 16);
    }
    if (Date.now() > deadline) throw new Error(`process ${pid} listens on no port`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// An Xvfb display of its own: its number, as the server writes it when it is ready.
function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let written = "";
    xvfb.on("error", reject);
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (${code}) before its display was ready`)));
    xvfb.stdio[3].on("data", (chunk) => {
      written += chunk;
      if (written.includes("\n")) resolve({ display: `:${written.trim()}`, process: xvfb });
    });
  });
}

// A session bus of its own for an engine or a screen reader (orca.js) on its own display, with a
// runtime folder of its own that the bus and what it starts (a portal) write into: without one,
// GLib would autolaunch a bus on that display (dbus-x11), which outlives the engine. end() ends every process that
// names the folder (what the bus started is left to init as its parent) and removes the folder
// once a portal's documents (a FUSE mount there) have left with the portal.
async function startSessionBus() {
  const runtime = fs.mkdtempSync(path.join(os.tmpdir(), "physlabs-session-"));
  const env = { ...process.env, XDG_RUNTIME_DIR: runtime };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const address = await new Promise((resolve, reject) => execFile("dbus-daemon", ["--session", "--fork", "--nopidfile", "--print-address=1"],
    { env, timeout: 30_000 }, (error, out) => (error ? reject(new Error(`dbus-daemon: ${error.message}`)) : resolve(out.trim()))))
    .catch((failure) => {
      fs.rmSync(runtime, { recursive: true, force: true });
      throw failure;
    });
  const mark = `XDG_RUNTIME_DIR=${runtime}`;
  const named = () => fs.readdirSync("/proc").filter((entry) => /^\d+$/.test(entry) && Number(entry) !== process.pid).filter((entry) => {
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
      return !/^Z/.test(stat.slice(stat.lastIndexOf(")") + 2)) && fs.readFileSync(`/proc/${entry}/environ`, "latin1").split("\0").includes(mark);
    } catch {
      return false;  // gone, or not ours to read
    }
  }).map(Number);
  const mounted = () => fs.readFileSync("/proc/self/mountinfo", "latin1").split("\n").some((line) => (line.split(" ")[4] || "").startsWith(runtime + "/"));
  const until = async (done) => {
    for (const deadline = Date.now() + 5_000; !done() && Date.now() < deadline;) await new Promise((resolve) => setTimeout(resolve, 50));
  };
  return {
    env: { DBUS_SESSION_BUS_ADDRESS: address, XDG_RUNTIME_DIR: runtime },
    async end() {
      for (const pid of named()) {
        try {
          process.kill(pid);
        } catch {}  // ended meanwhile
      }
      await until(() => named().length === 0);
      await until(() => !mounted());
      fs.rmSync(runtime, { recursive: true, force: true });
    },
  };
}

// The narrowest window that MiniBrowser makes is wider than a phone: there the page is opened
// in a frame of the phone's size, inside a page of the same site (no policy of its own).
const kNarrowestWindow = 480;

// The environment without any of the POSIX locale's variables.
const languageless = (env) => Object.fromEntries(Object.entries(env).filter(([name]) => !/^(LANG|LANGUAGE|LC_\w+)$/.test(name)));

async function launchWebKit(language) {
  const { Builder, By, Key } = require("selenium-webdriver");
  const xvfb = await startXvfb();
  let bus;
  try {
    bus = await startSessionBus();
  } catch (failure) {
    xvfb.process.kill();
    throw failure;
  }
  // The driver on a port of its own, that the system gives it.
  const service = spawn(process.env.PHYSLABS_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver", ["--port=0"], {
    stdio: "ignore", env: { ...languageless(process.env), ...bus.env, DISPLAY: xvfb.display, LANG: language },
  });
  const stopService = () => new Promise((resolve) => {
    if (service.exitCode !== null || service.signalCode !== null) return resolve();
    service.on("exit", () => resolve());
    service.kill();
  });
  let driver;
  try {
    const ended = new Promise((resolve, reject) => {
      service.on("error", reject);
      service.on("exit", (code) => reject(new Error(`WebKitWebDriver ended (${code}) before it listened`)));
    });
    ended.catch(() => {});  // its end after it listened is no failure
    const port = await Promise.race([listeningPort(service.pid, 20_000), ended]);
    // The driver's commands wait for no page's load (they would wait for it, held back, even
    // when told to wait for its document alone): open waits for it unless told otherwise.
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: "MiniBrowser",
      pageLoadStrategy: "none",
      "webkitgtk:browserOptions": {
        binary: process.env.PHYSLABS_MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
        args: ["--automation"],
      },
    }).build();
  } catch (failure) {
    await stopService();
    await bus.end();
    xvfb.process.kill();
    throw failure;
  }
  const keys = { Tab: Key.TAB, Enter: Key.ENTER, Escape: Key.ESCAPE, Delete: Key.DELETE, Backspace: Key.BACK_SPACE,
                 Home: Key.HOME, End: Key.END, Shift: Key.SHIFT, Control: Key.CONTROL };
  // Goes to `url`, there once the new document (without the old one's mark) has been parsed,
  // or has loaded.
  async function navigate(url, untilLoaded) {
    // A script meets the document that is going, now and then: it tells nothing of the new one.
    const gone = () => false;
    await driver.executeScript("document.documentElement.dataset.left = '1'").catch(gone);
    await driver.get(url);
    const there = call((href, loaded) => location.href === new URL(href).href && !document.documentElement.dataset.left &&
                                          (loaded ? document.readyState === "complete" : document.readyState !== "loading"));
    for (const deadline = Date.now() + 30_000; !(await driver.executeScript(there, url, untilLoaded).catch(gone));) {
      if (Date.now() > deadline) throw new Error(`${url} not opened`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  let framed = false;
  return {
    name: "webkit",
    async open(url, { width, height }, { untilLoaded = true } = {}) {
      await driver.switchTo().defaultContent();
      framed = width < kNarrowestWindow;
      await driver.manage().window().setRect(framed ? { width: kNarrowestWindow, height: height + 80 } : { width, height: height + 40 });
      if (!framed) {
        await navigate(url, untilLoaded);
        return;
      }
      if (!untilLoaded) throw new Error("a phone's frame is opened only once loaded");
      await navigate(new URL("COPYING.txt", url).href, true);
      await driver.executeScript(call((src, w, h) => new Promise((resolve) => {
        const frame = document.createElement("iframe");
        frame.style.cssText = `display: block; width: ${w}px; height: ${h}px; border: 0`;
        frame.addEventListener("load", resolve, { once: true });
        frame.src = src;
        document.body.style.margin = "0";
        document.body.replaceChildren(frame);
      })), url, width, height);
      await driver.switchTo().frame(0);
    },
    evaluate: (fn, argument) => driver.executeScript(call(fn), argument),
    async press(chord) {
      const names = chord.split("+");
      let actions = driver.actions();
      for (const name of names.slice(0, -1)) actions = actions.keyDown(keys[name]);
      const last = names[names.length - 1];
      actions = actions.sendKeys(keys[last] || last.toLowerCase());
      for (const name of names.slice(0, -1).reverse()) actions = actions.keyUp(keys[name]);
      await actions.perform();
    },
    type: (text) => driver.actions().sendKeys(text).perform(),
    click: async (selector) => driver.findElement(By.css(selector)).click(),
    async screenshot(file) {
      // The window's view (a phone's frame at its left), once the last change is painted.
      await driver.executeScript(call(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 100))))));
      if (framed) await driver.switchTo().defaultContent();
      const image = await driver.takeScreenshot();
      if (framed) await driver.switchTo().frame(0);
      fs.writeFileSync(file, Buffer.from(image, "base64"));
    },
    // WebKitWebDriver has no print: the page's address printed by WebKitGTK's own print
    // operation (webkit-print.py), loaded anew in a web view of the same WebKitGTK on this
    // engine's display, so for a page whose document is its address's.
    async pdf(file) {
      const url = await driver.executeScript("return location.href");
      await new Promise((resolve, reject) => execFile("/usr/bin/python3", [path.join(__dirname, "webkit-print.py"), url, file],
        { env: { ...process.env, ...bus.env, DISPLAY: xvfb.display }, timeout: 90_000 },
        (error, _out, stderr) => (error ? reject(new Error(`webkit-print.py ${url}: ${stderr || error.message}`)) : resolve())));
    },
    async close() {
      try {
        await driver.quit();
      } finally {
        await stopService();
        await bus.end();
        xvfb.process.kill();
      }
    },
  };
}

// The engine named `name` ("chromium", "firefox", "webkit"), its pages in Russian unless told
// another language (a POSIX locale's name, for WebKitGTK).
function launch(name, language = "ru_RU.UTF-8", screenReader = null) {
  if (name === "webkit") return launchWebKit(language);
  if (name === "chromium" || name === "firefox") return launchPuppeteer(name, screenReader);
  throw new Error(`no engine named ${name}`);
}

// A test with one engine for each worker, the one that the Playwright project names.
const test = require("@playwright/test").test.extend({
  engineName: ["chromium", { scope: "worker", option: true }],
  engine: [async ({ engineName }, use) => {
    const engine = await launch(engineName);
    await use(engine);
    await engine.close();
  }, { scope: "worker", timeout: 60_000 }],
});

module.exports = { launch, startSessionBus, startXvfb, test };
