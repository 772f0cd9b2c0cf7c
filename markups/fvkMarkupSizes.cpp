/*
 * Derives handle and label sizes from the diagonal of a volume's bounds, kept within a fixed
 * range.
 */
#include "fvkMarkupSizes.h"

#include "fvkMarkupHost.h"

#include <algorithm>
#include <cmath>

namespace TVX {

namespace {

// The range of the markup size dialogs, which the markups file also takes.
constexpr double SmallestSize = 0.002;
constexpr double LargestSize = 100;

// std::clamp would let NaN through, so a size that is not finite, infinity included, becomes
// SmallestSize.
double within_dialog_range(double size) {
  return std::isfinite(size) ? std::clamp(size, SmallestSize, LargestSize) : SmallestSize;
}

} // namespace

fvkMarkupSizes markup_sizes_for(const double boundsSize[3]) {
  const double* s = boundsSize;
  const double diagonal = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  // Bounds of 100 x 100 x 100 have a diagonal near 173.2, giving about 1.57 and 3.85.
  return {within_dialog_range(diagonal / 110), within_dialog_range(diagonal / 45)};
}

std::optional<fvkMarkupSizes> new_markup_sizes(const fvkMarkupHost* host) {
  double size[3];
  if (!host || !host->GetSelectedVolumeBoundsSize(size))
    return std::nullopt;
  return markup_sizes_for(size);
}

} // namespace TVX
