// SPDX-License-Identifier: GPL-3.0-or-later
// What must not trap a student on a phone or in an unusual browser: a window closed by Esc or
// Back, a language that Intl refuses, a page that cannot start, the field's first tap, an
// early Enter, copying on plain http, a failure inside the core, a pasted line break.
"use strict";
const path = require("node:path");
const { test, expect } = require("@playwright/test");
const { labkey, pageCells, openLab, typeAndPress, pressLetter } = require("./support");
const { trapCoreOnRequest, failFirstInstantiations } = require("./page-probes");

const screenshots = path.join(process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests"), "screenshots");
const state = (page) => page.locator("html");

test("Esc again and again (a phone's Back) leaves the identification window open and working", async ({ page }) => {
  await openLab(page, "plate");
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await page.keyboard.press("Tab");
  await expect(page.locator(".form1 .edit")).toBeFocused();
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Escape");
  // The close request that a Back gesture sends, without a key press.
  await page.evaluate(() => document.getElementById("Form1").requestClose?.());
  await expect(page.locator("#Form1")).toBeVisible();
  expect(await page.evaluate(() => document.getElementById("Form1").matches(":modal"))).toBe(true);
  await page.keyboard.type("37");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("a language that Intl refuses (\"C\") gets the C locale's point", async ({ page }) => {
  await page.addInitScript(() => Object.defineProperty(Navigator.prototype, "language", { get: () => "C" }));
  await openLab(page, "photocell");
  await typeAndPress(page, "37");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("photocell", ["37"], ".")[0].cells);
});

for (const missing of ["labs-data.js", "lab.js", "lab_web.js"]) {
  test(`without ${missing} the page says in Russian that the program could not start`, async ({ page }) => {
    await page.route((url) => url.pathname.endsWith(`/${missing}`), (route) => route.abort());
    await page.goto("plate.html");
    await expect(state(page)).toHaveAttribute("data-state", "broken");
    await expect(page.getByText(/^Не удалось запустить программу: /)).toBeVisible();
  });
}

test("a click or tap into plate's field selects its \"1\", so that \"37\" is 37", async ({ page }) => {
  await openLab(page, "plate");
  await page.locator(".form1 .edit").click();
  await page.keyboard.type("37");
  await expect(page.locator(".form1 .edit")).toHaveValue("37");
});

test("a tap on a phone into photocell's field selects its \"1\"", async ({ browser }) => {
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 360, height: 740 }, locale: "ru-RU" });
  const page = await context.newPage();
  await openLab(page, "photocell");
  await page.locator(".form1 .edit").tap();
  await page.keyboard.type("37");
  await expect(page.locator(".form1 .edit")).toHaveValue("37");
  await page.locator("#Button1").tap();
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("photocell", ["37"])[0].cells);
  await context.close();
});

// The module's compilation held until the test lets it go (self.releaseCore()), as on a slow
// phone.
function holdCore(page) {
  return page.addInitScript(() => {
    const held = new Promise((resolve) => { self.releaseCore = resolve; });
    for (const name of ["instantiate", "instantiateStreaming"]) {
      const original = WebAssembly[name];
      WebAssembly[name] = async (...args) => { await held; return original.apply(WebAssembly, args); };
    }
  });
}

test("Enter before the core is loaded: the button shows it loading, then clicks with the field as it is then", async ({ page }) => {
  await holdCore(page);
  await page.goto("plate.html");
  await expect(page.locator("#Button1")).toBeFocused();
  await expect(state(page)).toHaveAttribute("data-state", "loading");
  await page.keyboard.press("Enter");
  await expect(page.locator("#Button1")).toHaveAttribute("aria-busy", "true");
  await page.keyboard.press("Tab");
  await page.keyboard.type("37");
  await page.screenshot({ path: path.join(screenshots, "web-plate-loading.png") });
  await page.evaluate(() => self.releaseCore());
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
  await expect(page.locator("#Button1")).not.toHaveAttribute("aria-busy", "true");
});

test("on a plain-http site (no clipboard interface) the copy button and Ctrl+C still copy the table", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.addInitScript(() => { delete Navigator.prototype.clipboard; });
  await openLab(page, "cylinder");
  await typeAndPress(page, "Иванов Александр");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  const [key] = labkey("cylinder", ["Иванов Александр"]);
  const tabSeparated = key.cells[0].map((_, row) => key.cells.map((column) => column[row].trimStart()).join("\t") + "\n").join("");
  const reader = await context.newPage();
  await reader.goto("index.html");
  const clipboard = () => reader.evaluate(() => navigator.clipboard.readText());
  await reader.evaluate(() => navigator.clipboard.writeText(""));
  await page.bringToFront();
  await page.getByRole("button", { name: "Копировать таблицу" }).click();
  await expect(page.getByRole("button", { name: "Копировать таблицу" })).toHaveAttribute("data-copied", "1");
  expect(await clipboard()).toBe(tabSeparated);
  await reader.evaluate(() => navigator.clipboard.writeText(""));
  await page.bringToFront();
  await page.locator("table").focus();
  await page.keyboard.press("Control+C");
  await expect.poll(clipboard).toBe(tabSeparated);
});

// OK on the message box by Enter, once its button has the focus (a moment after it opens).
async function closeBox(page) {
  const box = page.locator("#MessageBox");
  await expect(box.locator("button")).toBeFocused();
  await page.keyboard.press("Enter");
  await expect(box).not.toBeVisible();
}

test("a trap inside the core during the click: the page says so, starts the core again and the next click works", async ({ page }) => {
  await page.addInitScript(trapCoreOnRequest);
  await openLab(page, "plate");
  await page.evaluate(() => { self.trapInCore = true; });
  await typeAndPress(page, "37");
  const box = page.locator("#MessageBox");
  await expect(box.locator("#MessageText")).toHaveText(/^Программа не смогла обработать нажатие \(RuntimeError: unreachable\)/);
  await closeBox(page);
  await expect(state(page)).toHaveAttribute("data-state", "identifying");
  await expect(page.locator("#Button1")).toBeFocused();
  await page.keyboard.press("Enter");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("a core that fails to start: the next ВВОД starts it again, showing it loading; a second failure in a row asks for a reload", async ({ page }) => {
  await page.addInitScript(failFirstInstantiations, 2);
  await page.goto("plate.html");
  const box = page.locator("#MessageBox");
  const text = box.locator("#MessageText");
  await expect(text).toHaveText(/^Не удалось запустить программу: .*unreachable.*\nНажмите «ВВОД», чтобы запустить её ещё раз\.$/s);
  await expect(state(page)).toHaveAttribute("data-state", "broken");
  await closeBox(page);
  await typeAndPress(page, "37");
  await expect(text).toHaveText(/^Не удалось запустить программу: .*\nПерезагрузите страницу\.$/s);
  await closeBox(page);
  await expect(page.locator("#Button1")).toBeFocused();
  // A third press still starts it; the button shows it loading until the core is there.
  await page.evaluate(() => { self.coreHeld = new Promise((resolve) => { self.releaseCore = resolve; }); });
  await page.keyboard.press("Enter");
  await expect(state(page)).toHaveAttribute("data-state", "loading");
  await expect(page.locator("#Button1")).toHaveAttribute("aria-busy", "true");
  await page.evaluate(() => self.releaseCore());
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
  await expect(page.locator("#Button1")).not.toHaveAttribute("aria-busy", "true");
});

test("a trap inside the core during a paste: nothing goes in, the page says so and starts the core again; the next paste is cut", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.addInitScript(trapCoreOnRequest);
  await openLab(page, "plate");
  const field = page.locator(".form1 .edit");
  await page.keyboard.press("Tab");
  await page.evaluate(() => navigator.clipboard.writeText("37\n38"));
  await page.evaluate(() => { self.trapInCore = true; });
  await page.keyboard.press("Control+V");
  const box = page.locator("#MessageBox");
  await expect(box.locator("#MessageText")).toHaveText(/^Программа не смогла обработать вставку \(RuntimeError: unreachable\) и запущена заново\./);
  await expect(field).toHaveValue("1");
  await closeBox(page);
  await expect(field).toBeFocused();
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Control+V");
  await expect(state(page)).toHaveAttribute("data-state", "identifying");
  await expect(field).toHaveValue("37");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("a pasted text ends at its first line break; typed blanks stay as typed", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await openLab(page, "cylinder");
  const field = page.locator(".form1 .edit");
  for (const [pasted, kept] of [["Иванов Александр\n", "Иванов Александр"], ["Иванов\r\nПетров", "Иванов"],
                                ["Иванов\rПетров", "Иванов"], [" Иванов  Александр ", " Иванов  Александр "]]) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
    await field.focus();
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Control+V");
    await expect(field).toHaveValue(kept);
  }
  await page.keyboard.press("Control+A");
  await page.keyboard.type("  Иванов   Александр ");
  await expect(field).toHaveValue("  Иванов   Александр ");
  await page.keyboard.press("Control+A");
  await page.evaluate(() => navigator.clipboard.writeText("Иванов Александр\nПетрова Мария\n"));
  await page.keyboard.press("Control+V");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("cylinder", ["Иванов Александр"])[0].cells);
});

test("a paste before the core is loaded shows at once; the core then cuts it to its first line, the typing around it kept", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await holdCore(page);
  await page.goto("cylinder.html");
  await expect(state(page)).toHaveAttribute("data-state", "loading");
  const field = page.locator(".form1 .edit");
  await page.keyboard.press("Tab");
  await expect(field).toBeFocused();
  await page.evaluate(() => navigator.clipboard.writeText("Иванов Александр\r\nПетрова Мария\n"));
  await page.keyboard.press("Control+V");
  const shown = await field.inputValue();
  expect(shown).toContain("Петрова");  // the browser's own joining of the lines, for now
  await page.keyboard.type(" Ж");  // after the paste
  await page.keyboard.press("Home");
  await page.keyboard.type("Ё ");  // before it
  await expect(field).toHaveValue(`Ё ${shown} Ж`);
  // ВВОД pressed meanwhile reads the field once the core has cut the paste.
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await page.evaluate(() => self.releaseCore());
  await expect(state(page)).toHaveAttribute("data-state", "results");
  await expect(field).toHaveValue("Ё Иванов Александр Ж");
  expect(await pageCells(page)).toEqual(labkey("cylinder", ["Ё Иванов Александр Ж"])[0].cells);
});

// The page's own script and window data held until the test lets them go: until then only the
// window's start script inside the page runs.
function holdPageScripts(page) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  return Promise.all(["lab.js", "labs-data.js"].map((file) => page.route(`**/${file}`, async (route) => {
    await held;
    await route.continue();
  }))).then(() => release);
}

test("before the page's script has come, typing, a paste, Tab and Enter in the window are all kept", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const release = await holdPageScripts(page);
  await page.goto("cylinder.html", { waitUntil: "commit" });
  await expect(page.locator("#Button1")).toBeFocused();
  await expect(state(page)).toHaveAttribute("data-state", "loading");
  const field = page.locator(".form1 .edit");
  await page.keyboard.press("Shift+Tab");  // round the window, from the button to the field
  await expect(field).toBeFocused();
  await page.keyboard.press("Escape");
  await page.evaluate(() => navigator.clipboard.writeText("Иванов Александр\r\nПетрова Мария\n"));
  await page.keyboard.press("Control+V");
  const shown = await field.inputValue();
  await page.keyboard.type(" Ж");
  await page.keyboard.press("Home");
  await page.keyboard.type("Ё ");
  await expect(field).toHaveValue(`Ё ${shown} Ж`);
  await page.keyboard.press("Tab");
  await expect(page.locator("#Button1")).toBeFocused();
  await page.keyboard.press("Enter");
  await expect(page.locator("#Button1")).toHaveAttribute("aria-busy", "true");
  expect(await page.evaluate(() => [typeof self.PHYSLABS, document.getElementById("Form1").matches(":modal")])).toEqual(["undefined", true]);
  release();
  await expect(state(page)).toHaveAttribute("data-state", "results");
  await expect(field).toHaveValue("Ё Иванов Александр Ж");
  expect(await pageCells(page)).toEqual(labkey("cylinder", ["Ё Иванов Александр Ж"])[0].cells);
});

test("before the page's script has come, plate's first focus selects its \"1\" and a digit typed on the button goes into the field", async ({ page }) => {
  const release = await holdPageScripts(page);
  await page.goto("plate.html", { waitUntil: "commit" });
  await expect(page.locator("#Button1")).toBeFocused();
  await pressLetter(page, "3");
  await page.keyboard.type("7");
  await expect(page.locator(".form1 .edit")).toHaveValue("37");
  release();
  await expect(state(page)).toHaveAttribute("data-state", "identifying");
  await page.keyboard.type("5");  // the field's first focus is over: no selection again
  await expect(page.locator(".form1 .edit")).toHaveValue("375");
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await expect(state(page)).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("a paste before the core that the student edits stays as he edited it; the cursor stays after what he typed", async ({ page, context }) => {
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await holdCore(page);
  await page.goto("cylinder.html");
  const field = page.locator(".form1 .edit");
  await page.keyboard.press("Tab");
  // Two pastes: the first edited inside, the second untouched, typing between them.
  await page.evaluate(() => navigator.clipboard.writeText("Иванов\nПетров"));
  await page.keyboard.press("Control+V");
  await page.keyboard.press("Backspace");
  const edited = await field.inputValue();
  await page.keyboard.type(" ");
  await page.evaluate(() => navigator.clipboard.writeText("Александр\rМария"));
  await page.keyboard.press("Control+V");
  await page.evaluate(() => self.releaseCore());
  await expect(state(page)).toHaveAttribute("data-state", "identifying");
  await expect(field).toHaveValue(`${edited} Александр`);
  await page.keyboard.type("а");
  await expect(field).toHaveValue(`${edited} Александра`);
});

test("the module exports every member of it that the page reads", () => {
  const fs = require("node:fs");
  const script = fs.readFileSync(path.resolve(__dirname, "../../web/site/lab.js"), "utf8");
  const link = fs.readFileSync(path.resolve(__dirname, "../../web/CMakeLists.txt"), "utf8");
  const listed = (setting) => (link.match(new RegExp(`-s${setting}=([\\w,]+)`)) || ["", ""])[1].split(",");
  const exported = [...listed("EXPORTED_FUNCTIONS"), ...listed("EXPORTED_RUNTIME_METHODS")];
  const read = [...new Set([...script.matchAll(/\bmodule\.(\w+)/g)].map((match) => match[1]))];
  expect(read.length).toBeGreaterThan(0);
  expect(read.filter((name) => !exported.includes(name))).toEqual([]);
});
