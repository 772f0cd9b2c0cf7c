#pragma once

#include <vtkNew.h>

class vtkCallbackCommand;
class vtkObject;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRendererCollection;

namespace TVX {

// A view in motion draws with one sample a pixel: every frame drawn at an
// interactive rate (a drag in any view, the import's fly-to, the coarse
// frame after a resize), whose ray cast is coarse anyway. Under software
// OpenGL multisampling took about half of such a frame of the volume view.
// A frame at the still rate, which ends every motion, is drawn with the
// samples the view smooths with, where it shows anything they smooth: the
// picture at rest is the one it was.
class MotionFrameSamples {
public:
  // Whether a still frame of these renderers shows what samples smooth.
  using SmoothsFunction = bool (*)(vtkRendererCollection*);

  // The interactor and its render window must outlive this. Without
  // stillFrameSmooths, every still frame is smoothed.
  explicit MotionFrameSamples(vtkRenderWindowInteractor* interactor,
                              SmoothsFunction stillFrameSmooths = nullptr);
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
  SmoothsFunction StillFrameSmooths;
  vtkNew<vtkCallbackCommand> Command;
  unsigned long StartTag = 0;
  int StillFrameSamples = 0;
  int LastChosenSamples = 0;
};

} // namespace TVX
