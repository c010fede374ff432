// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_digits.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace physlabs {

#if PHYSLABS_PORTABLE_EXTENDED

DecimalDigits EighteenDigitsOf(Extended value) {
  DecimalDigits result;
  result.Negative = SignBit(value);
  if (value == 0) return result;
  long exponent = 0;
  result.Digits = Extended::DecimalDigitsOf(value, 18, exponent);  // to nearest, ties to even
  result.Exponent = static_cast<int>(exponent);
  return result;
}

#else

namespace {

__extension__ using UInt128 = unsigned __int128;  // GCC and Clang on 64-bit targets

constexpr std::uint64_t kTenTo17 = 100000000000000000ull;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ull;

// 10^0 .. 10^38, every power of ten that 128 bits hold.
constexpr auto kPowersOfTen = [] {
  std::array<UInt128, 39> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// numerator / denominator rounded to nearest, ties to even, as the C library rounds.
UInt128 DivideRoundingToEven(UInt128 numerator, UInt128 denominator) {
  const UInt128 quotient = numerator / denominator;
  const UInt128 remainder = numerator % denominator;
  const UInt128 rest = denominator - remainder;
  if (remainder > rest || (remainder == rest && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// numerator / 2^bits rounded to nearest, ties to even.
UInt128 ShiftRoundingToEven(UInt128 numerator, int bits) {
  if (bits == 0) return numerator;
  const UInt128 quotient = numerator >> bits;
  const UInt128 remainder = numerator & ((UInt128{1} << bits) - 1);
  const UInt128 half = UInt128{1} << (bits - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// The 18-digit integer round(|value| x 10^(18 - e)) for a decimal exponent guess e, computed
// exactly from value = significand x 2^binaryExponent; nothing when 128 bits do not hold it.
std::optional<UInt128> ScaledToEighteenDigits(std::uint64_t significand, int binaryExponent, int e) {
  const int shift = 18 - e;
  if (shift < -38 || shift > 38) return std::nullopt;
  UInt128 numerator = significand;
  if (shift > 0 && __builtin_mul_overflow(numerator, kPowersOfTen[shift], &numerator)) {
    return std::nullopt;
  }
  if (binaryExponent >= 0) {
    if (binaryExponent >= 127 || (numerator >> (127 - binaryExponent)) != 0) return std::nullopt;
    numerator <<= binaryExponent;
    return shift >= 0 ? numerator : DivideRoundingToEven(numerator, kPowersOfTen[-shift]);
  }
  if (shift < 0) return std::nullopt;  // a fraction of a large value: not worth a shortcut
  if (-binaryExponent >= 128) return std::nullopt;
  return ShiftRoundingToEven(numerator, -binaryExponent);
}

// The exact shortcut of EighteenDigitsOf, for finite non-zero values of moderate size.
std::optional<DecimalDigits> EighteenDigitsExactly(Extended value) {
  int binaryExponent = 0;
  const Extended fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
  // A guess at e with 10^(e-1) <= |value| < 10^e, from |value| >= 2^(binaryExponent - 1);
  // the scaling below corrects it.
  int e = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120)) + 1;
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  binaryExponent -= 64;
  const int zeros = __builtin_ctzll(significand);
  significand >>= zeros;
  binaryExponent += zeros;

  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<UInt128> scaled = ScaledToEighteenDigits(significand, binaryExponent, e);
    if (!scaled) return std::nullopt;
    if (*scaled < kTenTo17) {
      --e;
    } else if (*scaled > kTenTo18) {
      ++e;
    } else {
      // Exactly 10^18: the rounding carried into a new digit, as 9.99..95 becomes 1.00..0E1.
      const bool carried = *scaled == kTenTo18;
      std::uint64_t digits = carried ? kTenTo17 : static_cast<std::uint64_t>(*scaled);
      DecimalDigits result;
      result.Negative = std::signbit(value);
      result.Exponent = carried ? e + 1 : e;
      result.Digits.assign(18, '0');
      for (int i = 17; i >= 0; --i, digits /= 10) result.Digits[i] = static_cast<char>('0' + digits % 10);
      return result;
    }
  }
  return std::nullopt;
}

// A pseudo-denormal (biased exponent 0 with the integer bit set) is a valid x87 operand worth
// significand x 2^-16445, as much as the same bits with exponent 1; arithmetic never makes
// one, but frexp and printf read its exponent as that of a denormal. Re-encoded, it is the
// normal number of the same value.
Extended WithoutPseudoDenormal(Extended value) {
  unsigned char bits[sizeof(Extended)];
  std::memcpy(bits, &value, sizeof bits);
  const bool exponentZero = bits[8] == 0 && (bits[9] & 0x7F) == 0;
  if (!exponentZero || (bits[7] & 0x80) == 0) return value;
  bits[8] = 1;
  std::memcpy(&value, bits, sizeof bits);
  return value;
}

}  // namespace

DecimalDigits EighteenDigitsByPrintf(Extended value) {
  value = WithoutPseudoDenormal(value);
  DecimalDigits result;
  result.Negative = std::signbit(value);
  if (value == 0) return result;

  // glibc prints long double correctly rounded to nearest (ties to even): "d.ddd...de+X".
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", std::fabs(value));
  result.Digits.reserve(18);
  result.Digits.push_back(text[0]);
  result.Digits.append(text + 2, 17);
  result.Exponent = std::atoi(text + 20) + 1;  // d.ddd x 10^X is 0.dddd x 10^(X+1)
  return result;
}

DecimalDigits EighteenDigitsOf(Extended value) {
  value = WithoutPseudoDenormal(value);
  if (value == 0) return EighteenDigitsByPrintf(value);
  if (std::optional<DecimalDigits> exact = EighteenDigitsExactly(value)) return *std::move(exact);
  return EighteenDigitsByPrintf(value);
}

#endif

DecimalDigits RoundHalfUp(DecimalDigits digits, int kept) {
  if (kept < 0 || digits.IsZero()) {
    digits.Digits.clear();
    return digits;
  }
  if (kept < static_cast<int>(digits.Digits.size())) {
    const bool roundUp = digits.Digits[kept] >= '5';
    digits.Digits.resize(kept);
    if (roundUp) {
      int i = kept - 1;
      while (i >= 0 && digits.Digits[i] == '9') digits.Digits[i--] = '0';
      if (i >= 0) {
        ++digits.Digits[i];
      } else {  // carry out of the first digit: 999.. becomes 1 with the next exponent
        digits.Digits.assign(1, '1');
        ++digits.Exponent;
      }
    }
  }
  const auto last = digits.Digits.find_last_not_of('0');
  digits.Digits.resize(last == std::string::npos ? 0 : last + 1);
  return digits;
}

DecimalDigits DecimalDigitsOf(Extended value, int kept) {
  return RoundHalfUp(EighteenDigitsOf(value), kept);
}

}  // namespace physlabs
