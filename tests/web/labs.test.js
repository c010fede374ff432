// SPDX-License-Identifier: GPL-3.0-or-later
// Each lab's page as a student uses it, by keyboard only, against the native answer key.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { test, expect } = require("@playwright/test");
const { site, siteData, siteLabs, labkey, pageCells, openLab, typeAndPress, pressLetter, seriousViolations } = require("./support");

const screenshots = path.join(process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests"), "screenshots");

const labs = siteLabs();
// The instruction's name for a screen reader, the desktop's (its title lines); cylinder has none.
const kInstructionNames = { viscosity: "Инструкция к работе.", plate: "Краткая инструкция к выполнению работы",
                            photocell: "Краткая инструкция к выполнению работы" };

for (const lab of labs) {
  test.describe(lab.name, () => {
    test.beforeEach(async ({ context }) => {
      await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    });

    test("identification, table, copy and accessibility by keyboard", async ({ page }) => {
      await openLab(page, lab.name);
      // The identification window: centred, its button focused, the field as the program starts.
      await expect(page.locator("#Button1")).toBeFocused();
      await expect(page.locator(".form1 .edit")).toHaveValue(lab.initial);
      const box = await page.locator("#Form1").boundingBox();
      expect(Math.abs(box.x + box.width / 2 - 800)).toBeLessThanOrEqual(1);
      expect(Math.abs(box.y + box.height / 2 - 500)).toBeLessThanOrEqual(1);
      expect(await seriousViolations(page)).toEqual([]);

      // Typed on the button, the text goes into the field in place of its text; Enter there
      // does nothing; Enter on the button gives the table.
      for (const letter of lab.text) await pressLetter(page, letter);
      await expect(page.locator(".form1 .edit")).toBeFocused();
      await expect(page.locator(".form1 .edit")).toHaveValue(lab.text);
      await page.keyboard.press("Enter");
      await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
      await page.keyboard.press("Shift+Tab");
      await expect(page.locator("#Button1")).toBeFocused();
      await page.keyboard.press("Enter");
      await expect(page.locator("html")).toHaveAttribute("data-state", "results");
      await expect(page.locator("#Form1")).not.toBeVisible();
      const [key] = labkey(lab.name, [lab.text]);
      expect(await pageCells(page)).toEqual(key.cells);
      await page.screenshot({ path: path.join(screenshots, `web-${lab.name}.png`) });
      expect(await seriousViolations(page)).toEqual([]);
      if (kInstructionNames[lab.name]) await expect(page.locator("#Memo1")).toHaveAccessibleName(kInstructionNames[lab.name]);
      else await expect(page.locator("#Memo1")).toHaveCount(0);
      // The picture, named and described by the words of the lab's data, which the desktop's
      // picture says too.
      const picture = siteData().labs.find((data) => data.name === lab.name).form2.picture;
      expect(picture.name).not.toBe("");
      await expect(page.getByRole("img", { name: picture.name })).toHaveAccessibleDescription(picture.description);

      // The copy button, reached by Tab, and Ctrl+C on the table: the whole table, tab-separated.
      const tabSeparated = key.cells[0].map((_, row) => key.cells.map((column) => column[row].trimStart()).join("\t") + "\n").join("");
      const copy = page.getByRole("button", { name: "Копировать таблицу" });
      for (let i = 0; i < 4 && !(await copy.evaluate((node) => node === document.activeElement)); ++i) await page.keyboard.press("Tab");
      await expect(copy).toBeFocused();
      await page.keyboard.press("Enter");
      await expect(copy).toHaveAttribute("data-copied", "1");
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(tabSeparated);
      await page.evaluate(() => navigator.clipboard.writeText(""));
      await page.keyboard.press("Shift+Tab");
      await expect(page.locator("table")).toBeFocused();
      await page.keyboard.press("Control+C");
      await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(tabSeparated);
      await expect(page.getByRole("status")).toHaveText("Таблица скопирована");

      // The arrow keys, Home and End move the current cell over the value cells, never onto
      // the headers; the table keeps the focus.
      const table = page.locator("table");
      await expect(table).toHaveAttribute("aria-activedescendant", "Cell1_1");
      const moves = [["ArrowUp", "Cell1_1"], ["ArrowLeft", "Cell1_1"], ["ArrowRight", "Cell2_1"], ["ArrowDown", "Cell2_2"],
                     ["End", "Cell5_2"], ["ArrowRight", "Cell5_2"], ["ArrowDown", "Cell5_3"], ["ArrowDown", "Cell5_3"],
                     ["Home", "Cell1_3"]];
      for (const [key, cell] of moves) {
        await page.keyboard.press(key);
        await expect(table, key).toHaveAttribute("aria-activedescendant", cell);
      }
      await expect(table).toBeFocused();
    });

    test("phone layout: one column, table first, no horizontal scroll", async ({ page }) => {
      await page.setViewportSize({ width: 390, height: 844 });
      await openLab(page, lab.name);
      const noHorizontalScroll = () => page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
      expect(await noHorizontalScroll()).toBe(true);
      if (lab.name === "plate") await page.screenshot({ path: path.join(screenshots, "web-plate-phone-identification.png") });
      await typeAndPress(page, lab.text);
      await expect(page.locator("html")).toHaveAttribute("data-state", "results");
      expect(await noHorizontalScroll()).toBe(true);
      const top = (selector) => page.locator(selector).evaluate((node) => node.getBoundingClientRect().top);
      const order = [await top("table"), ...(await page.locator(".memo").count() ? [await top(".memo")] : []), await top(".picture")];
      expect([...order].sort((a, b) => a - b)).toEqual(order);
      const [key] = labkey(lab.name, [lab.text]);
      expect(await pageCells(page)).toEqual(key.cells);
      await page.screenshot({ path: path.join(screenshots, `web-${lab.name}-phone.png`), fullPage: true });
      // An instruction drawn into the picture is read out as text too, after the picture.
      const drawn = siteData().labs.find((entry) => entry.name === lab.name).form2.picture.instructionLines;
      if (drawn.length > 0) {
        const snapshot = await page.locator("main").ariaSnapshot();
        expect(snapshot).toContain(`paragraph: "${drawn.filter((line) => line !== "").join(" ").replaceAll("\"", "\\\"")}"`);
      }
      // Every text readable on what it sits on in this layout (the title on the window's colour).
      expect(await seriousViolations(page)).toEqual([]);
    });

    test("offline: a reload through the service worker gives the same table", async ({ page, context }) => {
      await openLab(page, lab.name);
      // The worker keeps the shared files at its installation and this page's own ones on being told.
      await page.waitForFunction(async (name) => {
        const registration = await navigator.serviceWorker.ready;
        if (!registration.active || !navigator.serviceWorker.controller) return false;
        return Boolean(await caches.match(location.href)) && Boolean(await caches.match(`${name}.svg`));
      }, lab.name, { polling: 200 });
      await context.setOffline(true);
      try {
        await page.reload();
        await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
        await typeAndPress(page, lab.text);
        await expect(page.locator("html")).toHaveAttribute("data-state", "results");
        expect(await pageCells(page)).toEqual(labkey(lab.name, [lab.text])[0].cells);
        expect(await page.locator(".picture img").evaluate((img) => img.complete && img.naturalWidth > 0)).toBe(true);
      } finally {
        await context.setOffline(false);
      }
    });

    if (lab.errorCaption) {
      test("a text that is not a number: the error box, then the retry's fresh-start table", async ({ page }) => {
        await openLab(page, lab.name);
        await typeAndPress(page, "abc");
        const [failed, fresh] = labkey(lab.name, ["abc", lab.text]);
        // A dialog named by its caption, whose button a screen reader says with the caption and
        // the text.
        const box = page.getByRole("dialog", { name: lab.errorCaption, exact: true });
        await expect(box).toBeVisible();
        await expect(box.locator(".caption")).toHaveText(lab.errorCaption);
        await expect(box.locator("#MessageText")).toHaveText(failed.error);
        await expect(box.getByRole("button", { name: "OK" })).toBeFocused();
        await expect(box.getByRole("button", { name: "OK" })).toHaveAccessibleDescription(`${lab.errorCaption} ${failed.error}`);
        await expect(page.locator("html")).toHaveAttribute("data-state", "failed");
        expect(await pageCells(page)).toEqual(failed.cells);
        await page.screenshot({ path: path.join(screenshots, `web-${lab.name}-error.png`) });
        expect(await seriousViolations(page)).toEqual([]);
        await page.keyboard.press("Enter");
        await expect(box).not.toBeVisible();
        await expect(page.locator(".form1 .edit")).toBeFocused();
        await page.keyboard.press("Shift+Tab");
        await typeAndPress(page, lab.text);
        await expect(page.locator("html")).toHaveAttribute("data-state", "results");
        expect(await pageCells(page)).toEqual(fresh.cells);
      });
    }
  });
}

// What a student can paste: markup, control characters, characters outside Windows-1251 and a
// megabyte of text are data, shown as text, with the key's tables and error texts.
const pasted = [
  { lab: "cylinder", text: "<b>Иванов</b><img src=x onerror=\"document.title='x'\">" },
  { lab: "viscosity", text: "Smith\u0001\u0007\t\u00A0Ω😀 Ёж" },
  { lab: "plate", text: "<script>alert(1)</script>" },
  { lab: "plate", text: "-1e300" },  // the runtime's overflow notices, then INF cells
  { lab: "photocell", text: "1e400" },
  { lab: "plate", text: "\u202e37" },  // a right-to-left override: the box keeps its words in order
  { lab: "photocell", text: "3\u00017" },  // a control character, shown by its number
  { lab: "cylinder", text: "Ж".repeat(1 << 19) },  // a megabyte of UTF-8
  { lab: "plate", text: "9".repeat(1 << 20) },
];

test.describe("pasted texts", () => {
  for (const { lab, text } of pasted) {
    test(`${lab}: ${JSON.stringify(text.slice(0, 40))}${text.length > 40 ? ` (${text.length} characters)` : ""}`, async ({ page }) => {
      await openLab(page, lab);
      await page.locator(".form1 .edit").fill(text);
      await page.locator("#Button1").focus();
      await page.keyboard.press("Enter");
      const [key] = labkey(lab, [text]);
      const box = page.locator("#MessageBox");
      for (const notice of key.notices) {
        await expect(box.locator("#MessageText")).toHaveText(notice);
        await page.keyboard.press("Enter");
      }
      if (key.error !== null) {
        await expect(box.locator("#MessageText")).toHaveText(key.error, { useInnerText: false });
        expect(await box.locator("#MessageText").evaluate((node) => node.childElementCount)).toBe(0);
        await page.keyboard.press("Enter");
      }
      await expect(page.locator("html")).toHaveAttribute("data-state", key.error === null ? "results" : "failed");
      expect(await pageCells(page)).toEqual(key.cells);
      expect(await page.title()).not.toBe("x");
      expect(await page.locator("#Form2 b, #Form2 img[src='x'], #Form2 script").count()).toBe(0);
    });
  }
});

test("the index lists every lab under its Russian name, each linking its page", async ({ page }) => {
  await page.goto("index.html");
  const links = page.locator("ul.labs a");
  await expect(links).toHaveCount(labs.length);
  const listed = await links.evaluateAll((nodes) => nodes.map((a) => [a.getAttribute("href"), a.querySelector(".name").textContent, a.querySelector("img").naturalWidth > 0]));
  expect(listed.sort()).toEqual(labs.map((lab) => [`${lab.name}.html`, lab.nameRu, true]).sort());
  expect(await seriousViolations(page)).toEqual([]);
  await page.locator("a[href='plate.html']").focus();
  await page.keyboard.press("Enter");
  await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
});

test("opened from a folder as files (a USB stick), a lab gives the same table", async ({ page }) => {
  const site = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");
  await page.goto(`file://${path.join(site, "plate.html")}`);
  await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
  await typeAndPress(page, "37");
  await expect(page.locator("html")).toHaveAttribute("data-state", "results");
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("the identification window takes the student's text while the core is still on its way", async ({ page }) => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route((url) => url.pathname.endsWith("/lab_web.js"), async (route) => { await held; await route.continue(); });
  await page.goto("plate.html", { waitUntil: "commit" });
  await expect(page.locator("html")).toHaveAttribute("data-state", "loading");
  await expect(page.locator("#Form1")).toBeVisible();
  await expect(page.locator("#Button1")).toBeFocused();
  await expect(page.locator("#Form2")).toBeHidden();
  await pressLetter(page, "3");
  await pressLetter(page, "7");
  await expect(page.locator(".form1 .edit")).toHaveValue("37");
  release();
  await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await expect(page.locator("html")).toHaveAttribute("data-state", "results");
  await expect(page.locator("#Form2")).toBeVisible();
  expect(await pageCells(page)).toEqual(labkey("plate", ["37"])[0].cells);
});

test("the pages draw with the desktop's look as the lab data gives it, writing none of its colours again", async ({ page }) => {
  const look = fs.readFileSync(path.join(site, "look.css"), "utf8");
  const colours = [...look.matchAll(/--[\w-]+: (#[0-9a-f]{6});/g)].map((match) => match[1]);
  expect(colours).toContain("#f0f0f0");
  // The site's style and script, and the window's style and start script that go into each page.
  const source = (file) => path.resolve(__dirname, "../../web/site", file);
  for (const file of [path.join(site, "lab.css"), path.join(site, "lab.js"), source("form1.css"), source("form1.js")]) {
    const text = fs.readFileSync(file, "utf8").toLowerCase();
    // White is also the page's own fallback and the caption's letters, not only the system's.
    expect(colours.filter((colour) => colour !== "#ffffff" && text.includes(colour)).map((colour) => `${path.basename(file)}: ${colour}`)).toEqual([]);
  }
  // As drawn: the identification window at the lab data's size, in the system's button face.
  await openLab(page, "plate");
  const form1 = await page.locator("#Form1").evaluate((node) => {
    const style = getComputedStyle(node);
    return [node.offsetWidth, node.offsetHeight, style.backgroundColor];
  });
  const { common } = siteData();
  const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(", ")})`;
  expect(form1).toEqual([common.form1Width, common.form1Height, rgb(common.buttonFace)]);
});

// The identification window's style and start script are inside each page, allowed by their
// hashes: a hash that does not match would block them silently in every browser.
test("each page's policy allows its inline script and style by their hashes, and nothing else inline", async ({ page }) => {
  const crypto = require("node:crypto");
  const hash = (text) => `'sha256-${crypto.createHash("sha256").update(text, "utf8").digest("base64")}'`;
  const directives = (policy) => Object.fromEntries(policy.split(";").map((part) => part.trim().split(/\s+/))
    .map(([name, ...sources]) => [name, sources]));
  const headerLine = fs.readFileSync(path.join(site, "content-security-policy.txt"), "utf8").trim();
  const header = directives(headerLine);
  expect(header["frame-ancestors"]).toEqual(["'none'"]);
  const { common, labs: data } = siteData();
  for (const lab of data) {
    const html = fs.readFileSync(path.join(site, `${lab.name}.html`), "utf8");
    const policy = directives(html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1]);
    const inline = (tag) => [...html.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, "g"))].map((match) => hash(match[1]));
    const [scripts, styles] = [inline("script"), inline("style")];
    expect([scripts.length, styles.length]).toEqual([1, 1]);
    expect(policy["script-src"]).toEqual(["'self'", "'wasm-unsafe-eval'", ...scripts]);
    expect(policy["style-src"]).toEqual(["'self'", ...styles]);
    // The server's header: the same policy with every page's hashes.
    expect(header["script-src"]).toEqual(expect.arrayContaining(policy["script-src"]));
    expect(header["style-src"]).toEqual(expect.arrayContaining(policy["style-src"]));
    expect(Object.keys(header).filter((name) => name !== "frame-ancestors")).toEqual(Object.keys(policy));
    expect(html).not.toMatch(/unsafe-inline|'unsafe-eval'|\son\w+=|\sstyle=/);

    // As the browser runs it, with the header as docs/web.md has a server send it: nothing
    // refused, the window's texts those of the lab's data.
    await page.route(`**/${lab.name}.html`, async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), "content-security-policy": headerLine } });
    });
    await page.addInitScript(() => {
      self.refused = [];
      document.addEventListener("securitypolicyviolation", (event) => self.refused.push(event.violatedDirective));
    });
    await openLab(page, lab.name);
    expect(await page.evaluate(() => self.refused)).toEqual([]);
    expect(await page.evaluate(() => ["Form1Caption", "Label1", "Label2", "Button1"]
      .map((id) => document.getElementById(id).textContent))).toEqual(
      [lab.form2.caption, lab.form1.label1.text, lab.form1.label2.text, common.buttonCaption]);
  }
});

test("an instruction drawn into a picture is the lab data's, line by line", () => {
  const fs = require("node:fs");
  const unescape = (text) => text.replaceAll("&quot;", "\"").replaceAll("&lt;", "<").replaceAll("&gt;", ">").replaceAll("&amp;", "&");
  for (const lab of siteData().labs) {
    const svg = fs.readFileSync(path.resolve(__dirname, `../../assets/${lab.name}.svg`), "utf8");
    const group = svg.match(/<g id="instruction-text"[^>]*>([\s\S]*?)<\/g>/);
    const drawn = group ? [...group[1].matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((match) => unescape(match[1])) : [];
    expect(drawn, lab.name).toEqual(lab.form2.picture.instructionLines.filter((line) => line !== ""));
  }
});
