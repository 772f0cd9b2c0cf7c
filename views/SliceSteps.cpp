/*
 * Steps a slice index by one and clamps the result.
 */
#include "SliceSteps.h"

#include <algorithm>

namespace TVX {

int clamp_slice_index(int index, int dimension) {
  // The inner max keeps the upper bound at 0 or more; std::clamp is undefined when it lies below
  // the lower one.
  return std::clamp(index, 0, std::max(dimension - 1, 0));
}

int wheel_slice_index(int axis, int index, int dimension, bool forward) {
  const int view_step = forward ? 1 : -1;
  return clamp_slice_index(index + (axis == 1 ? -view_step : view_step), dimension);
}

} // namespace TVX
