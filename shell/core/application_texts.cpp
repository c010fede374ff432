// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_texts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "utf8.h"

namespace physlabs {
namespace {

// Lower case for the letters of the Windows-1251 repertoire (Latin and Cyrillic); any other
// character, and any byte that is not part of a well-formed one, is copied as it is.
std::string LowerCase(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character character = DecodeUtf8Character(text.substr(i));
    if (character.Length == 0) {
      out += text[i++];
      continue;
    }
    char32_t code = character.Code;
    if (code >= 'A' && code <= 'Z') code += 32;
    else if (code >= 0x410 && code <= 0x42F) code += 0x20;   // А..Я
    else if (code >= 0x400 && code <= 0x40F) code += 0x50;   // Ѐ..Џ, Ё among them
    else if (code == 0x490) code = 0x491;                    // Ґ
    AppendUtf8(out, code);
    i += character.Length;
  }
  return out;
}

// Characters that a student cannot see, or that break or reorder the line they stand in:
// the controls (C0, DEL, C1), the line and paragraph separators, and every code point that
// Unicode makes default-ignorable (Default_Ignorable_Code_Point) or a format character
// (general category Cf), the bidirectional marks, embeddings, overrides and isolates among
// them. Unicode 15's ranges of the last two, merged, in order.
struct CodeRange {
  char32_t First, Last;
};
constexpr CodeRange kInvisible[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
    {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

bool ShownByNumber(char32_t code) {
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029) return true;
  const auto range = std::lower_bound(std::begin(kInvisible), std::end(kInvisible), code,
                                      [](const CodeRange& r, char32_t c) { return r.Last < c; });
  return range != std::end(kInvisible) && range->First <= code;
}

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The length of the character at the start of `text`; a malformed byte counts as a
// character of its own.
std::size_t FirstCharacterLength(std::string_view text) {
  return std::max<std::size_t>(Utf8CharacterLength(text), 1);
}

// Appends the characters of `text`, each control and invisible one as <U+XXXX>; a malformed
// byte stays as it is.
void AppendShown(std::string& shown, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character decoded = DecodeUtf8Character(text.substr(i));
    const std::size_t length = std::max<std::size_t>(decoded.Length, 1);
    if (decoded.Length > 0 && ShownByNumber(decoded.Code)) {
      char number[16];
      std::snprintf(number, sizeof number, "<U+%04X>", static_cast<unsigned>(decoded.Code));
      shown += number;
    } else {
      shown.append(text.substr(i, length));
    }
    i += length;
  }
}

// The longest text quoted whole, in characters. Of a longer one the box shows the first and
// the last half of that many with the number of the characters left out between them: a
// message box cannot show megabytes, and laying them out took minutes.
constexpr std::size_t kQuotedWhole = 256;

// The byte offset of the character numbered `count` (from 0), counting from `offset`, which
// starts character `first`.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t offset, std::size_t first, std::size_t count) {
  for (; first < count && offset < text.size(); ++first) offset += FirstCharacterLength(text.substr(offset));
  return offset;
}

// The student's text as the error box quotes it (see ErrorBoxText).
std::string ShownQuotation(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); i += FirstCharacterLength(text.substr(i))) ++characters;
  const bool whole = characters <= kQuotedWhole;
  if (whole && IsPrintableAscii(text)) return std::string(text);  // nothing in it can reorder the line
  std::string shown = "\u2068";
  if (whole) {
    AppendShown(shown, text);
  } else {
    constexpr std::size_t kKept = kQuotedWhole / 2;
    const std::size_t headEnd = OffsetOfCharacter(text, 0, 0, kKept);
    const std::size_t tailStart = OffsetOfCharacter(text, headEnd, kKept, characters - kKept);
    AppendShown(shown, text.substr(0, headEnd));
    const std::size_t leftOut = characters - kQuotedWhole;
    shown += "\u2026<" + std::to_string(leftOut) + (leftOut == 1 ? " character" : " characters") +
             " left out>\u2026";
    AppendShown(shown, text.substr(tailStart));
  }
  return shown + "\u2069";
}

}  // namespace

std::string ExecutableFileName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ApplicationTitle(std::string_view executablePath) {
  std::string name = ExecutableFileName(executablePath);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return name;
  const std::size_t first = FirstCharacterLength(name);
  return name.substr(0, first) + LowerCase(std::string_view(name).substr(first));
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ErrorBoxText(const Exception& failure) {
  const std::string& message = failure.Message();
  const auto& quoted = failure.Quoted();
  if (!quoted) return ErrorBoxText(message);
  return ErrorBoxText(message.substr(0, quoted->Offset) +
                      ShownQuotation(std::string_view(message).substr(quoted->Offset, quoted->Length)) +
                      message.substr(quoted->Offset + quoted->Length));
}

}  // namespace physlabs
