/*
 * Turns window/level events of an image style into the viewer's color window and level, and
 * renders after each change. A start event records the viewer's values, and each drag event
 * computes new ones from that record and the whole motion since the start, so the start event has
 * to come first. A reset event takes both values from the image's scalar range instead.
 */
#include "fvkWindowLevelCallback.h"

#include <vtkAlgorithm.h>
#include <vtkImageData.h>
#include <vtkImageMapToWindowLevelColors.h>
#include <vtkImageViewer2.h>
#include <vtkInteractorStyleImage.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>

#include <cmath>

namespace TVX {

vtkStandardNewMacro(fvkWindowLevelCallback);

namespace {

constexpr double smallest_magnitude = 0.01;

// Zero counts as positive: 0 becomes 0.01, while -0.003 becomes -0.01.
double away_from_zero(double value) {
  if (std::fabs(value) < smallest_magnitude)
    return value < 0 ? -smallest_magnitude : smallest_magnitude;
  return value;
}

// A change relative to the value's size (at least the smallest magnitude),
// so small windows change finely and large ones quickly; the drag's
// direction alone gives the sign, for negative values too.
double scaled_change(double fraction, double value) {
  return fraction * std::fabs(away_from_zero(value));
}

} // namespace

WindowLevel window_level_after_drag(const WindowLevel& initial, const int start[2],
                                    const int current[2], const int window_size[2]) {
  // A window without a size yet counts as one pixel, so the divisions below never divide by zero.
  const double width = window_size[0] > 0 ? window_size[0] : 1;
  const double height = window_size[1] > 0 ? window_size[1] : 1;
  // Moving 100 pixels right in a window 400 wide gives dx = 1, which takes a color window of 400
  // to 800.
  const double dx = 4.0 * (current[0] - start[0]) / width;
  // VTK counts display rows from the bottom, so an upward drag makes dy negative, and subtracting
  // its change raises the level.
  const double dy = 4.0 * (start[1] - current[1]) / height;
  return {away_from_zero(initial.window + scaled_change(dx, initial.window)),
          away_from_zero(initial.level - scaled_change(dy, initial.level))};
}

void fvkWindowLevelCallback::Execute(vtkObject* caller, unsigned long event, void*) {
  if (!Viewer || !Viewer->GetInput())
    return;
  if (event == vtkCommand::ResetWindowLevelEvent) {
    // The range below has to cover the whole image, not just the part last computed for display.
    if (vtkAlgorithm* source = Viewer->GetWindowLevel()->GetInputAlgorithm())
      source->UpdateWholeExtent();
    double range[2];
    Viewer->GetInput()->GetScalarRange(range);
    Viewer->SetColorWindow(range[1] - range[0]);
    Viewer->SetColorLevel(0.5 * (range[0] + range[1]));
    Viewer->Render();
    return;
  }
  if (event == vtkCommand::StartWindowLevelEvent) {
    Initial = {Viewer->GetColorWindow(), Viewer->GetColorLevel()};
    return;
  }
  auto* style = vtkInteractorStyleImage::SafeDownCast(caller);
  if (!style || event != vtkCommand::WindowLevelEvent)
    return;
  const WindowLevel changed =
      window_level_after_drag(Initial, style->GetWindowLevelStartPosition(),
                              style->GetWindowLevelCurrentPosition(),
                              Viewer->GetRenderWindow()->GetSize());
  Viewer->SetColorWindow(changed.window);
  Viewer->SetColorLevel(changed.level);
  Viewer->Render();
}

} // namespace TVX
