/*
 * Keeps one program-wide set of callbacks with the address of its installer, and passes each post
 * to the matching callback if that is set.
 */
#include "fvkViewReadouts.h"

namespace TVX {

namespace {

struct InstalledReadouts {
  fvkViewReadouts Readouts;
  // Compared as an address, never dereferenced.
  const void* Owner = nullptr;
};

// The static is built on first use, so a post before any install finds empty callbacks.
InstalledReadouts& installed() {
  static InstalledReadouts readouts;
  return readouts;
}

} // namespace

void set_view_readouts(const fvkViewReadouts& readouts, const void* owner) {
  installed() = {readouts, owner};
}

void clear_view_readouts(const void* owner) {
  if (installed().Owner == owner)
    installed() = {};
}

const fvkViewReadouts& view_readouts() { return installed().Readouts; }

void post_coordinates(const double point[3]) {
  if (const auto& show = view_readouts().ShowCoordinates)
    show(point[0], point[1], point[2]);
}

void post_window_level(double window, double level) {
  if (const auto& show = view_readouts().ShowWindowLevel)
    show(window, level);
}

void set_slice_slider(int axis, int value) {
  if (axis < 0 || axis > 2)
    return;
  if (const auto& set = view_readouts().SetSliceSlider)
    set(axis, value);
}

} // namespace TVX
