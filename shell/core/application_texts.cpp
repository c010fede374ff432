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

// Characters that a student cannot see and that break or reorder the line they stand in.
bool ShownByNumber(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) ||             // C0, DEL, C1
         code == 0x061C || code == 0x200E || code == 0x200F ||          // bidirectional marks
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x2028 || code == 0x2029;                              // line, paragraph
}

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The student's text as the error box quotes it (see ErrorBoxText). A malformed byte stays
// as it is.
std::string ShownQuotation(std::string_view text) {
  if (IsPrintableAscii(text)) return std::string(text);  // nothing in it can reorder the line
  std::string shown = "\u2068";
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character decoded = DecodeUtf8Character(text.substr(i));
    const std::size_t length = std::max<std::size_t>(decoded.Length, 1);
    const std::string_view character = text.substr(i, length);
    const char32_t code = decoded.Length > 0 ? decoded.Code : U'\uFFFD';
    if (ShownByNumber(code)) {
      char number[16];
      std::snprintf(number, sizeof number, "<U+%04X>", static_cast<unsigned>(code));
      shown += number;
    } else {
      shown += character;
    }
    i += length;
  }
  return shown + "\u2069";
}

// A malformed byte counts as a character of its own.
std::size_t FirstCharacterLength(std::string_view text) {
  return std::max<std::size_t>(Utf8CharacterLength(text), 1);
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
