// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's page: labkey's command line built from the controls and run by the key's own
// functions (the module createTeacherCore); the page shows and saves what they write.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  const pageSize = 30;
  const utf8 = new TextEncoder();
  const decode = (bytes) => new TextDecoder().decode(bytes);
  // The browser's language gives the numbers' decimal separator, as on the lab pages.
  const separator = new Intl.NumberFormat(navigator.languages && navigator.languages[0] || navigator.language)
    .formatToParts(1.5).find((part) => part.type === "decimal")?.value || ".";

  let core = null;
  const errors = [];  // what the key writes to standard error during one run
  let labs = [];
  let settings = [];   // every lab's, from their definitions
  const values = {};  // name -> the form's text "a | b"
  let listSource = null;   // {name, bytes, encoding, read} of the opened list while the text is unedited
  let reports = null;      // {name, bytes, encoding, read}
  let gradebook = null;    // the last check's bytes
  let shown = null;        // {identifications | records, start}
  let verdictWords = {};   // the gradebook's verdict word -> its Russian, from the core's table

  function withBytes(list, action) {
    const pointers = list.map((bytes) => {
      const pointer = core._malloc(bytes.length + 1);
      core.HEAPU8.set(bytes, pointer);
      return pointer;
    });
    try {
      return action(pointers);
    } finally {
      pointers.forEach((pointer) => core._free(pointer));
    }
  }

  // labkey ARGUMENTS < input, with the form's conventions and, for "--roster список.txt", the
  // roster's bytes: {code, bytes, error, messages}. `shown`: check's csv as the page shows it,
  // its verdicts and reasons in Russian.
  function labkey(args, input = new Uint8Array(0), roster = new Uint8Array(0), shown = false) {
    const conventions = utf8.encode(conventionsText());
    const all = ["--conventions", "условия.txt", ...args];
    const joined = utf8.encode(all.join("\0"));
    errors.length = 0;
    const code = withBytes([joined, input, conventions, roster], ([a, i, c, r]) =>
      core._physlabs_teacher_run(a, joined.length, i, input.length, c, conventions.length, r, roster.length, shown ? 1 : 0));
    const pointer = core._physlabs_teacher_output();
    const bytes = core.HEAPU8.slice(pointer, pointer + core._physlabs_teacher_output_length());
    return { code, bytes, error: core.UTF8ToString(core._physlabs_teacher_error()), messages: [...errors] };
  }

  function coreJson(call, ...texts) {
    const encoded = texts.map((text) => (typeof text === "string" ? utf8.encode(text) : text));
    return withBytes(encoded, (pointers) => JSON.parse(core.UTF8ToString(call(pointers, encoded))));
  }

  const lab = () => labs.find((item) => item.name === $("lab").value);
  const useAll = () => lab().recordBook && $("all").checked;

  function setStatus(id, text, isError = false) {
    $(id).textContent = text;
    $(id).classList.toggle("error", isError);
  }

  // The list: the opened file's bytes while the text is as opened, else the text (UTF-8).
  function listInput() {
    if (listSource) return { bytes: listSource.bytes, encoding: listSource.encoding };
    return { bytes: utf8.encode($("list").value), encoding: "UTF-8" };
  }

  // The form's conventions as the core writes them into a conventions file, one setting a line in
  // the order of the form; `saved`: headed as a file saved from the page.
  function conventionsText(saved = false) {
    const joined = utf8.encode(settings.flatMap((setting) => [setting.name, values[setting.name]]).join("\0"));
    return withBytes([joined], ([pointer]) =>
      core.UTF8ToString(core._physlabs_teacher_conventions_file(pointer, joined.length, saved ? 1 : 0)));
  }

  // The chosen file as the key reads a teacher's file: UTF-16 by its byte-order mark, given to
  // the key as its UTF-8 text; UTF-8; else Windows-1251. {name, bytes, encoding, read}, or
  // {name, error} for a workbook, in the key's words.
  function readFile(input) {
    return new Promise((resolve) => {
      const file = input.files[0];
      if (!file) return resolve(null);
      file.arrayBuffer().then((buffer) => {
        input.value = "";
        const bytes = new Uint8Array(buffer);
        const read = coreJson(([pointer, name]) => core._physlabs_teacher_read_file(pointer, bytes.length, name), bytes, cString(file.name));
        if (read.error) return resolve({ name: file.name, error: read.error });
        resolve({ name: file.name, bytes: read.text === undefined ? bytes : utf8.encode(read.text), encoding: read.encoding, read: read.read });
      });
    });
  }

  const encodingNotes = { "UTF-16": " Прочитан как текст UTF-16.", "windows-1251": " Файл не в UTF-8: прочитан как Windows-1251." };
  const encodingNote = (file) => encodingNotes[file.read] || "";

  // --- the list ---
  function fillLabs() {
    for (const item of labs) {
      const option = document.createElement("option");
      option.value = item.name;
      option.textContent = item.title;
      $("lab").append(option);
    }
  }

  function labChanged() {
    $("all-label").hidden = !lab().recordBook;
    fillSettings();
    clearShown();
    closeGrading(false);
  }

  // Another list: the grading table goes, what was typed into it staying the reports, which the
  // next "Ввести отчёты" puts back on the rows of the new list. Another lab: the typed reports
  // go too.
  function closeGrading(keepTyped = true) {
    if (!grading) return;
    grading = null;
    $("grading").hidden = true;
    $("grading-table").replaceChildren();
    if (reports?.table && !keepTyped) reports = null;
    if (reports?.table && keepTyped) setStatus("reports-status", "Список изменён: «Ввести отчёты» вернёт введённое в таблицу нового списка.");
  }

  async function openList() {
    const file = await readFile($("list-file"));
    if (!file) return;
    const list = file.error ? { error: file.error } : listOf(file);
    if (list.error) {
      listSource = null;
      setStatus("list-status", file.error || `${file.name}: ${list.error}`, true);
      return;
    }
    $("list").value = list.identifications.join("\n");
    listSource = file;
    const columns = list.columns.length ? ` Другие столбцы таблицы (${list.columns.join(", ")}) войдут в ведомость.` : "";
    setStatus("list-status", `${file.name}: студентов ${list.identifications.length}.${columns}${encodingNote(file)}`);
    clearShown();
    closeGrading();
  }

  // A C string for the core, kept until the page closes (the encodings' names, two of them).
  const cStrings = {};
  function withBytesText(text) {
    if (!cStrings[text]) {
      const bytes = utf8.encode(text);
      cStrings[text] = core._malloc(bytes.length + 1);
      core.HEAPU8.set(bytes, cStrings[text]);
      core.HEAPU8[cStrings[text] + bytes.length] = 0;
    }
    return cStrings[text];
  }

  // The identifications of a list's bytes as the page's key reads them (a CSV roster's own
  // column alone, its other columns named): {identifications, columns} or {error}.
  const listOf = (input) =>
    coreJson(([pointer], [bytes]) => core._physlabs_teacher_list(pointer, bytes.length, withBytesText(input.encoding)), input.bytes);

  // The identifications of the list, or null with the reason shown beside `statusId`.
  function identifications(statusId) {
    const list = listOf(listInput());
    if (list.error) {
      setStatus(statusId, list.error, true);
      return null;
    }
    return list.identifications;
  }

  // The arguments that name the list: --all, or the list on standard input in its encoding.
  function listArguments() {
    if (useAll()) return { args: [lab().name, "--all"], input: new Uint8Array(0) };
    const input = listInput();
    return { args: ["--input-encoding", input.encoding, lab().name], input: input.bytes };
  }

  // --- the conventions ---
  const settingId = (setting) => `setting-${setting.name.replace(/[^a-z0-9_]/gi, "-")}`;
  const isDefault = (setting) => values[setting.name] === setting.defaultsText;

  // The lab's settings, each with its Russian name, its identifier, its field and its meaning in
  // Russian (in English too when asked); the check's own under a heading of their own.
  function fillSettings() {
    const own = new Set(coreJson(([pointer], [bytes]) => core._physlabs_teacher_settings(pointer), cString(lab().name)).map((s) => s.name));
    const box = $("settings");
    box.replaceChildren();
    let checkHeading = false;
    for (const setting of settings) {
      if (!own.has(setting.name)) continue;
      if (setting.name.startsWith("check.") && !checkHeading) {
        const heading = document.createElement("h3");
        heading.className = "setting-group";
        heading.textContent = "Для проверки отчётов";
        box.append(heading);
        checkHeading = true;
      }
      const id = settingId(setting);
      const row = document.createElement("div");
      row.className = "setting";
      row.classList.toggle("default", isDefault(setting));
      const label = document.createElement("label");
      label.htmlFor = id;
      const identifier = document.createElement("code");
      identifier.textContent = setting.name;
      label.append(setting.nameRu || setting.name, " ", identifier);
      const input = document.createElement("input");
      input.type = "text";
      input.id = id;
      input.value = values[setting.name];
      input.spellcheck = false;
      input.setAttribute("aria-describedby", `${id}-texts`);
      input.addEventListener("input", () => {
        values[setting.name] = input.value;
        input.removeAttribute("aria-invalid");
        row.classList.toggle("default", isDefault(setting));
        summarizeConventions();
        clearShown();
      });
      const texts = document.createElement("div");
      texts.className = "texts";
      texts.id = `${id}-texts`;
      const ru = document.createElement("div");
      ru.textContent = setting.commentRu || setting.comment;
      const en = document.createElement("div");
      en.className = "en";
      en.lang = "en";
      en.hidden = !$("english").checked;
      en.textContent = setting.comment;
      const defaults = document.createElement("div");
      defaults.textContent = `По умолчанию: ${setting.defaultsText}` +
        (setting.others.length ? `; курс может выбрать и ${setting.others.join(", ")}` : "");
      texts.append(ru, ...(setting.commentRu ? [en] : []), defaults);
      row.append(label, input, texts);
      box.append(row);
    }
    summarizeConventions();
  }

  // Under the folded form's heading: the settings of this lab that differ from the defaults.
  function summarizeConventions() {
    const own = new Set([...$("settings").querySelectorAll(".setting input")].map((input) => input.id));
    const changed = settings.filter((setting) => own.has(settingId(setting)) && !isDefault(setting));
    const summary = $("conventions-summary");
    summary.replaceChildren();
    if (!changed.length) {
      summary.textContent = "По умолчанию.";
      return;
    }
    summary.append("Не по умолчанию: ");
    changed.forEach((setting, i) => {
      const identifier = document.createElement("code");
      identifier.textContent = setting.name;
      summary.append(i ? "; " : "", `${setting.nameRu || setting.name} (`, identifier, `) = ${values[setting.name]}`);
    });
    summary.append(".");
  }

  function showConventions(open) {
    $("conventions-toggle").setAttribute("aria-expanded", String(open));
    $("conventions-form").hidden = !open;
  }

  function cString(text) {
    const bytes = utf8.encode(text);
    const withZero = new Uint8Array(bytes.length + 1);
    withZero.set(bytes);
    return withZero;
  }

  function resetConventions() {
    for (const setting of settings) values[setting.name] = setting.defaultsText;
  }

  async function openConventions() {
    const file = await readFile($("conventions-file"));
    if (!file) return;
    if (file.error || file.read !== "UTF-8") {
      setStatus("conventions-status", file.error || `${file.name}: файл условий должен быть в UTF-8`, true);
      return;
    }
    const text = decode(file.bytes);
    const read = coreJson(([t, n], [bytes]) => core._physlabs_teacher_read_conventions(t, bytes.length, n), utf8.encode(text), cString(file.name));
    if (read.error) {
      setStatus("conventions-status", read.error, true);
      return;
    }
    Object.assign(values, read.values);
    fillSettings();
    clearShown();
    setStatus("conventions-status", `${file.name}: условия прочитаны.`);
  }

  function saveConventions() {
    download(utf8.encode(conventionsText(true)), "условия.txt", "text/plain");
  }

  // A mistake of the form's conventions: the line names the setting, which is marked.
  function showFailure(result, statusId) {
    const match = /^условия\.txt:(\d+): (.*)$/.exec(result.error);
    if (match) {
      const setting = settings[Number(match[1]) - 1];
      const input = setting && $(settingId(setting));
      if (input) {
        input.setAttribute("aria-invalid", "true");
        showConventions(true);
      }
      setStatus("conventions-status", `${setting ? setting.name : ""}: ${match[2]}`, true);
    }
    setStatus(statusId, result.error || result.messages.join("\n"), true);
  }

  // --- the key ---
  function clearShown() {
    shown = null;
    $("records").replaceChildren();
    $("pager").hidden = true;
  }

  function show() {
    setStatus("conventions-status", "");
    if (useAll()) {
      const result = labkey(["--format", "json", "--results", "--decimal-separator", separator, ...listArguments().args]);
      if (result.code !== 0) return showFailure(result, "key-status");
      shown = { records: JSON.parse(decode(result.bytes)).records, start: 0 };
    } else {
      const list = identifications("key-status");
      if (!list) return;
      shown = { identifications: list, start: 0 };
    }
    drawPage();
  }

  function drawPage() {
    const total = shown.records ? shown.records.length : shown.identifications.length;
    const end = Math.min(shown.start + pageSize, total);
    let records;
    if (shown.records) {
      records = shown.records.slice(shown.start, end);
    } else {
      const slice = shown.identifications.slice(shown.start, end);
      const result = labkey(["--format", "json", "--results", "--decimal-separator", separator, lab().name, "--", ...slice]);
      if (result.code !== 0) return showFailure(result, "key-status");
      records = JSON.parse(decode(result.bytes)).records;
    }
    const box = $("records");
    box.replaceChildren(...records.map((record, i) => recordElement(record, shown.start + i + 1)));
    $("pager").hidden = total <= pageSize;
    $("previous").disabled = shown.start === 0;
    $("next").disabled = end >= total;
    $("page-status").textContent = total ? `Студенты ${shown.start + 1}–${end} из ${total}` : "";
    setStatus("key-status", total ? `Ключ: студентов ${total}.` : "Список пуст.");
    document.documentElement.dataset.shown = String(records.length);
  }

  function turn(step) {
    shown.start += step * pageSize;
    drawPage();
    $("records").firstElementChild?.querySelector("h3")?.focus();
  }

  // Wider than a phone, a table scrolls in its box, which the keyboard reaches to scroll it.
  function scrollBox(label, table) {
    const scroll = document.createElement("div");
    scroll.className = "scroll";
    scroll.tabIndex = 0;
    scroll.setAttribute("role", "group");
    scroll.setAttribute("aria-label", label);
    scroll.append(table);
    return scroll;
  }

  function recordElement(record, number) {
    const article = document.createElement("article");
    article.className = "record";
    const heading = document.createElement("h3");
    heading.tabIndex = -1;
    heading.textContent = `${number}. ${record.input}`;
    article.append(heading);
    const table = document.createElement("table");
    table.className = "grid";
    table.setAttribute("aria-label", `Таблица: ${record.input}`);
    const rows = record.cells.length ? record.cells[0].length : 0;
    for (let row = 0; row < rows; ++row) {
      const tr = table.insertRow();
      for (const column of record.cells) tr.insertCell().textContent = column[row];
    }
    article.append(scrollBox(record.input, table));
    for (const text of [record.error, ...(record.notices || [])]) {
      if (text === null || text === undefined) continue;
      const p = document.createElement("p");
      p.className = "problem";
      p.textContent = text;
      article.append(p);
    }
    const results = record.results;
    if (results && results.problem) {
      const p = document.createElement("p");
      p.className = "problem";
      p.textContent = results.problem;
      article.append(p);
    } else if (results) {
      const final = document.createElement("div");
      final.className = "final";
      for (const quantity of Object.values(results.quantities || {})) {
        if (!quantity.final_line) continue;
        const line = document.createElement("div");
        line.textContent = quantity.final_line;
        final.append(line);
      }
      article.append(final);
    }
    return article;
  }

  // The printable key, the document of labkey --format html, printed by the browser.
  function print() {
    const result = labkey(["--format", "html", "--decimal-separator", separator, ...listArguments().args], listArguments().input);
    if (result.code !== 0) return showFailure(result, "key-status");
    $("print-frame")?.remove();
    const frame = document.createElement("iframe");
    frame.id = "print-frame";
    frame.className = "print";
    frame.title = "Ключ для печати";
    frame.tabIndex = -1;
    frame.setAttribute("aria-hidden", "true");
    frame.addEventListener("load", () => frame.contentWindow.print(), { once: true });
    frame.srcdoc = decode(result.bytes);
    document.body.append(frame);
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  }

  // A run of the key that may take a second or two (thousands of names): the button says that it
  // is working, and the page is painted so before the key takes the page's thread. A second
  // press meanwhile does nothing.
  function whileWorking(button, action) {
    return async () => {
      if (button.getAttribute("aria-busy") === "true") return;
      const label = button.textContent;
      button.style.minWidth = `${button.offsetWidth}px`;  // the row does not move
      button.textContent = "Готовится…";
      button.setAttribute("aria-busy", "true");
      try {
        await painted();
        action();
      } finally {
        button.textContent = label;
        button.style.minWidth = "";
        button.removeAttribute("aria-busy");
      }
    };
  }

  // After the next frame is painted (or a moment, where a hidden page paints none).
  const painted = () => new Promise((resolve) => {
    const moment = setTimeout(resolve, 200);
    requestAnimationFrame(() => requestAnimationFrame(() => {
      clearTimeout(moment);
      resolve();
    }));
  });

  // The downloads, each labkey's format; a format that this build of the key cannot write has
  // no button.
  const formats = [
    { label: "Скачать CSV", args: ["--format", "csv"], extension: "csv", type: "text/csv", results: true },
    { label: "Скачать CSV для Excel", args: ["--format", "csv", "--csv-dialect", "excel"], extension: "excel.csv", type: "text/csv", results: true },
    { label: "Скачать TSV", args: ["--format", "tsv"], extension: "tsv", type: "text/tab-separated-values", results: true },
    { label: "Скачать JSON", args: ["--format", "json"], extension: "json", type: "application/json", results: true },
    { label: "Скачать XLSX", args: ["--format", "xlsx"], extension: "xlsx", type: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", results: true },
    { label: "Скачать HTML", args: ["--format", "html"], extension: "html", type: "text/html", results: false },
  ];

  function downloadArguments(format) {
    const withResults = format.results && $("with-results").checked ? ["--results"] : [];
    return [...format.args, ...withResults, ...separatorArguments(format.args)];
  }

  // The browser's decimal separator, but for Excel's csv, which has its own decimal comma.
  const separatorArguments = (args) => (args.includes("excel") ? [] : ["--decimal-separator", separator]);

  function fillDownloads() {
    for (const format of formats) {
      const probe = labkey([...format.args, labs[0].name, "--", "00"]);
      if (probe.code !== 0) continue;
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = format.label;
      button.dataset.format = format.extension;
      button.addEventListener("click", whileWorking(button, () => {
        const list = listArguments();
        const result = labkey([...downloadArguments(format), ...list.args], list.input);
        if (result.code !== 0) return showFailure(result, "key-status");
        download(result.bytes, `labkey-${lab().name}.${format.extension}`, format.type);
        setStatus("key-status", `Сохранён файл labkey-${lab().name}.${format.extension}.`);
      }));
      $("downloads").append(button);
    }
  }

  // --- the check ---
  async function openReports() {
    const file = await readFile($("reports-file"));
    if (!file) return;
    if (file.error) return setStatus("reports-status", file.error, true);
    reports = file;
    gradebook = null;
    $("verdicts").replaceChildren();
    setStatus("reports-status", `${file.name}: открыт.${encodingNote(file)}`);
    if (!$("grading").hidden) fillGrading(file);
  }

  // --- the grading table: a row per student of the list, his reported values typed as text ---
  // Each row is graded by the key's check as soon as it is filled; the whole table is the
  // reports that "Проверить" and the gradebook take, saved and opened as the check's csv.
  let grading = null;  // {lab, columns, rows: [{identification, inputs, tr, verdict, points, reason}]}

  // A csv field as the check reads it: quoted, its quotes doubled.
  const csvField = (text) => `"${text.replace(/"/g, '""')}"`;

  // The key's own column names, which the check reads the table by.
  const gradingHeader = () => ["identification", ...grading.columns.map((column) => column.key)].join(",");

  const rowLine = (row) => [row.identification, ...row.inputs.map((input) => input.value)].map(csvField).join(",");
  const rowFilled = (row) => row.inputs.every((input, i) => !grading.columns[i].required || input.value.trim() !== "");
  const rowEmpty = (row) => row.inputs.every((input) => input.value.trim() === "");

  // `rows` as the check's reports: the header, then a line a row.
  const reportsOf = (rows) => utf8.encode([gradingHeader(), ...rows.map(rowLine)].join("\r\n") + "\r\n");

  // The reports of the table: every row with something typed.
  const gradingReports = () => reportsOf(grading.rows.filter((row) => !rowEmpty(row)));

  function startGrading() {
    let list;
    if (useAll()) {
      const result = labkey(["--format", "json", lab().name, "--all"]);
      if (result.code !== 0) return showFailure(result, "reports-status");
      list = JSON.parse(decode(result.bytes)).records.map((record) => record.input);
    } else {
      // The list as the check's roster: a CSV roster's names alone.
      list = identifications("reports-status");
      if (!list) return;
    }
    if (!list.length) {
      setStatus("reports-status", "Список пуст: сначала впишите или откройте список студентов.", true);
      $("list").focus();
      return;
    }
    grading = { lab: lab().name, columns: lab().columns, rows: [] };
    const table = document.createElement("table");
    table.className = "grading";
    table.createCaption().textContent = "Ввод отчётов";
    table.caption.className = "visually-hidden";
    const head = table.createTHead().insertRow();
    const columnHeads = grading.columns.map((column) => (column.unit ? `${column.label}, ${column.unit}` : column.label));
    for (const name of ["№", "Студент", ...columnHeads, "Вердикт", "Баллы", "Причина"]) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = name;
      head.append(th);
    }
    table.createTBody();
    $("grading-table").replaceChildren(scrollBox("Ввод отчётов", table));
    const seen = new Set();
    for (const identification of list) {
      if (seen.has(identification)) continue;  // a name twice on the list is one student
      seen.add(identification);
      addGradingRow(identification);
    }
    $("grading").hidden = false;
    if (reports) fillGrading(reports);
    grading.rows[0]?.inputs[0].focus();
    setStatus("reports-status", `Таблица ввода: студентов ${grading.rows.length}.`);
  }

  function addGradingRow(identification) {
    const body = $("grading-table").querySelector("tbody");
    const tr = body.insertRow();
    const index = grading.rows.length;
    const number = tr.insertCell();
    number.textContent = String(index + 1);
    const name = document.createElement("th");
    name.scope = "row";
    name.id = `grading-${index}-name`;
    name.textContent = identification;
    tr.append(name);
    const row = { identification, inputs: [], tr };
    const described = `grading-${index}-verdict grading-${index}-reason`;
    for (const column of grading.columns) {
      const input = document.createElement("input");
      input.type = "text";
      input.inputMode = "decimal";
      input.autocomplete = "off";
      input.spellcheck = false;
      input.dataset.column = String(row.inputs.length);
      input.setAttribute("aria-label", `${identification}: ${column.label}`);
      input.setAttribute("aria-describedby", described);
      tr.insertCell().append(input);
      row.inputs.push(input);
    }
    row.verdict = tr.insertCell();
    row.verdict.className = "verdict";
    row.verdict.id = `grading-${index}-verdict`;
    row.points = tr.insertCell();
    row.points.className = "points";
    row.reason = tr.insertCell();
    row.reason.className = "reason";
    row.reason.id = `grading-${index}-reason`;
    for (const input of row.inputs) {
      input.addEventListener("input", () => {
        if (rowFilled(row) || rowEmpty(row)) gradeRow(row);
        tableChanged();
      });
      input.addEventListener("change", () => gradeRow(row));
      input.addEventListener("keydown", (event) => gradingKey(event, row, input));
    }
    grading.rows.push(row);
    return row;
  }

  // Enter: the same column of the next row, as in a spreadsheet; Shift+Enter: the row above.
  function gradingKey(event, row, input) {
    if (event.key !== "Enter" || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    gradeRow(row);
    announce(row);
    const next = grading.rows[grading.rows.indexOf(row) + (event.shiftKey ? -1 : 1)];
    if (next) {
      const target = next.inputs[Number(input.dataset.column)];
      target.focus();
      target.select();
    }
  }

  function announce(row) {
    const verdict = row.verdict.textContent;
    $("grading-status").textContent = verdict ? `${row.identification}: ${verdict}, баллы: ${row.points.textContent}` : "";
  }

  // The rows' verdicts, points and reasons, by the check of their lines with the list as the
  // roster, which names a row that is not on it and a table copied from another student's;
  // an empty row has none.
  function gradeRows(rows) {
    const typed = rows.filter((row) => !rowEmpty(row));
    for (const row of rows) {
      if (typed.includes(row)) continue;
      row.verdict.textContent = row.points.textContent = row.reason.textContent = "";
      row.tr.className = "";
    }
    if (!typed.length) return;
    const input = reportsOf(typed);
    const list = listInput();
    const withRoster = !useAll() && list.bytes.length > 0;
    const rosterArgs = withRoster ? ["--roster", "список.txt", "--roster-encoding", list.encoding] : [];
    const result = labkey(["check", ...rosterArgs, "--decimal-separator", separator, grading.lab], input,
                          withRoster ? list.bytes : undefined, true);
    if (result.code === 2 || result.bytes.length === 0) {
      for (const row of typed) {
        row.verdict.textContent = "";
        row.reason.textContent = result.error || result.messages.join(" ");
      }
      return;
    }
    const [header, ...graded] = csvRows(decode(result.bytes));
    const kind = { [verdictWords.accepted]: "accepted", [verdictWords.rejected]: "rejected", [verdictWords["bad line"]]: "bad" };
    for (const cells of graded) {
      const row = typed[Number(cells[header.indexOf("line")]) - 2];  // line 1 is the header
      if (!row) continue;  // a student of the roster with no line
      const cell = (name) => cells[header.indexOf(name)] || "";
      row.verdict.textContent = cell("verdict");
      row.points.textContent = cell("points");
      row.reason.textContent = cell("reason");
      row.tr.className = kind[cell("verdict")] || "";
    }
  }

  const gradeRow = (row) => gradeRows([row]);

  // The table is now the reports that the check takes.
  function tableChanged() {
    reports = { name: "отчёты.csv", bytes: gradingReports(), encoding: "UTF-8", table: true };
    gradebook = null;
  }

  // A reports file into the table: each line read as the check reads it, on its student's
  // row; a line of someone not on the list gets a row of its own at the end.
  function fillGrading(file) {
    const read = coreJson(([pointer, name], [bytes]) => core._physlabs_teacher_report_lines(pointer, bytes.length, withBytesText(file.encoding), name),
                          file.bytes, cString(grading.lab));
    if (read.error) return setStatus("reports-status", `${file.name}: ${read.error}`, true);
    const byName = new Map(grading.rows.map((row) => [row.identification, row]));
    for (const line of read.lines) {
      const [identification, ...fields] = line.fields;
      let row = byName.get(identification);
      if (!row) {
        row = addGradingRow(identification);
        byName.set(identification, row);
      }
      row.inputs.forEach((input, i) => { input.value = fields[i] ?? ""; });
    }
    gradeRows(grading.rows);  // in one check: thousands of lines take a moment
    tableChanged();
    if (!file.table) reports = { ...reports, name: file.name };
  }

  function saveReports() {
    if (!grading) return;
    download(gradingReports(), `отчёты-${grading.lab}.csv`, "text/csv");
    setStatus("reports-status", `Сохранён файл отчёты-${grading.lab}.csv.`);
  }

  // Comma-separated values as the check writes them (quotes doubled inside quoted fields).
  function csvRows(text) {
    const rows = [];
    let row = [""], quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { row[row.length - 1] += '"'; ++i; }
        else if (c === '"') quoted = false;
        else row[row.length - 1] += c;
      } else if (c === '"') quoted = true;
      else if (c === ",") row.push("");
      else if (c === "\r") continue;
      else if (c === "\n") { rows.push(row); row = [""]; }
      else row[row.length - 1] += c;
    }
    if (row.length > 1 || row[0] !== "") rows.push(row);
    return rows;
  }

  // The check's arguments and input for the reports opened: the list above is the group's roster,
  // each file read by the key in its own encoding.
  function checkRun(format, shown = false) {
    const list = listInput();
    const withRoster = !useAll() && list.bytes.length > 0;
    const rosterArgs = withRoster ? ["--roster", "список.txt", "--roster-encoding", list.encoding] : [];
    return labkey(["check", ...format, ...rosterArgs, "--input-encoding", reports.encoding, ...separatorArguments(format), lab().name],
                  reports.bytes, withRoster ? list.bytes : undefined, shown);
  }

  function check() {
    if (!reports) {
      setStatus("reports-status", "Сначала откройте файл «Отчёты студентов».", true);
      $("open-reports").focus();
      return;
    }
    const result = checkRun([]);
    if (result.code === 2 || (result.code !== 0 && result.bytes.length === 0)) return showFailure(result, "reports-status");
    gradebook = result.bytes;
    // On the page, the verdicts and reasons in Russian; the saved files keep the man page's words.
    const shown = checkRun([], true);
    const rows = csvRows(decode(shown.bytes));
    const table = document.createElement("table");
    table.className = "verdicts";
    const caption = table.createCaption();
    caption.textContent = "Вердикты проверки";
    rows.forEach((row, index) => {
      const tr = index === 0 ? table.createTHead().insertRow() : (table.tBodies[0] || table.createTBody()).insertRow();
      for (const field of row) {
        const cell = document.createElement(index === 0 ? "th" : "td");
        if (index === 0) cell.scope = "col";
        cell.textContent = field;
        tr.append(cell);
      }
    });
    $("verdicts").replaceChildren(scrollBox(caption.textContent, table));
    const notes = shown.messages;
    setStatus("reports-status", notes.join("\n"), result.code !== 0);
  }

  function downloadGradebook() {
    if (!gradebook) check();
    if (gradebook) download(gradebook, `ведомость-${lab().name}.csv`, "text/csv");
  }

  // The gradebook in another of the check's forms: Excel's csv, or a workbook where this build
  // of the key writes one.
  const gradebookForms = {
    excel: { args: ["--csv-dialect", "excel"], extension: "excel.csv", type: "text/csv" },
    xlsx: { args: ["--format", "xlsx"], extension: "xlsx", type: formats.find((f) => f.extension === "xlsx").type },
  };
  function downloadGradebookAs(form) {
    if (!gradebook) check();
    if (!gradebook) return;
    const result = checkRun(form.args);
    if (result.code === 2 || result.bytes.length === 0) return showFailure(result, "reports-status");
    download(result.bytes, `ведомость-${lab().name}.${form.extension}`, form.type);
  }

  // --- start ---
  createTeacherCore({ printErr: (line) => errors.push(line), print: () => {} }).then((module) => {
    core = module;
    labs = coreJson(() => core._physlabs_teacher_labs());
    verdictWords = Object.fromEntries(coreJson(() => core._physlabs_teacher_verdicts()));
    settings = coreJson(() => core._physlabs_teacher_settings(0));
    resetConventions();
    fillLabs();
    fillDownloads();
    labChanged();
    $("list").addEventListener("input", () => {
      listSource = null;
      setStatus("list-status", "");
      clearShown();
      closeGrading();
    });
    $("conventions-toggle").addEventListener("click", () => showConventions($("conventions-form").hidden));
    $("english").addEventListener("change", () => {
      for (const en of $("settings").querySelectorAll(".en")) en.hidden = !$("english").checked;
    });
    $("enter-reports").addEventListener("click", whileWorking($("enter-reports"), startGrading));
    $("save-reports").addEventListener("click", saveReports);
    $("lab").addEventListener("change", labChanged);
    $("all").addEventListener("change", () => {
      clearShown();
      closeGrading();
    });
    $("open-list").addEventListener("click", () => $("list-file").click());
    $("list-file").addEventListener("change", openList);
    $("open-conventions").addEventListener("click", () => $("conventions-file").click());
    $("conventions-file").addEventListener("change", openConventions);
    $("save-conventions").addEventListener("click", saveConventions);
    $("reset-conventions").addEventListener("click", () => {
      resetConventions();
      fillSettings();
      clearShown();
      setStatus("conventions-status", "Условия по умолчанию.");
    });
    $("show").addEventListener("click", show);
    $("previous").addEventListener("click", () => turn(-1));
    $("next").addEventListener("click", () => turn(1));
    $("print").addEventListener("click", whileWorking($("print"), print));
    $("open-reports").addEventListener("click", () => $("reports-file").click());
    $("reports-file").addEventListener("change", openReports);
    $("check").addEventListener("click", whileWorking($("check"), check));
    $("gradebook").addEventListener("click", whileWorking($("gradebook"), downloadGradebook));
    $("gradebook-xlsx").hidden = !$("downloads").querySelector("[data-format=xlsx]");
    $("gradebook-xlsx").addEventListener("click", whileWorking($("gradebook-xlsx"), () => downloadGradebookAs(gradebookForms.xlsx)));
    $("gradebook-excel").addEventListener("click", whileWorking($("gradebook-excel"), () => downloadGradebookAs(gradebookForms.excel)));
    document.documentElement.dataset.state = "ready";
  }).catch((failure) => {
    // Nothing on the page works without the key: say that it did not start (a browser short of
    // memory, a page saved incomplete) rather than leave the buttons doing nothing.
    const reason = String(failure?.message || failure).replace(/\.+$/, "");
    setStatus("key-status", `Ключ не запустился. Обновите страницу. (${reason})`, true);
    document.documentElement.dataset.state = "failed";
  });
})();
