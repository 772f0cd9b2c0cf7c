#pragma once

#include <vtkResliceCursorLineRepresentation.h>

namespace TVX {

// The slice views' cursor representation. Dragging the centre moves the
// cursor as VTK does; dragging one of the two lines moves the centre along
// that line's direction only, instead of turning the line: slice rotation has
// its own widget, so the cursor lines never rotate.
class fvkResliceCursorLineRepresentation : public vtkResliceCursorLineRepresentation {
public:
  static fvkResliceCursorLineRepresentation* New();
  vtkTypeMacro(fvkResliceCursorLineRepresentation, vtkResliceCursorLineRepresentation);

  void WidgetInteraction(double e[2]) override;
  // Moves the cursor centre by the drag from the start pick, keeping the one
  // coordinate the dragged line of this view must not change.
  void TranslateCenterAlongAxis(double e[2], int axis);

protected:
  fvkResliceCursorLineRepresentation();
  ~fvkResliceCursorLineRepresentation() override;

private:
  fvkResliceCursorLineRepresentation(const fvkResliceCursorLineRepresentation&) = delete;
  void operator=(const fvkResliceCursorLineRepresentation&) = delete;
};

// Which coordinate of the cursor centre stays at its start value while the
// line of the given cursor axis is dragged in the named view: 0, 1, 2 for x,
// y, z, or -1 when none is kept (also for names that are no slice view).
int kept_center_coordinate(const char* view_name, int axis);

} // namespace TVX
