// SPDX-License-Identifier: GPL-3.0-or-later
// Doubles to and from the C locale's plain texts, whatever locale the process runs under and
// on every platform's library (the WebAssembly one has no floating-point from_chars).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace physlabs::results {

// "[-]digits[.digits][e[+|-]digits]" to the nearest double; nullopt for anything else or
// for a value beyond the double range.
std::optional<double> ReadPlainNumber(std::string_view text);

// A number's text in a buffer of its own: the key writes hundreds of numbers a record, and
// a std::string of each would cost an allocation.
struct NumberText {
  char Text[48];
  std::size_t Size = 0;
  std::string_view View() const { return {Text, Size}; }
};

// A finite value as "d.ddd...e[+|-]XX" with `decimals` digits after the point, correctly rounded.
NumberText ScientificText(double value, int decimals);

// The shortest text that reads back as the same finite double: "0.1", "37.032", "1e+300".
NumberText ShortestText(double value);

}  // namespace physlabs::results
