// SPDX-License-Identifier: GPL-3.0-or-later
// A file that check reads (the reports, the roster) as teachers have them: UTF-8, UTF-16 with
// its byte-order mark (a spreadsheet's "Unicode text"), Windows-1251 from an old program, or a
// workbook that was never saved as text.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "failure.h"

namespace physlabs::labkey {

struct InputText {
  std::string Text;                 // UTF-16 converted to UTF-8; any other as read
  std::string Encoding;             // to decode Text's lines in
  std::optional<std::string> Note;  // "standard input is not UTF-8: read as windows-1251"
  bool FromUtf16 = false;           // Text is the UTF-8 of UTF-16 bytes
};

// A file that is not text check can read: its reason in English for labkey, and in Russian
// for the teacher's page, which names the file by `source` in both.
class UnreadableText : public Failure {
 public:
  UnreadableText(const std::string& english, std::string russian) : Failure(english), russian_(std::move(russian)) {}
  const std::string& Russian() const { return russian_; }

 private:
  std::string russian_;
};

// `bytes` of `source` in `named` (--input-encoding), or where none is named in UTF-8 when they
// are valid UTF-8, else in Windows-1251. A byte-order mark of UTF-16 makes it UTF-16 whatever
// is named. Throws UnreadableText for a workbook (xlsx, ods, xls), saying how to save it as
// CSV, and for bytes that start as UTF-16 and are not.
InputText ReadInputText(std::string bytes, const std::optional<std::string>& named, const std::string& source);

}  // namespace physlabs::labkey
