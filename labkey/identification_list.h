// SPDX-License-Identifier: GPL-3.0-or-later
// The identifications of a list on standard input: one a line, as a teacher saves a group's list.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace physlabs::labkey {

// Turns one line of the list into UTF-8: the identity for UTF-8, iconv for another encoding.
class LineDecoder {
 public:
  // Throws UsageError for an encoding that iconv does not know or whose lines do not end in
  // the newline byte (UTF-16, for one).
  explicit LineDecoder(const std::string& encoding);
  ~LineDecoder();
  LineDecoder(const LineDecoder&) = delete;
  LineDecoder& operator=(const LineDecoder&) = delete;

  bool IsUtf8() const { return converter_ == nullptr; }
  const std::string& Encoding() const { return encoding_; }
  // False when the line is not valid in the encoding. Safe on several threads at once.
  bool Decode(std::string_view line, std::string& utf8) const;

 private:
  std::string encoding_;
  void* converter_ = nullptr;  // iconv_t, or none for UTF-8
  mutable std::mutex converting_;  // iconv_t keeps its state between calls
};

struct IdentificationList {
  std::vector<std::string> Identifications;
  std::size_t EmptyLines = 0;  // skipped: an empty line is no student
};

// The first line of `input`, taken off it with its end: a line feed, a carriage return and a
// line feed, or a carriage return alone (an old Mac's lists), as a pasted text ends there.
std::string_view TakeLine(std::string_view& input);

// The line's end (see TakeLine) is not part of an identification, a UTF-8 byte-order mark
// at the start is not part of the first; every other character, blanks included, is kept.
// Throws Failure naming the first line that is not valid in the encoding, and `source`.
IdentificationList SplitIdentifications(std::string_view input, const LineDecoder& decoder,
                                        const std::string& source = "standard input");

// All of standard input; throws Failure when it cannot be read (a directory, a closed one).
std::string ReadStandardInput();

}  // namespace physlabs::labkey
