// SPDX-License-Identifier: GPL-3.0-or-later
#include "student_quantile.h"

#include <cmath>
#include <numbers>

namespace physlabs::results {
namespace {

// With t = sqrt(nu) tan(theta) the coverage is a finite series in cos(theta) (Abramowitz and
// Stegun 26.7.3 and 26.7.4), increasing in theta from 0 to pi/2.
long double CoverageAtAngle(long double theta, int degrees) {
  const long double s = std::sin(theta), c = std::cos(theta), c2 = c * c;
  long double term = 1, sum = 1;
  if (degrees % 2 == 0) {  // sin(theta) (1 + 1/2 c^2 + 1*3/(2*4) c^4 + ... up to c^(nu-2))
    for (int k = 2; k <= degrees - 2; k += 2) {
      term *= c2 * static_cast<long double>(k - 1) / static_cast<long double>(k);
      sum += term;
    }
    return s * sum;
  }
  if (degrees == 1) return 2 * theta / std::numbers::pi_v<long double>;
  for (int k = 3; k <= degrees - 2; k += 2) {  // 1 + 2/3 c^2 + 2*4/(3*5) c^4 + ... up to c^(nu-3)
    term *= c2 * static_cast<long double>(k - 1) / static_cast<long double>(k);
    sum += term;
  }
  return 2 / std::numbers::pi_v<long double> * (theta + s * c * sum);
}

// 1 - coverage without the cancellation near 1: the same series summed from the term where the
// closed form stops, since the whole series gives exactly 1 (sin(theta) (1 - c^2)^(-1/2) for
// even nu, theta + sin(theta) arcsin(c) / sin(theta) = pi/2 for odd nu). Quick for c^2 < 1/2.
long double TailAtAngle(long double theta, int degrees) {
  const long double s = std::sin(theta), c = std::cos(theta), c2 = c * c;
  const bool even = degrees % 2 == 0;
  // even: (2k-1)!!/(2k)!! c^2k from k = nu/2; odd: (2k)!!/(2k+1)!! c^2k from k = (nu-1)/2
  const int first = even ? degrees / 2 : (degrees - 1) / 2;
  long double term = 1;
  for (int k = 0; k < first; ++k) {
    term *= even ? c2 * static_cast<long double>(2 * k + 1) / static_cast<long double>(2 * k + 2)
                 : c2 * static_cast<long double>(2 * k + 2) / static_cast<long double>(2 * k + 3);
  }
  long double sum = 0;
  for (int k = first; term > sum * 1e-22L && k < first + 100000; ++k) {
    sum += term;
    term *= even ? c2 * static_cast<long double>(2 * k + 1) / static_cast<long double>(2 * k + 2)
                 : c2 * static_cast<long double>(2 * k + 2) / static_cast<long double>(2 * k + 3);
  }
  return even ? s * sum : 2 / std::numbers::pi_v<long double> * s * c * sum;
}

// Whether the coverage at theta is below the confidence, from the tail where it is near 1.
bool CoverageBelow(long double theta, int degrees, double confidence) {
  const long double c = std::cos(theta);
  if (c * c < 0.5L) return TailAtAngle(theta, degrees) > 1 - static_cast<long double>(confidence);
  return CoverageAtAngle(theta, degrees) < confidence;
}

}  // namespace

long double StudentCoverage(long double t, int degrees) {
  return CoverageAtAngle(std::atan(std::fabs(t) / std::sqrt(static_cast<long double>(degrees))), degrees);
}

double StudentQuantile(double confidence, int degrees) {
  // Bisection on the angle: the coverage is monotonic there and the interval is bounded.
  long double low = 0, high = std::numbers::pi_v<long double> / 2;
  for (int step = 0; step < 128 && high - low > 0; ++step) {
    const long double middle = (low + high) / 2;
    if (middle <= low || middle >= high) break;
    (CoverageBelow(middle, degrees, confidence) ? low : high) = middle;
  }
  const long double theta = (low + high) / 2;
  return static_cast<double>(std::sqrt(static_cast<long double>(degrees)) * std::tan(theta));
}

}  // namespace physlabs::results
