// SPDX-License-Identifier: GPL-3.0-or-later
// What the teacher's page tests share (teacher.test.js by keyboard in Chromium,
// teacher-engines.test.js in each engine): the page, its fixtures, the labs with their lists
// and the results that a report states, the downloads with the labkey arguments of each, and
// the native key that every saved file is compared with.
//   PHYSLABS_TEACHER_PAGE  the built page (build-wasm/teacher/labkey.html)
//   PHYSLABS_LABKEY        the native labkey
"use strict";
const { execFileSync } = require("node:child_process");
const path = require("node:path");

const pagePath = process.env.PHYSLABS_TEACHER_PAGE || path.resolve(__dirname, "../../build-wasm/teacher/labkey.html");
const labkeyPath = process.env.PHYSLABS_LABKEY;
const fixtures = path.join(__dirname, "teacher");

// Each lab with its two lists (UTF-8 with a BOM and CRLF, Windows-1251) and the quantities
// whose value and error a student reports.
const teacherLabs = [
  { name: "cylinder", lists: ["names-utf8-bom-crlf.txt", "names-windows-1251.txt"], checked: ["m"] },
  { name: "viscosity", lists: ["names-utf8-bom-crlf.txt", "names-windows-1251.txt"], checked: ["eta"] },
  { name: "plate", lists: ["digits-utf8-bom-crlf.txt", "digits-windows-1251.txt"], checked: ["n"] },
  { name: "photocell", lists: ["digits-utf8-bom-crlf.txt", "digits-windows-1251.txt"], checked: ["gamma", "k"] },
];

// The page's download buttons of the key, in their order, and the form each saves.
const keyDownloads = [
  ["Скачать CSV", ["--format", "csv", "--results"]],
  ["Скачать CSV для Excel", ["--format", "csv", "--csv-dialect", "excel", "--results"]],
  ["Скачать TSV", ["--format", "tsv", "--results"]],
  ["Скачать JSON", ["--format", "json", "--results"]],
  ["Скачать XLSX", ["--format", "xlsx", "--results"]],
  ["Скачать HTML", ["--format", "html"]],
];

// The native key: labkey ARGUMENTS < input, in the fixtures' folder (the conventions by name);
// its output also where it exits with `expectedCode` (1: check with lines it cannot read).
function nativeKey(args, input, expectedCode = 0) {
  try {
    return execFileSync(labkeyPath, args, { cwd: fixtures, input, maxBuffer: 64 << 20, stdio: ["pipe", "pipe", "pipe"] });
  } catch (error) {
    if (error.status === expectedCode) return error.stdout;
    throw new Error(`labkey ${args.join(" ")}: ${error.stderr}`);
  }
}

// The rows of a csv that the check writes or reads: fields split at commas, quotes doubled
// inside quoted ones, lines ended by CRLF.
function csvRows(text) {
  const rows = [];
  for (const line of text.split("\r\n").filter((l) => l !== "")) {
    const fields = [""];
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      if (quoted && line[i] === '"' && line[i + 1] === '"') fields[fields.length - 1] += line[i++];
      else if (line[i] === '"') quoted = !quoted;
      else if (line[i] === "," && !quoted) fields.push("");
      else fields[fields.length - 1] += line[i];
    }
    rows.push(fields);
  }
  return rows;
}

// What the page shows for each verdict word of the gradebook's files.
const russianVerdicts = {
  accepted: "принят", slip: "описка", "not rounded": "не округлён", rejected: "не принят", "no result": "нет результата",
  "not on the list": "нет в списке", "no report": "нет отчёта", duplicate: "повтор", "bad line": "строка не прочитана",
};

module.exports = { pagePath, fixtures, teacherLabs, keyDownloads, nativeKey, csvRows, russianVerdicts };
