/*
 * Builds and drives one ruler in one view on top of VTK's distance widget. Both constructors go
 * through Build, which styles the line, the label and the handles and hooks the widget to the
 * interactor; one then waits for clicks, the other skips to the placed state and sets its points.
 * Clicks that would place a point pass a check by the observers before VTK handles them.
 */
#include "fvkDistanceWidget3D.h"

#include "fvkMarkupLook.h"
#include "fvkMarkupPlacement.h"
#include "fvkMarkupText.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkHandleWidget.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>
#include <vtkWidgetCallbackMapper.h>
#include <vtkWidgetEvent.h>

namespace TVX {

fvkDistanceWidget3D::fvkDistanceWidget3D(int id, const std::string& label,
                                         vtkRenderWindowInteractor* interactor) {
  Build(id, label, interactor, widget_priority_above_style(interactor));
  SetEnabled(0);
}

fvkDistanceWidget3D::fvkDistanceWidget3D(int id, const std::string& label, const double point1[3],
                                         const double point2[3],
                                         vtkRenderWindowInteractor* interactor,
                                         float priority) {
  Build(id, label, interactor, priority);
  SetEnabled(1);
  // The widget is brought to its placed state first and the given points are set last, so they are
  // what the representation ends up with.
  CompletePlacement();
  double p1[3] = {point1[0], point1[1], point1[2]};
  double p2[3] = {point2[0], point2[1], point2[2]};
  Representation->SetPoint1WorldPosition(p1);
  Representation->SetPoint2WorldPosition(p2);
  render_unless_held(*this);
}

void fvkDistanceWidget3D::Build(int id, const std::string& label,
                                vtkRenderWindowInteractor* interactor, float priority) {
  InitializeObjectBase();
  Label = label;
  Id = id;
  style_measure_handle(*HandleRepresentation, *Sphere);

  Representation->SetHandleRepresentation(HandleRepresentation);
  // The two end points are made from the handle prototype here, so it must have its sphere and
  // colours by now; later changes to it have to be given to the points as well, as SetSizes does.
  Representation->InstantiateHandleRepresentation();
  Representation->SetLabelFormat(ruler_label_format(value_label_text(Label)).c_str());
  Representation->GetLineProperty()->SetColor(0.924, 0.26, 0.248);
  Representation->GetLabelProperty()->SetColor(0.924, 0.26, 0.248);
  Representation->GetGlyphActor()->GetProperty()->SetColor(0.924, 0.26, 0.248);
  Representation->SetGlyphScale(2.5);
  Representation->RulerModeOn();
  // At one tick every 10 mm, 500 ticks reach along 5000 mm.
  Representation->SetMaximumNumberOfRulerTicks(500);
  Representation->SetRulerDistance(10);

  // The priority must be set before the interactor, as the observers are put in with the priority
  // the widget has at that time.
  SetPriority(priority);
  // Its handles listen to it, but each also watches the view for its key
  // and its end: at the same priority those observers go in as quickly.
  for (vtkHandleWidget* handle : {Point1Widget, Point2Widget})
    handle->SetPriority(priority);
  SetInteractor(interactor);
  SetRepresentation(Representation);
  // Takes the place of the left-press action that the base class registered, so each such click
  // runs through the check first.
  CallbackMapper->SetCallbackMethod(vtkCommand::LeftButtonPressEvent, vtkWidgetEvent::AddPoint,
                                    this, CheckedAddPointAction);
}

void fvkDistanceWidget3D::CheckedAddPointAction(vtkAbstractWidget* widget) {
  auto* self = static_cast<fvkDistanceWidget3D*>(widget);
  // Once both points are placed a press can only take hold of a handle, which needs no check. A
  // refused click is aborted, so it does not go on to the view's other observers, and the widget
  // keeps waiting in the state it was in.
  if (self->WidgetState != Manipulate && !placement_allowed(self)) {
    self->EventCallbackCommand->SetAbortFlag(1);
    return;
  }
  vtkDistanceWidget::AddPointAction(widget);
}

fvkDistanceWidget3D::~fvkDistanceWidget3D() {
  // An enabled widget still has observers on the interactor; they are taken off while the members
  // they work with still exist.
  if (GetEnabled())
    SetEnabled(0);
}

void fvkDistanceWidget3D::CompletePlacement() {
  if (!WidgetRep)
    return;
  GrabFocus(EventCallbackCommand);
  // The state changes before the end event is sent, so whoever observes that event finds the ruler
  // already placed, with both handles live and no current handle.
  WidgetState = Manipulate;
  Point1Widget->SetEnabled(1);
  Point2Widget->SetEnabled(1);
  CurrentHandle = -1;
  ReleaseFocus();
  InvokeEvent(vtkCommand::EndInteractionEvent, nullptr);
  CreateDefaultRepresentation();
  vtkDistanceRepresentation* representation = GetDistanceRepresentation();
  representation->BuildRepresentation();
  representation->VisibilityOn();
  EventCallbackCommand->SetAbortFlag(1);
}

void fvkDistanceWidget3D::SetSizes(const fvkMarkupSizes& sizes) {
  const double handleRadius = sizes.HandleRadius;
  const double labelScale = sizes.LabelScale;
  set_sphere_handle(*HandleRepresentation, *Sphere, handleRadius);
  // The end points hold handles of their own, so the resized sphere is given to each of them
  // besides the prototype.
  for (vtkHandleRepresentation* point :
       {Representation->GetPoint1Representation(), Representation->GetPoint2Representation()})
    if (auto* handle = vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(point))
      handle->SetHandle(Sphere->GetOutput());
  Representation->SetLabelScale(labelScale, labelScale, labelScale);
}

bool fvkDistanceWidget3D::HasLabel() const {
  const char* format = Representation ? Representation->GetLabelFormat() : nullptr;
  // An empty format counts as hidden: that is how the manager's SetLabelVisibility turns the label
  // off.
  return format && *format;
}

} // namespace TVX
