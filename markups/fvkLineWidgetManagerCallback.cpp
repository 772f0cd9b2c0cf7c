/*
 * Answers the events of line widgets. A move in one view copies both end points to the markup's
 * widgets in the other views, then updates crosshair and readout; start and end of a drag show and
 * hide the crosshair. Each event handled for a known widget ends in RenderViews.
 */
#include "fvkLineWidgetManagerCallback.h"

#include "fvkLineWidget.h"
#include "fvkLineWidgetManager.h"

#include <vtkHandleWidget.h>
#include <vtkLineRepresentation.h>

using namespace TVX;

namespace {

// The point under the mouse: an end point, or the middle of the line.
void interaction_point(vtkLineRepresentation* line, double p[3]) {
  // On the line itself the result is the midpoint: ends (0,0,0) and (10,4,2) give (5,2,1). Any
  // other state gives the origin.
  double p1[3], p2[3];
  line->GetPoint1WorldPosition(p1);
  line->GetPoint2WorldPosition(p2);
  switch (line->GetInteractionState()) {
  case vtkLineRepresentation::OnP1:
    std::copy(p1, p1 + 3, p);
    return;
  case vtkLineRepresentation::OnP2:
    std::copy(p2, p2 + 3, p);
    return;
  case vtkLineRepresentation::OnLine:
    for (int i = 0; i < 3; ++i)
      p[i] = (p1[i] + p2[i]) / 2;
    return;
  default:
    p[0] = p[1] = p[2] = 0;
  }
}

vtkLineRepresentation* line_of(fvkLineWidget* widget) {
  // Creates a representation only if the widget has none, so the cast has something to work on.
  widget->CreateDefaultRepresentation();
  return vtkLineRepresentation::SafeDownCast(widget->GetRepresentation());
}

} // namespace

void fvkLineWidgetManagerCallback::Execute(vtkObject* caller, unsigned long eventId, void*) {
  auto* widget = dynamic_cast<fvkLineWidget*>(caller);
  if (!Manager || !widget)
    return;
  double p[3] = {0, 0, 0};
  if (auto* line = vtkLineRepresentation::SafeDownCast(widget->GetRepresentation()))
    interaction_point(line, p);
  // Point 1 speaks for both ends: the constructor clears both flags, and SetDragable reaches both
  // through the line widget's SetProcessEvents.
  const bool draggable = widget->GetPoint1HandleWidget()->GetProcessEvents();

  switch (eventId) {
  case vtkCommand::InteractionEvent:
    if (fvkMarkupGroup* group = Manager->FindGroupOf(widget)) {
      vtkLineRepresentation* line = line_of(widget);
      double p1[3], p2[3];
      line->GetPoint1WorldPosition(p1);
      line->GetPoint2WorldPosition(p2);
      for (std::size_t i = 0; i < group->Size(); ++i) {
        auto* other = group->Get<fvkLineWidget>(i);
        if (other == widget)
          continue;
        if (vtkLineRepresentation* otherLine = line_of(other)) {
          // Set on the representation, which raises no InteractionEvent, so the other widgets do
          // not call back here.
          otherLine->SetPoint1WorldPosition(p1);
          otherLine->SetPoint2WorldPosition(p2);
        }
      }
    }
    MoveCrosshair(p);
    ShowCoordinates(p);
    break;
  case vtkCommand::StartInteractionEvent:
    if (draggable)
      ShowCrosshair(p);
    break;
  case vtkCommand::EndInteractionEvent:
    if (draggable)
      HideCrosshair();
    break;
  default:
    break;
  }
  RenderViews(*Manager, widget, eventId);
}
