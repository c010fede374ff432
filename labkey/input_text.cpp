// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_text.h"

#include <iconv.h>

#include <cerrno>
#include <string_view>

#include "failure.h"
#include "utf8.h"

namespace physlabs::labkey {
namespace {

// The kind of workbook that the bytes start as, or none: a zip archive is xlsx or ods (whose
// first member names its type), the compound file of old Excel is xls.
std::optional<std::string> WorkbookKind(std::string_view bytes) {
  if (bytes.starts_with("PK\x03\x04")) {
    return bytes.substr(0, 256).find("opendocument") != std::string_view::npos ? "ods" : "xlsx";
  }
  if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return "xls";
  return std::nullopt;
}

// The whole of UTF-16 text, its byte-order mark telling the order, as UTF-8 without the mark.
std::optional<std::string> FromUtf16(std::string_view bytes) {
  const bool little = bytes.starts_with("\xFF\xFE");
  const iconv_t converter = iconv_open("UTF-8", little ? "UTF-16LE" : "UTF-16BE");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  bytes.remove_prefix(2);
  std::string utf8;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  bool valid = true;
  while (inLeft > 0 && valid) {
    char buffer[4096];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    valid = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) || errno == E2BIG;
    utf8.append(buffer, out - buffer);
  }
  iconv_close(converter);
  if (!valid) return std::nullopt;
  return utf8;
}

}  // namespace

InputText ReadInputText(std::string bytes, const std::optional<std::string>& named, const std::string& source) {
  if (const std::optional<std::string> kind = WorkbookKind(bytes)) {
    throw UnreadableText(source + " is an " + *kind +
                             " workbook, not text: save it from the spreadsheet as CSV (File, Save as, \"CSV UTF-8\" "
                             "or \"Text CSV\") and give that file",
                         source + " — книга " + *kind +
                             ", а не текст: сохраните её в таблице как CSV (Файл, Сохранить как, «CSV UTF-8» "
                             "или «Текст CSV») и откройте этот файл");
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    std::optional<std::string> utf8 = FromUtf16(bytes);
    if (!utf8) {
      throw UnreadableText(source + " starts as UTF-16 but is not valid UTF-16",
                           source + " начинается как UTF-16, но это неверный текст UTF-16");
    }
    return {std::move(*utf8), "UTF-8", std::nullopt, true};
  }
  if (named) return {std::move(bytes), *named, std::nullopt};
  if (IsValidUtf8(bytes)) return {std::move(bytes), "UTF-8", std::nullopt};
  return {std::move(bytes), "windows-1251", source + " is not UTF-8: read as windows-1251"};
}

}  // namespace physlabs::labkey
