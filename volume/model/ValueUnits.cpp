/*
 * Derives the slope and intercept that lead from stretched voxels back to the image's own values.
 */
#include "ValueUnits.h"

#include <cmath>

namespace TVX {

ValueUnits ValueUnits::OfStretch(double minimum, double maximum) {
  const double span = maximum - minimum;
  // The negated test also catches a NaN span; slope 1 keeps ToStored from dividing by zero.
  if (!(span > 0) || !std::isfinite(span) || !std::isfinite(minimum))
    return ValueUnits(1, std::isfinite(minimum) ? minimum : 0);
  return ValueUnits(span / 65535.0, minimum);
}

} // namespace TVX
