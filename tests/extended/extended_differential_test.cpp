// SPDX-License-Identifier: GPL-3.0-or-later
// PortableExtended against the x87 unit itself (long double on x86-64), operation by operation:
// random and boundary operands of +, -, *, /, the conversions to and from double, reading a
// decimal text and the 18 decimal digits, compared bit for bit.
#include <gtest/gtest.h>

#include "x87_functions.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "decimal_digits.h"
#include "exceptions.h"
#include "extended.h"
#include "portable_extended.h"

namespace physlabs {
namespace {

static_assert(LDBL_MANT_DIG == 64, "the reference is the x87 long double");

using X = PortableExtended;
using Encoding = X::Encoding;

Encoding NativeEncoding(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof bytes);
  Encoding encoding{};
  std::memcpy(&encoding.Significand, bytes, 8);
  std::uint16_t signAndExponent = 0;
  std::memcpy(&signAndExponent, bytes + 8, 2);
  encoding.Negative = (signAndExponent & 0x8000) != 0;
  encoding.BiasedExponent = signAndExponent & 0x7fff;
  if (std::isnan(value)) encoding = {false, 0x7fff, 0xc000000000000000ull};  // as Encode() gives NaNs
  return encoding;
}

long double FromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
  // Canonical encodings only: the integer bit is set exactly when the exponent is not zero.
  significand = biasedExponent == 0 ? significand & ~(1ull << 63) : significand | (1ull << 63);
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  const std::uint16_t signAndExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::string Hex(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", value);
  return text;
}

// Operands drawn so that the interesting cases are frequent: the ends of the exponent range,
// neighbouring exponents (cancellation, ties), and significands with few bits (exact ties).
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
  double Unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }

  std::uint64_t Significand() {
    switch (Uniform(0, 3)) {
      case 0: return Bits() & ~((1ull << Uniform(0, 62)) - 1);  // trailing zeros: exact ties
      case 1: return (1ull << 63) | (Bits() >> Uniform(1, 63));  // leading zeros after the top bit
      default: return Bits();
    }
  }

  long double WithExponent(int biasedExponent) {
    biasedExponent = std::clamp(biasedExponent, 0, 0x7ffe);
    return FromBits(Uniform(0, 1) == 1, static_cast<std::uint16_t>(biasedExponent), Significand());
  }

  long double Special() {
    static const long double specials[] = {
        0.0L, -0.0L, 1.0L, -1.0L, LDBL_MAX, -LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, -LDBL_TRUE_MIN,
        HUGE_VALL, -HUGE_VALL, NAN, 0.1L, 3.0L};
    return specials[Uniform(0, std::size(specials) - 1)];
  }

  long double Any() {
    const int kind = Uniform(0, 19);
    if (kind == 0) return Special();
    if (kind <= 3) return WithExponent(Uniform(0, 80));               // subnormals and smallest normals
    if (kind <= 6) return WithExponent(Uniform(0x7ffe - 80, 0x7ffe));  // near the largest
    if (kind <= 12) return WithExponent(Uniform(0x3fff - 80, 0x3fff + 80));
    return WithExponent(Uniform(0, 0x7ffe));
  }

  // An operand whose exponent is `offset` from a's.
  long double Near(long double a, int offset) {
    const int ea = NativeEncoding(a).BiasedExponent;
    return WithExponent(ea + offset);
  }

 private:
  std::mt19937_64 random_;
};

struct Mismatches {
  int count = 0;
  std::vector<std::string> first;
  void Add(const std::string& what) {
    if (++count <= 10) first.push_back(what);
  }
  std::string Report() const {
    std::ostringstream out;
    out << count << " mismatches";
    for (const std::string& line : first) out << "\n  " << line;
    return out.str();
  }
};

constexpr int kDraws = 400000;

using NativeOp = std::function<long double(long double, long double)>;
using PortableOp = std::function<X(const X&, const X&)>;

void CompareOperation(const char* name, NativeOp native, PortableOp portable,
                      std::function<int(Draw&)> exponentOffset, std::uint64_t seed) {
  Draw draw(seed);
  Mismatches mismatches;
  for (int i = 0; i < kDraws; ++i) {
    const long double a = draw.Any();
    const long double b = i % 3 == 0 ? draw.Any() : draw.Near(a, exponentOffset(draw));
    const Encoding expected = NativeEncoding(native(a, b));
    const Encoding actual = portable(X(a), X(b)).Encode();
    if (!(actual == expected)) mismatches.Add(Hex(a) + " " + name + " " + Hex(b));
  }
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

// Results aimed at the edges of the range, on the subnormals every other draw and near the
// overflow on the others: b's biased exponent made from a's, ea, and the result's, target.
void CompareAtTheEdgesOfTheRange(const char* name, NativeOp native, PortableOp portable,
                                 std::function<int(int ea, int target)> exponentOfB, std::uint64_t seed) {
  Draw draw(seed);
  Mismatches mismatches;
  for (int i = 0; i < kDraws; ++i) {
    const long double a = draw.Any();
    const int ea = NativeEncoding(a).BiasedExponent;
    const int target = i % 2 == 0 ? draw.Uniform(-70, 5) : draw.Uniform(0x7ffe - 3, 0x7ffe + 2);
    const long double b = draw.WithExponent(exponentOfB(ea, target));
    if (!(portable(X(a), X(b)).Encode() == NativeEncoding(native(a, b)))) {
      mismatches.Add(Hex(a) + " " + name + " " + Hex(b));
    }
  }
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

TEST(ExtendedDifferential, OperandsReachThePortableTypeExactly) {
  Draw draw(1);
  for (int i = 0; i < kDraws; ++i) {
    const long double a = draw.Any();
    ASSERT_EQ(X(a).Encode(), NativeEncoding(a)) << Hex(a);
  }
}

TEST(ExtendedDifferential, Addition) {
  // Exponents close to the other's: cancellation and ties; far: absorption.
  CompareOperation("+", std::plus<long double>(), std::plus<X>(),
                   [](Draw& d) { return d.Uniform(-70, 70); }, 2);
}

TEST(ExtendedDifferential, Subtraction) {
  CompareOperation("-", std::minus<long double>(), std::minus<X>(),
                   [](Draw& d) { return d.Uniform(-70, 70); }, 3);
}

TEST(ExtendedDifferential, Multiplication) {
  // b's exponent chosen so that the product lands on the subnormals, near the overflow, or
  // anywhere: for a with biased exponent ea, eb = target - ea + 0x3fff.
  CompareOperation("*", std::multiplies<long double>(), std::multiplies<X>(),
                   [](Draw& d) { return d.Uniform(-80, 80); }, 4);
  CompareAtTheEdgesOfTheRange("*", std::multiplies<long double>(), std::multiplies<X>(),
                              [](int ea, int target) { return target - ea + 0x3fff; }, 5);
}

TEST(ExtendedDifferential, Division) {
  CompareOperation("/", std::divides<long double>(), std::divides<X>(),
                   [](Draw& d) { return d.Uniform(-3, 3); }, 6);
  CompareAtTheEdgesOfTheRange("/", std::divides<long double>(), std::divides<X>(),
                              [](int ea, int target) { return ea - target + 0x3fff; }, 7);
}

TEST(ExtendedDifferential, ToDoubleAndItsOverflow) {
  Draw draw(8);
  Mismatches mismatches;
  for (int i = 0; i < kDraws; ++i) {
    // Around the double range's ends (biased 0x3fff + 1024 and 0x3fff - 1022 - 53), ties at
    // the 53rd bit through the trailing-zero significands, and anywhere.
    const int kind = i % 4;
    const long double value = kind == 0   ? draw.WithExponent(0x3fff + draw.Uniform(1020, 1025))
                              : kind == 1 ? draw.WithExponent(0x3fff - draw.Uniform(1018, 1080))
                              : kind == 2 ? FromBits(draw.Uniform(0, 1), 0x3fff + draw.Uniform(-1100, 1100),
                                                     (draw.Bits() & ~0x7ffull) | (draw.Uniform(0, 1) ? 0x400 : 0x3ff))
                                          : draw.Any();
    const double native = static_cast<double>(value);
    const bool nativeOverflows = std::isinf(native) && std::isfinite(value);
    double portable = 0;
    bool portableOverflows = false;
    try {
      portable = StoreDouble(X(value));
    } catch (const EOverflow&) {
      portableOverflows = true;
    }
    if (portableOverflows != nativeOverflows ||
        (!nativeOverflows && std::memcmp(&portable, &native, sizeof native) != 0 &&
         !(std::isnan(portable) && std::isnan(native)))) {
      mismatches.Add("StoreDouble " + Hex(value));
    }
  }
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

TEST(ExtendedDifferential, FromDouble) {
  Draw draw(9);
  Mismatches mismatches;
  for (int i = 0; i < kDraws; ++i) {
    std::uint64_t bits = draw.Bits();
    if (i % 4 == 0) bits &= 0x800fffffffffffffull;  // subnormal doubles and zeros
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!(X(value).Encode() == NativeEncoding(static_cast<long double>(value)))) {
      mismatches.Add("from double " + Hex(value));
    }
  }
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

// The exact decimal text of a + (the unit of its last place) x fraction / 4, through MPFR at a
// precision that holds it; `digits` decimal digits are enough to write it exactly.
std::string ExactDecimal(long double a, int quarters, std::size_t digits) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  mpfr_t value, unit;
  mpfr_init2(value, 80);
  mpfr_init2(unit, 80);
  mpfr_set_ld(value, a, MPFR_RNDN);
  const int exponent = a == 0 ? -16445 : std::max<int>(static_cast<int>(mpfr_get_exp(value)) - 64, -16445);
  mpfr_set_si_2exp(unit, quarters, exponent - 2, MPFR_RNDN);
  mpfr_add(value, value, unit, MPFR_RNDN);  // exact at 80 bits
  std::string text(digits + 2, '\0');
  mpfr_exp_t decimalExponent = 0;
  mpfr_get_str(text.data(), &decimalExponent, 10, digits, value, MPFR_RNDN);
  text.resize(std::strlen(text.c_str()));
  mpfr_clear(value);
  mpfr_clear(unit);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  const bool negative = text[0] == '-';
  const std::string significand = negative ? text.substr(1) : text;
  return (negative ? "-" : "") + significand + "e" +
         std::to_string(static_cast<long>(decimalExponent) - static_cast<long>(significand.size()));
}

void CompareReading(const std::string& decimal, Mismatches& mismatches) {
  const std::optional<long double> native = CorrectlyRoundedFromDecimal(decimal.c_str());
  const std::optional<X> portable = X::FromDecimal(decimal.c_str());
  if (native.has_value() != portable.has_value() ||
      (portable && !(portable->Encode() == NativeEncoding(*native)))) {
    mismatches.Add("read " + (decimal.size() > 80 ? decimal.substr(0, 40) + "..." + decimal.substr(decimal.size() - 30) : decimal));
  }
}

TEST(ExtendedDifferential, ReadingDecimalText) {
  Draw draw(10);
  Mismatches mismatches;
  for (int i = 0; i < kDraws / 4; ++i) {
    std::string digits;
    const int count = draw.Uniform(1, 30);
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + draw.Uniform(0, 9));
    const int kind = i % 4;
    const int exponent = kind == 0   ? draw.Uniform(4900, 4940) - count
                         : kind == 1 ? -draw.Uniform(4920, 4990) - count
                                     : draw.Uniform(-5100, 5100);
    CompareReading((draw.Uniform(0, 1) ? "-" : "") + digits + "e" + std::to_string(exponent), mismatches);
  }
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

// a + quarters/4 units of a's last place, read: a below the tie, its upper neighbour above it,
// the even one of the two at it (positive a).
std::optional<long double> CorrectlyRounded(long double a, int quarters) {
  const long double next = std::nextafter(a, HUGE_VALL);
  long double rounded = quarters < 2 ? a : next;
  if (quarters == 2) rounded = (NativeEncoding(a).Significand & 1) == 0 ? a : next;
  if (std::isinf(rounded)) return std::nullopt;
  return rounded;
}

// The texts of exact ties between neighbours (2 quarters) and beside them (1, 3), for moderate
// values, subnormals and the largest values, against their known rounding, in both readings.
// The figure printed counts glibc's strtold's misroundings of the same texts (long texts of
// subnormals, a + 3/4 of the unit read as a), why the native reading does not use it.
TEST(ExtendedDifferential, ReadingTheTextsOfTies) {
  Draw draw(13);
  Mismatches mismatches;
  int readings = 0;
  int cLibraryMisroundings = 0;
  // Each reading as its bits, nothing for a text rejected as beyond the range.
  const auto bits = [](const std::optional<long double>& value) -> std::optional<Encoding> {
    if (!value) return std::nullopt;
    return NativeEncoding(*value);
  };
  const auto compare = [&](long double a, int quarters, std::size_t digits) {
    const std::string decimal = ExactDecimal(a, quarters, digits);
    const std::optional<Encoding> expected = bits(CorrectlyRounded(a, quarters));
    const std::optional<X> portable = X::FromDecimal(decimal.c_str());
    ++readings;
    const std::string what = "tie text of " + Hex(a) + " + " + std::to_string(quarters) + "/4";
    if ((portable ? std::optional(portable->Encode()) : std::nullopt) != expected) {
      mismatches.Add("portable " + what);
    }
    if (bits(CorrectlyRoundedFromDecimal(decimal.c_str())) != expected) mismatches.Add("native " + what);
    errno = 0;
    const long double cLibrary = std::strtold(decimal.c_str(), nullptr);
    const bool cLibraryRejects = errno == ERANGE && std::isinf(cLibrary);
    if (bits(cLibraryRejects ? std::nullopt : std::optional(cLibrary)) != expected) ++cLibraryMisroundings;
  };
  for (int i = 0; i < 3000; ++i) {
    const int kind = i % 3;
    const long double a = std::fabs(kind == 0   ? draw.WithExponent(0x3fff + draw.Uniform(-150, 150))
                                    : kind == 1 ? draw.WithExponent(0)
                                                : draw.WithExponent(0x7ffe));
    for (int quarters : {1, 2, 3}) compare(a, quarters, kind == 1 ? 12000 : kind == 2 ? 5000 : 400);
  }
  for (int quarters : {1, 2, 3}) compare(LDBL_MAX, quarters, 5000);
  for (int quarters : {1, 2, 3}) compare(0.0L, quarters, 12000);
  std::printf("texts of ties: %d read, glibc's strtold misrounds %d of them\n", readings, cLibraryMisroundings);
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

TEST(ExtendedDifferential, EighteenDigits) {
  Draw draw(11);
  Mismatches mismatches;
  const auto compare = [&](long double value) {
    if (!std::isfinite(value)) return;
    const DecimalDigits portable = EighteenDigitsOf(X(value));
    // glibc prints long double correctly rounded, ties to even.
    DecimalDigits native;
    native.Negative = std::signbit(value);
    if (value != 0) {
      char text[64];
      std::snprintf(text, sizeof text, "%.17Le", std::fabs(value));
      native.Digits = std::string(1, text[0]) + std::string(text + 2, 17);
      native.Exponent = std::atoi(text + 20) + 1;
    }
    if (portable.Digits != native.Digits || portable.Negative != native.Negative ||
        (!native.IsZero() && portable.Exponent != native.Exponent)) {
      mismatches.Add("digits " + Hex(value));
    }
  };
  for (int i = 0; i < kDraws; ++i) compare(draw.Any());
  // Integers of 19 and 20 digits that end in 5 or 50: ties at the 18th digit.
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t base = 100000000000000000ull + draw.Bits() % 800000000000000000ull;
    compare(static_cast<long double>(base * 10 + 5));
    if (base < 1844674407370955161ull / 10) compare(static_cast<long double>(base * 100 + 50));
    compare(static_cast<long double>(base * 10 + 5) * 0x1p-200L);
  }
  EXPECT_EQ(mismatches.count, 0) << mismatches.Report();
}

// Where the plate lab squares through exp(2 ln|x|), both types compute ln and exp correctly
// rounded to the format; the C library's logl and expl (the x87 unit's approximations, which
// differ between processors) take no part. The squares are the same to the bit.
TEST(ExtendedDifferential, SquaresThroughExpAreTheSameToTheBit) {
  Draw draw(12);
  int different = 0;
  constexpr int kSquares = 20000;
  for (int i = 0; i < kSquares; ++i) {
    const double x = std::ldexp(1.0 + draw.Unit(),
                                i % 2 ? 256 + draw.Uniform(0, 254) : -257 - draw.Uniform(0, 253));
    const long double magnitude = std::fabs(static_cast<long double>(x));
    const long double native = CorrectlyRoundedExp(2 * CorrectlyRoundedLog(magnitude));
    const X portable = Exp(X(2) * Log(Abs(X(x))));
    if (!(portable.Encode() == NativeEncoding(native))) ++different;
  }
  EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace physlabs
