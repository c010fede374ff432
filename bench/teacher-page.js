#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, for the teacher's page opened as a file in headless Chromium:
//   - the file's size, as it is and gzip-compressed (level 9);
//   - the time from navigation to the controls ready (the key loaded), beside a blank page
//     opened as a file;
//   - a group of 30 names, from "Показать ключ" to the tables drawn (the next frame);
//   - 5,000 names pasted, from "Показать ключ" to the first page drawn, and from "Скачать CSV",
//     "Скачать XLSX" and "Скачать HTML" to the file made (the page busy meanwhile, after the
//     frame in which the button says so).
// Medians of RUNS fresh pages. A figure to read, not a test.
//   node bench/teacher-page.js [PAGE] [RUNS]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { pathToFileURL } = require("node:url");
const { chromium } = require(path.join(__dirname, "../tests/web/node_modules/playwright-core"));

const page = path.resolve(process.argv[2] || path.join(__dirname, "../build-wasm/teacher/labkey.html"));
const runs = Number(process.argv[3] || 7);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(value < 10 ? 1 : 0)} ms`;

// From "Показать ключ" to the frame after the tables: the click and the drawing in one task.
async function showTime(tab, names) {
  await tab.getByLabel("Список студентов").evaluate((area, text) => {
    area.value = text;
    area.dispatchEvent(new Event("input", { bubbles: true }));
  }, names.join("\n"));
  return tab.evaluate(() => new Promise((resolve) => {
    const start = performance.now();
    document.getElementById("show").click();
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
  }));
}

// From a download's button to its file made by the key: the frame painted first with the button
// saying "Готовится…", then the key's run (the link's click itself left out).
async function downloadTime(tab, label) {
  return tab.evaluate((name) => new Promise((resolve) => {
    HTMLAnchorElement.prototype.click = function click() {};
    const make = URL.createObjectURL;
    const start = performance.now();
    URL.createObjectURL = (blob) => {
      URL.createObjectURL = make;
      resolve(performance.now() - start);
      return make.call(URL, blob);
    };
    [...document.querySelectorAll("button")].find((button) => button.textContent === name).click();
  }), label);
}

(async () => {
  const bytes = fs.readFileSync(page);
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  const blankFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "teacher-bench-")), "blank.html");
  fs.writeFileSync(blankFile, "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>blank</title></head><body></body></html>");
  const browser = await chromium.launch({ executablePath: process.env.PHYSLABS_CHROMIUM || "/usr/bin/chromium" });
  const ready = [], blank = [], group = [], large = [];
  const saves = { "Скачать CSV": [], "Скачать XLSX": [], "Скачать HTML": [] };
  const group30 = Array.from({ length: 30 }, (_, i) => `Студентов Студент${i + 1}`);
  const group5000 = Array.from({ length: 5000 }, (_, i) => `Студентов Студент${i + 1}`);
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({ locale: "ru-RU" });
    const tab = await context.newPage();
    let start = Date.now();
    await tab.goto(pathToFileURL(blankFile).href, { waitUntil: "load" });
    blank.push(Date.now() - start);
    start = Date.now();
    await tab.goto(pathToFileURL(page).href, { waitUntil: "commit" });
    await tab.waitForSelector("html[data-state=ready]", { polling: "raf" });
    ready.push(Date.now() - start);
    group.push(await showTime(tab, group30));
    large.push(await showTime(tab, group5000));
    for (const label of Object.keys(saves)) saves[label].push(await downloadTime(tab, label));
    await context.close();
  }
  await browser.close();
  console.log(`teacher's page ${path.basename(page)}: ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(gzip / 1e3).toFixed(0)} kB`);
  console.log(`median of ${runs}: controls ready ${ms(median(ready))} (blank page ${ms(median(blank))}); ` +
              `30 names to the tables ${ms(median(group))}; 5,000 names to the first page ${ms(median(large))}`);
  console.log(`5,000 names saved: ${Object.entries(saves).map(([label, times]) => `${label} ${ms(median(times))}`).join(", ")}`);
})();
