// SPDX-License-Identifier: GPL-3.0-or-later
// Each lab's page in each engine (Chromium, Firefox ESR, WebKitGTK; the project names it), as
// a student uses it by keyboard: the table against the native answer key, the error box and
// the retry, the focus chain of each window, the phone layout from 320 px up, the labels'
// colours from the start, before lab.js has come.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { expect } = require("@playwright/test");
const { launch, test } = require("./engines");
const { serveHolding } = require("./server");
const { siteLabs, siteData, labkey } = require("./support");
const { pageState, fieldValue, cellsOf, until } = require("./page-probes");

const out = process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests");
const screenshots = path.join(out, "screenshots");
fs.mkdirSync(screenshots, { recursive: true });  // the engines' own screenshots make no folder
const site = process.env.PHYSLABS_WEB_URL;  // the run's server (global-setup.js)
const siteFolder = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
const desktop = { width: 1600, height: 1000 };
// Narrower than the identification window: its phone layout, in a window of each engine's
// own (WebKitGTK's are no narrower than 480 px).
const narrow = { width: 500, height: 740 };


const labs = siteLabs();

// The focused control: "field" for the identification's field (Edit1 or Edit2, as the lab
// names it), else its id or the id of the window around it.
const focused = () => {
  const node = document.activeElement;
  if (node.matches(".form1 .edit")) return "field";
  return node.id || (node.closest("[id]") && `${node.closest("[id]").id} ${node.tagName.toLowerCase()}`) || node.tagName.toLowerCase();
};

async function openLab(engine, name, viewport = desktop) {
  await engine.open(`${site}${name}.html`, viewport);
  await until(engine, pageState, "identifying");
}

// The field reached by Tab from the button, its text replaced, back to the button, Enter.
async function typeAndPress(engine, text) {
  await engine.press("Tab");
  expect(await engine.evaluate(focused)).toBe("field");
  await engine.press("Control+A");
  await engine.press("Delete");
  await engine.type(text);
  expect(await engine.evaluate(fieldValue)).toBe(text);
  await engine.press("Shift+Tab");
  expect(await engine.evaluate(focused)).toBe("Button1");
  await engine.press("Enter");
}

// Where `count` presses of `key` lead, one focused control after another.
async function walk(engine, key, count) {
  const reached = [];
  for (let i = 0; i < count; ++i) {
    await engine.press(key);
    reached.push(await engine.evaluate(focused));
  }
  return reached;
}

for (const lab of labs) {
  test(`${lab.name}: the table, by keyboard, as the key gives it; Tab and Shift+Tab go round each window`, async ({ engine }) => {
    await openLab(engine, lab.name);
    expect(await engine.evaluate(focused)).toBe("Button1");
    // The identification window: the button and the field, round and round both ways; Esc
    // does not close it.
    expect(await walk(engine, "Tab", 4)).toEqual(["field", "Button1", "field", "Button1"]);
    expect(await walk(engine, "Shift+Tab", 3)).toEqual(["field", "Button1", "field"]);
    await engine.press("Escape");
    await engine.press("Escape");
    await until(engine, () => document.getElementById("Form1").open && document.activeElement.matches(".edit"), true);
    await engine.press("Shift+Tab");
    await typeAndPress(engine, lab.text);
    await until(engine, pageState, "results");
    expect(await engine.evaluate(cellsOf)).toEqual(labkey(lab.name, [lab.text])[0].cells);
    await engine.screenshot(path.join(screenshots, `web-${engine.name}-${lab.name}.png`));

    // The lab window: its controls in the desktop's tab order, and round again.
    const chain = await engine.evaluate(() => [...document.querySelectorAll("#Form2 textarea, #Form2 table, #Form2 button")]
      .filter((node) => node.getClientRects().length > 0)
      .map((node) => node.id || `${node.closest("[id]").id} ${node.tagName.toLowerCase()}`));
    const start = chain.indexOf(await engine.evaluate(focused));
    expect(start).toBeGreaterThanOrEqual(0);
    const around = [...chain.slice(start + 1), ...chain, ...chain.slice(0, start + 1)];
    expect(await walk(engine, "Tab", around.length)).toEqual(around);
    expect(await walk(engine, "Shift+Tab", chain.length)).toEqual([...around].reverse().slice(1, chain.length + 1));
  });

  if (lab.errorCaption) {
    test(`${lab.name}: a text that is not a number, the error box, then the retry's fresh-start table`, async ({ engine }) => {
      await openLab(engine, lab.name);
      const [failed, fresh] = labkey(lab.name, ["abc", lab.text]);
      await typeAndPress(engine, "abc");
      await until(engine, pageState, "failed");
      const box = () => {
        const node = document.getElementById("MessageBox");
        return node.open && [node.querySelector(".caption").textContent, node.querySelector("#MessageText").textContent];
      };
      await until(engine, box, [lab.errorCaption, failed.error]);
      await until(engine, focused, "MessageBox button");  // a moment after the box opens
      expect(await walk(engine, "Tab", 2)).toEqual(["MessageBox button", "MessageBox button"]);
      expect(await engine.evaluate(cellsOf)).toEqual(failed.cells);
      await engine.screenshot(path.join(screenshots, `web-${engine.name}-${lab.name}-error.png`));
      await engine.press("Enter");
      await until(engine, box, false);
      await until(engine, focused, "field");
      await engine.press("Shift+Tab");
      await typeAndPress(engine, lab.text);
      await until(engine, pageState, "results");
      expect(await engine.evaluate(cellsOf)).toEqual(fresh.cells);
    });
  }

  test(`${lab.name}: on phones 320, 360 and 390 px wide the whole table shows, and nothing scrolls sideways`, async ({ engine }) => {
    for (const width of [320, 360, 390]) {
      await openLab(engine, lab.name, { width, height: 740 });
      expect(await engine.evaluate(() => document.documentElement.classList.contains("narrow"))).toBe(true);
      await typeAndPress(engine, lab.text);
      await until(engine, pageState, "results");
      expect(await engine.evaluate(cellsOf)).toEqual(labkey(lab.name, [lab.text])[0].cells);
      // Every cell inside the table's box and its text inside the cell; the page as wide as
      // the screen; the table first, the instruction, then the picture.
      const layout = await engine.evaluate(() => {
        const grid = document.querySelector(".grid").getBoundingClientRect();
        const cut = [...document.querySelectorAll(".grid th, .grid td")].filter((cell) => {
          const box = cell.getBoundingClientRect();
          return box.right > grid.right + 0.5 || box.left < grid.left - 0.5 || cell.scrollWidth > cell.clientWidth;
        }).map((cell) => cell.textContent);
        const top = (selector) => (document.querySelector(selector) ? document.querySelector(selector).getBoundingClientRect().top : null);
        return { cut, pageWidth: document.documentElement.scrollWidth, width: window.innerWidth,
                 order: [top("table"), top(".memo"), top(".picture")].filter((value) => value !== null) };
      });
      expect(layout.cut).toEqual([]);
      expect(layout.pageWidth).toBeLessThanOrEqual(layout.width);
      expect(layout.order).toEqual([...layout.order].sort((a, b) => a - b));
      if (width === 320) await engine.screenshot(path.join(screenshots, `web-${engine.name}-${lab.name}-320.png`));
    }
  });
}

// The labels' readable colours that the start script gives them from the page's data, before
// lab.js has come, are those that lab.js measures on the window's layout, in both layouts. The
// site from a server of this test's own, which holds lab.js back until the start's colours have
// been read and taken off again, so that what the labels show after is lab.js's alone.
test.describe("the identification window's colours", () => {
  let server;
  test.beforeAll(async () => { server = await serveHolding(siteFolder); });
  test.afterAll(async () => { await server.close(); });
  const colours = () => ["Label1", "Label2"].map((id) => getComputedStyle(document.getElementById(id)).color);
  for (const lab of labs) {
    test(`${lab.name}: the labels' colours at the start, from the page, are those measured on the desktop and the phone`, async ({ engine }) => {
      for (const viewport of [desktop, narrow]) {
        const release = server.hold("lab.js");
        await engine.open(`${server.url}${lab.name}.html`, viewport, { untilLoaded: false });
        await until(engine, pageState, "loading");
        const atStart = await engine.evaluate(colours);
        await engine.evaluate(() => { for (const node of document.querySelectorAll("#Form1 .label")) node.style.color = ""; });
        release();
        await until(engine, pageState, "identifying");
        expect(await engine.evaluate(() => document.documentElement.classList.contains("narrow-form1"))).toBe(viewport === narrow);
        expect(await engine.evaluate(colours), `${viewport.width} px`).toEqual(atStart);
      }
    });
  }
});

test("plate: a click into the field selects its \"1\", so that \"37\" typed is 37", async ({ engine }) => {
  await openLab(engine, "plate");
  await engine.click(".form1 .edit");
  await engine.type("37");
  expect(await engine.evaluate(fieldValue)).toBe("37");
});

test("cylinder on a phone: the picture at full size, panned inside its box, the page still as wide as the screen", async ({ engine }) => {
  // The picture's own width, as its file gives it.
  const ownWidth = Number(/<svg [^>]*\bwidth="(\d+)"/.exec(fs.readFileSync(path.join(siteFolder, "cylinder.svg"), "utf8"))[1]);
  await openLab(engine, "cylinder", { width: 360, height: 740 });
  await typeAndPress(engine, "Иванов Александр");
  await until(engine, pageState, "results");
  // On a slow line the picture may come after the window has shown: loaded again now, it
  // keeps its size (WebKit's natural width of an SVG image laid out is its drawn one).
  await engine.evaluate(() => new Promise((resolve) => {
    const image = document.querySelector(".picture img");
    image.addEventListener("load", resolve, { once: true });
    image.src = `${image.src.split("#")[0]}#again`;
  }));
  await engine.click(".zoom");
  const shown = await engine.evaluate(() => {
    const picture = document.querySelector(".picture");
    const image = picture.querySelector("img");
    return { image: Math.round(image.getBoundingClientRect().width),
             pannable: picture.scrollWidth > picture.clientWidth, pageWidth: document.documentElement.scrollWidth, width: innerWidth };
  });
  expect(shown.image).toBe(ownWidth);
  expect(shown.pannable).toBe(true);
  expect(shown.pageWidth).toBeLessThanOrEqual(shown.width);
  await engine.evaluate(() => document.querySelector(".picture").scrollIntoView());
  await engine.screenshot(path.join(screenshots, `web-${engine.name}-cylinder-picture.png`));
});

test("cylinder on phones 320 and 390 px wide: the instruction drawn into the picture stands under it as text, line by line; on the desktop the picture alone has it", async ({ engine }) => {
  const lines = siteData().labs.find((lab) => lab.name === "cylinder").form2.picture.instructionLines;
  const shown = () => {
    const text = document.getElementById("PictureText");
    return { rendered: text.getClientRects().length > 0, text: text.textContent,
             belowPicture: text.getBoundingClientRect().top >= document.querySelector(".picture").getBoundingClientRect().bottom,
             fits: text.scrollWidth <= text.clientWidth && document.documentElement.scrollWidth <= innerWidth };
  };
  for (const width of [320, 390]) {
    await openLab(engine, "cylinder", { width, height: 740 });
    await typeAndPress(engine, "Иванов Александр");
    await until(engine, pageState, "results");
    expect(await engine.evaluate(shown)).toEqual({ rendered: true, text: lines.join("\n"), belowPicture: true, fits: true });
    await engine.evaluate(() => document.getElementById("PictureText").scrollIntoView());
    await engine.screenshot(path.join(screenshots, `web-${engine.name}-cylinder-instruction-${width}.png`));
  }
  await openLab(engine, "cylinder");
  await typeAndPress(engine, "Иванов Александр");
  await until(engine, pageState, "results");
  expect((await engine.evaluate(shown)).rendered).toBe(false);
});

test("WebKitGTK under the POSIX locale C.UTF-8 (navigator.language \"C\"): the page starts, with the C locale's point", async ({ engineName }) => {
  test.skip(engineName !== "webkit", "only WebKitGTK takes the language from the POSIX locale");
  const engine = await launch("webkit", "C.UTF-8");
  try {
    await openLab(engine, "plate");
    expect(await engine.evaluate(() => navigator.language)).toBe("C");
    await typeAndPress(engine, "37");
    await until(engine, pageState, "results");
    expect(await engine.evaluate(cellsOf)).toEqual(labkey("plate", ["37"], ".")[0].cells);
  } finally {
    await engine.close();
  }
});
