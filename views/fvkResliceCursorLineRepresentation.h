#pragma once

#include <vtkResliceCursorLineRepresentation.h>

class vtkActor;
class vtkPolyData;
class vtkPolyDataMapper;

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
  void BuildRepresentation() override;
  int RenderOpaqueGeometry(vtkViewport* viewport) override;
  void ReleaseGraphicsResources(vtkWindow* window) override;
  // Moves the cursor centre by the drag from the start pick, keeping the one
  // coordinate the dragged line of this view must not change.
  void TranslateCenterAlongAxis(double e[2], int axis);

  // The two cursor lines this view draws, in display order (the cursor
  // algorithm's first and second axis).
  vtkPolyData* GetCursorLines(int i) const { return Lines[i]; }

protected:
  fvkResliceCursorLineRepresentation();
  ~fvkResliceCursorLineRepresentation() override;

  // VTK 9.1's cursor algorithm cuts its extruded lines into points without
  // cells, so its own centre lines draw nothing; these lines are the cursor's
  // axes projected onto the view's plane and clipped to the image.
  void UpdateCursorLines();
  vtkPolyData* Lines[2] = {nullptr, nullptr};
  vtkPolyDataMapper* LineMappers[2] = {nullptr, nullptr};
  vtkActor* LineActors[2] = {nullptr, nullptr};

private:
  fvkResliceCursorLineRepresentation(const fvkResliceCursorLineRepresentation&) = delete;
  void operator=(const fvkResliceCursorLineRepresentation&) = delete;
};

// Which coordinate of the cursor centre stays at its start value while the
// line of the given cursor axis is dragged in the named view: 0, 1, 2 for x,
// y, z, or -1 when none is kept (also for names that are no slice view).
int kept_center_coordinate(const char* view_name, int axis);

// Clips the segment p0-p1 to the box (xmin, xmax, ymin, ymax, zmin, zmax);
// false when no part of it lies inside.
bool clip_segment_to_box(double p0[3], double p1[3], const double bounds[6]);

} // namespace TVX
