#pragma once
// The value axis of a bar chart of frequencies: its upper end, with room above the largest bar
// for its value mark, and the distance of its labels.
#include <cstdint>

namespace kw {

struct AxisScale {
  double top;
  double step;
};

// At most six steps of a round size (1, 2, 2.5, 5 times a power of ten): closer labels would not
// fit a low chart, which then shows them as "...".
AxisScale AxisScaleFor(std::int32_t largest);

}  // namespace kw
