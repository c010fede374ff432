// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant_from_name.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "extended.h"
#include "utf8.h"

namespace physlabs {
namespace {

constexpr char kUnrepresentable = '?';

class Utf8ToWindows1251 {
 public:
  Utf8ToWindows1251() : cd_(iconv_open("WINDOWS-1251", "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("the C library cannot convert UTF-8 to WINDOWS-1251");
    }
  }
  ~Utf8ToWindows1251() { iconv_close(cd_); }
  Utf8ToWindows1251(const Utf8ToWindows1251&) = delete;
  Utf8ToWindows1251& operator=(const Utf8ToWindows1251&) = delete;

  std::string Convert(std::string_view utf8) {
    std::string out(utf8.size(), '\0');  // never longer: at most one byte per character
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (iconv(cd_, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) break;
      // Stopped at a character the code page lacks, or at malformed or cut-off input:
      // one "?" for that character (or for that one byte), then go on after it.
      const std::size_t length = Utf8CharacterLength(std::string_view(in, inLeft));
      const std::size_t skip = length == 0 ? 1 : length;
      *outAt++ = kUnrepresentable;
      --outLeft;
      in += skip;
      inLeft -= skip;
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string ToWindows1251(std::string_view utf8) {
  thread_local Utf8ToWindows1251 converter;
  return converter.Convert(utf8);
}

int VariantFromName(std::string_view utf8) {
  double sum = 0;  // a whole number, held as a 64-bit value
  for (const char byte : ToWindows1251(utf8)) sum += static_cast<signed char>(byte);
  constexpr double kTenth = 0.1;
  const Extended product = static_cast<Extended>(sum) * static_cast<Extended>(kTenth);
  // Truncated toward zero to 32 bits. Beyond that range (a name of some 170 million letters)
  // the x87 store gives its "integer indefinite" INT_MIN, whose absolute value is itself.
  const Extended kLimit = 2147483648.0;  // 2^31, exact in every format
  if (!(product > -kLimit && product < kLimit)) return INT32_MIN;
  const auto truncated = static_cast<std::int32_t>(product);
  return truncated < 0 ? -truncated : truncated;
}

}  // namespace physlabs
