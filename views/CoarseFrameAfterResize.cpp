#include "CoarseFrameAfterResize.h"

#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>

#include <FL/Fl.H>

namespace TVX {

CoarseFrameAfterResize::CoarseFrameAfterResize(vtkFlRenderWindowInteractor* interactor)
    : Interactor(interactor), Window(interactor->GetRenderWindow()) {
  Command->SetClientData(this);
  Command->SetCallback(&CoarseFrameAfterResize::OnRenderEvent);
  StartTag = Window->AddObserver(vtkCommand::StartEvent, Command);
  EndTag = Window->AddObserver(vtkCommand::EndEvent, Command);
}

CoarseFrameAfterResize::~CoarseFrameAfterResize() {
  Fl::remove_timeout(WaitForRest, this);
  Fl::remove_timeout(DrawStillFrame, this);
  Window->RemoveObserver(StartTag);
  Window->RemoveObserver(EndTag);
}

void CoarseFrameAfterResize::OnRenderEvent(vtkObject*, unsigned long event, void* clientData,
                                           void*) {
  auto* self = static_cast<CoarseFrameAfterResize*>(clientData);
  if (event == vtkCommand::StartEvent)
    self->OnFrameStart();
  else
    self->OnFrameEnd();
}

// The first frame a view ever draws has no size to compare with. A view a
// layout parks, 1 by 1, shows nobody a picture: its frame is drawn as it is,
// without a second one.
bool CoarseFrameAfterResize::IsResized(const int* size) const {
  const bool parked = size[0] <= 1 && size[1] <= 1;
  return LastFrameSize[0] > 0 && !parked &&
         (size[0] != LastFrameSize[0] || size[1] != LastFrameSize[1]);
}

void CoarseFrameAfterResize::OnFrameStart() {
  const int* size = Window->GetSize();
  const bool resized = IsResized(size);
  LastFrameSize[0] = size[0];
  LastFrameSize[1] = size[1];
  if (Window->GetDesiredUpdateRate() > Interactor->GetStillUpdateRate())
    return;
  if (!resized) {
    // This frame is drawn at full quality: no other needs to follow.
    StillFramePending = false;
    Fl::remove_timeout(WaitForRest, this);
    Fl::remove_timeout(DrawStillFrame, this);
    return;
  }
  StillUpdateRate = Window->GetDesiredUpdateRate();
  Window->SetDesiredUpdateRate(Interactor->GetDesiredUpdateRate());
  CoarseFrame = true;
}

void CoarseFrameAfterResize::OnFrameEnd() {
  if (!CoarseFrame)
    return;
  CoarseFrame = false;
  Window->SetDesiredUpdateRate(StillUpdateRate);
  StillFramePending = true;
  Fl::remove_timeout(DrawStillFrame, this);
  Fl::remove_timeout(WaitForRest, this);
  Fl::add_timeout(0, WaitForRest, this);
}

// Runs once the views drawn with this one are all drawn: the pause counts
// from there. FLTK counts a timeout added in a late callback from when that
// callback was due, so the pause is measured here.
void CoarseFrameAfterResize::WaitForRest(void* data) {
  static_cast<CoarseFrameAfterResize*>(data)->RestSince = std::chrono::steady_clock::now();
  Fl::add_timeout(StillFrameDelay, DrawStillFrame, data);
}

void CoarseFrameAfterResize::DrawStillFrame(void* data) {
  auto* self = static_cast<CoarseFrameAfterResize*>(data);
  const std::chrono::duration<double> rested = std::chrono::steady_clock::now() - self->RestSince;
  if (rested.count() < StillFrameDelay) {
    Fl::repeat_timeout(StillFrameDelay - rested.count(), DrawStillFrame, data);
    return;
  }
  // A view hidden or parked meanwhile draws nothing now; shown again, it is
  // drawn anew.
  if (!self->Interactor->visible_r() || self->Interactor->IsOutOfSight())
    self->StillFramePending = false;
  self->Interactor->redraw();
}

} // namespace TVX
