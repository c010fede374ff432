// SPDX-License-Identifier: GPL-3.0-or-later
// plate's page with Orca, in Chromium or Firefox ESR (the project names it), in its own window
// on a display of Orca's (orca.js), the keys typed through the X server as a blind student types them: what
// Orca says as the identification window opens, when the student types on it, at the error
// box, and at the table's cells as the arrow keys move through them.
"use strict";
const { expect } = require("@playwright/test");
const { launch, test } = require("./engines");
const { startOrca } = require("./orca");
const { siteData, labkey } = require("./support");
const { pageState, fieldValue, until } = require("./page-probes");

const site = process.env.PHYSLABS_WEB_URL;  // the run's server (global-setup.js)
const lab = siteData().labs.find((entry) => entry.name === "plate");
const flat = (words) => words.join(" ").replace(/\s+/g, " ").trim();
const words = (text) => text.replace(/\s+/g, " ").trim();

test("plate with Orca: the window's opening, typing, the error box and the table's cells", async ({ engineName }) => {
  test.setTimeout(240_000);
  const orca = await startOrca();
  let engine = null;
  try {
    engine = await launch(engineName, "ru_RU.UTF-8", orca);
    // What Orca says on `action`, once it has fallen silent.
    const said = async (action) => {
      const from = orca.spoken().length;
      await action();
      return orca.speechAfter(from);
    };
    const [failed, table] = labkey("plate", ["abc", "37"]);

    // The window opens with "ВВОД" focused and Orca in its focus mode, so that the keys
    // typed next reach the page.
    const opening = await said(async () => {
      await engine.open(`${site}plate.html`, { width: 1600, height: 1000 });
      await until(engine, pageState, "identifying");
    });
    expect(opening).toContain("Режим фокуса");

    // Typed on "ВВОД", every letter goes into the field, none taken for a command of Orca's
    // browse mode (a letter or digit there jumps to a heading, a link, a table…); Orca
    // names the field by its prompt.
    const prompt = words(`${lab.form1.label1.text} ${lab.form1.label2.text}`);
    const typing = await said(() => orca.type("abc"));
    await until(engine, fieldValue, "abc");
    expect(flat(typing)).toContain(`${prompt} запись`);
    expect(flat(typing)).not.toMatch(/Нет больше|заголов|ссыл|таблиц/);

    // The error box, said once: "OK", a push button, then the caption and the text.
    expect(await said(() => orca.key("Shift+Tab"))).toContain("ВВОД нажимаемая кнопка.");
    const box = await said(() => orca.key("Return"));
    expect(box).toContain("OK нажимаемая кнопка.");
    expect(box.filter((line) => line.includes(failed.error))).toEqual([`plate ${failed.error}`]);

    // Back in the field, the record book's digits all go in; "ВВОД" gives the table.
    await said(() => orca.key("Return"));
    await until(engine, () => document.activeElement.matches(".form1 .edit"), true);
    await said(() => orca.key("ctrl+a"));
    await said(() => orca.type("37"));
    await until(engine, fieldValue, "37");
    await said(() => orca.key("Shift+Tab"));
    await said(() => orca.key("Return"));
    await until(engine, pageState, "results");

    // Tab from the instruction to the table: its first value cell with its row's and its
    // column's headers; Right: the next column's header and cell; Down: the cell below, in
    // the table's third row, and that row's header. Each cell as the key has it.
    const cell = (column, row) => words(table.cells[column][row]);
    const entered = flat(await said(() => orca.key("Tab")));
    expect(entered).toContain(`Результаты измерений. таблица с 4 строками 6 столбцов`);
    expect(entered).toContain(`${cell(0, 1)} ${cell(1, 0)} заголовок столбца ${cell(1, 1)}.`);
    expect(flat(await said(() => orca.key("Right")))).toBe(`${cell(2, 0)} заголовок столбца ${cell(2, 1)}. столбец 3.`);
    expect(flat(await said(() => orca.key("Down")))).toBe(`${cell(2, 2)}. строка 3. ${cell(0, 2)}`);
    // Ctrl+C on the table copies it, and says so.
    expect(await said(() => orca.key("ctrl+c"))).toContain("Таблица скопирована");
  } finally {
    if (engine) await engine.close().catch(() => {});
    await orca.stop();
  }
});
