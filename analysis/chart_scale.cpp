#include "analysis/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace kw {

namespace {
constexpr int kMaxAxisSteps = 6;
}  // namespace

AxisScale AxisScaleFor(std::int32_t largest) {
  if (largest <= 0) return {1, 1};
  // A tenth above the largest bar keeps its value mark inside the chart.
  const double wanted = largest * 1.1;
  const double magnitude = std::pow(10.0, std::floor(std::log10(wanted)));
  for (const double factor : {0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 2.5, 5.0}) {
    const double step = std::max(1.0, magnitude * factor);
    const double top = std::ceil(wanted / step) * step;
    if (top / step <= kMaxAxisSteps) return {top, step};
  }
  return {std::ceil(wanted / magnitude) * magnitude, magnitude};
}

}  // namespace kw
