#include "decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace physlabs {

DecimalDigits EighteenDigitsOf(Extended value) {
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
        digits.Digits = "1";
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
