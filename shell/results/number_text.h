// SPDX-License-Identifier: GPL-3.0-or-later
// Doubles to and from the C locale's plain texts, whatever locale the process runs under and
// on every platform's library (the WebAssembly one has no floating-point from_chars).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace physlabs::results {

// "[-]digits[.digits][e[+|-]digits]" to the nearest double; nullopt for anything else or
// for a value beyond the double range.
std::optional<double> ReadPlainNumber(std::string_view text);

// A finite value as "d.ddd...e[+|-]XX" with `decimals` digits after the point, correctly rounded.
std::string ScientificText(double value, int decimals);

// The shortest text that reads back as the same finite double: "0.1", "37.032", "1e+300".
std::string ShortestText(double value);

}  // namespace physlabs::results
