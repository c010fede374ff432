// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's page, opened as a file as a teacher opens it from a folder: every file it
// saves against the native labkey for the same list, conventions and options.
//   PHYSLABS_TEACHER_PAGE  the built page (build-wasm/teacher/labkey.html)
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { test, expect } = require("@playwright/test");
const { seriousViolations } = require("./support");
const { pagePath, fixtures, teacherLabs: labs, keyDownloads, nativeKey, csvRows, russianVerdicts: russian } = require("./teacher-support");
const out = process.env.PHYSLABS_WEB_OUT || path.resolve(__dirname, "../../build-wasm/web-tests");
const screenshots = path.join(out, "screenshots");

async function openPage(page) {
  // The runner takes the file dialogs over from the start, so that none opens before it does.
  page.on("filechooser", () => {});
  await page.goto(pathToFileURL(pagePath).href);
  await expect(page.locator("html")).toHaveAttribute("data-state", "ready");
}

// A file through the button that opens it, pressed from the keyboard; read once the status
// beside the button names it.
const fileStatus = { "Открыть список": "#list-status", "Отчёты студентов": "#reports-status", "Открыть условия": "#conventions-status" };
async function openFile(page, buttonName, file) {
  const button = page.getByRole("button", { name: buttonName, exact: true });
  await button.focus();
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.keyboard.press("Enter")]);
  await chooser.setFiles(file);
  await expect(page.locator(fileStatus[buttonName])).toContainText(path.basename(file));
}

async function downloaded(page, buttonName) {
  const button = page.getByRole("button", { name: buttonName, exact: true });
  await button.focus();
  const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
  return fs.readFileSync(await download.path());
}

// `count` names pasted into the list, as a teacher pastes a list from a spreadsheet; returns them.
async function pasteNames(page, count) {
  const names = Array.from({ length: count }, (_, i) => `Студент Номер${i + 1}`);
  await page.getByLabel("Список студентов").evaluate((area, text) => {
    area.value = text;
    area.dispatchEvent(new Event("input", { bubbles: true }));
  }, names.join("\n"));
  return names;
}

// The reported results of a group, from the native key's own final values: every student's
// right but the first one's, whose value is off by far.
function reportedResults(lab, listFile, encoding) {
  const args = ["--format", "json", "--results", "--decimal-separator", ",", "--input-encoding", encoding, lab];
  const key = JSON.parse(nativeKey(args, fs.readFileSync(path.join(fixtures, listFile))).toString("utf8"));
  const { checked } = labs.find((l) => l.name === lab);
  const lines = key.records.map((record, i) => {
    const values = checked.flatMap((name) => {
      const rounded = record.results.quantities?.[name]?.rounded ?? record.results.series?.[name]?.rounded;
      if (!rounded) return ["", ""];
      return [i === 0 ? `9${rounded.value}` : rounded.value, rounded.error];
    });
    return [record.input, ...values].join(";");
  });
  return Buffer.from(lines.join("\r\n") + "\r\n", "utf8");
}

for (const lab of labs) {
  for (const listFile of lab.lists) {
    test(`${lab.name}, ${listFile}: every download, the print and the check as labkey writes them`, async ({ page, browserName }, testInfo) => {
      const encoding = listFile.includes("1251") ? "windows-1251" : "UTF-8";
      const list = fs.readFileSync(path.join(fixtures, listFile));
      await page.addInitScript(() => {
        // The print dialog is the browser's; the test takes the document it would print.
        window.print = () => { window.top.document.documentElement.dataset.printed = document.documentElement.outerHTML.length; };
      });
      await openPage(page);
      await page.getByLabel("Лабораторная работа").selectOption(lab.name);
      await openFile(page, "Открыть список", path.join(fixtures, listFile));
      await expect(page.locator("#list-status")).toContainText(encoding === "UTF-8" ? listFile : "Windows-1251");
      await openFile(page, "Открыть условия", path.join(fixtures, "conventions.txt"));
      await expect(page.getByRole("alert")).toContainText("условия прочитаны");
      await expect(page.getByLabel("student_t")).toHaveValue("2.78 | 2.776");

      const common = ["--decimal-separator", ",", "--conventions", "conventions.txt", "--input-encoding", encoding, lab.name];
      for (const [name, args] of keyDownloads) {
        const bytes = await downloaded(page, name);
        expect(bytes.equals(nativeKey([...args, ...common], list)), name).toBe(true);
      }

      // The print: the html key's document, a page per student after the conventions' page.
      await page.getByRole("button", { name: "Печать" }).focus();
      await page.keyboard.press("Enter");
      await expect(page.locator("html")).toHaveAttribute("data-printed", /\d+/);
      const printed = await page.locator("#print-frame").getAttribute("srcdoc");
      const html = nativeKey(["--format", "html", ...common], list).toString("utf8");
      expect(printed === html).toBe(true);
      if (browserName === "chromium") {
        const print = await page.context().newPage();
        await print.setContent(printed);
        const pdf = path.join(testInfo.outputDir, `${lab.name}.pdf`);
        await print.pdf({ path: pdf, preferCSSPageSize: true });
        await print.close();
        const students = JSON.parse(nativeKey(["--format", "json", "--results", ...common], list)).records.length;
        const pages = Number(/^Pages:\s+(\d+)/m.exec(execFileSync("pdfinfo", [pdf]).toString())[1]);
        expect(pages).toBe(students + 1);
        if (lab.name === "photocell" && encoding === "UTF-8") {
          fs.mkdirSync(screenshots, { recursive: true });
          execFileSync("pdftoppm", ["-png", "-r", "50", "-f", "1", "-l", "2", pdf, path.join(screenshots, "teacher-print")]);
        }
      }

      // The check: the reports as a teacher saves them, in the list's encoding; the list above
      // is the roster.
      let reports = reportedResults(lab.name, listFile, encoding);
      if (encoding !== "UTF-8") reports = execFileSync("iconv", ["-f", "UTF-8", "-t", "WINDOWS-1251"], { input: reports });
      const reportsFile = path.join(testInfo.outputDir, `reports-${lab.name}.csv`);
      fs.mkdirSync(testInfo.outputDir, { recursive: true });
      fs.writeFileSync(reportsFile, reports);
      await openFile(page, "Отчёты студентов", reportsFile);
      await page.getByRole("button", { name: "Проверить" }).focus();
      await page.keyboard.press("Enter");
      const verdicts = page.getByRole("table", { name: "Вердикты проверки" });
      await expect(verdicts).toBeVisible();
      const gradebook = nativeKey(["check", "--roster", listFile, "--decimal-separator", ",", "--conventions", "conventions.txt",
                                   "--input-encoding", encoding, lab.name], reports, 1);
      expect(await verdicts.locator("tbody tr").count()).toBe(gradebook.toString("utf8").trimEnd().split("\r\n").length - 1);
      const saved = await downloaded(page, "Скачать ведомость");
      expect(saved.equals(gradebook)).toBe(true);
      const excel = nativeKey(["check", "--csv-dialect", "excel", "--roster", listFile, "--conventions", "conventions.txt",
                               "--input-encoding", encoding, lab.name], reports, 1);
      expect((await downloaded(page, "Скачать ведомость для Excel")).equals(excel)).toBe(true);
    });
  }
}

// A list and reports in different encodings: the verdicts that the same files give both in UTF-8.
for (const [listFile, reportsEncoding] of [["names-windows-1251.txt", "UTF-8"], ["names-utf8-bom-crlf.txt", "windows-1251"]]) {
  test(`check: the list ${listFile}, the reports in ${reportsEncoding}, as both in UTF-8`, async ({ page }, testInfo) => {
    const listEncoding = listFile.includes("1251") ? "windows-1251" : "UTF-8";
    fs.mkdirSync(testInfo.outputDir, { recursive: true });
    const listUtf8 = path.join(testInfo.outputDir, "list-utf8.txt");
    fs.writeFileSync(listUtf8, execFileSync("iconv", ["-f", listEncoding, "-t", "UTF-8"], { input: fs.readFileSync(path.join(fixtures, listFile)) }));
    // Every student's report but the last one's, and a name that is not on the list.
    const lines = reportedResults("cylinder", listFile, listEncoding).toString("utf8").trimEnd().split("\r\n");
    const reportsUtf8 = Buffer.from([...lines.slice(0, -1), "Сидоров Петр;420;4"].join("\r\n") + "\r\n");
    const reportsFile = path.join(testInfo.outputDir, "reports.csv");
    fs.writeFileSync(reportsFile, reportsEncoding === "UTF-8" ? reportsUtf8
      : execFileSync("iconv", ["-f", "UTF-8", "-t", "WINDOWS-1251"], { input: reportsUtf8 }));

    await openPage(page);
    await openFile(page, "Открыть список", path.join(fixtures, listFile));
    await openFile(page, "Отчёты студентов", reportsFile);
    await page.getByRole("button", { name: "Проверить" }).click();
    const gradebook = nativeKey(["check", "--roster", listUtf8, "--decimal-separator", ",", "cylinder"], reportsUtf8, 1).toString("utf8");
    expect(gradebook).toContain(",no report,");
    expect(gradebook).toContain("Сидоров Петр: not on the list; Сидоров Пётр?");
    const rows = gradebook.trimEnd().split("\r\n");
    await expect(page.getByRole("table", { name: "Вердикты проверки" }).locator("tbody tr")).toHaveCount(rows.length - 1);
    await expect(page.getByRole("cell", { name: "нет отчёта" })).toHaveCount(1);  // the file keeps "no report"
    expect((await downloaded(page, "Скачать ведомость")).toString("utf8")).toBe(gradebook);
    const excel = nativeKey(["check", "--csv-dialect", "excel", "--roster", listUtf8, "cylinder"], reportsUtf8, 1);
    expect((await downloaded(page, "Скачать ведомость для Excel")).equals(excel)).toBe(true);
  });
}

// A spreadsheet's "Unicode text": a list in UTF-16 little-endian and reports in big-endian, each
// with its byte-order mark, read as their text for the key, the grading table and the check.
test("a list and reports in UTF-16: the key, the grading table and the check of their text", async ({ page }, testInfo) => {
  const listFile = "names-utf16le-crlf.txt";
  const utf8List = fs.readFileSync(path.join(fixtures, "names-utf8-bom-crlf.txt"));
  const key = JSON.parse(nativeKey(["--format", "json", "--results", "--decimal-separator", ",", "cylinder"], utf8List));
  const names = key.records.map((record) => record.input);
  const reportsText = reportedResults("cylinder", "names-utf8-bom-crlf.txt", "UTF-8").toString("utf8");
  const reports = Buffer.concat([Buffer.from([0xFE, 0xFF]), Buffer.from(reportsText, "utf16le").swap16()]);
  const reportsFile = path.join(testInfo.outputDir, "reports-utf16.txt");
  fs.mkdirSync(testInfo.outputDir, { recursive: true });
  fs.writeFileSync(reportsFile, reports);

  await openPage(page);
  await openFile(page, "Открыть список", path.join(fixtures, listFile));
  await expect(page.locator("#list-status")).toHaveText(`${listFile}: студентов ${names.length}. Прочитан как текст UTF-16.`);
  await page.getByRole("button", { name: "Показать ключ" }).click();
  await expect(page.locator("#records h3")).toHaveText(names.map((name, i) => `${i + 1}. ${name}`));
  expect((await downloaded(page, "Скачать CSV")).equals(
    nativeKey(["--format", "csv", "--results", "--decimal-separator", ",", "cylinder"], utf8List))).toBe(true);

  await openFile(page, "Отчёты студентов", reportsFile);
  await expect(page.locator("#reports-status")).toHaveText("reports-utf16.txt: открыт. Прочитан как текст UTF-16.");
  await page.getByRole("button", { name: "Проверить" }).click();
  const gradebook = nativeKey(["check", "--roster", listFile, "--decimal-separator", ",", "cylinder"], reports, 1);
  expect((await downloaded(page, "Скачать ведомость")).equals(gradebook)).toBe(true);
  // The grading table: a row per name, filled from the reports.
  await page.getByRole("button", { name: "Ввести отчёты" }).click();
  await expect(page.getByRole("table", { name: "Ввод отчётов" }).locator("tbody th")).toHaveText(names);
  await expect(page.getByRole("textbox", { name: `${names[1]}: m`, exact: true })).toHaveValue(key.records[1].results.quantities.m.rounded.value);
});

// A workbook never saved as text, opened as the list or as the reports: refused in Russian,
// saying how to save it, and nothing of it read.
test("a workbook opened as the list or the reports is refused in Russian", async ({ page }, testInfo) => {
  const book = path.join(testInfo.outputDir, "группа.xlsx");
  fs.mkdirSync(testInfo.outputDir, { recursive: true });
  fs.writeFileSync(book, nativeKey(["--format", "xlsx", "cylinder", "Иванов Александр"]));
  const refusal = "группа.xlsx — книга xlsx, а не текст: сохраните её в таблице как CSV (Файл, Сохранить как, " +
                  "«CSV UTF-8» или «Текст CSV») и откройте этот файл";
  await openPage(page);
  for (const [button, status] of [["Открыть список", "#list-status"], ["Отчёты студентов", "#reports-status"]]) {
    await openFile(page, button, book);
    await expect(page.locator(status)).toHaveText(refusal);
    await expect(page.locator(status)).toHaveClass(/error/);
  }
  await expect(page.getByLabel("Список студентов")).toHaveValue("");
});

// A learning system's participants as the list: a CSV roster, whose identification column alone
// is the key's list, its header and e-mails left out.
test("a CSV roster as the list: the key, the print, every download and the grading table of its names", async ({ page }) => {
  const names = ["Иванов Александр", "Петрова Мария", "Сидоров Пётр"];
  const plain = names.join("\n") + "\n";
  await page.addInitScript(() => { window.print = () => { window.top.document.documentElement.dataset.printed = "yes"; }; });
  await openPage(page);
  await openFile(page, "Открыть список", path.join(fixtures, "roster-moodle.csv"));
  await expect(page.locator("#list-status")).toHaveText("roster-moodle.csv: студентов 3. Другие столбцы таблицы (Email address) войдут в ведомость.");
  await page.getByRole("button", { name: "Показать ключ" }).click();
  await expect(page.locator("#records h3")).toHaveText(names.map((name, i) => `${i + 1}. ${name}`));
  await expect(page.locator("#key-status")).toHaveText("Ключ: студентов 3.");
  for (const [name, args] of keyDownloads) {
    expect((await downloaded(page, name)).equals(nativeKey([...args, "--decimal-separator", ",", "cylinder"], plain)), name).toBe(true);
  }
  await page.getByRole("button", { name: "Печать" }).click();
  await expect(page.locator("html")).toHaveAttribute("data-printed", "yes");
  expect(await page.locator("#print-frame").getAttribute("srcdoc")).toBe(
    nativeKey(["--format", "html", "--decimal-separator", ",", "cylinder"], plain).toString("utf8"));
  await page.getByRole("button", { name: "Ввести отчёты" }).click();
  await expect(page.getByRole("table", { name: "Ввод отчётов" }).locator("tbody th")).toHaveText(names);
});

// A browser in English: its decimal point, and Excel's csv still with the comma that a Russian
// Excel reads.
test.describe("in a browser in English", () => {
  test.use({ locale: "en-US" });
  test("the key's and the gradebook's csv for Excel as labkey writes them", async ({ page }, testInfo) => {
    await openPage(page);
    const list = fs.readFileSync(path.join(fixtures, "names-utf8-bom-crlf.txt"));
    await openFile(page, "Открыть список", path.join(fixtures, "names-utf8-bom-crlf.txt"));
    expect((await downloaded(page, "Скачать CSV")).equals(nativeKey(["--format", "csv", "--results", "--decimal-separator", ".", "cylinder"], list))).toBe(true);
    expect((await downloaded(page, "Скачать CSV для Excel")).equals(nativeKey(["--csv-dialect", "excel", "--results", "cylinder"], list))).toBe(true);
    const reports = reportedResults("cylinder", "names-utf8-bom-crlf.txt", "UTF-8");
    fs.mkdirSync(testInfo.outputDir, { recursive: true });
    fs.writeFileSync(path.join(testInfo.outputDir, "reports.csv"), reports);
    await openFile(page, "Отчёты студентов", path.join(testInfo.outputDir, "reports.csv"));
    await page.getByRole("button", { name: "Проверить" }).click();
    const roster = ["--roster", "names-utf8-bom-crlf.txt", "cylinder"];
    expect((await downloaded(page, "Скачать ведомость")).equals(nativeKey(["check", "--decimal-separator", ".", ...roster], reports, 1))).toBe(true);
    expect((await downloaded(page, "Скачать ведомость для Excel")).equals(nativeKey(["check", "--csv-dialect", "excel", ...roster], reports, 1))).toBe(true);
  });
});

test("a conventions file with a mistake shows its line, as labkey reports it; the form saved and opened again", async ({ page }, testInfo) => {
  await openPage(page);
  await openFile(page, "Открыть условия", path.join(fixtures, "conventions-mistake.txt"));
  let reason = "";
  try {
    nativeKey(["--results", "--conventions", "conventions-mistake.txt", "cylinder", "Иванов"]);
  } catch (error) {
    reason = /labkey: (.*)/.exec(error.message)[1];
  }
  expect(reason).toMatch(/^conventions-mistake\.txt:3: /);
  await expect(page.getByRole("alert")).toHaveText(reason);
  // The form keeps the defaults that it had, folded, saying so; opened, each setting is named in
  // Russian before its identifier and described in Russian, in English too on demand.
  await expect(page.locator("#conventions-summary")).toHaveText("По умолчанию.");
  const toggle = page.getByRole("button", { name: "Условия расчёта" });
  await expect(toggle).toHaveAttribute("aria-expanded", "false");
  await expect(toggle).toHaveAccessibleDescription("По умолчанию.");
  await toggle.focus();
  await page.keyboard.press("Enter");
  await expect(toggle).toHaveAttribute("aria-expanded", "true");
  const confidence = page.getByLabel("confidence");
  await expect(confidence).toHaveValue("0.95");
  await expect(confidence).toHaveAccessibleName("Доверительная вероятность confidence");
  await expect(confidence).toHaveAccessibleDescription(/^Доверительная вероятность P в итоговых строках.* По умолчанию: 0\.95$/);
  await expect(confidence).not.toHaveAccessibleDescription(/The confidence P/);
  await page.getByLabel("Описания также по-английски").check();
  await expect(confidence).toHaveAccessibleDescription(/^Доверительная вероятность P.* The confidence P written in the final lines.* По умолчанию: 0\.95$/);
  // A setting changed: the folded form names it, and only it.
  await confidence.fill("0.99");
  await toggle.press("Enter");
  await expect(page.locator("#conventions-form")).toBeHidden();
  await expect(page.locator("#conventions-summary")).toHaveText("Не по умолчанию: Доверительная вероятность (confidence) = 0.99.");

  // Saved with alternatives, the form is a file that labkey reads and the page opens again.
  await toggle.press("Enter");
  await confidence.fill("0.95");
  await page.getByLabel("cylinder.caliper").fill("0.05 | 0.1");
  const saved = path.join(testInfo.outputDir, "saved.conf");
  fs.mkdirSync(testInfo.outputDir, { recursive: true });
  fs.writeFileSync(saved, await downloaded(page, "Сохранить условия"));
  expect(nativeKey(["--results", "--conventions", saved, "cylinder", "Иванов"]).toString("utf8")).toContain("; cylinder.caliper = 0.05;");
  await page.getByRole("button", { name: "Условия по умолчанию" }).click();
  await expect(page.getByLabel("cylinder.caliper")).toHaveValue("0.1");
  await openFile(page, "Открыть условия", saved);
  await expect(page.getByLabel("cylinder.caliper")).toHaveValue("0.05 | 0.1");
});

test("a key that cannot start is said on the page, not left as buttons that do nothing", async ({ page }) => {
  await page.addInitScript(() => {
    WebAssembly.instantiate = () => Promise.reject(new RangeError("Out of memory"));
  });
  page.on("filechooser", () => {});
  await page.goto(pathToFileURL(pagePath).href);
  await expect(page.locator("html")).toHaveAttribute("data-state", "failed");
  await expect(page.locator("#key-status")).toHaveText(/^Ключ не запустился\. Обновите страницу\. \(.*Out of memory.*\)$/);
});

test("5,000 names: the first page of 30, then the next, and the form by keyboard and for axe", async ({ page }) => {
  await openPage(page);
  expect(await seriousViolations(page)).toEqual([]);
  const names = await pasteNames(page, 5000);
  await page.getByRole("button", { name: "Показать ключ" }).focus();
  await page.keyboard.press("Enter");
  await expect(page.getByText("Студенты 1–30 из 5000")).toBeVisible();
  await expect(page.locator("#records article")).toHaveCount(30);
  const key = JSON.parse(nativeKey(["--format", "json", "--results", "--decimal-separator", ",", "cylinder"],
                                   names.slice(0, 31).join("\n") + "\n"));
  const cells = (record) => page.getByRole("table", { name: `Таблица: ${record.input}`, exact: true })
    .evaluate((table) => [...table.rows[0].cells].map((_, c) => [...table.rows].map((row) => row.cells[c].textContent)));
  expect(await cells(key.records[0])).toEqual(key.records[0].cells);
  await expect(page.locator("#records article").first()).toContainText(key.records[0].results.quantities.m.final_line);
  expect(await seriousViolations(page)).toEqual([]);
  await page.getByRole("button", { name: "Следующие" }).focus();
  await page.keyboard.press("Enter");
  await expect(page.getByText("Студенты 31–60 из 5000")).toBeVisible();
  expect(await cells(key.records[30])).toEqual(key.records[30].cells);

  // Every control is reached by Tab, in the order of the page, the conventions' once opened.
  await page.getByRole("button", { name: "Условия расчёта" }).press("Enter");
  await page.locator("body").focus();
  const reached = new Set();
  for (let i = 0; i < 120; ++i) {
    await page.keyboard.press("Tab");
    reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  for (const id of ["lab", "list", "open-list", "show", "print", "enter-reports", "open-reports", "check", "gradebook", "setting-student_t"]) {
    expect(reached, id).toContain(id);
  }
});

// Saving thousands of names takes the key a second or two: the button says that it is working
// in the frames painted meanwhile, and the file is labkey's, byte for byte.
test("5,000 names saved: the button says so while the key works, and the file is labkey's", async ({ page }) => {
  await openPage(page);
  const names = await pasteNames(page, 5000);
  for (const [name, args] of [["Скачать HTML", ["--format", "html"]], ["Скачать CSV", ["--format", "csv", "--results"]]]) {
    // Each frame's label of the button, read as the frame is made.
    await page.evaluate((label) => {
      const button = [...document.querySelectorAll("#downloads button")].find((b) => b.textContent === label);
      window.labels = [];
      const frame = () => {
        window.labels.push(`${button.textContent} ${button.getAttribute("aria-busy")}`);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }, name);
    const bytes = await downloaded(page, name);
    expect(bytes.equals(nativeKey([...args, "--decimal-separator", ",", "cylinder"], names.join("\n") + "\n")), name).toBe(true);
    await expect(page.getByRole("button", { name, exact: true })).not.toHaveAttribute("aria-busy", /./);
    expect(await page.evaluate(() => window.labels), name).toContain("Готовится… true");
  }
});

test("record-book labs: all the endings 00 to 99; the page at phone size", async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await openPage(page);
  await page.getByLabel("Лабораторная работа").selectOption("plate");
  await page.getByLabel("Все от 00 до 99").check();
  await page.getByRole("button", { name: "Показать ключ" }).click();
  await expect(page.getByText("Студенты 1–30 из 100")).toBeVisible();
  const bytes = await downloaded(page, "Скачать CSV");
  expect(bytes.equals(nativeKey(["--format", "csv", "--results", "--decimal-separator", ",", "plate", "--all"]))).toBe(true);
  expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
  expect(await seriousViolations(page)).toEqual([]);
  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, "teacher-phone.png") });
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.screenshot({ path: path.join(screenshots, "teacher-desktop.png"), fullPage: true });
});

// "Ввести отчёты": the list as a grading table typed by keyboard alone, each row graded by the
// key's check as it is filled, its typed text kept to the character, saved and opened again as
// the check's csv.
test("the grading table: typed row by row, each graded as labkey check grades it, saved and opened again", async ({ page }, testInfo) => {
  await openPage(page);
  const listFile = path.join(fixtures, "names-utf8-bom-crlf.txt");
  await openFile(page, "Открыть список", listFile);
  const key = JSON.parse(nativeKey(["--format", "json", "--results", "--decimal-separator", ",", "cylinder"], fs.readFileSync(listFile)));
  const names = key.records.map((record) => record.input);
  await page.getByRole("button", { name: "Ввести отчёты" }).press("Enter");
  const table = page.getByRole("table", { name: "Ввод отчётов" });
  await expect(table.locator("tbody tr")).toHaveCount(names.length);
  await expect(page.getByRole("textbox", { name: `${names[0]}: m`, exact: true })).toBeFocused();

  // Per student: the key's own result; the key's value with a figure too many and an error
  // written "4,0"-like; a value far off; a row left empty.
  const rounded = (i) => key.records[i].results.quantities.m.rounded;
  const figureMore = (text) => (text.includes(",") ? `${text}0` : `${text},0`);
  const typed = [
    [rounded(0).value, rounded(0).error],
    [figureMore(rounded(1).value), figureMore(rounded(1).error)],
    [`9${rounded(2).value}`, rounded(2).error],
  ];
  expect(names.length).toBeGreaterThan(typed.length);
  // Down the value column with Enter, then the error column from the bottom up with Shift+Enter.
  for (const [value] of typed) {
    await page.keyboard.type(value);
    await page.keyboard.press("Enter");
  }
  await page.keyboard.press("Shift+Enter");
  await expect(page.getByRole("textbox", { name: `${names[typed.length - 1]}: m`, exact: true })).toBeFocused();
  await page.keyboard.press("Tab");
  for (let i = typed.length - 1; i >= 0; --i) {
    await expect(page.getByRole("textbox", { name: `${names[i]}: Δm`, exact: true })).toBeFocused();
    await page.keyboard.type(typed[i][1]);
    await page.keyboard.press("Shift+Enter");
  }
  // The last row graded is said to a screen reader.
  await expect(page.locator("#grading-status")).toHaveText(new RegExp(`^${names[0]}: принят, баллы: 1$`));

  // The saved reports hold the text as typed, and their check is what each row shows, its
  // verdict and reason in Russian.
  const saved = (await downloaded(page, "Сохранить отчёты")).toString("utf8");
  for (const [value, error] of typed) expect(saved).toContain(`"${value}","${error}"`);
  const native = csvRows(nativeKey(["check", "--decimal-separator", ",", "cylinder"], Buffer.from(saved), 1).toString("utf8"));
  const column = (name) => native[0].indexOf(name);
  const rows = table.locator("tbody tr");
  const keyText = (i) => `${rounded(i).value} ± ${rounded(i).error}`;
  const reasons = ["", `m: не округлён: ${keyText(1)}`, new RegExp(`^m: ближе всего ${keyText(2)}: значение отличается на -?[\\d,]+ %$`)];
  for (let i = 0; i < typed.length; ++i) {
    const line = native[i + 1];
    expect(line[column("identification")]).toBe(names[i]);
    const cells = rows.nth(i).locator("td");
    await expect(cells.nth(3)).toHaveText(russian[line[column("verdict")]]);
    await expect(cells.nth(4)).toHaveText(line[column("points")]);
    await expect(cells.nth(5)).toHaveText(reasons[i]);
    const reason = await cells.nth(5).textContent();
    await expect(page.getByRole("textbox", { name: `${names[i]}: m`, exact: true })).toHaveAccessibleDescription(
      `${russian[line[column("verdict")]]} ${reason}`.trim());
  }
  expect(native.slice(1).map((line) => line[column("verdict")])).toEqual(["accepted", "not rounded", "rejected"]);
  await expect(rows.nth(names.length - 1).locator("td").nth(3)).toHaveText("");

  // "Проверить" and the gradebook take the table, with the list as the roster.
  await page.getByRole("button", { name: "Проверить" }).press("Enter");
  await expect(page.getByRole("cell", { name: "нет отчёта" })).toHaveCount(names.length - typed.length);
  await expect(page.locator("#reports-status")).toHaveText(
    `Проверка: принят: 1, не округлён: 1, не принят: 1, нет отчёта: ${names.length - typed.length}`);
  const roster = path.join(testInfo.outputDir, "roster.txt");
  fs.mkdirSync(testInfo.outputDir, { recursive: true });
  fs.writeFileSync(roster, fs.readFileSync(listFile));
  expect((await downloaded(page, "Скачать ведомость")).equals(
    nativeKey(["check", "--roster", roster, "--decimal-separator", ",", "cylinder"], Buffer.from(saved), 1))).toBe(true);
  expect(await seriousViolations(page)).toEqual([]);

  // A student added to the list: the table of the new list keeps what was typed.
  await page.getByLabel("Список студентов").press("Control+End");
  await page.keyboard.type("\nНовиков Павел");
  await expect(table).toBeHidden();
  await page.getByRole("button", { name: "Ввести отчёты" }).press("Enter");
  await expect(table.locator("tbody tr")).toHaveCount(names.length + 1);
  for (let i = 0; i < typed.length; ++i) {
    await expect(page.getByRole("textbox", { name: `${names[i]}: Δm`, exact: true })).toHaveValue(typed[i][1]);
  }
  await expect(page.getByRole("textbox", { name: "Новиков Павел: m", exact: true })).toHaveValue("");
  expect((await downloaded(page, "Сохранить отчёты")).toString("utf8")).toBe(saved);

  // Opened again into a new table: every field as it was typed, every row graded again.
  const reportsFile = path.join(testInfo.outputDir, "reports.csv");
  fs.writeFileSync(reportsFile, saved);
  await openPage(page);
  await openFile(page, "Открыть список", listFile);
  await page.getByRole("button", { name: "Ввести отчёты" }).press("Enter");
  await expect(table.locator("tbody tr")).toHaveCount(names.length);
  await openFile(page, "Отчёты студентов", reportsFile);
  for (let i = 0; i < typed.length; ++i) {
    await expect(page.getByRole("textbox", { name: `${names[i]}: m`, exact: true })).toHaveValue(typed[i][0]);
    await expect(page.getByRole("textbox", { name: `${names[i]}: Δm`, exact: true })).toHaveValue(typed[i][1]);
    await expect(rows.nth(i).locator("td").nth(3)).toHaveText(russian[native[i + 1][column("verdict")]]);
  }
  expect((await downloaded(page, "Сохранить отчёты")).toString("utf8")).toBe(saved);
});

// A teacher's screen: with a short list, the list, the key's buttons and the check lie within
// the first screen, the conventions folded beneath them.
test("at 1366 x 768: the list, the key's buttons and the check on the first screen", async ({ page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openPage(page);
  await pasteNames(page, 3);
  const controls = ["#lab", "#list", "#open-list", "#show", "#print", "#downloads button", "#with-results",
                    "#enter-reports", "#open-reports", "#check", "#gradebook", "#gradebook-excel", "#gradebook-xlsx"];
  for (const selector of controls) {
    for (const control of await page.locator(selector).all()) {
      const box = await control.boundingBox();
      expect(box, selector).not.toBeNull();
      expect(box.y + box.height <= 768 && box.x + box.width <= 1366, `${selector} at ${JSON.stringify(box)}`).toBe(true);
    }
  }
  await expect(page.locator("#settings")).toBeHidden();
  await expect(page.getByRole("button", { name: "Условия расчёта" })).toBeInViewport();
  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, "teacher-first-screen.png") });
});

// A CSV roster in the list, as a learning system exports its participants: the grading table
// has a row per name, each graded with the roster's other columns beside it in the gradebook.
test("the grading table of a CSV roster: a row per name, graded as labkey check grades it", async ({ page }, testInfo) => {
  await openPage(page);
  const roster = "ФИО;e-mail\nИванов Александр;ivanov@example.org\nПетров Пётр;petrov@example.org\n";
  await page.getByLabel("Список студентов").fill(roster);
  await page.getByRole("button", { name: "Показать ключ" }).click();
  await expect(page.locator("#records h3")).toHaveText(["1. Иванов Александр", "2. Петров Пётр"]);
  await page.getByRole("button", { name: "Ввести отчёты" }).press("Enter");
  const rows = page.getByRole("table", { name: "Ввод отчётов" }).locator("tbody tr");
  await expect(rows).toHaveCount(2);
  await expect(rows.locator("th")).toHaveText(["Иванов Александр", "Петров Пётр"]);
  const { value, error } = JSON.parse(nativeKey(["--format", "json", "--results", "--decimal-separator", ",", "cylinder", "Иванов Александр"]))
    .records[0].results.quantities.m.rounded;
  await page.keyboard.type(value);
  await page.keyboard.press("Tab");
  await page.keyboard.type(error);
  await expect(rows.nth(0).locator("td").nth(3)).toHaveText("принят");
  const rosterFile = path.join(testInfo.outputDir, "roster.txt");
  fs.mkdirSync(testInfo.outputDir, { recursive: true });
  fs.writeFileSync(rosterFile, roster);
  const reports = await downloaded(page, "Сохранить отчёты");
  expect((await downloaded(page, "Скачать ведомость")).equals(
    nativeKey(["check", "--roster", rosterFile, "--decimal-separator", ",", "cylinder"], reports))).toBe(true);
});
