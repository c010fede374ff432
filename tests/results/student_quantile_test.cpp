// SPDX-License-Identifier: GPL-3.0-or-later
// Student's coefficient computed for any confidence and degrees of freedom, against an
// independent computation: mpmath at 40 digits, bisecting 1 - I_{nu/(nu+t^2)}(nu/2, 1/2) = P
// with the regularized incomplete beta function mpmath.betainc.
#include <gtest/gtest.h>

#include <cmath>

#include "student_quantile.h"

namespace physlabs::results {
namespace {

TEST(StudentQuantile, AgreesWithTheIncompleteBetaFunction) {
  const struct {
    double confidence;
    int degrees;
    double t;
  } cases[] = {
      {0.95, 4, 2.7764451051977944},   {0.99, 4, 4.6040948713499932},  {0.9, 4, 2.1318467863266503},
      {0.6827, 4, 1.1416549872215624}, {0.999, 4, 8.6103015813792751}, {0.95, 1, 12.706204736174705},
      {0.8, 2, 1.8856180831641267},    {0.5, 3, 0.76489232840434528},  {0.95, 9, 2.2621571627982055},
      // The largest confidence below 1, 1 - 2^-53: no t beyond this one has a confidence.
      {1 - 0x1p-53, 4, 15247.029902217893},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(StudentQuantile(c.confidence, c.degrees), c.t, 2e-14 * c.t) << c.confidence << " " << c.degrees;
    EXPECT_NEAR(static_cast<double>(StudentCoverage(c.t, c.degrees)), c.confidence, 1e-15) << c.t;
  }
  EXPECT_NEAR(StudentQuantile(1e-9, 4), 0, 1e-8);
}

}  // namespace
}  // namespace physlabs::results
