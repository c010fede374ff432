// SPDX-License-Identifier: GPL-3.0-or-later
#include "portable_extended.h"

#include <cstring>
#include <ostream>

#include "mpfr_x87_range.h"
#include "x87_format.h"

namespace physlabs {

// The helpers that reach the MPFR value inside.
struct PortableExtendedAccess {
  static mpfr_ptr Get(PortableExtended& x) noexcept { return x.Get(); }
  static mpfr_srcptr Get(const PortableExtended& x) noexcept { return x.Get(); }

  // Runs `op` into a fresh value, then brings the 64-bit result into the subnormal range with
  // its ternary value, so that the two steps are one rounding of the exact result.
  template <class Op>
  static PortableExtended Rounded(Op op) noexcept {
    const MpfrX87Range range;
    PortableExtended result;
    const int ternary = op(result.Get());
    mpfr_subnormalize(result.Get(), ternary, MPFR_RNDN);
    return result;
  }
};

using Access = PortableExtendedAccess;

PortableExtended::PortableExtended() noexcept {
  mpfr_custom_init(limbs_, kPrecision);
  mpfr_custom_init_set(&value_, MPFR_ZERO_KIND, 0, kPrecision, limbs_);
}

PortableExtended::PortableExtended(const PortableExtended& other) noexcept {
  value_ = other.value_;
  std::memcpy(limbs_, other.limbs_, sizeof limbs_);
  mpfr_custom_move(&value_, limbs_);
}

PortableExtended& PortableExtended::operator=(const PortableExtended& other) noexcept {
  if (this != &other) {
    value_ = other.value_;
    std::memcpy(limbs_, other.limbs_, sizeof limbs_);
    mpfr_custom_move(&value_, limbs_);
  }
  return *this;
}

// Integers of up to 64 bits and doubles fit the 64-bit significand and the exponent range:
// these conversions are exact and need no subnormal step.
void PortableExtended::SetSigned(long long value) noexcept {
  mpfr_custom_init(limbs_, kPrecision);
  mpfr_custom_init_set(&value_, MPFR_ZERO_KIND, 0, kPrecision, limbs_);
  const MpfrX87Range range;
  mpfr_set_sj(&value_, value, MPFR_RNDN);
}

void PortableExtended::SetUnsigned(unsigned long long value) noexcept {
  mpfr_custom_init(limbs_, kPrecision);
  mpfr_custom_init_set(&value_, MPFR_ZERO_KIND, 0, kPrecision, limbs_);
  const MpfrX87Range range;
  mpfr_set_uj(&value_, value, MPFR_RNDN);
}

PortableExtended::PortableExtended(double value) noexcept : PortableExtended() {
  const MpfrX87Range range;
  mpfr_set_d(&value_, value, MPFR_RNDN);
}

PortableExtended::PortableExtended(long double value) noexcept : PortableExtended() {
  // Where long double is wider (binary128), one rounding into the format.
  *this = Access::Rounded([value](mpfr_ptr r) { return mpfr_set_ld(r, value, MPFR_RNDN); });
}

PortableExtended::operator double() const noexcept { return mpfr_get_d(&value_, MPFR_RNDN); }

long long PortableExtended::TruncatedToInteger() const noexcept {
  return mpfr_get_sj(&value_, MPFR_RNDZ);
}

PortableExtended operator+(const PortableExtended& a, const PortableExtended& b) noexcept {
  return Access::Rounded([&](mpfr_ptr r) { return mpfr_add(r, a.Get(), b.Get(), MPFR_RNDN); });
}

PortableExtended operator-(const PortableExtended& a, const PortableExtended& b) noexcept {
  return Access::Rounded([&](mpfr_ptr r) { return mpfr_sub(r, a.Get(), b.Get(), MPFR_RNDN); });
}

PortableExtended operator*(const PortableExtended& a, const PortableExtended& b) noexcept {
  return Access::Rounded([&](mpfr_ptr r) { return mpfr_mul(r, a.Get(), b.Get(), MPFR_RNDN); });
}

PortableExtended operator/(const PortableExtended& a, const PortableExtended& b) noexcept {
  return Access::Rounded([&](mpfr_ptr r) { return mpfr_div(r, a.Get(), b.Get(), MPFR_RNDN); });
}

PortableExtended operator-(const PortableExtended& a) noexcept {
  PortableExtended result = a;
  mpfr_neg(result.Get(), result.Get(), MPFR_RNDN);  // exact, the sign of zeros included
  return result;
}

bool operator==(const PortableExtended& a, const PortableExtended& b) noexcept {
  return mpfr_equal_p(a.Get(), b.Get()) != 0;
}

bool operator<(const PortableExtended& a, const PortableExtended& b) noexcept {
  return mpfr_less_p(a.Get(), b.Get()) != 0;
}

bool operator<=(const PortableExtended& a, const PortableExtended& b) noexcept {
  return mpfr_lessequal_p(a.Get(), b.Get()) != 0;
}

PortableExtended Abs(const PortableExtended& x) noexcept {
  PortableExtended result = x;
  mpfr_abs(result.Get(), result.Get(), MPFR_RNDN);
  return result;
}

PortableExtended Log(const PortableExtended& x) noexcept {
  return Access::Rounded([&](mpfr_ptr r) { return mpfr_log(r, x.Get(), MPFR_RNDN); });
}

PortableExtended Exp(const PortableExtended& x) noexcept {
  return Access::Rounded([&](mpfr_ptr r) { return mpfr_exp(r, x.Get(), MPFR_RNDN); });
}

bool IsInf(const PortableExtended& x) noexcept { return mpfr_inf_p(x.Get()) != 0; }
bool IsNaN(const PortableExtended& x) noexcept { return mpfr_nan_p(x.Get()) != 0; }
bool IsFinite(const PortableExtended& x) noexcept { return mpfr_number_p(x.Get()) != 0; }
bool SignBit(const PortableExtended& x) noexcept { return mpfr_signbit(x.Get()) != 0; }

std::string PortableExtended::DecimalDigitsOf(const PortableExtended& x, int count, long& exponent) {
  const MpfrX87Range range;
  const PortableExtended magnitude = Abs(x);
  std::string digits(static_cast<std::size_t>(count) + 2, '\0');
  mpfr_exp_t e = 0;
  mpfr_get_str(digits.data(), &e, 10, static_cast<std::size_t>(count), magnitude.Get(), MPFR_RNDN);
  digits.resize(static_cast<std::size_t>(count));
  exponent = static_cast<long>(e);
  return digits;
}

std::optional<PortableExtended> PortableExtended::FromDecimal(const char* text) {
  const PortableExtended value = Access::Rounded(
      [&](mpfr_ptr r) { return mpfr_strtofr(r, text, nullptr, 10, MPFR_RNDN); });
  if (IsInf(value)) return std::nullopt;
  return value;
}

PortableExtended PortableExtended::Infinity() noexcept {
  PortableExtended result;
  mpfr_set_inf(result.Get(), 1);
  return result;
}

PortableExtended PortableExtended::QuietNaN() noexcept {
  PortableExtended result;
  mpfr_set_nan(result.Get());
  return result;
}

PortableExtended PortableExtended::Max() noexcept {
  PortableExtended result = Infinity();
  const MpfrX87Range range;
  mpfr_nextbelow(result.Get());
  return result;
}

PortableExtended PortableExtended::MinNormal() noexcept {
  return Access::Rounded([](mpfr_ptr r) { return mpfr_set_si_2exp(r, 1, x87::kMinNormalExponent, MPFR_RNDN); });
}

PortableExtended PortableExtended::DenormMin() noexcept {
  return Access::Rounded([](mpfr_ptr r) { return mpfr_set_si_2exp(r, 1, x87::kMinSubnormalExponent, MPFR_RNDN); });
}

PortableExtended PortableExtended::Epsilon() noexcept {
  return Access::Rounded([](mpfr_ptr r) { return mpfr_set_si_2exp(r, 1, -63, MPFR_RNDN); });
}

PortableExtended::Encoding PortableExtended::Encode() const noexcept {
  Encoding encoding{.Negative = SignBit(*this), .BiasedExponent = 0, .Significand = 0};
  if (mpfr_nan_p(&value_)) {
    encoding.Negative = false;  // NaNs are compared as NaNs, whatever their payload and sign
    encoding.BiasedExponent = 0x7fff;
    encoding.Significand = 0xc000000000000000ull;
  } else if (mpfr_inf_p(&value_)) {
    encoding.BiasedExponent = 0x7fff;
    encoding.Significand = 0x8000000000000000ull;
  } else if (!mpfr_zero_p(&value_)) {
    const mpfr_exp_t e = mpfr_get_exp(&value_);  // |x| = m x 2^e, 1/2 <= m < 1
    // The significand as a whole number, read through MPFR rather than from the limbs, whose
    // size and count are GMP's choice (one of 64 bits on x86-64, two of 32 on wasm32): a
    // normal value scaled to 2^63 <= s < 2^64, a subnormal one in units of 2^-16445. Both
    // scalings are exact and stay far inside the exponent range.
    const mpfr_exp_t binaryExponent = e - 1;  // |x| = 1.f x 2^(e - 1)
    const bool normal = binaryExponent >= x87::kMinNormalExponent;
    if (normal) encoding.BiasedExponent = static_cast<std::uint16_t>(binaryExponent + x87::kExponentBias);
    PortableExtended scaled;
    mpfr_mul_2si(&scaled.value_, &value_, normal ? x87::kSignificandBits - e : -x87::kMinSubnormalExponent,
                 MPFR_RNDN);
    mpfr_abs(&scaled.value_, &scaled.value_, MPFR_RNDN);
    encoding.Significand = mpfr_get_uj(&scaled.value_, MPFR_RNDZ);
  }
  return encoding;
}

std::ostream& operator<<(std::ostream& out, const PortableExtended& x) {
  if (IsNaN(x)) return out << "NaN";
  if (IsInf(x)) return out << (SignBit(x) ? "-inf" : "inf");
  if (mpfr_zero_p(Access::Get(x))) return out << (SignBit(x) ? "-0" : "0");
  long exponent = 0;
  const std::string digits = PortableExtended::DecimalDigitsOf(x, 18, exponent);
  return out << (SignBit(x) ? "-" : "") << "0." << digits << "e" << exponent;
}

}  // namespace physlabs
