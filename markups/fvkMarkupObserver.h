#pragma once

#include "fvkMarkupCrosshair.h"
#include "fvkMarkupGroup.h"
#include "fvkMarkupHost.h"

#include <vtkAbstractWidget.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cstddef>

namespace TVX {

// The common part of the four markup observers: the host they report to
// and their own crosshair in the volume view.
class fvkMarkupObserver : public vtkCommand {
public:
  fvkMarkupHost* Host = nullptr;
  fvkMarkupCrosshair Crosshair;

protected:
  void ShowCoordinates(const double point[3]) {
    if (Host)
      Host->ShowMarkupCoordinates(point);
  }
  void ClearCoordinates() {
    if (Host)
      Host->ClearMarkupCoordinates();
  }
  void UpdateTree(fvkMarkupKind kind) {
    if (Host)
      Host->UpdateMarkupTree(kind);
  }
  // A point clicked in the volume view goes where the picker hits the
  // rendered volume or a surface; a click that hits nothing there would put
  // it at a depth that means nothing, so it is refused and the user told.
  // (In a slice view the point lies in the slice plane either way.)
  template <class Picker>
  void CheckPlacement(vtkAbstractWidget* widget, Picker& picker, void* callData) {
    if (!callData || !InVolumeView(widget) || picker.Pick(widget->GetInteractor()))
      return;
    *static_cast<int*>(callData) = 0;
    // The readout never keeps an earlier pick as if it were this click's.
    ClearCoordinates();
    if (Host)
      Host->ShowMarkupMessage("Nothing under the mouse to place the point on: click on the "
                              "volume or a surface.");
  }
  bool InVolumeView(vtkAbstractWidget* widget) const {
    vtkRenderer* renderer = Host ? Host->GetMarkupCrosshairRenderer() : nullptr;
    vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
    return window && window->GetInteractor() == widget->GetInteractor();
  }

  void ShowCrosshair(const double point[3]) { Crosshair.Show(Host, point); }
  void MoveCrosshair(const double point[3]) { Crosshair.Move(point); }
  void HideCrosshair() { Crosshair.Hide(Host); }

  // The last point of an angle or a ruler is placed in one view: the
  // markup takes those points in the other views and is complete there.
  template <class Manager, class Widget>
  void CompleteInOtherViews(Manager& manager, Widget* widget, fvkMarkupKind kind,
                            const double point[3]) {
    manager.SyncMarkup(widget);
    if (fvkMarkupGroup* group = manager.FindGroupOf(widget))
      InOtherViews([&] {
        for (std::size_t i = 0; i < group->Size(); ++i)
          if (group->template Get<Widget>(i) != widget)
            group->template Get<Widget>(i)->CompletePlacement();
      });
    UpdateTree(kind);
    ShowCoordinates(point);
  }

  // A point of an angle or a ruler dragged: the crosshair shows it for the
  // length of the drag, the other views follow each move. A new markup's
  // points being placed are not dragged: the crosshair stays away, as it
  // would otherwise stand on the first point until the last is placed.
  template <class Manager, class Widget>
  void FollowDrag(Manager& manager, Widget* widget, unsigned long eventId, const double point[3],
                  bool placing = false) {
    switch (eventId) {
    case vtkCommand::StartInteractionEvent:
      if (!placing)
        ShowCrosshair(point);
      break;
    case vtkCommand::InteractionEvent:
      manager.SyncMarkup(widget);
      MoveCrosshair(point);
      ShowCoordinates(point);
      break;
    case vtkCommand::EndInteractionEvent:
      HideCrosshair();
      break;
    default:
      break;
    }
  }

  // Runs change, which completes or places the handled markup in the other
  // views: the events their widgets raise meanwhile draw nothing, since the
  // handled event draws every view once it is done (a large volume's still
  // frame takes seconds).
  template <class Change>
  void InOtherViews(Change change) {
    ChangingOtherViews = true;
    change();
    ChangingOtherViews = false;
  }

  // Every handled event ends with all views drawn, the moves of a drag at
  // the interactive rate and its end at full quality. VTK's widgets draw
  // their own view after the moves and the end of a drag, at the same
  // rates: drawing that view here too would draw it twice. (Not all of them
  // draw it when the drag starts.)
  template <class Manager>
  void RenderViews(Manager& manager, vtkAbstractWidget* widget, unsigned long eventId) const {
    if (ChangingOtherViews)
      return;
    vtkRenderWindowInteractor* dragged = widget->GetInteractor();
    switch (eventId) {
    case vtkCommand::StartInteractionEvent:
      manager.SetDragRates(dragged, true);
      manager.Render();
      break;
    case vtkCommand::InteractionEvent:
      manager.RenderAllBut(dragged);
      break;
    case vtkCommand::EndInteractionEvent:
      manager.SetDragRates(dragged, false);
      manager.RenderAllBut(dragged);
      break;
    default:
      manager.Render();
      break;
    }
  }

private:
  bool ChangingOtherViews = false;
};

} // namespace TVX
