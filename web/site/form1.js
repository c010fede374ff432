// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window's start, inside each lab page after the window's markup (labpages
// puts it there; the page's policy allows it by its hash): it opens the window as the page is
// parsed, before lab.js and the window data have come, and keeps what the student does until
// lab.js takes over (self.PHYSLABS_FORM1.handOver()): his typing and pastes as the field's
// changes, an Enter or click on "ВВОД". The window's lasting behaviour (the field's first
// focus, typing on the button, no closing by Esc) is its alone; it also holds what lab.js
// shares with it: the page's failure message and the readable colours of the labels.
"use strict";
(() => {
  const root = document.documentElement;
  const form1 = document.getElementById("Form1");
  const button = document.getElementById("Button1");
  const edit = form1.querySelector(".edit");

  // Whatever fails before the identification window can take input, the student reads why, in
  // Russian, instead of a blank page.
  function showStartFailure(failure) {
    const message = document.createElement("p");
    message.className = "noscript";
    message.setAttribute("role", "alert");
    message.textContent = `Не удалось запустить программу: ${failure}`;
    document.body.replaceChildren(message);
    root.dataset.state = "broken";
  }

  // The desktop's red on its sky blue is below the contrast that text needs (WCAG 2: 4.5:1,
  // 3:1 for large letters). Such a colour is darkened, keeping its hue, until it reaches it.
  const hex = (channels) => "#" + channels.map((c) => Number(c).toString(16).padStart(2, "0")).join("");
  function luminance(colour) {
    const channel = (i) => {
      const c = parseInt(colour.slice(1 + 2 * i, 3 + 2 * i), 16) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
  }
  function contrast(a, b) {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  }
  // The colour that a node's text actually sits on in the present layout: its own background
  // or that of the nearest box around it that paints one.
  function backgroundBehind(node) {
    for (let box = node; box instanceof Element; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.display === "contents") continue;  // a box that paints nothing of its own
      const channels = style.backgroundColor.match(/[\d.]+/g) || [];
      if (channels.length >= 3 && (channels.length === 3 || Number(channels[3]) > 0)) return hex(channels.slice(0, 3));
    }
    return "#ffffff";
  }
  function readableColour(colour, background, font) {
    const large = font.pixelHeight >= 24 || (font.bold && font.pixelHeight >= 18.66);
    const needed = large ? 3 : 4.5;
    let result = colour;
    for (let scale = 1; contrast(result, background) < needed && scale > 0; scale -= 0.02) {
      result = hex([0, 1, 2].map((i) => Math.round(parseInt(colour.slice(1 + 2 * i, 3 + 2 * i), 16) * scale)));
    }
    return result;
  }
  // Each label's colour made readable on what it sits on in the present layout, as measured:
  // labels as [{node, font}], the font's colour, pixel height and boldness as the lab data
  // gives them (lab.js, at each change of layout).
  function adjustContrast(labels) {
    for (const {node, font} of labels) node.style.color = readableColour(font.colour, backgroundBehind(node), font);
  }
  // This window's labels readable before it opens, from what the page writes on each from the
  // lab data (the font's colour, pixel height and boldness, and the colour it sits on in both of
  // the window's layouts): the style computed for a closed window would be computed again.
  function startContrast() {
    for (const node of form1.querySelectorAll(".label")) {
      const {colour, pixelHeight, bold, background} = node.dataset;
      node.style.color = readableColour(colour, background, {pixelHeight: Number(pixelHeight), bold: bold === "1"});
    }
  }

  // The window's behaviour for the page's whole life, lab.js's time included: set up here only.
  let firstFocus = true;
  // The first focus of the field selects its text, by tap or click as by Tab, so that "37"
  // over plate's "1" is 37: the mouse button's release would put the cursor where it is.
  edit.addEventListener("focus", () => { if (firstFocus) edit.select(); });
  edit.addEventListener("mouseup", (event) => {
    if (firstFocus) event.preventDefault();
    firstFocus = false;
  });
  edit.addEventListener("blur", () => { firstFocus = false; });
  // A character typed on the button goes into the field, as if the student had tabbed there
  // first: the field's text selected. Enter and the blank still press the button.
  button.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || event.key === " " || [...event.key].length !== 1) return;
    edit.focus();
    edit.select();
  });
  // Whether the student has touched the page, which a reload into a new version must not lose.
  let touched = false;
  for (const type of ["keydown", "pointerdown", "input", "paste"]) {
    window.addEventListener(type, () => { touched = true; }, {capture: true, once: true});
  }
  // No Esc, nor a phone's Back, closes the window: a browser may close a modal window whatever
  // its cancel event says (twice without input between), so it opens again, until lab.js
  // closes it for good after the table.
  let focused = button;  // the control of the window that last had the focus
  let closedForGood = false;
  form1.addEventListener("focusin", (event) => { focused = event.target; });
  form1.addEventListener("keydown", (event) => { if (event.key === "Escape") event.preventDefault(); });
  form1.addEventListener("cancel", (event) => event.preventDefault());
  form1.addEventListener("close", () => {
    if (closedForGood) return;
    const focusBefore = focused;  // the window's own focusing moves it to the button
    form1.showModal();
    focusBefore.focus();
  });
  // A click that waits for the core: the button shows that it loads.
  function showLoading(loading) {
    button.classList.toggle("loading", loading);
    if (loading) button.setAttribute("aria-busy", "true");
    else button.removeAttribute("aria-busy");
  }

  // What the student does until lab.js takes over, and the listeners that keep it: lab.js
  // replays the changes and listens to the field's edits, the click and Tab itself.
  const early = {
    initialText: edit.value,  // the field's text before the changes
    changes: [],  // {pasted: text} before the input it makes, {value, cursor, inputType} after each input
    composing: false,
    clicked: false,
  };
  const listeners = [];
  function listen(target, type, listener) {
    target.addEventListener(type, listener);
    listeners.push([target, type, listener]);
  }
  const takePaste = (transfer) => early.changes.push({pasted: transfer ? transfer.getData("text/plain") : ""});
  listen(edit, "paste", (event) => takePaste(event.clipboardData));
  listen(edit, "drop", (event) => takePaste(event.dataTransfer));
  listen(edit, "input", (event) => early.changes.push({value: edit.value, cursor: edit.selectionEnd, inputType: event.inputType}));
  listen(edit, "compositionstart", () => { early.composing = true; });
  listen(edit, "compositionend", () => { early.composing = false; });
  // An Enter or click on "ВВОД" waits for the core.
  listen(button, "click", () => {
    early.clicked = true;
    showLoading(true);
  });
  // Tab and Shift+Tab go round the button and the field.
  listen(document, "keydown", (event) => {
    const tab = event.key === "Tab" || event.code === "Tab";  // WebKitGTK's Shift+Tab: "Unidentified"
    if (!tab || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    const next = document.activeElement === button ? edit : button;
    next.focus();
    if (next === edit) edit.select();
  });

  // lab.js missing: the same message as any other failure to start.
  const pageScript = document.querySelector("script[src='lab.js']");
  if (pageScript) pageScript.addEventListener("error", () => showStartFailure("lab.js"));

  // The window in the layout that fits the screen, readable, open, "ВВОД" focused.
  const narrowForm1 = matchMedia(`(max-width: ${form1.dataset.narrowWidth}px)`);
  root.classList.toggle("narrow-form1", narrowForm1.matches);
  startContrast();
  root.dataset.state = "loading";
  form1.showModal();
  button.focus();
  performance.mark("form1-ready");

  self.PHYSLABS_FORM1 = {
    showStartFailure,
    adjustContrast,
    narrowForm1,
    showLoading,
    touched: () => touched,
    // After the table: the window closes and stays closed.
    closeForGood() {
      closedForGood = true;
      form1.close();
    },
    // Ends the keeping: what the student did, for lab.js, which listens from now on.
    handOver() {
      for (const [target, type, listener] of listeners) target.removeEventListener(type, listener);
      return early;
    },
  };
})();
