// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_texts.h"

#include <cstdint>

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

std::string ErrorBoxText(const Exception& failure) { return ErrorBoxText(failure.Message()); }

}  // namespace physlabs
