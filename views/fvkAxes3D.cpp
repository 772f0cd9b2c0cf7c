/*
 * Three actors share one line source and one mapper, so they differ only in colour and in how each
 * actor turns, scales and places the line. UpdateTransform rewrites orientation, position and
 * scale together, while SetPosition touches the position alone. CenterAxes works through a
 * separate user transform, which neither of them resets.
 */
#include "fvkAxes3D.h"

#include <vtkActor.h>
#include <vtkLineSource.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

namespace TVX {

vtkStandardNewMacro(fvkAxes3D);

namespace {

vtkSmartPointer<vtkActor> make_axis(vtkPolyDataMapper* mapper, double r, double g, double b) {
  auto axis = vtkSmartPointer<vtkActor>::New();
  axis->SetMapper(mapper);
  axis->GetProperty()->SetColor(r, g, b);
  return axis;
}

} // namespace

fvkAxes3D::fvkAxes3D() {
  LineSource = vtkSmartPointer<vtkLineSource>::New();
  LineSource->SetPoint1(0, 0, 0);
  LineSource->SetPoint2(0, 1, 0);
  Mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  Mapper->SetInputConnection(LineSource->GetOutputPort());
  Mapper->Update();
  XAxis = make_axis(Mapper, 1, 0, 0);
  YAxis = make_axis(Mapper, 0, 1, 0);
  ZAxis = make_axis(Mapper, 0, 0, 1);
  UpdateTransform();
}

fvkAxes3D::~fvkAxes3D() = default;

void fvkAxes3D::UpdateTransform() {
  vtkActor* axes[3] = {XAxis, YAxis, ZAxis};
  for (int i = 0; i < 3; ++i) {
    // Pre-multiplied: each operation acts before the ones given earlier.
    vtkNew<vtkTransform> transform;
    // The y axis takes neither branch, since the unit line already runs along it.
    if (i == 0)
      transform->RotateZ(-90); // the unit line (0, 1, 0) onto +x
    else if (i == 2)
      transform->RotateX(90); // onto +z
    // One factor for all three directions keeps the matrix free of shear, so it splits exactly
    // into the parts read below.
    transform->Scale(AxisLength[i], AxisLength[i], AxisLength[i]);
    transform->Translate(Position);
    axes[i]->SetOrientation(transform->GetOrientation());
    axes[i]->SetPosition(transform->GetPosition());
    axes[i]->SetScale(transform->GetScale());
  }
}

void fvkAxes3D::SetPosition(const double point[3]) {
  for (int i = 0; i < 3; ++i)
    Position[i] = point[i];
  XAxis->SetPosition(Position);
  YAxis->SetPosition(Position);
  ZAxis->SetPosition(Position);
}

// VTK applies a user transform after the actor's own placement, so the shift is in world units
// along the axis. An x line of length 100 placed at 10 spans 10 to 110, and the shift of -50 makes
// that -40 to 60. The shift is worked out from the length at the time of the call, so call this
// again after changing AxisLength.
void fvkAxes3D::CenterAxes() {
  vtkActor* axes[3] = {XAxis, YAxis, ZAxis};
  for (int i = 0; i < 3; ++i) {
    double shift[3] = {0, 0, 0};
    shift[i] = -AxisLength[i] / 2;
    vtkNew<vtkTransform> centring;
    centring->Translate(shift);
    axes[i]->SetUserTransform(centring);
  }
}

void fvkAxes3D::SetLineWidth(double width) {
  XAxis->GetProperty()->SetLineWidth(static_cast<float>(width));
  YAxis->GetProperty()->SetLineWidth(static_cast<float>(width));
  ZAxis->GetProperty()->SetLineWidth(static_cast<float>(width));
}

// The renderer must not be null. Repeating a call changes nothing, as VTK ignores a prop it
// already has.
void fvkAxes3D::Show(vtkRenderer* renderer, bool on) {
  vtkActor* axes[3] = {XAxis, YAxis, ZAxis};
  for (vtkActor* axis : axes) {
    if (on) {
      axis->VisibilityOn();
      renderer->AddViewProp(axis);
    } else {
      renderer->RemoveViewProp(axis);
      axis->VisibilityOff();
    }
  }
}

} // namespace TVX
