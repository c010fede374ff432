// SPDX-License-Identifier: GPL-3.0-or-later
// The x87 80-bit extended format, computed with MPFR where the compiler's long double is some
// other format (64-bit ARM Linux: 128 bits; ARM Macs and Microsoft's compiler: 64 bits).
//
// A value is an MPFR number of 64-bit precision kept inside the x87 exponent range:
//  - the largest finite value is (1 - 2^-64) x 2^16384, the smallest normal 2^-16382 and the
//    smallest subnormal 2^-16445; below 2^-16382 the significand loses bits as the x87 one does;
//  - every operation is rounded once to nearest, ties to even, into that format (MPFR rounds
//    to 64 bits and then, with its ternary value, to the subnormal's precision, which is the
//    single rounding of the exact result);
//  - a result beyond the largest finite value is an infinity; signed zeros, infinities and
//    NaNs follow IEEE 754 as the x87 unit does with its exceptions masked.
// Conversions from double and from integers are exact; to double, rounded to nearest with
// ties to even, subnormal doubles included.
#pragma once

// <stdint.h> before <mpfr.h>: it declares the intmax_t conversions only after it.
#include <stdint.h>

#include <mpfr.h>

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>

#include "x87_format.h"

namespace physlabs {

class PortableExtended {
 public:
  static constexpr int kPrecision = x87::kSignificandBits;

  PortableExtended() noexcept;  // +0
  template <std::integral T>
  PortableExtended(T value) noexcept {  // implicit and exact, as the hardware loads an integer
    if constexpr (std::is_signed_v<T>) {
      SetSigned(static_cast<long long>(value));
    } else {
      SetUnsigned(static_cast<unsigned long long>(value));
    }
  }
  PortableExtended(float value) noexcept : PortableExtended(static_cast<double>(value)) {}
  PortableExtended(double value) noexcept;       // exact
  PortableExtended(long double value) noexcept;  // exact where long double has <= 64 bits

  PortableExtended(const PortableExtended& other) noexcept;
  PortableExtended& operator=(const PortableExtended& other) noexcept;
  ~PortableExtended() = default;  // the significand lives inside the object

  // Rounded to nearest, ties to even; beyond the double range an infinity.
  explicit operator double() const noexcept;
  // Truncated toward zero, as a C++ conversion; the value must fit.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  explicit operator T() const noexcept {
    return static_cast<T>(TruncatedToInteger());
  }
  // Not zero, as for a built-in floating-point value (a NaN is true).
  explicit operator bool() const noexcept { return !mpfr_zero_p(&value_); }

  friend PortableExtended operator+(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend PortableExtended operator-(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend PortableExtended operator*(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend PortableExtended operator/(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend PortableExtended operator-(const PortableExtended& a) noexcept;
  PortableExtended& operator+=(const PortableExtended& b) noexcept { return *this = *this + b; }
  PortableExtended& operator-=(const PortableExtended& b) noexcept { return *this = *this - b; }
  PortableExtended& operator*=(const PortableExtended& b) noexcept { return *this = *this * b; }
  PortableExtended& operator/=(const PortableExtended& b) noexcept { return *this = *this / b; }

  // IEEE comparisons: every one but != is false when a NaN takes part.
  friend bool operator==(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend bool operator<(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend bool operator<=(const PortableExtended& a, const PortableExtended& b) noexcept;
  friend bool operator>(const PortableExtended& a, const PortableExtended& b) noexcept { return b < a; }
  friend bool operator>=(const PortableExtended& a, const PortableExtended& b) noexcept { return b <= a; }

  friend PortableExtended Abs(const PortableExtended& x) noexcept;
  // The natural logarithm and the exponential, correctly rounded into the format.
  friend PortableExtended Log(const PortableExtended& x) noexcept;
  friend PortableExtended Exp(const PortableExtended& x) noexcept;
  friend bool IsInf(const PortableExtended& x) noexcept;
  friend bool IsNaN(const PortableExtended& x) noexcept;
  friend bool IsFinite(const PortableExtended& x) noexcept;
  friend bool SignBit(const PortableExtended& x) noexcept;

  // `count` significant decimal digits of |x| (finite, non-zero), rounded to nearest with ties
  // to even, and the decimal exponent e with |x| ~ 0.d1 d2 ... x 10^e.
  static std::string DecimalDigitsOf(const PortableExtended& x, int count, long& exponent);
  // A decimal text "[-]digits e[-]exponent" rounded once into the format; nothing when it
  // lies beyond the largest finite value.
  static std::optional<PortableExtended> FromDecimal(const char* text);

  static PortableExtended Infinity() noexcept;
  static PortableExtended QuietNaN() noexcept;
  static PortableExtended Max() noexcept;
  static PortableExtended MinNormal() noexcept;
  static PortableExtended DenormMin() noexcept;
  static PortableExtended Epsilon() noexcept;

  // Sign, biased 15-bit exponent and 64-bit significand with its explicit integer bit, laid out
  // as the x87 unit stores them; what a differential test compares with the hardware's bytes.
  struct Encoding {
    bool Negative;
    std::uint16_t BiasedExponent;
    std::uint64_t Significand;
    bool operator==(const Encoding&) const = default;
  };
  Encoding Encode() const noexcept;

 private:
  static constexpr int kLimbs = (kPrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

  mpfr_ptr Get() noexcept { return &value_; }
  mpfr_srcptr Get() const noexcept { return &value_; }
  void SetSigned(long long value) noexcept;
  void SetUnsigned(unsigned long long value) noexcept;
  long long TruncatedToInteger() const noexcept;

  __mpfr_struct value_;
  mp_limb_t limbs_[kLimbs];

  friend struct PortableExtendedAccess;
};

PortableExtended Abs(const PortableExtended& x) noexcept;
PortableExtended Log(const PortableExtended& x) noexcept;
PortableExtended Exp(const PortableExtended& x) noexcept;
bool IsInf(const PortableExtended& x) noexcept;
bool IsNaN(const PortableExtended& x) noexcept;
bool IsFinite(const PortableExtended& x) noexcept;
bool SignBit(const PortableExtended& x) noexcept;

// The 18 significant digits that failing test messages show.
std::ostream& operator<<(std::ostream& out, const PortableExtended& x);

}  // namespace physlabs

template <>
class std::numeric_limits<physlabs::PortableExtended> {
 public:
  using T = physlabs::PortableExtended;
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = false;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = physlabs::x87::kMinNormalExponent + 1;  // C's 0.1f x 2^e form
  static constexpr int max_exponent = physlabs::x87::kMaxExponent + 1;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent10 = 4932;
  static T min() noexcept { return T::MinNormal(); }
  static T max() noexcept { return T::Max(); }
  static T lowest() noexcept { return -T::Max(); }
  static T epsilon() noexcept { return T::Epsilon(); }
  static T infinity() noexcept { return T::Infinity(); }
  static T quiet_NaN() noexcept { return T::QuietNaN(); }
  static T denorm_min() noexcept { return T::DenormMin(); }
};
