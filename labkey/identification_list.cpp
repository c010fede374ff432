// SPDX-License-Identifier: GPL-3.0-or-later
#include "identification_list.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "command_line.h"
#include "failure.h"
#include "utf8.h"

namespace physlabs::labkey {
namespace {

// Folds only A to Z, whatever the locale: "UTF-8" and "Utf8" match, while a spelling such as
// "UTF_8" is left to iconv.
bool NamesUtf8(const std::string& encoding) {
  std::string lower;
  for (const char c : encoding) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "utf-8" || lower == "utf8";
}

// One whole conversion from the initial state; false on an invalid or cut-off sequence.
bool Convert(iconv_t converter, std::string_view from, std::string& to) {
  // The converter is reused from line to line; this reset keeps a line that failed halfway from
  // affecting the next.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  to.clear();
  char* in = const_cast<char*>(from.data());
  std::size_t inLeft = from.size();
  char buffer[256];
  while (true) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    // With the input used up, a null input asks iconv for what it still holds, such as the closing
    // shift sequence of a stateful encoding.
    const std::size_t done = inLeft > 0 ? iconv(converter, &in, &inLeft, &out, &outLeft)
                                        : iconv(converter, nullptr, nullptr, &out, &outLeft);
    to.append(buffer, out - buffer);
    if (done != static_cast<std::size_t>(-1)) {
      // For "abc" in a single-byte encoding the first pass writes three bytes and loops; the
      // second has nothing to write and ends the conversion.
      if (inLeft == 0 && out == buffer) return true;
      continue;
    }
    // E2BIG only means that the buffer is full: its bytes are already appended, and `in` stands
    // where the next pass resumes.
    if (errno != E2BIG) return false;
  }
}

}  // namespace

// A null converter_ is what marks UTF-8 for IsUtf8, Decode and the destructor.
LineDecoder::LineDecoder(const std::string& encoding) : encoding_(encoding) {
  if (NamesUtf8(encoding)) return;
  // iconv takes "" for the locale's encoding; here an encoding is always named.
  const iconv_t toUtf8 = encoding.empty() ? reinterpret_cast<iconv_t>(-1)
                                          : iconv_open("UTF-8", encoding.c_str());
  if (toUtf8 == reinterpret_cast<iconv_t>(-1)) {
    throw UsageError("unknown input encoding '" + encoding + "'");
  }
  converter_ = toUtf8;
  // The list is cut into lines before decoding, so the encoding must write "\r\n" as those
  // two bytes.
  const iconv_t fromUtf8 = iconv_open(encoding.c_str(), "UTF-8");
  std::string lineEnd;
  // The handle is tested first, as Convert must not get a failed one. UTF-16 fails the comparison
  // because it writes two bytes for each of the two characters.
  const bool asciiLineEnd = fromUtf8 != reinterpret_cast<iconv_t>(-1) &&
                            Convert(fromUtf8, "\r\n", lineEnd) && lineEnd == "\r\n";
  if (fromUtf8 != reinterpret_cast<iconv_t>(-1)) iconv_close(fromUtf8);
  if (!asciiLineEnd) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    iconv_close(toUtf8);
    converter_ = nullptr;
    throw UsageError("input encoding '" + encoding + "' does not end its lines in a newline byte");
  }
}

LineDecoder::~LineDecoder() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

// On false, `utf8` may hold the invalid line or the part converted so far.
bool LineDecoder::Decode(std::string_view line, std::string& utf8) const {
  if (converter_ == nullptr) {
    utf8.assign(line);
    return IsValidUtf8(line);
  }
  const std::lock_guard<std::mutex> lock(converting_);
  return Convert(static_cast<iconv_t>(converter_), line, utf8) && IsValidUtf8(utf8);
}

std::string_view TakeLine(std::string_view& input) {
  // Two searches for one byte each are quicker than one for either.
  const std::size_t feed = std::min(input.find('\n'), input.size());
  const std::size_t end = std::min(input.substr(0, feed).find('\r'), feed);
  const std::string_view line = input.substr(0, end);
  // For "a\r\nb" `feed` is 2 and `end` is 1, so two bytes go and "b" remains. A last line without
  // an ending removes nothing more.
  const std::size_t endLength = end == input.size() ? 0 : input.compare(end, 2, "\r\n") == 0 ? 2 : 1;
  input.remove_prefix(end + endLength);
  return line;
}

IdentificationList SplitIdentifications(std::string_view input, const LineDecoder& decoder,
                                        const std::string& source) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (decoder.IsUtf8() && input.starts_with(kByteOrderMark)) input.remove_prefix(kByteOrderMark.size());
  IdentificationList list;
  std::size_t lineNumber = 0;
  std::string text;
  while (!input.empty()) {
    ++lineNumber;
    const std::string_view line = TakeLine(input);
    if (line.empty()) {
      ++list.EmptyLines;
      continue;
    }
    if (!decoder.Decode(line, text)) {
      throw Failure("line " + std::to_string(lineNumber) + " of " + source + " is not valid " +
                    (decoder.IsUtf8() ? std::string("UTF-8") : decoder.Encoding()));
    }
    list.Identifications.push_back(std::move(text));
  }
  return list;
}

std::string ReadStandardInput() {
  std::string all;
  char buffer[65536];
  while (true) {
    // A read may return less than the buffer holds, so only zero ends the input; an interrupted
    // call is repeated.
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
      all.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return all;
    } else if (errno != EINTR) {
      throw Failure("cannot read standard input: " + SystemReason(errno));
    }
  }
}

}  // namespace physlabs::labkey
