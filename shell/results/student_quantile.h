// SPDX-License-Identifier: GPL-3.0-or-later
// Student's coefficient t for a confidence P and n - 1 degrees of freedom: the t with
// P(|T| <= t) = P, from the distribution's closed form for whole degrees of freedom.
#pragma once

namespace physlabs::results {

// P(|T| <= t) for T with `degrees` (>= 1) degrees of freedom.
long double StudentCoverage(long double t, int degrees);

// The t with StudentCoverage(t, degrees) = confidence, for a confidence in (0, 1).
double StudentQuantile(double confidence, int degrees);

}  // namespace physlabs::results
