/*
 * Sets up one angle widget for one view and takes it from waiting for clicks to a finished,
 * draggable angle. Both constructors go through Build, which styles the parts and connects the
 * interactor; the one given points then enables the widget, ends placement with CompletePlacement
 * and moves the handles to their positions. In the other case clicks arrive through
 * CheckedAddPointAction, which can refuse them. WidgetState separates the two phases, and sizes
 * and opacity can be changed in either.
 */
#include "fvkAngleWidget3D.h"

#include "fvkMarkupLook.h"
#include "fvkMarkupPlacement.h"
#include "fvkMarkupText.h"

#include <vtkActor.h>
#include <vtkAngleRepresentation3D.h>
#include <vtkCallbackCommand.h>
#include <vtkFollower.h>
#include <vtkHandleRepresentation.h>
#include <vtkHandleWidget.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>
#include <vtkWidgetCallbackMapper.h>
#include <vtkWidgetEvent.h>

namespace TVX {

fvkAngleWidget3D::fvkAngleWidget3D(int id, const std::string& label,
                                   vtkRenderWindowInteractor* interactor) {
  Build(id, label, interactor, widget_priority_above_style(interactor));
}

fvkAngleWidget3D::fvkAngleWidget3D(int id, const std::string& label, const double point1[3],
                                   const double point2[3], const double centre[3],
                                   vtkRenderWindowInteractor* interactor, float priority) {
  Build(id, label, interactor, priority);
  SetEnabled(1);
  CompletePlacement();
  // The representation's setters take non-const arrays, so the points are copied first.
  double p1[3] = {point1[0], point1[1], point1[2]};
  double p2[3] = {point2[0], point2[1], point2[2]};
  double c[3] = {centre[0], centre[1], centre[2]};
  Representation->SetPoint1WorldPosition(p1);
  Representation->SetPoint2WorldPosition(p2);
  Representation->SetCenterWorldPosition(c);
  render_unless_held(*this);
}

void fvkAngleWidget3D::Build(int id, const std::string& label,
                             vtkRenderWindowInteractor* interactor, float priority) {
  InitializeObjectBase();
  Label = label;
  Id = id;
  // The handle is styled before InstantiateHandleRepresentation, which makes the three point
  // handles as copies of it. Later changes to HandleRepresentation don't reach those copies, so
  // SetSizes and SetOpacity also go through each point.
  style_measure_handle(*HandleRepresentation, *Sphere);

  Representation->SetHandleRepresentation(HandleRepresentation);
  Representation->InstantiateHandleRepresentation();
  Representation->SetLabelFormat(angle_label_format(value_label_text(Label)).c_str());
  for (vtkProperty* property :
       {Representation->GetTextActor()->GetProperty(), Representation->GetRay1()->GetProperty(),
        Representation->GetRay2()->GetProperty(), Representation->GetArc()->GetProperty()})
    property->SetColor(0.87, 0.5, 0.17);
  // The arc stays hidden while points are missing; CompletePlacement shows it.
  Representation->ArcVisibilityOff();

  SetPriority(priority);
  // Its handles listen to it, but each also watches the view for its key
  // and its end: at the same priority those observers go in as quickly.
  for (vtkHandleWidget* handle : {Point1Widget, CenterWidget, Point2Widget})
    handle->SetPriority(priority);
  SetInteractor(interactor);
  SetRepresentation(Representation);
  // Takes the place of the base class's own mapping for the left button, so that each press passes
  // the check first.
  CallbackMapper->SetCallbackMethod(vtkCommand::LeftButtonPressEvent, vtkWidgetEvent::AddPoint,
                                    this, CheckedAddPointAction);
}

void fvkAngleWidget3D::CheckedAddPointAction(vtkAbstractWidget* widget) {
  auto* self = static_cast<fvkAngleWidget3D*>(widget);
  // Once the state is Manipulate a press can only grab a handle, so no check is needed. A refused
  // press is aborted as well, or observers of lower priority, such as the interactor style, would
  // act on it.
  if (self->WidgetState != Manipulate && !placement_allowed(self)) {
    self->EventCallbackCommand->SetAbortFlag(1);
    return;
  }
  vtkAngleWidget::AddPointAction(widget);
}

// Disabling removes the widget's observers from the interactor while its members still exist.
fvkAngleWidget3D::~fvkAngleWidget3D() {
  if (GetEnabled())
    SetEnabled(0);
}

void fvkAngleWidget3D::CompletePlacement() {
  if (!WidgetRep)
    return;
  // The steps follow those of a last click: take the focus, switch the state, enable the handles,
  // release the focus, then report the end. The state is already Manipulate when observers hear of
  // the end, and no handle is current.
  GrabFocus(EventCallbackCommand);
  WidgetState = Manipulate;
  Point1Widget->SetEnabled(1);
  Point2Widget->SetEnabled(1);
  CenterWidget->SetEnabled(1);
  CurrentHandle = -1;
  ReleaseFocus();
  InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
  CreateDefaultRepresentation();
  vtkAngleRepresentation* representation = GetAngleRepresentation();
  representation->BuildRepresentation();
  // Switching the rays on marks the representation as modified, so the next build runs again and
  // places the arc and label, which it skips while either ray is hidden.
  representation->Ray1VisibilityOn();
  representation->Ray2VisibilityOn();
  representation->ArcVisibilityOn();
  representation->VisibilityOn();
  EventCallbackCommand->SetAbortFlag(1);
}

void fvkAngleWidget3D::SetSizes(const fvkMarkupSizes& sizes) {
  const double handleRadius = sizes.HandleRadius;
  const double labelScale = sizes.LabelScale;
  // The sphere is resized first, then its output is handed to each point handle.
  set_sphere_handle(*HandleRepresentation, *Sphere, handleRadius);
  for (vtkHandleRepresentation* point :
       {Representation->GetPoint1Representation(), Representation->GetPoint2Representation(),
        Representation->GetCenterRepresentation()})
    if (auto* handle = vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(point))
      handle->SetHandle(Sphere->GetOutput());
  // One factor on all three axes keeps the text's proportions. A scale set here also stops the
  // build from using its default, a tenth of the shorter ray.
  double scale[3] = {labelScale, labelScale, labelScale};
  Representation->SetTextActorScale(scale);
}

// SetLabelVisibility in the manager hides a label by storing an empty format, so the format alone
// tells whether it is shown.
bool fvkAngleWidget3D::HasLabel() const {
  const char* format = Representation ? Representation->GetLabelFormat() : nullptr;
  return format && *format;
}

void fvkAngleWidget3D::SetOpacity(double opacity) {
  if (!WidgetRep)
    return;
  // The template handle is set along with the three point handles, which have properties of their
  // own.
  HandleRepresentation->GetProperty()->SetOpacity(opacity);
  auto* representation = vtkAngleRepresentation3D::SafeDownCast(WidgetRep);
  for (vtkHandleRepresentation* handle : {representation->GetPoint1Representation(),
                                          representation->GetCenterRepresentation(),
                                          representation->GetPoint2Representation()})
    if (auto* polygonal = vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(handle))
      polygonal->GetProperty()->SetOpacity(opacity);
  for (vtkProperty* property :
       {representation->GetTextActor()->GetProperty(), representation->GetRay1()->GetProperty(),
        representation->GetRay2()->GetProperty(), representation->GetArc()->GetProperty()})
    property->SetOpacity(opacity);
}

} // namespace TVX
