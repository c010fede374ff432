// SPDX-License-Identifier: GPL-3.0-or-later
// ToWindows1251 against the GNU C library's iconv, which the variant numbers were first taken
// from: iconv converts UTF-8 to WINDOWS-1251 and stops at each character the code page lacks
// and at each malformed sequence, which then give "?" (one per character, one per malformed
// byte). The core's own table must give the same bytes for every text; where the C library is
// another (Emscripten's musl), only the core's table runs.
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "utf8.h"
#include "variant_from_name.h"

namespace physlabs {
namespace {

std::string GlibcWindows1251(std::string_view utf8) {
  static const iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "no WINDOWS-1251 in iconv";
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outAt = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) break;
    const std::size_t length = Utf8CharacterLength(std::string_view(in, inLeft));
    const std::size_t skip = length == 0 ? 1 : length;
    *outAt++ = '?';
    --outLeft;
    in += skip;
    inLeft -= skip;
  }
  out.resize(out.size() - outLeft);
  return out;
}

std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char b : bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    hex += kDigits[static_cast<unsigned char>(b) >> 4];
    hex += kDigits[static_cast<unsigned char>(b) & 15];
    hex += ' ';
  }
  return hex;
}

// Collects the texts on which the two differ; a failure lists the first few.
struct Differences {
  std::vector<std::string> texts;
  void Check(std::string_view text) {
    if (ToWindows1251(text) != GlibcWindows1251(text) && texts.size() < 10) texts.push_back(Hex(text));
  }
  std::string List() const {
    std::string list;
    for (const std::string& t : texts) list += "\n  " + t;
    return list;
  }
};

// Every character, within text and alone: a character of the code page gives its byte,
// any other (surrogate code points are not characters and cannot be encoded) one "?".
TEST(Windows1251AgainstGlibc, SameBytesForEveryCharacter) {
  Differences differences;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    differences.Check(Utf8Of(c));
    differences.Check("я" + Utf8Of(c) + "b");
  }
  EXPECT_TRUE(differences.texts.empty()) << differences.List();
}

// Every text of one or two bytes (lone continuation bytes, leads without their continuation,
// overlong two-byte forms, bytes that never occur in UTF-8) and longer malformed forms.
TEST(Windows1251AgainstGlibc, SameBytesForMalformedUtf8) {
  Differences differences;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      differences.Check(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
  }
  for (const char* text : {
           "\xE0\x80\x80", "\xE0\x9F\xBF", "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF",  // overlong
           "\xED\xA0\x80", "\xED\xBF\xBF", "\xED\xA0\x80\xED\xB0\x80",  // surrogates, a pair too
           "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF7\xBF\xBF\xBF",  // beyond U+10FFFF
           "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80",          // five and six bytes
           "\xE2\x82", "\xE2\x82" "A", "\xF0\x9F\x98", "\xF0\x9F\x98" "\xD0\xAF",  // cut off
           "\xD0\xAF\xE2\x82\xAC\x80\xBF\xD0", "\xEF\xBB\xBF" "a", "\xEF\xBF\xBE\xEF\xBF\xBF",
       }) {
    differences.Check(text);
  }
  EXPECT_TRUE(differences.texts.empty()) << differences.List();
}

}  // namespace
}  // namespace physlabs
#endif
