#pragma once

#include <functional>

namespace TVX {

// What the views report upward: the cursor's coordinates, the window and
// level of a slice view, and the slice of an axis (0 sagittal, 1 coronal,
// 2 axial) for the slice sliders. The views know nothing of the window that
// shows these; that window fills the hook when it is built (set_view_readouts)
// and clears it when it goes (clear_view_readouts). An empty member drops its
// posts, so the views run the same with no window above them.
struct fvkViewReadouts {
  std::function<void(double x, double y, double z)> ShowCoordinates;
  std::function<void(double window, double level)> ShowWindowLevel;
  // Moves the slider without running its callback.
  std::function<void(int axis, int value)> SetSliceSlider;
};

// Installs the readouts for owner, replacing any earlier ones.
void set_view_readouts(const fvkViewReadouts& readouts, const void* owner);
// Empties the hook, only when owner installed what it holds: a window that
// was replaced by a newer one leaves the newer one's readouts alone.
void clear_view_readouts(const void* owner);
// The readouts in place now (empty members when none).
const fvkViewReadouts& view_readouts();

// The views' posts through the hook; nothing happens while it is empty.
void post_coordinates(const double point[3]);
void post_window_level(double window, double level);
// Ignores axes outside 0 to 2.
void set_slice_slider(int axis, int value);

} // namespace TVX
