// SPDX-License-Identifier: GPL-3.0-or-later
// What must not trap a student, in each engine (Chromium, Firefox ESR, WebKitGTK; the project
// names it): a paste with a line break, before the core is loaded and after; an Enter before
// the core is loaded; copying the table by its button and by Ctrl+C, with the clipboard's
// interface and without it (a plain-http site); a failure inside the core during the click and
// during a paste; a core that fails to start.
// The site comes from a server of this file's own, which holds the core back when told (a
// slow phone's network): no engine's driver can hold it for every engine alike. The engines'
// own clipboards are used by their own keys (Ctrl+C, Ctrl+V), as a student's copy and paste:
// no permission to read or write it is needed, which Firefox and WebKitGTK do not give a page.
"use strict";
const path = require("node:path");
const { expect } = require("@playwright/test");
const { test } = require("./engines");
const { serveHolding } = require("./server");
const { labkey } = require("./support");
const { pageState, fieldValue, cellsOf, until, trapCoreOnRequest, failFirstInstantiations } = require("./page-probes");

const siteFolder = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
const desktop = { width: 1600, height: 1000 };

const focused = () => {
  const node = document.activeElement;
  return node.matches(".form1 .edit") ? "field" : node.id || node.tagName.toLowerCase();
};
const tabSeparatedOf = (key) => key.cells[0].map((_, row) => key.cells.map((column) => column[row].trimStart()).join("\t") + "\n").join("");

let server;
test.beforeAll(async () => { server = await serveHolding(siteFolder); });
test.afterAll(async () => { await server.close(); });

async function openLab(engine, name) {
  await engine.open(`${server.url}${name}.html`, desktop);
  await until(engine, pageState, "identifying");
}

// The lab's page with its core held back: the identification window taking input, the core
// not yet there. Gives the function that lets the core come.
async function openLabWithoutCore(engine, name) {
  const release = server.hold("lab_web.js");
  await engine.open(`${server.url}${name}.html`, desktop, { untilLoaded: false });
  await until(engine, () => [document.documentElement.dataset.state, document.activeElement.id], ["loading", "Button1"]);
  return release;
}

// Puts `text` on the engine's clipboard by its own Ctrl+C on a selected text, whose copy
// event gives exactly `text` (a text area's copy would turn a carriage return into a line
// feed). The selected text sits in the window in front: a modal window makes the rest inert.
async function copyByKeys(engine, text) {
  await engine.evaluate((value) => {
    const source = document.createElement("textarea");
    source.id = "CopySource";
    source.value = "copied";
    (document.querySelector("dialog[open]") || document.body).append(source);
    source.focus();
    source.select();
    document.addEventListener("copy", (event) => {
      event.clipboardData.setData("text/plain", value);
      event.preventDefault();
    }, { capture: true, once: true });
  }, text);
  await engine.press("Control+C");
  await engine.evaluate(() => document.getElementById("CopySource").remove());
}

// The engine's clipboard, as its own Ctrl+V puts it into a text area of the lab window.
async function clipboardByKeys(engine) {
  await engine.evaluate(() => {
    const target = document.createElement("textarea");
    target.id = "PasteTarget";
    document.getElementById("Form2").append(target);
    target.focus();
  });
  await engine.press("Control+V");
  const text = await engine.evaluate(() => document.getElementById("PasteTarget").value);
  await engine.evaluate(() => document.getElementById("PasteTarget").remove());
  return text;
}

const focusField = (engine) => engine.evaluate(() => document.querySelector(".form1 .edit").focus());
// The message box's text once it is open and its button has the focus (a moment after it
// opens), ready for Enter; false while it is closed.
const boxText = () => {
  const box = document.getElementById("MessageBox");
  if (!box.open) return false;
  return box.querySelector("button") === document.activeElement && document.getElementById("MessageText").textContent;
};

test("a pasted text ends at its first line break; typed blanks stay as typed; the table is the first line's", async ({ engine }) => {
  await openLab(engine, "cylinder");
  for (const [pasted, kept] of [["Иванов Александр\n", "Иванов Александр"], ["Иванов\r\nПетров", "Иванов"],
                                ["Иванов\rПетров", "Иванов"], [" Иванов  Александр ", " Иванов  Александр "]]) {
    await copyByKeys(engine, pasted);
    await focusField(engine);
    await engine.press("Control+A");
    await engine.press("Control+V");
    expect(await engine.evaluate(fieldValue)).toBe(kept);
  }
  await engine.press("Control+A");
  await engine.type("  Иванов   Александр ");
  expect(await engine.evaluate(fieldValue)).toBe("  Иванов   Александр ");
  await copyByKeys(engine, "Иванов Александр\nПетрова Мария\n");
  await focusField(engine);
  await engine.press("Control+A");
  await engine.press("Control+V");
  await engine.press("Shift+Tab");
  expect(await engine.evaluate(focused)).toBe("Button1");
  await engine.press("Enter");
  await until(engine, pageState, "results");
  expect(await engine.evaluate(cellsOf)).toEqual(labkey("cylinder", ["Иванов Александр"])[0].cells);
});

test("a paste before the core is loaded shows at once; the core then cuts it to its first line, the typing around it kept", async ({ engine }) => {
  await engine.open(`${server.url}COPYING.txt`, desktop);
  await copyByKeys(engine, "Иванов Александр\r\nПетрова Мария\n");
  const release = await openLabWithoutCore(engine, "cylinder");
  await engine.press("Tab");
  expect(await engine.evaluate(focused)).toBe("field");
  await engine.press("Control+V");
  const shown = await engine.evaluate(fieldValue);
  expect(shown).toContain("Петрова");  // the engine's own joining of the lines, for now
  await engine.type(" Ж");
  await engine.press("Home");
  await engine.type("Ё ");
  expect(await engine.evaluate(fieldValue)).toBe(`Ё ${shown} Ж`);
  // The cut leaves the focus where the student has put it meanwhile.
  await engine.press("Shift+Tab");
  release();
  await until(engine, pageState, "identifying");
  expect(await engine.evaluate(fieldValue)).toBe("Ё Иванов Александр Ж");
  expect(await engine.evaluate(focused)).toBe("Button1");
  await engine.press("Enter");
  await until(engine, pageState, "results");
  expect(await engine.evaluate(cellsOf)).toEqual(labkey("cylinder", ["Ё Иванов Александр Ж"])[0].cells);
});

test("Enter before the core is loaded: the button shows it loading, then clicks with the field as it is then", async ({ engine }) => {
  const release = await openLabWithoutCore(engine, "plate");
  await engine.press("Enter");
  await until(engine, () => document.getElementById("Button1").getAttribute("aria-busy"), "true");
  await engine.press("Tab");
  await engine.type("37");
  expect(await engine.evaluate(fieldValue)).toBe("37");
  release();
  await until(engine, pageState, "results");
  expect(await engine.evaluate(cellsOf)).toEqual(labkey("plate", ["37"])[0].cells);
  expect(await engine.evaluate(() => document.getElementById("Button1").hasAttribute("aria-busy"))).toBe(false);
});

for (const site of ["https or localhost", "plain http"]) {
  test(`the copy button and Ctrl+C on the table copy the whole table (${site})`, async ({ engine }) => {
    await openLab(engine, "cylinder");
    // A plain-http site has no clipboard interface: taken away here, on localhost, where the
    // engines have it.
    if (site === "plain http") await engine.evaluate(() => { delete Navigator.prototype.clipboard; });
    await engine.press("Tab");
    await engine.press("Control+A");
    await engine.type("Иванов Александр");
    await engine.press("Shift+Tab");
    await engine.press("Enter");
    await until(engine, pageState, "results");
    const tabSeparated = tabSeparatedOf(labkey("cylinder", ["Иванов Александр"])[0]);
    await engine.click(".copy");
    await until(engine, () => document.querySelector(".copy").dataset.copied, "1");
    expect(await clipboardByKeys(engine)).toBe(tabSeparated);
    await copyByKeys(engine, "не таблица");
    await engine.evaluate(() => document.querySelector("table").focus());
    await engine.press("Control+C");
    await expect.poll(() => clipboardByKeys(engine), { timeout: 10_000 }).toBe(tabSeparated);
  });
}

test("a trap inside the core during the click: the page says so, starts the core again and the next click works", async ({ engine }) => {
  const release = await openLabWithoutCore(engine, "plate");
  // Every function of the core traps once when the test asks: set while the core is held
  // back, before the module is made.
  await engine.evaluate(trapCoreOnRequest);
  release();
  await until(engine, pageState, "identifying");
  await engine.evaluate(() => { self.trapInCore = true; });
  await engine.press("Tab");
  await engine.press("Control+A");
  await engine.type("37");
  await engine.press("Shift+Tab");
  await engine.press("Enter");
  await expect.poll(() => engine.evaluate(boxText), { timeout: 15_000 })
    .toMatch(/^Программа не смогла обработать нажатие \(RuntimeError: unreachable\)/);
  await engine.press("Enter");
  await until(engine, boxText, false);
  await until(engine, pageState, "identifying");
  expect(await engine.evaluate(focused)).toBe("Button1");
  await engine.press("Enter");
  await until(engine, pageState, "results");
  expect(await engine.evaluate(cellsOf)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("a core that fails to start: the next ВВОД starts it again, showing it loading; a second failure in a row asks for a reload", async ({ engine }) => {
  const release = await openLabWithoutCore(engine, "plate");
  await engine.evaluate(failFirstInstantiations, 2);
  release();
  await expect.poll(() => engine.evaluate(boxText), { timeout: 15_000 })
    .toMatch(/^Не удалось запустить программу: RuntimeError: unreachable\nНажмите «ВВОД», чтобы запустить её ещё раз\.$/);
  expect(await engine.evaluate(pageState)).toBe("broken");
  await engine.press("Enter");
  await until(engine, boxText, false);
  expect(await engine.evaluate(focused)).toBe("Button1");
  await engine.press("Tab");
  await engine.press("Control+A");
  await engine.type("37");
  await engine.press("Shift+Tab");
  await engine.press("Enter");
  await expect.poll(() => engine.evaluate(boxText), { timeout: 15_000 }).toMatch(/\nПерезагрузите страницу\.$/);
  await engine.press("Enter");
  await until(engine, boxText, false);
  await engine.evaluate(() => { self.coreHeld = new Promise((resolve) => { self.releaseCore = resolve; }); });
  await engine.press("Enter");
  await until(engine, () => [document.documentElement.dataset.state, document.getElementById("Button1").getAttribute("aria-busy")], ["loading", "true"]);
  await engine.evaluate(() => self.releaseCore());
  await until(engine, pageState, "results");
  expect(await engine.evaluate(cellsOf)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("a trap inside the core during a paste: nothing goes in, the page says so and starts the core again; the next paste is cut", async ({ engine }) => {
  const release = await openLabWithoutCore(engine, "plate");
  await engine.evaluate(trapCoreOnRequest);
  release();
  await until(engine, pageState, "identifying");
  await copyByKeys(engine, "37\n38");
  await focusField(engine);
  await engine.evaluate(() => { self.trapInCore = true; });
  await engine.press("Control+V");
  await expect.poll(() => engine.evaluate(boxText), { timeout: 15_000 })
    .toMatch(/^Программа не смогла обработать вставку \(RuntimeError: unreachable\) и запущена заново\./);
  expect(await engine.evaluate(fieldValue)).toBe("1");
  await engine.press("Enter");
  await until(engine, boxText, false);
  expect(await engine.evaluate(focused)).toBe("field");
  await until(engine, pageState, "identifying");
  await engine.press("Control+A");
  await engine.press("Control+V");
  expect(await engine.evaluate(fieldValue)).toBe("37");
  await engine.press("Shift+Tab");
  await engine.press("Enter");
  await until(engine, pageState, "results");
  expect(await engine.evaluate(cellsOf)).toEqual(labkey("plate", ["37"])[0].cells);
});
