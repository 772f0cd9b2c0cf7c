/*
 * Draws the two cursor lines of a slice view clipped to the image, and turns mouse drags into
 * moves of the shared cursor. Each rebuild projects the cursor's centre lines onto the view's
 * plane, cuts them at the image bounds and stores them in two line actors, which this class
 * renders itself. A drag picks a point in the scene and sets a new cursor centre from it, measured
 * from where the drag began; the lines follow at the next rebuild.
 */
#include "fvkResliceCursorLineRepresentation.h"

#include "SliceOrientation.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkResliceCursorActor.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorPicker.h>
#include <vtkResliceCursorPolyDataAlgorithm.h>
#include <vtkTextActor.h>

#include <algorithm>
#include <vtkNew.h>

namespace TVX {

vtkStandardNewMacro(fvkResliceCursorLineRepresentation);

// Gives the centre coordinate that a drag must leave alone, or -1 for none. In the axial view,
// dragging axis 0 keeps y (1) and dragging axis 1 keeps x (0). The diagonal is -1 because an axis
// along the view's own normal is not one of its two lines.
int kept_center_coordinate(const char* view_name, int axis) {
  const int orientation = slice_view_orientation(view_name);
  if (orientation < 0 || axis < 0 || axis > 2)
    return -1;
  // By orientation (sagittal, coronal, axial), then by dragged axis.
  static constexpr int kept[3][3] = {{-1, 2, 1}, {2, -1, 0}, {1, 0, -1}};
  return kept[orientation][axis];
}

// Narrows the range t0 to t1 of the segment's parameter to the part inside each pair of box faces
// in turn. From (-10, 5, 5) to (30, 5, 5) in a box of 0 to 10, x gives 0.25 to 0.5, so the ends
// become x = 0 and x = 10. On false both points are left as they were.
bool clip_segment_to_box(double p0[3], double p1[3], const double bounds[6]) {
  double t0 = 0, t1 = 1;
  double d[3];
  for (int i = 0; i < 3; ++i)
    d[i] = p1[i] - p0[i];
  for (int i = 0; i < 3; ++i) {
    const double low = bounds[2 * i], high = bounds[2 * i + 1];
    // A segment parallel to these faces would divide by zero; it is either between them all the
    // way or outside.
    if (d[i] == 0) {
      if (p0[i] < low || p0[i] > high)
        return false;
      continue;
    }
    double ta = (low - p0[i]) / d[i], tb = (high - p0[i]) / d[i];
    // A segment running toward lower coordinates meets the high face first.
    if (ta > tb)
      std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1)
      return false;
  }
  // Both ends are computed from the old p0, so nothing is written back until both are known.
  double start[3], end[3];
  for (int i = 0; i < 3; ++i) {
    start[i] = p0[i] + t0 * d[i];
    end[i] = p0[i] + t1 * d[i];
  }
  for (int i = 0; i < 3; ++i) {
    p0[i] = start[i];
    p1[i] = end[i];
  }
  return true;
}

fvkResliceCursorLineRepresentation::fvkResliceCursorLineRepresentation() {
  Picker->SetTolerance(0.01);
  for (int i = 0; i < 2; ++i) {
    Lines[i] = vtkPolyData::New();
    LineMappers[i] = vtkPolyDataMapper::New();
    // The mapper stays on this one data object; UpdateCursorLines swaps the points and cells
    // inside it.
    LineMappers[i]->SetInputData(Lines[i]);
    LineActors[i] = vtkActor::New();
    LineActors[i]->SetMapper(LineMappers[i]);
    LineActors[i]->PickableOff();
  }
}

fvkResliceCursorLineRepresentation::~fvkResliceCursorLineRepresentation() {
  for (int i = 0; i < 2; ++i) {
    LineActors[i]->Delete();
    LineMappers[i]->Delete();
    Lines[i]->Delete();
  }
}

void fvkResliceCursorLineRepresentation::BuildRepresentation() {
  // The base class has to go first, as it brings the cursor geometry up to date that the lines are
  // taken from.
  Superclass::BuildRepresentation();
  UpdateCursorLines();
}

void fvkResliceCursorLineRepresentation::UpdateCursorLines() {
  vtkResliceCursor* cursor = GetResliceCursor();
  vtkImageData* image = cursor ? cursor->GetImage() : nullptr;
  vtkResliceCursorPolyDataAlgorithm* algorithm = ResliceCursorActor->GetCursorAlgorithm();
  // Without an image both lines are set to empty, so no segment of an earlier image stays on
  // screen.
  for (int i = 0; i < 2; ++i) {
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> segments;
    const int axis = i == 0 ? algorithm->GetAxis1() : algorithm->GetAxis2();
    if (image) {
      double bounds[6];
      image->GetBounds(bounds);
      vtkPlane* plane = cursor->GetPlane(algorithm->GetReslicePlaneNormal());
      vtkPolyData* centerline = cursor->GetCenterlineAxisPolyData(axis);
      vtkCellArray* lines = centerline->GetLines();
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      for (lines->InitTraversal(); lines->GetNextCell(count, ids);) {
        for (vtkIdType k = 0; k + 1 < count; ++k) {
          double p0[3], p1[3];
          centerline->GetPoint(ids[k], p0);
          centerline->GetPoint(ids[k + 1], p1);
          double q0[3], q1[3];
          // Projecting comes before clipping, so the ends lie both on the plane and inside the
          // image; the other way round, projection could push them out again.
          plane->ProjectPoint(p0, q0);
          plane->ProjectPoint(p1, q1);
          if (!clip_segment_to_box(q0, q1, bounds))
            continue;
          const vtkIdType a = points->InsertNextPoint(q0);
          const vtkIdType b = points->InsertNextPoint(q1);
          const vtkIdType segment[2] = {a, b};
          segments->InsertNextCell(2, segment);
        }
      }
    }
    Lines[i]->SetPoints(points);
    Lines[i]->SetLines(segments);
    // A centre line is coloured by its property's edge colour, as VTK's
    // cursor actor colours it.
    vtkProperty* style = ResliceCursorActor->GetCenterlineProperty(axis);
    LineActors[i]->GetProperty()->SetColor(style->GetEdgeColor());
    LineActors[i]->GetProperty()->SetLineWidth(style->GetLineWidth());
    LineActors[i]->GetProperty()->LightingOff();
  }
}

int fvkResliceCursorLineRepresentation::RenderOpaqueGeometry(vtkViewport* viewport) {
  int count = Superclass::RenderOpaqueGeometry(viewport);
  if (ResliceCursorActor->GetVisibility()) {
    // The line actors are drawn from here rather than by the renderer, so they have to follow the
    // cursor actor's visibility by hand and add to the count of what was drawn.
    for (vtkActor* actor : LineActors)
      count += actor->RenderOpaqueGeometry(viewport);
  }
  return count;
}

void fvkResliceCursorLineRepresentation::ReleaseGraphicsResources(vtkWindow* window) {
  Superclass::ReleaseGraphicsResources(window);
  for (vtkActor* actor : LineActors)
    actor->ReleaseGraphicsResources(window);
}

void fvkResliceCursorLineRepresentation::WidgetInteraction(double e[2]) {
  vtkResliceCursor* cursor = GetResliceCursor();
  if (ManipulationMode == WindowLevelling) {
    WindowLevel(e[0], e[1]);
  } else if (InteractionState != Outside && Renderer && cursor) {
    // Moving the cursor is the usual case; thickness changes only when thick mode is on and the
    // drag is a resize. A drag with a modifier held moves nothing here.
    if (cursor->GetThickMode() == 0 || ManipulationMode != ResizeThickness) {
      if (InteractionState == OnCenter && !Modifier) {
        double pick[3];
        Picker->Pick(e, pick, Renderer);
        double center[3];
        // Adding the start offset keeps the grabbed point under the mouse: a centre at 50 grabbed
        // at 52 and dragged to 60 goes to 58, without a jump at the start.
        for (int i = 0; i < 3; ++i)
          center[i] = pick[i] + StartCenterPosition[i] - StartPickPosition[i];
        cursor->SetCenter(center);
      }
      if (InteractionState == OnAxis1 && !Modifier)
        TranslateCenterAlongAxis(e, GetCursorAlgorithm()->GetAxis1());
      if (InteractionState == OnAxis2 && !Modifier)
        TranslateCenterAlongAxis(e, GetCursorAlgorithm()->GetAxis2());
      // Stored after the translation, which still needs the previous position to tell whether the
      // pick has moved.
      LastEventPosition[0] = e[0];
      LastEventPosition[1] = e[1];
      TextActor->SetVisibility(0);
      return;
    }
    // Thick slabs grow and shrink with vertical motion.
    const int* size = Renderer->GetSize();
    // In a view 400 pixels high, 20 pixels up gives 1.1, so a thickness of 2 becomes 2.2. The
    // change is taken from the last event, so the factors multiply over a drag.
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
  // When both positions pick the same point the centre is left alone, which avoids a needless
  // cursor change.
  if (now[0] == last[0] && now[1] == last[1] && now[2] == last[2])
    return;

  vtkRenderWindow* window = Renderer->GetRenderWindow();
  const int kept = kept_center_coordinate(window ? window->GetWindowName() : nullptr, axis);
  double center[3];
  for (int i = 0; i < 3; ++i)
    center[i] = now[i] + StartCenterPosition[i] - StartPickPosition[i];
  // The value from the start of the drag is used, not the current one, so small pick errors cannot
  // build up in the kept coordinate. In a window that is not a slice view nothing is kept and the
  // centre follows the pick in x, y and z.
  if (kept >= 0)
    center[kept] = StartCenterPosition[kept];
  cursor->SetCenter(center);
}

} // namespace TVX
