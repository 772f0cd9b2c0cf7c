/*
 * Builds a line widget complete in its constructor and takes it down again. The points and looks
 * go into the representation first, then the widget gets its priority and interactor and is
 * enabled, and last come the button mappings and handle states. The manager makes one such widget
 * per view with the same number and label, and the sizes for the selected volume come afterwards
 * through SetSizes.
 */
#include "fvkLineWidget.h"

#include "fvkMarkupText.h"

#include <vtkHandleWidget.h>
#include <vtkLineRepresentation.h>
#include <vtkPointHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkWidgetCallbackMapper.h>
#include <vtkWidgetEvent.h>

namespace TVX {

fvkLineWidget::fvkLineWidget(int id, const std::string& label, const double point1[3],
                             const double point2[3], vtkRenderWindowInteractor* interactor,
                             float priority) {
  // The widget is made with plain new, so the set-up that VTK's New() macros do is called here.
  InitializeObjectBase();
  Label = label;
  Id = id;

  // VTK's position setters take non-const arrays, hence the copies.
  double p1[3] = {point1[0], point1[1], point1[2]};
  double p2[3] = {point2[0], point2[1], point2[2]};
  Representation->SetPoint1WorldPosition(p1);
  Representation->SetPoint2WorldPosition(p2);
  Representation->GetEndPointProperty()->SetColor(0, 0.9, 0.9);
  Representation->GetEndPoint2Property()->SetColor(0, 0.9, 0.9);
  Representation->GetSelectedEndPointProperty()->SetColor(1, 1, 0);
  Representation->GetSelectedEndPoint2Property()->SetColor(1, 1, 0);
  Representation->SetLineColor(0.286, 0.92, 0.9);
  Representation->GetLineProperty()->SetLineWidth(1);
  Representation->GetSelectedLineProperty()->SetLineWidth(1);
  Representation->DistanceAnnotationVisibilityOn();
  // The label is part of the format the length is written with, so a changed label needs a new
  // format, as in the manager's SetMarkupLabel.
  const std::string format = line_label_format(value_label_text(Label));
  Representation->SetDistanceAnnotationFormat(format.c_str());
  Representation->SetDistanceAnnotationScale(2, 2, 2);
  Representation->GetDistanceAnnotationProperty()->SetColor(0.286, 0.92, 0.9);
  Representation->SetTolerance(1);
  Representation->SetHandleSize(4);
  // The middle handle would let a click on the line move it: kept as small
  // as VTK allows, hidden.
  vtkPointHandleRepresentation3D* middle = Representation->GetLineHandleRepresentation();
  middle->SetHandleSize(0);
  middle->SetTolerance(1);
  middle->VisibilityOff();

  SetRepresentation(Representation);
  SetPriority(priority);
  // Its handles listen to it, but each also watches the view for its key
  // and its end: at the same priority those observers go in as quickly.
  for (vtkHandleWidget* handle : {LineHandle, Point1Widget, Point2Widget})
    handle->SetPriority(priority);
  SetInteractor(interactor);
  SetEnabled(1);

  // IgnoreAction takes the place of the callbacks the base class registered for these buttons.
  for (auto [event, widget_event] :
       {std::pair{vtkCommand::MiddleButtonPressEvent, vtkWidgetEvent::Translate},
        std::pair{vtkCommand::MiddleButtonReleaseEvent, vtkWidgetEvent::EndTranslate},
        std::pair{vtkCommand::RightButtonPressEvent, vtkWidgetEvent::Scale},
        std::pair{vtkCommand::RightButtonReleaseEvent, vtkWidgetEvent::EndScale}})
    CallbackMapper->SetCallbackMethod(event, widget_event, this, IgnoreAction);

  // Point 1's flag is also what the observer reads to tell whether the line is draggable.
  for (vtkHandleWidget* handle : {LineHandle, Point1Widget, Point2Widget})
    handle->SetProcessEvents(0);
  // Enabling the line is what gives the handle widgets their representations, so this has to
  // follow SetEnabled.
  for (vtkHandleWidget* handle : {Point1Widget, Point2Widget})
    if (handle->GetRepresentation())
      handle->GetRepresentation()->SetHandleSize(1);
}

// Called by AddMarkup only when it has sizes for a new markup; otherwise the constructor's scale
// of 2 stays.
void fvkLineWidget::SetSizes(const fvkMarkupSizes& sizes) {
  const double scale = sizes.LabelScale;
  Representation->SetDistanceAnnotationScale(scale, scale, scale);
}

// Disabled while Representation, a member of this class, still exists; the base class destructor
// would run after it is gone.
fvkLineWidget::~fvkLineWidget() {
  if (GetEnabled())
    SetEnabled(0);
}

} // namespace TVX
