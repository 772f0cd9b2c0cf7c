#include "MotionFrameSamples.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

namespace TVX {

namespace {

// Below every other observer of a frame's start: those that set the frame's
// rate (the coarse frame after a resize) have set it when the samples are
// chosen.
constexpr float motion_samples_priority = -1.0f;

} // namespace

MotionFrameSamples::MotionFrameSamples(vtkRenderWindowInteractor* interactor,
                                       SmoothsFunction stillFrameSmooths)
    : Interactor(interactor), Window(interactor->GetRenderWindow()),
      StillFrameSmooths(stillFrameSmooths),
      StillFrameSamples(Window->GetMultiSamples()), LastChosenSamples(StillFrameSamples) {
  Command->SetClientData(this);
  Command->SetCallback(&MotionFrameSamples::OnFrameStart);
  // The render window makes its frame buffers after its start event, so the
  // frame being started already gets the samples chosen there.
  StartTag = Window->AddObserver(vtkCommand::StartEvent, Command, motion_samples_priority);
}

MotionFrameSamples::~MotionFrameSamples() { Window->RemoveObserver(StartTag); }

void MotionFrameSamples::OnFrameStart(vtkObject*, unsigned long, void* clientData, void*) {
  static_cast<MotionFrameSamples*>(clientData)->ChooseSamples();
}

void MotionFrameSamples::ChooseSamples() {
  // A count other than the one last chosen here is the view's own: set by
  // its owner, or lowered by the window to the most its context gives as it
  // made its frame buffers (Mesa's software renderer gives four of VTK's
  // default eight). Asking for the first count again would make them anew
  // every still frame.
  const int given = Window->GetMultiSamples();
  if (given != LastChosenSamples)
    StillFrameSamples = given;
  const bool in_motion = Window->GetDesiredUpdateRate() > Interactor->GetStillUpdateRate();
  const bool smoothed =
      !in_motion && (!StillFrameSmooths || StillFrameSmooths(Window->GetRenderers()));
  LastChosenSamples = smoothed ? StillFrameSamples : 0;
  if (given != LastChosenSamples)
    Window->SetMultiSamples(LastChosenSamples);
}

} // namespace TVX
