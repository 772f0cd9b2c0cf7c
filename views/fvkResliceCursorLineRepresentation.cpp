#include "fvkResliceCursorLineRepresentation.h"

#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorPicker.h>
#include <vtkResliceCursorPolyDataAlgorithm.h>
#include <vtkTextActor.h>

#include <cstring>

namespace TVX {

vtkStandardNewMacro(fvkResliceCursorLineRepresentation);

int kept_center_coordinate(const char* view_name, int axis) {
  if (!view_name || axis < 0 || axis > 2)
    return -1;
  static constexpr int axial[3] = {1, 0, -1};
  static constexpr int coronal[3] = {2, -1, 0};
  static constexpr int sagittal[3] = {-1, 2, 1};
  if (std::strcmp(view_name, "Axial") == 0)
    return axial[axis];
  if (std::strcmp(view_name, "Coronal") == 0)
    return coronal[axis];
  if (std::strcmp(view_name, "Sagittal") == 0)
    return sagittal[axis];
  return -1;
}

fvkResliceCursorLineRepresentation::fvkResliceCursorLineRepresentation() {
  Picker->SetTolerance(0.01);
}

fvkResliceCursorLineRepresentation::~fvkResliceCursorLineRepresentation() = default;

void fvkResliceCursorLineRepresentation::WidgetInteraction(double e[2]) {
  vtkResliceCursor* cursor = GetResliceCursor();
  if (ManipulationMode == WindowLevelling) {
    WindowLevel(e[0], e[1]);
  } else if (InteractionState != Outside && Renderer && cursor) {
    if (cursor->GetThickMode() == 0 || ManipulationMode != ResizeThickness) {
      if (InteractionState == OnCenter && !Modifier) {
        double pick[3];
        Picker->Pick(e, pick, Renderer);
        double center[3];
        for (int i = 0; i < 3; ++i)
          center[i] = pick[i] + StartCenterPosition[i] - StartPickPosition[i];
        cursor->SetCenter(center);
      }
      if (InteractionState == OnAxis1 && !Modifier)
        TranslateCenterAlongAxis(e, GetCursorAlgorithm()->GetAxis1());
      if (InteractionState == OnAxis2 && !Modifier)
        TranslateCenterAlongAxis(e, GetCursorAlgorithm()->GetAxis2());
      LastEventPosition[0] = e[0];
      LastEventPosition[1] = e[1];
      TextActor->SetVisibility(0);
      return;
    }
    // Thick slabs grow and shrink with vertical motion.
    const int* size = Renderer->GetSize();
    const double factor = 1.0 + 2.0 * (e[1] - LastEventPosition[1]) / size[1];
    double thickness[3];
    cursor->GetThickness(thickness);
    cursor->SetThickness(thickness[0] * factor, thickness[1] * factor, thickness[2] * factor);
  }
  LastEventPosition[0] = e[0];
  LastEventPosition[1] = e[1];
}

void fvkResliceCursorLineRepresentation::TranslateCenterAlongAxis(double e[2], int axis) {
  vtkResliceCursor* cursor = GetResliceCursor();
  if (!cursor || !Renderer)
    return;
  double now[3], last[3];
  Picker->Pick(e, now, Renderer);
  Picker->Pick(LastEventPosition, last, Renderer);
  if (now[0] == last[0] && now[1] == last[1] && now[2] == last[2])
    return;

  vtkRenderWindow* window = Renderer->GetRenderWindow();
  const int kept = kept_center_coordinate(window ? window->GetWindowName() : nullptr, axis);
  double center[3];
  for (int i = 0; i < 3; ++i)
    center[i] = now[i] + StartCenterPosition[i] - StartPickPosition[i];
  if (kept >= 0)
    center[kept] = StartCenterPosition[kept];
  cursor->SetCenter(center);
}

} // namespace TVX
