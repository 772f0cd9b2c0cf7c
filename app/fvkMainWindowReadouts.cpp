/*
 * Links the views to the window's slice sliders and two status bar boxes through a hook of
 * callbacks, and blanks those boxes on request.
 */
#include "fvkMainWindow.h"

#include "Fle_Box.h"
#include "fvkViewReadouts.h"

#include <FL/Fl_Value_Slider.H>

namespace TVX {

// The views post through their own hook; this window is what it reaches.
void fvkMainWindow::ConnectViewReadouts() {
  // The callbacks capture this window, so DisconnectViewReadouts must run before it is destroyed.
  fvkViewReadouts readouts;
  readouts.ShowCoordinates = [this](double x, double y, double z) { ShowCoordinates(x, y, z); };
  readouts.ShowWindowLevel = [this](double window, double level) {
    ShowWindowLevel(window, level);
  };
  readouts.SetSliceSlider = [this](int axis, int value) {
    // Any axis other than 0 or 1 yields the axial slider.
    if (Fl_Value_Slider* slider = GetSliceSlider(axis))
      slider->value(value);
  };
  set_view_readouts(readouts, this);
}

void fvkMainWindow::DisconnectViewReadouts() { clear_view_readouts(this); }

void fvkMainWindow::ClearCoordinates() {
  if (!CoordinateBox)
    return;
  CoordinateBox->text.clear();
  CoordinateBox->redraw();
}

void fvkMainWindow::ClearWindowLevel() {
  if (!WindowLevelBox)
    return;
  WindowLevelBox->text.clear();
  WindowLevelBox->redraw();
}

} // namespace TVX
