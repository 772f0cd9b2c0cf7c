/*
 * Looks up camera placements in a constant static table, so a returned pointer stays valid and
 * must not be freed.
 */
#include "SliceViewCameras.h"

namespace TVX {

const SliceViewCamera* slice_view_camera(int orientation) {
  static constexpr SliceViewCamera cameras[3] = {
      {{-1, 0, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 1}},
      {{0, 0, -1}, {0, 1, 0}},
  };
  return orientation >= 0 && orientation < 3 ? &cameras[orientation] : nullptr;
}

} // namespace TVX
