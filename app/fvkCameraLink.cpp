/*
 * Keeps two 3-D views on one camera in step by listening to their interactor styles. Link shares
 * the camera and Observe registers Follow on both styles; Follow then tells from the caller which
 * view moved, and adjusts and redraws the other. Views holds the tags that Unlink needs to take
 * the observers off again.
 */
#include "fvkCameraLink.h"

#include "fvkRenderingWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkInteractorStyleTrackballCamera.h>

namespace TVX {

namespace {

const unsigned long followed_events[3] = {vtkCommand::StartInteractionEvent,
                                          vtkCommand::InteractionEvent,
                                          vtkCommand::EndInteractionEvent};

} // namespace

fvkCameraLink::~fvkCameraLink() { Unlink(); }

void fvkCameraLink::Link(fvkRenderingWindow& first, fvkRenderingWindow& second) {
  // Drops the previous pair first: its tags are about to be overwritten, and without them its
  // observers could not be removed.
  Unlink();
  second.Renderer->SetActiveCamera(first.Renderer->GetActiveCamera());
  Views[0] = {first.Style, first.Interactor, {}};
  Views[1] = {second.Style, second.Interactor, {}};
  Observe(0);
  Observe(1);
}

void fvkCameraLink::Unlink() {
  for (FollowedView& view : Views) {
    if (view.Style)
      for (unsigned long tag : view.Tags)
        view.Style->RemoveObserver(tag);
    view = FollowedView{};
  }
}

void fvkCameraLink::Observe(int index) {
  FollowedView& view = Views[index];
  if (!view.Style || !view.Interactor)
    return;
  auto command = vtkSmartPointer<vtkCallbackCommand>::New();
  command->SetCallback(&fvkCameraLink::Follow);
  // A bare pointer to this link, so the observers must go before it does; the destructor sees to
  // that.
  command->SetClientData(this);
  for (int i = 0; i < 3; ++i)
    view.Tags[i] = view.Style->AddObserver(followed_events[i], command);
}

void fvkCameraLink::Follow(vtkObject* caller, unsigned long event, void* self, void*) {
  auto* link = static_cast<fvkCameraLink*>(self);
  const bool first_moved = caller == link->Views[0].Style.Get();
  vtkFlRenderWindowInteractor* other = link->Views[first_moved ? 1 : 0].Interactor;
  if (!other || !other->GetRenderWindow())
    return;
  // The moved view sets its own rate the same way; the other view's next
  // frame, drawn by FLTK between two moves, follows it.
  const bool moving = event != vtkCommand::EndInteractionEvent;
  other->GetRenderWindow()->SetDesiredUpdateRate(moving ? other->GetDesiredUpdateRate()
                                                        : other->GetStillUpdateRate());
  // The start event changes only the rate, as nothing has moved yet.
  if (event != vtkCommand::StartInteractionEvent)
    other->redraw();
}

} // namespace TVX
