// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine tests read inside a lab page, and the faults they put into its core: plain
// functions that each engine's driver sends into the page as their source text.
"use strict";
const { expect } = require("@playwright/test");

const pageState = () => document.documentElement.dataset.state;
const fieldValue = () => document.querySelector(".form1 .edit").value;
const cellsOf = () => {
  const rows = [...document.querySelector("table").rows];
  return [...rows[0].cells].map((_, column) => rows.map((row) => row.cells[column].textContent));
};
const until = (engine, fn, expected, argument) =>
  expect.poll(() => engine.evaluate(fn, argument), { timeout: 15_000 }).toEqual(expected);

// Every function of the core's module traps once when the page's `self.trapInCore` is set, as
// an "unreachable" would. It must be in the page before the module is made.
const trapCoreOnRequest = () => {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const { module, instance } = await instantiate.apply(WebAssembly, args);
    const exports = {};
    for (const [name, value] of Object.entries(instance.exports)) {
      exports[name] = typeof value !== "function" ? value : (...values) => {
        if (self.trapInCore) {
          self.trapInCore = false;
          throw new WebAssembly.RuntimeError("unreachable");
        }
        return value(...values);
      };
    }
    return { module, instance: { exports } };
  };
};

// The first `failures` instantiations of the core's module fail, as a trap while it is made
// would; a later one waits while the page's `self.coreHeld` is a promise (the test resolves it).
// It must be in the page before the module is made.
const failFirstInstantiations = (failures) => {
  const instantiate = WebAssembly.instantiate;
  let made = 0;
  WebAssembly.instantiate = async (...args) => {
    if (++made <= failures) throw new WebAssembly.RuntimeError("unreachable");
    await self.coreHeld;
    return instantiate.apply(WebAssembly, args);
  };
};

module.exports = { pageState, fieldValue, cellsOf, until, trapCoreOnRequest, failFirstInstantiations };
