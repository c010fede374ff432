#include "str_to_float.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "exceptions.h"

namespace physlabs {
namespace {

constexpr long kExponentStop = 500;

[[noreturn]] void Reject(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Extended StrToFloat(std::string_view text, const TFormatSettings& settings) {
  const std::string_view separator = settings.DecimalSeparator;
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };

  skipBlanks();
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  // The significand's digits, integer and fraction together, and how many are fraction.
  std::string significand;
  long long fractionDigits = 0;
  while (at < text.size() && IsDigit(text[at])) significand += text[at++];
  bool readSeparator = false;
  if (!separator.empty() && text.substr(at, separator.size()) == separator) {
    readSeparator = true;
    at += separator.size();
    while (at < text.size() && IsDigit(text[at])) {
      significand += text[at++];
      ++fractionDigits;
    }
  }
  if (significand.empty() && !readSeparator) Reject(text);

  long exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    while (at < text.size() && IsDigit(text[at]) && exponent < kExponentStop) {
      exponent = exponent * 10 + (text[at++] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }

  skipBlanks();
  if (at != text.size()) Reject(text);

  // One correctly rounded conversion of digits x 10^scale; no decimal point is handed to the
  // C library, so its own locale does not matter.
  if (significand.empty()) significand = "0";
  const std::string decimal = (negative ? "-" : "") + significand + "e" +
                              std::to_string(static_cast<long long>(exponent) - fractionDigits);
  errno = 0;
  const Extended value = std::strtold(decimal.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) Reject(text);
  return value;
}

}  // namespace physlabs
