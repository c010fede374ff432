// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_texts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "utf8.h"

namespace physlabs {
namespace {

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Lower case for the letters of the Windows-1251 repertoire (Latin and Cyrillic); a UTF-8
// sequence of any other character is copied as it is.
std::string LowerCase(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead);
      ++i;
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
      char32_t code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
      if (code >= 0x410 && code <= 0x42F) code += 0x20;        // А..Я
      else if (code >= 0x400 && code <= 0x40F) code += 0x50;   // Ѐ..Џ, Ё among them
      else if (code == 0x490) code = 0x491;                    // Ґ
      AppendUtf8(out, code);
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

char32_t DecodeUtf8(std::string_view character) {
  const auto byte = [&character](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  switch (character.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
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
    const std::size_t length = std::max<std::size_t>(Utf8CharacterLength(text.substr(i)), 1);
    const std::string_view character = text.substr(i, length);
    const char32_t code = length > 1 || static_cast<unsigned char>(character[0]) < 0x80
                              ? DecodeUtf8(character) : U'\uFFFD';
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

std::size_t FirstCharacterLength(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return length;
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
