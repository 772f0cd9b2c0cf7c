/*
 * Reacts to the events of an angle widget in one view and carries the result to the other views.
 * Execute first answers placement checks, then handles a placed point by moving it to the picked
 * position, and treats other events as a drag to follow. The point passed on comes from
 * CurrentPoint, which reads the handle in use.
 */
#include "fvkAngleWidget3DManagerCallback.h"

#include "fvkAngleWidget3D.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkMarkupPlacement.h"

#include <vtkAngleRepresentation3D.h>

using namespace TVX;

void fvkAngleWidget3DManagerCallback::CurrentPoint(fvkAngleWidget3D* widget, double point[3]) {
  auto* representation = widget->GetAngleRepresentation();
  switch (widget->GetCurrentHandle()) {
  case 0:
    representation->GetPoint1WorldPosition(point);
    return;
  case 1:
    representation->GetCenterWorldPosition(point);
    return;
  case 2:
    representation->GetPoint2WorldPosition(point);
    return;
  default:
    // With no current handle the origin is returned, so the caller's array is always filled.
    point[0] = point[1] = point[2] = 0;
  }
}

void fvkAngleWidget3DManagerCallback::Execute(vtkObject* caller, unsigned long eventId,
                                              void* callData) {
  if (!Manager || !caller || !caller->IsA("vtkAngleWidget"))
    return;
  // The name test also lets a plain VTK angle widget through; this cast turns it away.
  auto* widget = dynamic_cast<fvkAngleWidget3D*>(caller);
  if (!widget)
    return;
  if (eventId == fvkPlacementCheckEvent) {
    CheckPlacement(widget, *Picker, callData);
    return;
  }
  double p[3];
  CurrentPoint(widget, p);

  if (eventId == vtkCommand::PlacePointEvent) {
    // The event carries the index of the placed handle; without data, -1 matches no handle and
    // nothing is moved.
    const int handle = callData ? *static_cast<int*>(callData) : -1;
    auto* representation = vtkAngleRepresentation3D::SafeDownCast(widget->GetRepresentation());
    if (representation && Picker->Pick(widget->GetInteractor())) {
      double* pick = Picker->GetPickPosition();
      if (handle == 0)
        representation->SetPoint1WorldPosition(pick);
      else if (handle == 1)
        representation->SetCenterWorldPosition(pick);
      else if (handle == 2)
        representation->SetPoint2WorldPosition(pick);
      // Read again because the pick may have moved the point since p was filled.
      CurrentPoint(widget, p);
    }
    // Index 2 is the last of the three clicks, so the other views can now be given the complete
    // angle.
    if (handle == 2) {
      CompleteInOtherViews(*Manager, widget, fvkMarkupKind::Angle, p);
      return; // the end of the interaction follows at once and draws the views
    }
  } else {
    FollowDrag(*Manager, widget, eventId, p, widget->GetWidgetState() == vtkAngleWidget::Define);
  }
  RenderViews(*Manager, widget, eventId);
}
