/*
 * Reacts to the events of the ruler widgets. A placement check is answered at once; a placed point
 * is moved to the picked surface, and the second one completes the ruler in the other views; other
 * events are treated as a possible drag. Except after the second point, the views are then
 * rendered.
 */
#include "fvkDistanceWidget3DManagerCallback.h"

#include "fvkDistanceWidget3D.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkMarkupPlacement.h"

#include <vtkDistanceRepresentation.h>

using namespace TVX;

// While the second point is defined VTK counts the handles the other way
// round: its current handle 0 is then the point that follows the mouse.
void fvkDistanceWidget3DManagerCallback::CurrentPoint(fvkDistanceWidget3D* widget,
                                                      double point[3]) {
  vtkDistanceRepresentation* representation = widget->GetDistanceRepresentation();
  // With current handle 0 this gives point 2 while the ruler is being defined, but point 1 once it
  // is placed.
  const bool defining = widget->GetWidgetState() == vtkDistanceWidget::Define;
  switch (widget->GetCurrentHandle()) {
  case 0:
    defining ? representation->GetPoint2WorldPosition(point)
             : representation->GetPoint1WorldPosition(point);
    return;
  case 1:
    defining ? representation->GetPoint1WorldPosition(point)
             : representation->GetPoint2WorldPosition(point);
    return;
  default:
    point[0] = point[1] = point[2] = 0;
  }
}

void fvkDistanceWidget3DManagerCallback::Execute(vtkObject* caller, unsigned long eventId,
                                                 void* callData) {
  auto* widget = dynamic_cast<fvkDistanceWidget3D*>(caller);
  if (!Manager || !widget)
    return;
  // Comes before anything is read from the ruler: the answer goes back through callData, and no
  // point has been placed yet that could be followed or drawn.
  if (eventId == fvkPlacementCheckEvent) {
    CheckPlacement(widget, *Picker, callData);
    return;
  }
  double p[3];
  CurrentPoint(widget, p);

  if (eventId == vtkCommand::PlacePointEvent) {
    // The event carries the index of the placed point. It counts plainly, 0 for the first point
    // and 1 for the second, unlike the current handle in CurrentPoint.
    const int handle = callData ? *static_cast<int*>(callData) : -1;
    vtkDistanceRepresentation* representation = widget->GetDistanceRepresentation();
    if (representation && Picker->Pick(widget->GetInteractor())) {
      double* pick = Picker->GetPickPosition();
      if (handle == 0) {
        representation->SetPoint1WorldPosition(pick);
        // Read back from the representation, so that p is the position the ruler now really has.
        // On a miss the point stays where VTK put it.
        representation->GetPoint1WorldPosition(p);
      } else if (handle == 1) {
        representation->SetPoint2WorldPosition(pick);
        representation->GetPoint2WorldPosition(p);
      }
    }
    if (handle == 1) {
      CompleteInOtherViews(*Manager, widget, fvkMarkupKind::Ruler, p);
      return; // the end of the interaction follows at once and draws the views
    }
  } else {
    // The last argument tells whether the second point is still following the mouse, before the
    // ruler is complete.
    FollowDrag(*Manager, widget, eventId, p, widget->GetWidgetState() == vtkDistanceWidget::Define);
  }
  RenderViews(*Manager, widget, eventId);
}
