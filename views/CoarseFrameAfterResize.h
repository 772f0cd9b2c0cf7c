#pragma once

#include <vtkNew.h>

#include <chrono>

class vtkCallbackCommand;
class vtkFlRenderWindowInteractor;
class vtkObject;
class vtkRenderWindow;

namespace TVX {

// A view whose size changed (a layout switch, the main window resized)
// draws its first frame at its interactor's interactive rate, as a drag
// does: the ray caster casts fewer rays, and a big CT's volume view is in
// place within the time of a frame. Once the screen is drawn and the sizes
// have rested for a moment, the view draws at its still rate again: the same
// picture as a frame drawn at that size without this. A frame already drawn
// at an interactive rate (a drag, a wheel step) is left as it is.
class CoarseFrameAfterResize {
public:
  // The interactor and its render window must outlive this.
  explicit CoarseFrameAfterResize(vtkFlRenderWindowInteractor* interactor);
  ~CoarseFrameAfterResize();
  CoarseFrameAfterResize(const CoarseFrameAfterResize&) = delete;
  CoarseFrameAfterResize& operator=(const CoarseFrameAfterResize&) = delete;

  // Whether the view shows a coarse frame that a full-quality one replaces.
  bool IsStillFramePending() const { return StillFramePending; }

  // Long enough that a window edge dragged by the user gives coarse frames
  // until it stops, not a full-quality frame at each step.
  static constexpr double StillFrameDelay = 0.2;

private:
  static void OnRenderEvent(vtkObject* caller, unsigned long event, void* clientData,
                            void* callData);
  static void WaitForRest(void* data);
  static void DrawStillFrame(void* data);
  void OnFrameStart();
  void OnFrameEnd();
  bool IsResized(const int* size) const;

  vtkFlRenderWindowInteractor* Interactor;
  vtkRenderWindow* Window;
  vtkNew<vtkCallbackCommand> Command;
  unsigned long StartTag = 0;
  unsigned long EndTag = 0;
  int LastFrameSize[2] = {0, 0};
  // The window's still rate, given back after the coarse frame.
  double StillUpdateRate = 0;
  std::chrono::steady_clock::time_point RestSince;
  bool CoarseFrame = false;
  bool StillFramePending = false;
};

} // namespace TVX
