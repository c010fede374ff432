// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests share: the labs as the site lists them, the answer key's tables, the
// page's table as it reads, the keyboard path to "ВВОД".
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");
const { expect } = require("@playwright/test");

const labkeyPath = process.env.PHYSLABS_LABKEY;
const site = process.env.PHYSLABS_SITE || path.resolve(__dirname, "../../build-wasm/site");

// What a student types into each kind of identification window.
const kIdentifications = { surnameAndName: "Иванов Александр", recordBookDigits: "37" };

// The built site's window data (labs-data.js), as the pages read it.
function siteData() {
  const context = { self: {} };
  vm.runInNewContext(fs.readFileSync(path.join(site, "labs-data.js"), "utf8"), context);
  return context.self.PHYSLABS;
}

// Every lab of the built site, in its window data's order (labs-data.js): its name, Russian
// name, the field's text at the start, a text that gives its table, and the caption of its
// error box (a lab that takes record-book digits refuses a text that is not a number; the
// box bears the program's name).
function siteLabs() {
  return siteData().labs.map((lab) => ({
    name: lab.name,
    nameRu: lab.nameRu,
    initial: lab.form1.edit.initialText,
    text: kIdentifications[lab.identification],
    errorCaption: lab.identification === "recordBookDigits" ? lab.name : null,
  }));
}

// The records of the native answer key for `texts` (one a line), under the students' comma
// or the given decimal separator.
function labkey(lab, texts, decimalSeparator = ",") {
  if (!labkeyPath) throw new Error("PHYSLABS_LABKEY names no labkey");
  const output = execFileSync(labkeyPath, ["--format", "json", "--decimal-separator", decimalSeparator, lab],
                              { input: texts.join("\n") + "\n", maxBuffer: 64 << 20 });
  return JSON.parse(output.toString("utf8"));
}

// The page's first <table>, as [column][row] of the cells' texts, like labkey's "cells".
async function pageCells(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelector("table").rows];
    return rows[0].cells.length ? [...rows[0].cells].map((_, column) => rows.map((row) => row.cells[column].textContent)) : [];
  });
}

async function openLab(page, lab) {
  await page.goto(`${lab}.html`);
  await expect(page.locator("html")).toHaveAttribute("data-state", "identifying");
}

// The student's way: Tab from the button into the field, the text, Shift+Tab back, Enter.
async function typeAndPress(page, text) {
  await page.keyboard.press("Tab");
  await expect(page.locator(".form1 .edit")).toBeFocused();
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Delete");
  if (text) await page.keyboard.type(text);
  await page.keyboard.press("Shift+Tab");
  await expect(page.locator("#Button1")).toBeFocused();
  await page.keyboard.press("Enter");
}

// One key of a Russian keyboard: its key press with its letter, through the browser's own
// input (the runner types letters beyond the US keyboard as text alone, without a key press).
async function pressLetter(page, letter) {
  const session = await page.context().newCDPSession(page);
  await session.send("Input.dispatchKeyEvent", { type: "keyDown", key: letter, text: letter, unmodifiedText: letter });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: letter });
  await session.detach();
}

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

// axe-core's violations of impact serious or critical, as "rule: target" lines.
async function seriousViolations(page) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => self.axe.run(document, { resultTypes: ["violations"] }));
  return result.violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .flatMap((v) => v.nodes.map((node) => `${v.id}: ${node.target.join(" ")}`));
}

module.exports = { site, siteData, siteLabs, labkey, pageCells, openLab, typeAndPress, pressLetter, seriousViolations };
