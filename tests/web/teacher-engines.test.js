// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's page in each engine (Chromium, Firefox ESR, WebKitGTK; the project names it),
// opened as a file: per lab, the lists in UTF-8 and Windows-1251 and the conventions opened as
// files, every download and the gradebook byte for byte as the native labkey writes them; its
// "Печать" printed by the engine's own print to PDF.
// (teacher.test.js drives the same page by keyboard and pages 5,000 names.)
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { expect } = require("@playwright/test");
const { test } = require("./engines");
const { pagePath, fixtures, teacherLabs: labs, keyDownloads, nativeKey, csvRows, russianVerdicts } = require("./teacher-support");

// The page (1.9 MB, labkey in WebAssembly inside) compiles its core as it opens: WebKitGTK has
// taken over 15 s for it on a loaded machine, while the other suites run beside it. A core that
// did not start is said on the page ("failed"), and the test fails with what the page says.
const readyTimeout = 60_000;
const untilReady = async (engine) => {
  await expect.poll(() => engine.evaluate(() => document.documentElement.dataset.state), { timeout: readyTimeout })
    .toMatch(/^(ready|failed)$/);
  const [state, said] = await engine.evaluate(() => [document.documentElement.dataset.state, document.getElementById("key-status").textContent]);
  expect(state, said).toBe("ready");
};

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

for (const lab of labs) {
  test(`teacher's page, ${lab.name}: every download and the gradebook as labkey writes them, for both lists`, async ({ engine }) => {
    test.setTimeout(120_000);
    await engine.open(pathToFileURL(pagePath).href, { width: 1280, height: 900 });
    await untilReady(engine);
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
      expect(buttons).toEqual(keyDownloads.map(([button]) => button));
      for (const [button, args] of keyDownloads) {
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
      const gradebook = nativeKey(["check", "--roster", listFile, ...common], reports, 1);
      expect((await saved(engine, "Скачать ведомость")).equals(gradebook), `${listFile}: the gradebook`).toBe(true);
      const workbook = nativeKey(["check", "--format", "xlsx", "--roster", listFile, ...common], reports, 1);
      expect((await saved(engine, "Скачать ведомость XLSX")).equals(workbook), `${listFile}: the gradebook's workbook`).toBe(true);
      const excel = nativeKey(["check", "--csv-dialect", "excel", "--roster", listFile, ...common], reports, 1);
      expect((await saved(engine, "Скачать ведомость для Excel")).equals(excel), `${listFile}: the gradebook for Excel`).toBe(true);
    }
  });
}

// "Печать": the document that the page prints is labkey's html key, and the engine's print puts
// it on A4 as the conventions' page, then a page per student holding all of his key (his
// heading and every final line) and none of another's, with no word off the paper.
const capturePrint = () => {
  Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
    get() {
      const frame = this;
      return { print: () => { window.printed = frame.srcdoc; } };
    },
  });
};
const pdfText = (pdf, page, ...options) => execFileSync("pdftotext", [...options, "-f", String(page), "-l", String(page), pdf, "-"]).toString("utf8");
const words = (text) => text.replace(/\s+/g, " ").trim();

for (const lab of [labs[0], labs[3]]) {
  test(`teacher's page, ${lab.name}: "Печать" on A4, a page per student, nothing cut`, async ({ engine }, testInfo) => {
    test.setTimeout(120_000);
    // WebKitGTK prints without the @page rule's margins, about a fifth larger than Chromium and
    // Firefox, and no multi-column box: the photocell's page, with its plot, is the one that
    // only just fits there.
    const listFile = lab.lists[0];
    await engine.open(pathToFileURL(pagePath).href, { width: 1280, height: 900 });
    await untilReady(engine);
    await engine.evaluate(capturePrint);
    await engine.evaluate(selectLab, lab.name);
    await pick(engine, "list-file", path.join(fixtures, listFile));
    await expect.poll(() => engine.evaluate(textOf, "list-status")).toContain(listFile);
    await engine.evaluate(clickButton, "Печать");
    await expect.poll(() => engine.evaluate(() => typeof window.printed), { timeout: 15_000 }).toBe("string");
    const printed = await engine.evaluate(() => window.printed);
    const common = ["--decimal-separator", ",", lab.name];
    const list = fs.readFileSync(path.join(fixtures, listFile));
    expect(printed === nativeKey(["--format", "html", ...common], list).toString("utf8")).toBe(true);

    fs.mkdirSync(testInfo.outputDir, { recursive: true });
    const html = path.join(testInfo.outputDir, `key-${lab.name}.html`);
    const pdf = path.join(testInfo.outputDir, `key-${lab.name}.pdf`);
    fs.writeFileSync(html, printed);
    await engine.open(pathToFileURL(html).href, { width: 1280, height: 900 });
    await engine.pdf(pdf);
    if (lab.name === "photocell") {  // its first student's page, to look at
      const screenshots = path.join(process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests"), "screenshots");
      fs.mkdirSync(screenshots, { recursive: true });
      execFileSync("pdftoppm", ["-png", "-r", "60", "-f", "2", "-l", "2", pdf, path.join(screenshots, `teacher-print-${engine.name}`)]);
    }
    const records = JSON.parse(nativeKey(["--format", "json", "--results", ...common], list)).records;
    const info = execFileSync("pdfinfo", [pdf]).toString();
    expect(Number(/^Pages:\s+(\d+)/m.exec(info)[1])).toBe(records.length + 1);
    const [width, height] = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info).slice(1).map(Number);
    expect(Math.abs(width - 595.3)).toBeLessThan(1.5);
    expect(Math.abs(height - 841.9)).toBeLessThan(1.5);
    for (let page = 1; page <= records.length + 1; ++page) {
      const text = words(pdfText(pdf, page));
      records.forEach((record, i) => {
        const own = i + 2 === page;
        expect(text.includes(`${words(record.input)}`) || !own, `page ${page}: ${record.input}`).toBe(true);
        for (const quantity of Object.values(record.results.quantities || {})) {
          if (quantity.final_line) expect(text.includes(words(quantity.final_line)), `page ${page}: ${quantity.final_line}`).toBe(own);
        }
      });
      // Every word inside the paper: pdftotext's boxes of the page's words.
      const boxes = [...pdfText(pdf, page, "-bbox").matchAll(/xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)"/g)]
        .map((m) => m.slice(1).map(Number));
      expect(boxes.length).toBeGreaterThan(0);
      for (const [xMin, yMin, xMax, yMax] of boxes) {
        expect(xMin >= 0 && yMin >= 0 && xMax <= width && yMax <= height, `page ${page}: a word at ${xMin},${yMin}-${xMax},${yMax}`).toBe(true);
      }
    }
  });
}

// "Ввести отчёты" by the engine's own keys: each row graded as the native check grades the
// saved table, its typed text kept to the character, Enter to the same column of the next row.
const focusedName = () => document.activeElement?.getAttribute("aria-label");
const gradingRows = () => [...document.querySelectorAll("table.grading tbody tr")].map((tr) =>
  [...tr.querySelectorAll("td")].slice(3).map((td) => td.textContent));

test("teacher's page: the grading table typed by keyboard, graded as labkey check grades it", async ({ engine }) => {
  test.setTimeout(120_000);
  const listFile = path.join(fixtures, "names-utf8-bom-crlf.txt");
  await engine.open(pathToFileURL(pagePath).href, { width: 1366, height: 768 });
  await untilReady(engine);
  await engine.evaluate(captureDownloads);
  await pick(engine, "list-file", listFile);
  await expect.poll(() => engine.evaluate(textOf, "list-status")).toContain("names-utf8-bom-crlf.txt");
  const key = JSON.parse(nativeKey(["--format", "json", "--results", "--decimal-separator", ",", "cylinder"], fs.readFileSync(listFile)));
  const names = key.records.map((record) => record.input);
  const { value, error } = key.records[0].results.quantities.m.rounded;
  const second = key.records[1].results.quantities.m.rounded;
  await engine.evaluate(() => document.getElementById("enter-reports").focus());
  await engine.press("Enter");
  await expect.poll(() => engine.evaluate(focusedName)).toBe(`${names[0]}: m`);
  // The first student's result as the key gives it; the second's with a zero too many in the error.
  await engine.type(value);
  await engine.press("Tab");
  await engine.type(error);
  await engine.press("Enter");
  await expect.poll(() => engine.evaluate(focusedName)).toBe(`${names[1]}: Δm`);
  const typedError = `${second.error.includes(",") ? second.error : `${second.error},`}0`;
  await engine.type(typedError);
  await engine.press("Shift+Tab");
  await engine.type(second.value);
  await engine.press("Enter");
  await expect.poll(() => engine.evaluate(focusedName)).toBe(`${names[2]}: m`);

  const reports = await saved(engine, "Сохранить отчёты");
  expect(reports.toString("utf8")).toContain(`"${names[1]}","${second.value}","${typedError}"`);
  const native = csvRows(nativeKey(["check", "--decimal-separator", ",", "cylinder"], reports, 1).toString("utf8"));
  const column = (name) => native[0].indexOf(name);
  const shown = await engine.evaluate(gradingRows);
  expect(shown.length).toBe(names.length);
  for (let i = 0; i < 2; ++i) {
    const line = native[i + 1];
    expect(line[column("identification")]).toBe(names[i]);
    expect(shown[i].slice(0, 2)).toEqual([russianVerdicts[line[column("verdict")]], line[column("points")]]);
  }
  // The reasons in Russian: none for the key's own result; the other's, whatever its verdict,
  // names the key's result.
  expect(native[1][column("verdict")]).toBe("accepted");
  expect(shown[0][2]).toBe("");
  expect(native[2][column("reason")]).toMatch(new RegExp(`^m: [a-z ]+: ${second.value} ± ${second.error}$`));
  expect(shown[1][2]).toMatch(new RegExp(`^m: [а-яё ]+: ${second.value} ± ${second.error}$`));
  expect(shown[2]).toEqual(["", "", ""]);
});
