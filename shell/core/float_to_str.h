// SPDX-License-Identifier: GPL-3.0-or-later
// Number to text, as the tables show numbers. Worked examples with the Russian settings:
//
//   FloatToStr(1.53)       "1,53"      FloatToStr(0.0001)   "0,0001"
//   FloatToStr(0.00001)    "1E-5"      FloatToStr(1e15)     "1E15"
//   FloatToStr(-0.3)       "-0,3"      FloatToStr(1.0/3)    "0,333333333333333"
//   FloatToStrF(28.4137,   ffFixed, 5, 2)   "28,41"
//   FloatToStrF(-0.004,    ffFixed, 5, 2)   "0,00"      (a value rounded to zero has no sign)
//   FloatToStrF(12345.678, ffFixed, 5, 2)   "12346,00"  (always exactly `digits` decimals)
//   FloatToStrF(123456.7,  ffFixed, 5, 2)   "1,2346E5"  (more integer digits than precision)
//   FloatToStrF(97.2345,   ffNumber, 3, 2)  "97,20"
//   FloatToStrF(999.6,     ffNumber, 3, 2)  "1E3"
//
// Infinities give "INF" or "-INF" and NaNs "NAN", whatever the format.
#pragma once

#include <string>

#include "extended.h"
#include "format_settings.h"

namespace physlabs {

enum TFloatFormat {
  ffGeneral = 0,  // shortest of fixed and exponent form, `precision` significant digits
  ffFixed = 2,    // fixed decimals, no grouping
  ffNumber = 3,   // fixed decimals, integer digits grouped by the thousands separator
};

// General format with 15 significant digits.
std::string FloatToStr(Extended value, const TFormatSettings& settings);

// `precision` is used clamped to 2..18, `digits` to 0..18.
std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);

std::string IntToStr(long long value);

}  // namespace physlabs
