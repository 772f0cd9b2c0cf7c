#include "fvkFiducialWidgetManagerCallback.h"

#include "fvkFiducialWidget.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkMarkupPlacement.h"

#include <vtkOrientedPolygonalHandleRepresentation3D.h>

using namespace TVX;

void fvkFiducialWidgetManagerCallback::Execute(vtkObject* caller, unsigned long eventId, void* callData) {
  auto* widget = dynamic_cast<fvkFiducialWidget*>(caller);
  if (!Manager || !widget)
    return;
  if (eventId == fvkPlacementCheckEvent) {
    CheckPlacement(widget, *Picker, callData);
    return;
  }
  vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation();
  if (!seed)
    return;
  fvkMarkupGroup* group = Manager->FindGroupOf(widget);
  double p[3];

  switch (eventId) {
  case vtkCommand::PlacePointEvent: {
    const bool picked = Picker->Pick(widget->GetInteractor()) != 0;
    if (picked)
      seed->SetWorldPosition(Picker->GetPickPosition());
    seed->GetWorldPosition(p);
    if (group)
      InOtherViews([&] {
        for (std::size_t i = 0; i < group->Size(); ++i)
          if (group->Get<fvkFiducialWidget>(i) != widget)
            group->Get<fvkFiducialWidget>(i)->PlaceSeed(p);
      });
    UpdateTree(fvkMarkupKind::Fiducial);
    // After a miss the picker still holds its last hit, and the seed sits
    // where the click met the view's plane: neither point was picked.
    PlacedWithoutPick = !picked;
    if (picked)
      ShowCoordinates(Picker->GetPickPosition());
    else
      ClearCoordinates();
    return; // the placing click's interaction event follows and draws the views
  }
  default:
    seed->GetWorldPosition(p);
    if (PlacedWithoutPick && eventId == vtkCommand::InteractionEvent) {
      Manager->SyncMarkup(widget);
      MoveCrosshair(p);
    } else {
      FollowDrag(*Manager, widget, eventId, p);
    }
    PlacedWithoutPick = false;
    break;
  }
  RenderViews(*Manager, widget, eventId);
}
