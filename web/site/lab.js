// SPDX-License-Identifier: GPL-3.0-or-later
// A lab's page: the identification window (Form1, written into the page by the build and
// opened by its start script, form1.js) taken over and the lab window (Form2) built from the
// lab's window data (labs-data.js), the click of "ВВОД" answered by the core (lab_web.js).
// The page computes nothing of the table: every cell, error text and notice comes from the
// core. The student's text is only ever shown as text (textContent, never markup).
"use strict";

// The page's start script (form1.js, inside the page) has opened the identification window and
// kept what the student did since; this script builds the rest and takes over from it.
const start = self.PHYSLABS_FORM1;

async function startPage() {
  const data = self.PHYSLABS;
  const common = data.common;
  const lab = data.labs.find((entry) => entry.name === document.body.dataset.lab);
  const root = document.documentElement;

  // The system colour of panels, buttons and fixed cells, as on the desktop.
  const kButtonFace = common.buttonFace;

  function element(tag, properties = {}, parent = null) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(properties)) {
      if (name === "text") node.textContent = value;
      else if (name === "className") node.className = value;
      else node.setAttribute(name, value);
    }
    if (parent) parent.append(node);
    return node;
  }

  function place(node, bounds, origin = {left: 0, top: 0}, sized = true) {
    node.style.left = `${origin.left + bounds.left}px`;
    node.style.top = `${origin.top + bounds.top}px`;
    if (sized) {
      node.style.width = `${bounds.width}px`;
      node.style.height = `${bounds.height}px`;
    }
  }

  // Resolved `ms` after the next frame is painted: a task after an animation frame follows its
  // paint.
  const afterPaint = (ms = 0) => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, ms)));
  // How long a browser may take to build the accessible tree of a window just shown: a focus
  // given sooner is said by no screen reader (Firefox; Chromium with a dialog's role).
  const kTreeBuilt = 50;

  function applyFont(node, font) {
    node.style.fontFamily = `"${font.webFamily}", sans-serif`;
    node.style.fontSize = `${font.pixelHeight}px`;
    node.style.fontWeight = font.heaviest ? "900" : font.bold ? "700" : "400";
    node.style.fontStyle = font.italic ? "italic" : "normal";
    node.style.color = font.colour;
  }

  // A label as the desktop's: its text as it is (blanks kept), sized by its text or fixed,
  // opaque on its own colour or its parent's, or transparent. Its colour is made readable on
  // what it sits on once the layout is known (adjustContrast, form1.js's).
  const labels = [{node: document.getElementById("Label1"), font: lab.form1.label1.font},
                  {node: document.getElementById("Label2"), font: lab.form1.label2.font}];
  function label(control, id, parent, origin, parentColour) {
    const node = element("span", {id, className: "label", text: control.text}, parent);
    place(node, control.bounds, origin, !control.autoSize);
    applyFont(node, control.font);
    if (!control.transparent) node.style.backgroundColor = control.background || parentColour;
    labels.push({node, font: control.font});
    return node;
  }
  const adjustContrast = () => start.adjustContrast(labels);

  // --- The identification window ---------------------------------------------------------

  const form1 = document.getElementById("Form1");
  const button1 = document.getElementById("Button1");
  const editSpec = lab.form1.edit;
  const edit = form1.querySelector(".edit");
  // The field's first focus, typing on the button and the refusal of Esc stay form1.js's.
  const early = start.handOver();
  // The field is one line, as the key reads one identification a line: a pasted or dropped
  // text ends at its first line feed or carriage return, the line that the core's rule keeps
  // of it (the browser would join the lines).
  function insertLine(event, line) {
    event.preventDefault();
    if (event.type === "drop") edit.focus();
    if (!document.execCommand("insertText", false, line)) {
      edit.setRangeText(line, edit.selectionStart, edit.selectionEnd, "end");
      edit.dispatchEvent(new Event("input", {bubbles: true}));
    }
  }
  // Before the core is there, a paste goes in as the browser puts it and the student types on
  // around it; as soon as the core is ready, the browser's text of each such paste becomes the
  // core's line, the student's typing kept where it was, before or after it. A paste that the
  // student has changed since stays as he changed it: he has seen it and edited what he saw.
  const waitingPastes = [];  // {text, start, end, shown}: a pasted text, the part of the field it took and the browser's text there
  let pastedText = null;  // the text of the paste or drop whose input comes next
  let fieldText = early.initialText;
  let composing = early.composing;
  function takePaste(event, transfer) {
    const text = transfer ? transfer.getData("text/plain") : "";
    if (!core) {
      pastedText = text;
      return;
    }
    let line;
    try {
      line = core.pastedLine(text);
    } catch (failure) {
      // Nothing goes in: the browser's text of it would not be the line that the core keeps.
      event.preventDefault();
      coreTrapped(failure, "вставку", "Вставьте текст ещё раз.");
      return;
    }
    if (line !== text) insertLine(event, line);
  }
  edit.addEventListener("paste", (event) => takePaste(event, event.clipboardData));
  edit.addEventListener("drop", (event) => takePaste(event, event.dataTransfer));
  // Every change of the field, as the part [from, to) of its text before replaced by the text
  // from `from` to the cursor (after an edit, the text after the cursor is as it was), moves
  // the waiting pastes after it, or drops one that it changed.
  function fieldChanged(after, cursor, inputType) {
    const before = fieldText;
    const text = pastedText;
    fieldText = after;
    pastedText = null;
    if (waitingPastes.length === 0 && text === null) return;
    const to = Math.max(0, before.length - (after.length - cursor));
    let from = 0;
    while (from < Math.min(cursor, to) && before[from] === after[from]) ++from;
    const shift = cursor - from - (to - from);
    for (let i = waitingPastes.length - 1; i >= 0; --i) {
      const paste = waitingPastes[i];
      if (from >= paste.end) continue;  // after it, typing at its end included
      if (to <= paste.start) {
        paste.start += shift;
        paste.end += shift;
      } else {
        waitingPastes.splice(i, 1);
      }
    }
    if (text !== null && (inputType === "insertFromPaste" || inputType === "insertFromDrop")) {
      waitingPastes.push({text, start: from, end: cursor, shown: after.slice(from, cursor)});
    }
  }
  // The changes before this script came, as the start script kept them, then the live ones.
  for (const change of early.changes) {
    if ("pasted" in change) pastedText = change.pasted;
    else fieldChanged(change.value, change.cursor, change.inputType);
  }
  edit.addEventListener("input", (event) => fieldChanged(edit.value, edit.selectionEnd, event.inputType));
  edit.addEventListener("compositionstart", () => { composing = true; });
  edit.addEventListener("compositionend", () => {
    composing = false;
    if (!core) return;
    try {
      cutWaitingPastes(core);
    } catch (failure) {
      coreTrapped(failure, "вставку", "Вставьте текст ещё раз.");
    }
  });
  // Cuts the waiting pastes with the core `using`; a trap in it leaves the paste that it was
  // cutting, and those before it in the field, waiting for the next core.
  function cutWaitingPastes(using) {
    if (composing) return;  // not under the input method's hands: at the composition's end
    waitingPastes.sort((a, b) => b.start - a.start);
    try {
      while (waitingPastes.length > 0) {
        const paste = waitingPastes[0];
        if (edit.value.slice(paste.start, paste.end) === paste.shown) {  // else a change it did not follow
          const line = using.pastedLine(paste.text);
          const moved = (place) => (place >= paste.end ? place + line.length - (paste.end - paste.start)
            : place > paste.start ? paste.start + line.length : place);
          const [start, end, direction] = [edit.selectionStart, edit.selectionEnd, edit.selectionDirection];
          edit.setRangeText(line, paste.start, paste.end);
          edit.setSelectionRange(moved(start), moved(end), direction);
        }
        waitingPastes.shift();
      }
    } finally {
      fieldText = edit.value;
    }
  }

  // The identification window takes input from the start; the rest of the page is built after
  // its first frame. A click meanwhile waits for the core, as any click before it is ready.
  let core = null;
  let clicking = false;
  let clickWaiting = early.clicked;
  let succeeded = false;  // one table per visit, as one per run of the program
  button1.addEventListener("click", click);
  // The page's layouts for the screen's width, chosen with the lab window's (layout, below):
  // until then the identification window keeps the layout and colours that form1.js gave it.
  const narrowLab = matchMedia(`(max-width: ${lab.form2.restored.width - 1}px)`);
  const narrowForm1 = start.narrowForm1;
  function chooseLayouts() {
    root.classList.toggle("narrow", narrowLab.matches);
    root.classList.toggle("narrow-form1", narrowForm1.matches);
  }
  await afterPaint();

  // --- The lab window --------------------------------------------------------------------

  const spec2 = lab.form2;
  const form2 = element("main", {id: "Form2", className: "form2", "aria-labelledby": "Form2Label1"});
  form2.hidden = true;
  form2.style.backgroundColor = common.formColour;
  applyFont(form2, common.defaultFont);
  const content = element("div", {className: "content"}, form2);

  // A bevelled panel: rings from the outside in, each a box of its own; its controls are
  // placed from its client origin, inside its two-pixel edge.
  function panel(panelSpec, id) {
    const node = element("div", {id, className: "panel"});
    place(node, panelSpec.bounds);
    node.style.backgroundColor = kButtonFace;
    let ring = node;
    const rings = [];
    if (panelSpec.singleBorder) rings.push(["edge-outer", 1], ["edge-inner", 1]);
    if (panelSpec.bevelOuter !== "none") rings.push([`bevel-${panelSpec.bevelOuter}`, panelSpec.bevelWidth]);
    rings.push(["border", panelSpec.borderWidth]);
    if (panelSpec.bevelInner !== "none") rings.push([`bevel-${panelSpec.bevelInner}`, panelSpec.bevelWidth]);
    for (const [kind, width] of rings) {
      ring = element("div", {className: `ring ${kind}`, "aria-hidden": "true"}, ring);
      ring.style.borderWidth = `${width}px`;
    }
    const edge = panelSpec.singleBorder ? 2 : 0;
    return {node, origin: {left: edge, top: edge}};
  }

  const parents = {form: {node: content, origin: {left: 0, top: 0}, colour: common.formColour}};
  const blocks = [];  // the panels and the grid, in the desktop's tab order
  for (const id of ["panel1", "panel2"]) {
    if (!spec2[id]) continue;
    const made = panel(spec2[id], id === "panel1" ? "Panel1" : "Panel2");
    parents[id] = {...made, colour: kButtonFace};
    blocks.push({order: spec2[id].tabOrder, node: made.node});
  }

  const pictureParent = parents[spec2.picture.parent];
  const picture = element("div", {id: "Image1", className: spec2.picture.stretch ? "picture stretch" : "picture"});
  place(picture, spec2.picture.bounds, pictureParent.origin);
  // Named and described by the words of the desktop's picture.
  const image = element("img", {src: `${lab.name}.svg`, alt: spec2.picture.name, decoding: "async",
                                 "aria-describedby": "Image1Description"}, picture);
  element("p", {id: "Image1Description", hidden: "", text: spec2.picture.description}, picture);
  // A picture that is not stretched keeps its own size: on a phone, its proportions and its
  // full size. They are read from a copy that is never laid out, since WebKit gives an SVG
  // image laid out on the page its drawn size as its natural one.
  picture.style.setProperty("--full-width", `${spec2.picture.bounds.width}px`);
  if (spec2.picture.stretch) {
    picture.style.aspectRatio = `${spec2.picture.bounds.width} / ${spec2.picture.bounds.height}`;
  } else {
    const own = new Image();
    own.addEventListener("load", () => {
      picture.style.aspectRatio = `${own.naturalWidth} / ${own.naturalHeight}`;
      picture.style.setProperty("--full-width", `${own.naturalWidth}px`);
    });
    own.src = image.src;
  }
  pictureParent.node.append(picture);
  // On a phone the picture fits the screen's width, where its drawn words are too small to
  // read: a tap on it or on its button shows it at its full size, panned by the finger.
  const zoomButton = element("button", {type: "button", className: "push zoom", "aria-pressed": "false",
                                        text: "Рисунок в полный размер"});
  function toggleFullPicture() {
    const full = picture.classList.toggle("full");
    zoomButton.setAttribute("aria-pressed", String(full));
  }
  zoomButton.addEventListener("click", toggleFullPicture);
  picture.addEventListener("click", () => { if (root.classList.contains("narrow")) toggleFullPicture(); });
  // An instruction drawn into the picture (cylinder's) stands on a phone as text under it too,
  // line by line as drawn; on the desktop the picture alone shows it (lab.css).
  const instructionLines = spec2.picture.instructionLines;
  const pictureText = instructionLines.length === 0 ? null
    : element("p", {id: "PictureText", className: "picture-text", text: instructionLines.join("\n")});

  const titleParent = parents[spec2.title.parent];
  const title = label(spec2.title, "Form2Label1", titleParent.node, titleParent.origin, titleParent.colour);
  title.classList.add("title");
  title.setAttribute("role", "heading");
  title.setAttribute("aria-level", "1");

  if (spec2.memo) {
    const memoParent = parents.panel2;
    const memo = element("textarea", {id: "Memo1", className: "memo", "aria-label": spec2.memo.name,
                                      spellcheck: "false"}, memoParent.node);
    place(memo, spec2.memo.bounds, memoParent.origin);
    applyFont(memo, spec2.memo.font);
    memo.style.backgroundColor = spec2.memo.background;
    memo.wrap = spec2.memo.wordWrap ? "soft" : "off";
    memo.value = spec2.memo.lines.join("\n");
  }

  // The grid: the page's first table, row 0 and column 0 its headers, every cell's text
  // exactly as the core's grid holds it. As the desktop's grid it has a current cell, always a
  // value cell, which the arrow keys move and a screen reader follows (the table keeps the
  // focus, its active descendant the current cell): a table alone would hold the screen
  // reader's focus mode with arrow keys that say nothing.
  const gridSpec = spec2.grid;
  const grid = element("div", {id: "StringGrid1", className: "grid"});
  place(grid, gridSpec.bounds);
  applyFont(grid, gridSpec.font);
  const table = element("table", {tabindex: "0", role: "grid", "aria-readonly": "true",
                                  "aria-label": "Результаты измерений"}, grid);
  const columns = element("colgroup", {}, table);
  for (let column = 0; column < common.gridColumns; ++column) {
    const width = column === 0 ? gridSpec.firstColumnWidth : common.measurementColumnWidth;
    element("col", {}, columns).style.width = `${width + 1}px`;
  }
  const body = element("tbody", {}, table);
  const cells = [];
  for (let row = 0; row < common.gridRows; ++row) {
    const line = element("tr", {}, body);
    line.style.height = `${common.rowHeight + 1}px`;
    for (let column = 0; column < common.gridColumns; ++column) {
      const header = row === 0 && column > 0 ? "col" : column === 0 && row > 0 ? "row" : null;
      const cell = element(header ? "th" : "td", {id: `Cell${column}_${row}`, ...(header ? {scope: header} : {})}, line);
      if (row === 0 || column === 0) cell.classList.add("fixed");
      (cells[column] = cells[column] || [])[row] = cell;
    }
  }
  blocks.push({order: gridSpec.tabOrder, node: grid});
  // A screen reader says a cell's column header as the column changes, and its row header as
  // the table is entered, but not as Up and Down change the row (Orca takes them for moves by
  // line): the cell that they reach is described by its row's header, before it becomes the
  // active descendant (a description given after would be said once more, by Chromium).
  let current = {column: 1, row: 1};
  function moveCurrent(column, row) {
    const rowBefore = current.row;
    cells[current.column][current.row].classList.remove("current");
    current = {column: Math.min(Math.max(column, 1), common.gridColumns - 1), row: Math.min(Math.max(row, 1), common.gridRows - 1)};
    const cell = cells[current.column][current.row];
    cell.classList.add("current");
    const activate = () => {
      if (cells[current.column][current.row] !== cell) return;  // moved on meanwhile
      table.setAttribute("aria-activedescendant", cell.id);
      for (const other of table.querySelectorAll("[aria-describedby]")) if (other !== cell) other.removeAttribute("aria-describedby");
    };
    if (current.row === rowBefore) {
      activate();
      return;
    }
    cell.setAttribute("aria-describedby", cells[0][current.row].id);
    afterPaint().then(activate);
  }
  moveCurrent(1, 1);
  // The arrows by one cell, Home and End to the row's first and last, as the desktop's grid;
  // never onto the fixed cells.
  table.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    const {column, row} = current;
    const moves = {ArrowLeft: [column - 1, row], ArrowRight: [column + 1, row], ArrowUp: [column, row - 1],
                   ArrowDown: [column, row + 1], Home: [1, row], End: [common.gridColumns - 1, row]};
    if (!(event.key in moves)) return;
    event.preventDefault();
    moveCurrent(...moves[event.key]);
  });

  let tabSeparated = "";
  const copyButton = element("button", {type: "button", className: "push copy", text: common.copyTable});
  copyButton.style.left = `${gridSpec.bounds.left + gridSpec.bounds.width}px`;
  copyButton.style.top = `${gridSpec.bounds.top - 30}px`;
  // The clipboard's interface exists only on https (and localhost); elsewhere the page copies
  // by the editing command, and where that fails too it says why.
  function copyByCommand(text) {
    const put = (event) => {
      event.clipboardData.setData("text/plain", text);
      event.preventDefault();
    };
    document.addEventListener("copy", put, true);
    try {
      return document.execCommand("copy");
    } catch {
      return false;
    } finally {
      document.removeEventListener("copy", put, true);
    }
  }
  // A copy says so to a screen reader, which otherwise hears only the keys: a status line
  // that nobody sees, written anew at each copy.
  const copyStatus = element("div", {className: "spoken-only", role: "status"});
  let copyStatusTimer = null;
  function sayCopied() {  // once for a copy that both the button's command and the table's copy event make
    copyStatus.textContent = "";
    clearTimeout(copyStatusTimer);
    copyStatusTimer = setTimeout(() => { copyStatus.textContent = common.tableCopied; }, 100);
  }
  function copyTable() {
    const copied = navigator.clipboard && window.isSecureContext
      ? navigator.clipboard.writeText(tabSeparated).then(() => true, () => copyByCommand(tabSeparated))
      : Promise.resolve(copyByCommand(tabSeparated));
    return copied.then((done) => {
      copyButton.dataset.copied = done ? "1" : "0";
      if (done) sayCopied();
      if (!done) return messageBox(document.title, "Браузер не дал скопировать таблицу: на сайте без https копирование может быть запрещено. Выделите ячейки и скопируйте их.");
    });
  }
  copyButton.addEventListener("click", copyTable);
  // Ctrl+C on the table copies the whole table, as on the desktop.
  table.addEventListener("copy", (event) => {
    event.clipboardData.setData("text/plain", tabSeparated);
    event.preventDefault();
    sayCopied();
  });
  table.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "c" && window.getSelection().isCollapsed) {
      // A table without a selection gets no copy event of its own; write it directly.
      event.preventDefault();
      copyTable();
    }
  });

  blocks.sort((a, b) => a.order - b.order);
  for (const block of blocks) content.append(block.node);
  if (picture.parentNode === content) content.prepend(picture);
  grid.after(copyButton, copyStatus);  // next to the table in the tab order
  // The content's extent: the scrolled area where the window is smaller.
  content.style.width = `${spec2.extent.width}px`;
  content.style.height = `${spec2.extent.height}px`;
  content.append(zoomButton);
  if (pictureText) content.append(pictureText);
  document.body.append(form2);

  // On a phone the whole table fits the screen's width: its letters are made smaller until
  // every column shows, rather than cutting the last one.
  function fitTable() {
    table.style.fontSize = "";
    if (!root.classList.contains("narrow") || form2.hidden) return;
    let size = parseFloat(getComputedStyle(table).fontSize);
    while (grid.scrollWidth > grid.clientWidth && size > 6) {
      size -= 0.5;
      table.style.fontSize = `${size}px`;
    }
  }

  function showTable(outcome) {
    for (let column = 0; column < common.gridColumns; ++column) {
      for (let row = 0; row < common.gridRows; ++row) cells[column][row].textContent = outcome.cells[column][row];
    }
    tabSeparated = outcome.tabSeparated;
    fitTable();
  }

  // --- The message boxes: the error box and the runtime's notices -------------------------

  // A screen reader says the box once, as its button takes the focus: "OK", the caption and the
  // text (the button's description). An alert dialog's own description and its alert are said
  // besides (three times over in Chromium), and a focus given as the box opens, while the
  // browser builds its tree, is not said at all (Firefox; Chromium with a dialog's role): the
  // button takes it a moment after the box is shown.
  const box = element("dialog", {id: "MessageBox", className: "window messagebox", "aria-labelledby": "MessageCaption"});
  const boxCaption = element("div", {id: "MessageCaption", className: "caption"}, box);
  const boxClient = element("div", {className: "client"}, box);
  element("span", {className: "error-icon", "aria-hidden": "true", text: "×"}, boxClient);
  const boxText = element("p", {id: "MessageText"}, boxClient);
  const boxButton = element("button", {type: "button", className: "push", text: "OK",
                                       "aria-describedby": "MessageCaption MessageText"}, boxClient);
  // The wait of the open box, ended as the box closes: by its button at once, so that the next
  // box (one notice after another) is open before the next key comes; by the close event
  // otherwise, which comes a moment later (one for a box closed before, when the next is open,
  // is no close of it).
  let endWait = null;
  function closeBox() {
    box.close();
    if (endWait) endWait();
  }
  box.addEventListener("close", () => { if (!box.open && endWait) endWait(); });
  boxButton.addEventListener("click", closeBox);
  // Until the button has the focus, Enter and the blank close the box as the button would.
  document.addEventListener("keydown", (event) => {
    if (!box.open || document.activeElement === boxButton || (event.key !== "Enter" && event.key !== " ")) return;
    event.preventDefault();
    closeBox();
  });
  document.body.append(box);

  function messageBox(caption, text) {
    boxCaption.textContent = caption;
    boxText.textContent = text;
    return new Promise((resolve) => {
      endWait = () => {
        endWait = null;
        resolve();
      };
      box.showModal();
      boxText.scrollTop = 0;
      boxButton.blur();
      afterPaint(kTreeBuilt).then(() => { if (box.open) boxButton.focus(); });
    });
  }

  // --- Layout: the designed coordinates, or one column where the window is narrower than
  // the lab window's restored width (a phone). ---------------------------------------------

  function layout() {
    chooseLayouts();
    adjustContrast();
    fitTable();
  }
  narrowLab.addEventListener("change", layout);
  narrowForm1.addEventListener("change", layout);
  window.addEventListener("resize", fitTable);
  if (document.fonts) {
    document.fonts.ready.then(fitTable);
    document.fonts.addEventListener("loadingdone", fitTable);
  }
  layout();

  // --- The focus chain: Tab and Shift+Tab go round the controls of the window in front (the
  // message box, the identification window or the lab window), as on the desktop. -----------

  function focusChain() {
    const front = box.open ? box : form1.open ? form1 : form2;
    return [...front.querySelectorAll("button, input, textarea, [tabindex='0']")]
      .filter((node) => !node.disabled && node.getClientRects().length > 0);
  }
  document.addEventListener("keydown", (event) => {
    // WebKitGTK names Shift+Tab's key "Unidentified" (its ISO_Left_Tab): the key's code is Tab.
    const tab = event.key === "Tab" || event.code === "Tab";
    if (!tab || event.ctrlKey || event.altKey || event.metaKey) return;
    const chain = focusChain();
    if (chain.length === 0) return;
    const index = chain.indexOf(document.activeElement);
    let next = null;
    if (event.shiftKey && index <= 0) next = chain[chain.length - 1];
    if (!event.shiftKey && (index < 0 || index === chain.length - 1)) next = chain[0];
    if (!next) return;
    event.preventDefault();
    next.focus();
    if (next === edit) edit.select();
  });

  // --- The core and the click ------------------------------------------------------------

  // The core's script (the module inside it), fetched only when called: the identification
  // window needs none of it to be shown and to take the student's text.
  // A script that did not come is asked for again at the next start; one that came is not.
  // Asked for under the page's version, so that a newer version's worker that has taken over
  // meanwhile gives the page the core of its own version, which it keeps while such a page is
  // open.
  const coreAddress = self.PHYSLABS_VERSION && location.protocol.startsWith("http")
    ? `lab_web.js?version=${encodeURIComponent(self.PHYSLABS_VERSION)}` : "lab_web.js";
  function loadCoreScript() {
    if (typeof createLabCore === "function") return Promise.resolve();
    return new Promise((resolve, reject) => {
      const script = element("script", {src: coreAddress});
      script.addEventListener("load", resolve);
      script.addEventListener("error", () => {
        script.remove();
        reject(new Error("lab_web.js"));
      });
      document.head.append(script);
    });
  }

  function loadCore() {
    // A module that fails while it is made says why with the failure itself, not the runtime's
    // wrapping of it.
    let abortedBy = null;
    const made = () => createLabCore({onAbort: (reason) => { abortedBy = reason; }})
      .catch((failure) => { throw abortedBy || failure; });
    return loadCoreScript().then(() => { loadTheRest(); }).then(made).then((module) => {
      const encoder = new TextEncoder();
      const reply = (pointer) => JSON.parse(module.UTF8ToString(pointer));
      // Copies texts into the module's memory for one call; the student's text goes with its
      // length, so that nothing in it (a NUL included) cuts it short.
      function withTexts(texts, call) {
        const blocks = texts.map((text) => {
          const bytes = encoder.encode(text);
          const pointer = module._malloc(bytes.length + 1);
          module.HEAPU8.set(bytes, pointer);
          module.HEAPU8[pointer + bytes.length] = 0;
          return {pointer, length: bytes.length};
        });
        try {
          return call(blocks);
        } finally {
          for (const block of blocks) module._free(block.pointer);
        }
      }
      return {
        start: (name) => withTexts([name], ([n]) => reply(module._physlabs_start(n.pointer))),
        pastedLine: (text) => withTexts([text], ([t]) => reply(module._physlabs_pasted_line(t.pointer, t.length))),
        click: (text, decimal, group) => withTexts([text, decimal, group], ([t, d, g]) =>
          reply(module._physlabs_click(t.pointer, t.length, d.pointer, g.pointer))),
      };
    });
  }

  // The separators of the browser's language, as the desktop takes them from its locale:
  // read at the start and again when the language changes.
  // A language tag that Intl refuses (WebKit's "C" under LANG=C) gets the C locale's "." and
  // ",".
  function numberSeparators() {
    let parts;
    try {
      parts = new Intl.NumberFormat(navigator.language).formatToParts(12345.5);
    } catch {
      return {decimal: ".", group: ","};
    }
    const part = (type) => (parts.find((p) => p.type === type) || {value: ""}).value;
    return {decimal: part("decimal"), group: part("group")};
  }
  // Read when the core starts, after the identification window's first frame: the language's
  // number formats take a while to load the first time.
  let separators = null;
  window.addEventListener("languagechange", () => { separators = numberSeparators(); });

  let captions = null;
  let shownBefore = false;

  function setState(state) { root.dataset.state = state; }

  function showForm2() {
    if (!form2.hidden) return;
    form2.hidden = false;
    document.title = spec2.caption;
    if (!shownBefore && spec2.horizontalScroll && !narrowLab.matches) {
      window.scrollTo({left: spec2.horizontalScroll, top: 0});
    }
    shownBefore = true;
  }

  // A failure inside the core (a trap) leaves its memory in no known state: the page says what
  // it could not do and, once the student has read it, starts the core afresh; the focus goes
  // back where it was. A press meanwhile waits for the core like the first one.
  async function coreTrapped(failure, what, again) {
    core = null;
    setState("loading");
    const focused = document.activeElement;
    await messageBox(lab.name, `Программа не смогла обработать ${what} (${failure}) и запущена заново. ${again}`);
    if (focused && focused !== document.body) focused.focus();
    startCore();
  }

  // A click before the core is ready waits for it, the button showing that it loads; it
  // then reads the field as it is at that moment, as any click does. After a failed start,
  // a click starts the core again.
  async function click() {
    if (clicking || succeeded) return;
    if (!core) {
      if (root.dataset.state === "broken") startCore();
      clickWaiting = true;
      start.showLoading(true);
      return;
    }
    clicking = true;
    performance.mark("click");
    let outcome;
    try {
      outcome = core.click(edit.value, separators.decimal, separators.group);
    } catch (failure) {
      await coreTrapped(failure, "нажатие", `Нажмите «${common.buttonCaption}» ещё раз.`);
      clicking = false;
      return;
    }
    showForm2();
    showTable(outcome);
    performance.mark("table-shown");
    // The frame that shows the table: a task after its animation frame follows its paint.
    afterPaint().then(() => performance.mark("table-painted"));
    for (const notice of outcome.notices) await messageBox(captions.noticeCaption, notice);
    if (outcome.error !== null) {
      setState("failed");
      await messageBox(captions.errorCaption, outcome.error);
      edit.focus();
    } else {
      succeeded = true;
      // The identification window closes, and the lab window's first control takes the focus,
      // a moment after the lab window is shown: a screen reader hears nothing of a focus given
      // while the browser builds the window's tree (Firefox).
      await afterPaint(kTreeBuilt);
      start.closeForGood();
      const first = form2.querySelector("textarea, table");
      first.focus({preventScroll: true});
      setState("results");
    }
    clicking = false;
  }

  // A start that fails (the script not come, a trap while the module is made or in its first
  // calls) leaves the page "broken": the next press of "ВВОД" starts the core again, and a
  // second failure in a row asks for a reload of the page.
  let failedStarts = 0;
  function startCore() {
    separators = separators || numberSeparators();
    setState("loading");
    return Promise.resolve().then(loadCore).then((loaded) => {
      // One click on a session of its own first, so that the browser has compiled the core's
      // code before the student's click; then the fresh start that the student gets.
      loaded.start(lab.name);
      loaded.click(editSpec.initialText, separators.decimal, separators.group);
      captions = loaded.start(lab.name);
      cutWaitingPastes(loaded);
      core = loaded;
      failedStarts = 0;
      showTable(captions);
      setState("identifying");
      start.showLoading(false);
      performance.mark("core-ready");
      if (clickWaiting) {
        clickWaiting = false;
        click();
      }
    }).catch((failure) => {
      ++failedStarts;
      loadTheRest();
      setState("broken");
      start.showLoading(false);
      clickWaiting = false;
      const next = failedStarts === 1 ? `Нажмите «${common.buttonCaption}», чтобы запустить её ещё раз.`
        : "Перезагрузите страницу.";
      const focused = document.activeElement;
      messageBox(lab.name, `Не удалось запустить программу: ${failure}\n${next}`).then(() => {
        if (focused && focused !== document.body) focused.focus();
      });
    });
  }

  // The identification window painted, the lab window is laid out unseen and the core loads
  // while the student types ("loading"), then the web fonts come (until they have loaded, the
  // browser's own sans-serif draws); it is ready when its first click has been made
  // ("identifying").
  form2.classList.add("laid-out");
  startCore();

  // What the table does not wait for, the web fonts and the page's icon, is asked for once the
  // core's script has come, while the module is made: on a slow line neither shares the line
  // with the core (the lab's picture, a few kilobytes, comes with the lab window). The service
  // worker, whose copy of the site is larger than the page's own files, is registered once the
  // fonts have come (or failed). A failed start asks for them too.
  let restAsked = false;
  function loadTheRest() {
    if (restAsked) return;
    restAsked = true;
    const fonts = element("link", {rel: "stylesheet", href: "fonts/fonts.css"});
    const fontsCame = new Promise((resolve) => {
      fonts.addEventListener("load", resolve);
      fonts.addEventListener("error", resolve);
    }).then(() => document.fonts.ready);
    document.head.append(fonts);
    root.classList.add("web-fonts");
    element("link", {rel: "icon", href: `icons/${lab.name}.png`}, document.head);
    fontsCame.then(registerWorker);
  }

  // Offline after the first visit: the service worker keeps the whole site. A page whose
  // worker keeps another version than the page's (a new version took over, or the browser's
  // HTTP cache gave an old page) reloads itself into the worker's version before the student
  // has touched it, once; otherwise the next visit opens it.
  const withWorker = "serviceWorker" in navigator && location.protocol.startsWith("http");
  function reloadIfReplaced() {
    const worker = navigator.serviceWorker.controller;
    if (!worker || start.touched() || !self.PHYSLABS_VERSION) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = ({data: version}) => {
      const key = `physlabs reloaded ${location.pathname}`;
      if (typeof version !== "string" || version === self.PHYSLABS_VERSION || start.touched()) return;
      if (sessionStorage.getItem(key) === version) return;
      sessionStorage.setItem(key, version);
      location.reload();
    };
    worker.postMessage("version?", [channel.port2]);
  }
  function followNewWorker(registration) {
    const incoming = registration.installing || registration.waiting;
    if (incoming) incoming.addEventListener("statechange", () => { if (incoming.state === "activated") reloadIfReplaced(); });
  }
  if (withWorker) navigator.serviceWorker.addEventListener("controllerchange", reloadIfReplaced);
  // A page of a kept version asks the server for a newer worker at once, rather than when
  // the browser would next look.
  function registerWorker() {
    if (!withWorker) return;
    navigator.serviceWorker.register("sw.js", {updateViaCache: "none"}).then((registration) => {
      registration.addEventListener("updatefound", () => followNewWorker(registration));
      followNewWorker(registration);
      reloadIfReplaced();
      if (registration.active) return registration.update();
    }).catch(() => {});
  }
}

startPage().catch(start.showStartFailure);
