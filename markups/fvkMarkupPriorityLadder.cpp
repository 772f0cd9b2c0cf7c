/*
 * Hands out rising priorities per view, remembering the last in Top.
 */
#include "fvkMarkupPriorityLadder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TVX {

float fvkMarkupPriorityLadder::Next(vtkRenderWindowInteractor* view, float base) {
  const auto known = Top.find(view);
  const float below = known == Top.end() ? base : std::max(known->second, base);
  // At base 0.5 the first call gives about 0.50000006; the cap is 0.505.
  const float next =
      std::min(std::nextafter(below, std::numeric_limits<float>::infinity()), base + Room);
  Top[view] = next;
  return next;
}

} // namespace TVX
