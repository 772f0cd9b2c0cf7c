#pragma once

#include <vtkNew.h>

class vtkCallbackCommand;
class vtkObject;
class vtkRenderWindow;
class vtkRenderWindowInteractor;

namespace TVX {

// A view in motion draws with one sample a pixel: every frame drawn at an
// interactive rate (a drag in any view, the import's fly-to, the coarse
// frame after a resize), whose ray cast is coarse anyway. Under software
// OpenGL multisampling took about half of such a frame of the volume view.
// A frame at the still rate, which ends every motion, is drawn with the
// samples the view smooths with: the picture at rest is the one it was.
class MotionFrameSamples {
public:
  // The interactor and its render window must outlive this.
  explicit MotionFrameSamples(vtkRenderWindowInteractor* interactor);
  ~MotionFrameSamples();
  MotionFrameSamples(const MotionFrameSamples&) = delete;
  MotionFrameSamples& operator=(const MotionFrameSamples&) = delete;

  // The samples a still frame is drawn with: the window's own, as its owner
  // set them or as its context lowered them.
  int GetStillFrameSamples() const { return StillFrameSamples; }

private:
  static void OnFrameStart(vtkObject* caller, unsigned long event, void* clientData,
                           void* callData);
  void ChooseSamples();

  vtkRenderWindowInteractor* Interactor;
  vtkRenderWindow* Window;
  vtkNew<vtkCallbackCommand> Command;
  unsigned long StartTag = 0;
  int StillFrameSamples = 0;
  int LastChosenSamples = 0;
};

} // namespace TVX
