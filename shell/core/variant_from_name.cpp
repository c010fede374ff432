#include "variant_from_name.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "extended.h"

namespace physlabs {
namespace {

constexpr char kUnrepresentable = '?';

// The length of the well-formed UTF-8 character at the start of `text`, or 0 if malformed.
std::size_t Utf8CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07;
  else return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!continuation(i)) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < kSmallest[length];
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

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
  constexpr Extended kLimit = 2147483648.0L;
  if (!(product > -kLimit && product < kLimit)) return INT32_MIN;
  const auto truncated = static_cast<std::int32_t>(product);
  return truncated < 0 ? -truncated : truncated;
}

}  // namespace physlabs
