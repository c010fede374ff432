// SPDX-License-Identifier: GPL-3.0-or-later
// FloatToStr and FloatToStrF on every bit pattern of the extended format (NaNs, infinities,
// subnormals, and the encodings that arithmetic never produces), every precision and every
// digits value, under both separators. The expected text is built from an exact reference:
// MPFR's 18 significant digits of the value (rounded to nearest), cut by the half-up rule.
#include <cstdint>  // first: mpfr.h declares its intmax_t functions only after it
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "float_to_str.h"

namespace {

using physlabs::Extended;
using physlabs::TFloatFormat;
using physlabs::TFormatSettings;

// An extended value as its 80 bits: the sign, the 15-bit biased exponent and the 64-bit
// significand whose top bit is the explicit integer bit.
struct Bits {
  bool Negative;
  int BiasedExponent;
  std::uint64_t Significand;
};

// 0.Digits x 10^Exponent, Digits without leading or trailing zeros; empty for zero.
struct Reference {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

enum class Kind { Finite, Infinity, NaN };

// What the x87 unit makes of an encoding: exponent 7FFF with the bare integer bit is an
// infinity and anything else there a NaN; an "unnormal" (exponent not 0, integer bit clear)
// is an invalid operand, a NaN to every operation; a pseudo-denormal (exponent 0, integer
// bit set) is read as the value its bits give.
Kind KindOf(const Bits& bits) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.BiasedExponent == 0x7FFF) return bits.Significand == kIntegerBit ? Kind::Infinity : Kind::NaN;
  if (bits.BiasedExponent != 0 && (bits.Significand & kIntegerBit) == 0) return Kind::NaN;
  return Kind::Finite;
}

Reference EighteenDigits(const Bits& bits) {
  Reference reference;
  reference.Negative = bits.Negative;
  if (bits.Significand == 0) return reference;
  const long binaryExponent = std::max(bits.BiasedExponent, 1) - 16383 - 63;
  mpfr_t x;
  mpfr_init2(x, 64);
  mpfr_set_uj_2exp(x, bits.Significand, binaryExponent, MPFR_RNDN);  // exact
  mpfr_exp_t exponent = 0;
  char* digits = mpfr_get_str(nullptr, &exponent, 10, 18, x, MPFR_RNDN);
  reference.Digits = digits;
  reference.Exponent = static_cast<int>(exponent);
  mpfr_free_str(digits);
  mpfr_clear(x);
  return reference;
}

void StripTrailingZeros(Reference& r) {
  while (!r.Digits.empty() && r.Digits.back() == '0') r.Digits.pop_back();
}

// The first `kept` digits, plus one in the last of them when the first dropped digit is 5..9.
Reference HalfUp(Reference r, int kept) {
  if (kept < 0 || r.Digits.empty()) {
    r.Digits.clear();
    return r;
  }
  if (kept < static_cast<int>(r.Digits.size())) {
    const bool up = r.Digits[kept] >= '5';
    // "0" in front takes a carry out of the first digit.
    std::string number = "0" + r.Digits.substr(0, kept);
    if (up) {
      for (std::size_t i = number.size(); i-- > 0;) {
        if (number[i] == '9') {
          number[i] = '0';
        } else {
          ++number[i];
          break;
        }
      }
    }
    if (number[0] == '1') {
      r.Digits = number;
      ++r.Exponent;
    } else {
      r.Digits = number.substr(1);
    }
  }
  StripTrailingZeros(r);
  return r;
}

std::string Zeros(int count) { return std::string(std::max(count, 0), '0'); }

// The general form with `precision` digits: exponent form beyond the fixed form's reach.
std::string General(const Reference& d, int precision, const TFormatSettings& s) {
  if (d.Digits.empty()) return "0";
  const std::string sign = d.Negative ? "-" : "";
  const int n = static_cast<int>(d.Digits.size());
  const int e = d.Exponent;
  if (e > precision || e < -3) {
    return sign + d.Digits[0] + (n > 1 ? s.DecimalSeparator + d.Digits.substr(1) : "") + "E" +
           std::to_string(e - 1);
  }
  if (e <= 0) return sign + "0" + s.DecimalSeparator + Zeros(-e) + d.Digits;
  const std::string padded = d.Digits + Zeros(e - n);
  return sign + padded.substr(0, e) + (n > e ? s.DecimalSeparator + padded.substr(e) : "");
}

std::string Fixed(const Reference& eighteen, bool grouped, int precision, int digits,
                  const TFormatSettings& s) {
  const Reference d = HalfUp(eighteen, std::min(precision, eighteen.Exponent + digits));
  if (!d.Digits.empty() && d.Exponent > precision) return General(HalfUp(eighteen, precision), precision, s);
  const bool zero = d.Digits.empty();
  const int e = zero ? 0 : d.Exponent;
  const int n = static_cast<int>(d.Digits.size());
  std::string integer = e <= 0 ? "0" : (d.Digits + Zeros(e - n)).substr(0, e);
  if (grouped) {
    for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3) {
      integer.insert(at, s.ThousandSeparator);
    }
  }
  std::string text = (d.Negative && !zero ? "-" : "") + integer;
  if (digits > 0) {
    std::string fraction = Zeros(std::min(-e, digits)) + (n > std::max(e, 0) ? d.Digits.substr(std::max(e, 0)) : "");
    if (static_cast<int>(fraction.size()) > digits) return "<more than the fraction's digits>";
    text += s.DecimalSeparator + fraction + Zeros(digits - static_cast<int>(fraction.size()));
  }
  return text;
}

std::string Expected(const Bits& bits, int format, int precision, int digits, const TFormatSettings& s) {
  switch (KindOf(bits)) {
    case Kind::Infinity: return bits.Negative ? "-INF" : "INF";
    case Kind::NaN: return "NAN";
    case Kind::Finite: break;
  }
  const Reference eighteen = EighteenDigits(bits);
  precision = std::clamp(precision, 2, 18);
  digits = std::clamp(digits, 0, 18);
  if (format == physlabs::ffGeneral) return General(HalfUp(eighteen, precision), precision, s);
  return Fixed(eighteen, format == physlabs::ffNumber, precision, digits, s);
}

void Compare(const std::string& actual, const std::string& expected, const char* call,
             const Bits& bits, int precision, int digits) {
  if (actual == expected) return;
  std::fprintf(stderr, "%s of sign %d exponent %04X significand %016llX, precision %d, digits %d:\n"
               "  gives    '%s'\n  expected '%s'\n",
               call, bits.Negative, bits.BiasedExponent,
               static_cast<unsigned long long>(bits.Significand), precision, digits,
               actual.c_str(), expected.c_str());
  std::abort();
}

template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = std::min(sizeof value, size);
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

Bits BitsOf(Extended value) {
  unsigned char raw[sizeof(Extended)];
  std::memcpy(raw, &value, sizeof raw);
  Bits bits{};
  std::memcpy(&bits.Significand, raw, 8);
  const unsigned top = raw[8] | (raw[9] << 8);
  bits.Negative = (top & 0x8000) != 0;
  bits.BiasedExponent = static_cast<int>(top & 0x7FFF);
  return bits;
}

void CheckAll(Extended value, int precision, int digits) {
  const Bits bits = BitsOf(value);
  for (const TFormatSettings& s : {TFormatSettings::Russian(), TFormatSettings::English()}) {
    Compare(physlabs::FloatToStr(value, s), Expected(bits, physlabs::ffGeneral, 15, 0, s),
            "FloatToStr", bits, 15, 0);
    for (const TFloatFormat format : {physlabs::ffGeneral, physlabs::ffFixed, physlabs::ffNumber}) {
      Compare(physlabs::FloatToStrF(value, format, precision, digits, s),
              Expected(bits, format, precision, digits, s),
              format == physlabs::ffGeneral ? "FloatToStrF ffGeneral"
              : format == physlabs::ffFixed ? "FloatToStrF ffFixed"
                                            : "FloatToStrF ffNumber",
              bits, precision, digits);
    }
  }
}

}  // namespace

// The input: the value's 10 bytes (little-endian, as in memory), then the precision and the
// digits as 32-bit integers; missing bytes are zeros.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char raw[sizeof(Extended)] = {};
  const std::size_t valueBytes = std::min<std::size_t>(10, size);
  std::memcpy(raw, data, valueBytes);
  data += valueBytes;
  size -= valueBytes;
  const auto precision = Take<std::int32_t>(data, size);
  const auto digits = Take<std::int32_t>(data, size);

  Extended value;
  std::memcpy(&value, raw, sizeof value);
  CheckAll(value, precision, digits);
  // The tables mostly show values stored to 64 bits: the same value rounded to a double.
  if (KindOf(BitsOf(value)) == Kind::Finite && std::fabs(value) <= DBL_MAX) {
    CheckAll(static_cast<double>(value), precision, digits);
  }
  return 0;
}
