/*
 * Checks, for largest bars from 0 to 99999, that AxisScaleFor leaves at least ten percent headroom
 * and splits the top into at most six whole steps of at least 1.
 */
#include "analysis/chart_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kw {
namespace {

TEST(ChartAxis, RoomAboveTheLargestBar) {
  for (const std::int32_t largest : {0, 1, 2, 7, 99, 100, 312, 313, 399, 480, 1000, 2345, 99999}) {
    const auto scale = AxisScaleFor(largest);
    EXPECT_GE(scale.top, largest * 1.1 - 1e-9) << largest;
    EXPECT_LE(scale.top, std::max(2.0, largest * 1.5)) << largest;
    EXPECT_GE(scale.step, 1) << largest;
    const double steps = scale.top / scale.step;
    EXPECT_LE(steps, 6) << largest;
    EXPECT_DOUBLE_EQ(steps, std::round(steps)) << largest;
  }
}

}  // namespace
}  // namespace kw
