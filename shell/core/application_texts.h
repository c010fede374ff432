// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the shell's message boxes.
#pragma once

#include <string>
#include <string_view>

#include "exceptions.h"

namespace physlabs {

// The executable's file name without its directory: "/opt/physlabs/bin/plate" -> "plate".
std::string ExecutableFileName(std::string_view path);

// The application title, the caption of the error box: the executable's file name cut at its
// first ".", every letter after the first in lower case. "LAB1.EXE" -> "Lab1".
std::string ApplicationTitle(std::string_view executablePath);

// A failure's message as the error box shows it: with a "." appended when its last character
// sorts after ".". "'abc' is not a valid floating point value" gets its full stop.
std::string ErrorBoxText(std::string_view message);

// The error box's text of a failure of the programs' own kind, in the programs and in the key
// alike: its whole Message() (what() would stop at a NUL byte of a quoted text) with its full
// stop. A quoted text of the student's that is not plain printable ASCII is shown so that it
// cannot scramble the message around it nor hide a character: its control characters (C0,
// DEL, C1), the line and paragraph separators, and every default-ignorable or format
// character (zero width space, soft hyphen, word joiner, byte order mark, the bidirectional
// marks, embeddings, overrides and isolates, ...) are written as <U+XXXX>, and the whole is
// isolated between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE.
// '\u202E37' -> '\u2068<U+202E>37\u2069'. A quoted text of more than 256 characters is
// shortened in its middle: its first 128 and last 128, and between them
// "\u2026<N characters left out>\u2026".
std::string ErrorBoxText(const Exception& failure);

}  // namespace physlabs
