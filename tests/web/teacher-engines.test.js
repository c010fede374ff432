// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's page in each engine (Chromium, Firefox ESR, WebKitGTK; the project names it),
// opened as a file: per lab, the lists in UTF-8 and Windows-1251 and the conventions opened as
// files, every download and the gradebook byte for byte as the native labkey writes them.
// (teacher.test.js drives the same page by keyboard, prints it and pages 5,000 names.)
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { expect } = require("@playwright/test");
const { test } = require("./engines");

const pagePath = process.env.PHYSLABS_TEACHER_PAGE || path.resolve(__dirname, "../../build-wasm/teacher/labkey.html");
const labkeyPath = process.env.PHYSLABS_LABKEY;
const fixtures = path.join(__dirname, "teacher");


function nativeKey(args, input) {
  try {
    return execFileSync(labkeyPath, args, { cwd: fixtures, input, maxBuffer: 64 << 20, stdio: ["pipe", "pipe", "pipe"] });
  } catch (error) {
    if (error.status === 1 && args[0] === "check") return error.stdout;  // lines that cannot be read
    throw new Error(`labkey ${args.join(" ")}: ${error.stderr}`);
  }
}

// In the page: each saved file's blob kept instead of a download, as base64 for the runner.
const captureDownloads = () => {
  window.savedFiles = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    window.savedFiles.push(blob);
    return make.call(URL, blob);
  };
  HTMLAnchorElement.prototype.click = function click() {};
};
const lastSaved = () => window.savedFiles[window.savedFiles.length - 1].arrayBuffer().then((buffer) => {
  let text = "";
  const bytes = new Uint8Array(buffer);
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
});
// A file given to the page's file input as a teacher picks it in the dialog.
const pickFile = ({ id, name, base64 }) => {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const files = new DataTransfer();
  files.items.add(new File([bytes], name));
  const input = document.getElementById(id);
  input.files = files.files;
  input.dispatchEvent(new Event("change"));
};
const clickButton = (name) => [...document.querySelectorAll("button")].find((b) => b.textContent === name).click();
const textOf = (id) => document.getElementById(id).textContent;
const selectLab = (name) => {
  const select = document.getElementById("lab");
  select.value = name;
  select.dispatchEvent(new Event("change"));
};

async function pick(engine, id, file) {
  const name = path.basename(file);
  await engine.evaluate(pickFile, { id, name, base64: fs.readFileSync(file).toString("base64") });
}

async function saved(engine, button) {
  const count = await engine.evaluate(() => window.savedFiles.length);
  await engine.evaluate(clickButton, button);
  await expect.poll(() => engine.evaluate(() => window.savedFiles.length), { timeout: 15_000 }).toBe(count + 1);
  return Buffer.from(await engine.evaluate(lastSaved), "base64");
}

const labs = [
  { name: "cylinder", lists: ["names-utf8-bom-crlf.txt", "names-windows-1251.txt"], checked: ["m"] },
  { name: "viscosity", lists: ["names-utf8-bom-crlf.txt", "names-windows-1251.txt"], checked: ["eta"] },
  { name: "plate", lists: ["digits-utf8-bom-crlf.txt", "digits-windows-1251.txt"], checked: ["n"] },
  { name: "photocell", lists: ["digits-utf8-bom-crlf.txt", "digits-windows-1251.txt"], checked: ["gamma", "k"] },
];

for (const lab of labs) {
  test(`teacher's page, ${lab.name}: every download and the gradebook as labkey writes them, for both lists`, async ({ engine }) => {
    test.setTimeout(120_000);
    await engine.open(pathToFileURL(pagePath).href, { width: 1280, height: 900 });
    await expect.poll(() => engine.evaluate(() => document.documentElement.dataset.state), { timeout: 15_000 }).toBe("ready");
    await engine.evaluate(captureDownloads);
    await engine.evaluate(selectLab, lab.name);
    await pick(engine, "conventions-file", path.join(fixtures, "conventions.txt"));
    await expect.poll(() => engine.evaluate(textOf, "conventions-status")).toContain("условия прочитаны");
    for (const listFile of lab.lists) {
      const encoding = listFile.includes("1251") ? "windows-1251" : "UTF-8";
      const list = fs.readFileSync(path.join(fixtures, listFile));
      await pick(engine, "list-file", path.join(fixtures, listFile));
      await expect.poll(() => engine.evaluate(textOf, "list-status")).toContain(listFile);
      const common = ["--decimal-separator", ",", "--conventions", "conventions.txt", "--input-encoding", encoding, lab.name];
      const buttons = await engine.evaluate(() => [...document.querySelectorAll("#downloads button")].map((b) => b.textContent));
      const forms = {
        "Скачать CSV": ["--format", "csv", "--results"],
        "Скачать CSV для Excel": ["--format", "csv", "--csv-dialect", "excel", "--results"],
        "Скачать TSV": ["--format", "tsv", "--results"],
        "Скачать JSON": ["--format", "json", "--results"],
        "Скачать XLSX": ["--format", "xlsx", "--results"],
        "Скачать HTML": ["--format", "html"],
      };
      expect(buttons).toEqual(Object.keys(forms));
      for (const [button, args] of Object.entries(forms)) {
        expect((await saved(engine, button)).equals(nativeKey([...args, ...common], list)), `${listFile}: ${button}`).toBe(true);
      }

      // The reports: the key's own results for every student, in the list's encoding.
      const key = JSON.parse(nativeKey(["--format", "json", "--results", ...common], list).toString("utf8"));
      const lines = key.records.map((record) => [record.input, ...lab.checked.flatMap((name) => {
        const rounded = record.results.quantities?.[name]?.rounded;
        return rounded ? [rounded.value, rounded.error] : ["", ""];
      })].join(";"));
      let reports = Buffer.from(lines.join("\r\n") + "\r\n");
      if (encoding !== "UTF-8") reports = execFileSync("iconv", ["-f", "UTF-8", "-t", "WINDOWS-1251"], { input: reports });
      await engine.evaluate(pickFile, { id: "reports-file", name: "reports.csv", base64: reports.toString("base64") });
      await expect.poll(() => engine.evaluate(textOf, "reports-status")).toContain("reports.csv");
      await engine.evaluate(clickButton, "Проверить");
      await expect.poll(() => engine.evaluate(() => document.querySelectorAll("#verdicts tbody tr").length)).toBeGreaterThan(0);
      const gradebook = nativeKey(["check", "--roster", listFile, ...common], reports);
      expect((await saved(engine, "Скачать ведомость")).equals(gradebook), `${listFile}: the gradebook`).toBe(true);
      const workbook = nativeKey(["check", "--format", "xlsx", "--roster", listFile, ...common], reports);
      expect((await saved(engine, "Скачать ведомость XLSX")).equals(workbook), `${listFile}: the gradebook's workbook`).toBe(true);
      const excel = nativeKey(["check", "--csv-dialect", "excel", "--roster", listFile, ...common], reports);
      expect((await saved(engine, "Скачать ведомость для Excel")).equals(excel), `${listFile}: the gradebook for Excel`).toBe(true);
    }
  });
}
