#pragma once

#include <vtkCommand.h>

class vtkImageViewer2;

namespace TVX {

// Window and level after a left-button drag in an image style, from the
// values at the start of the drag: horizontal motion changes the window,
// vertical motion the level, each by four times the motion relative to the
// window size, in proportion to the value; neither gets closer to zero than
// 0.01.
struct WindowLevel {
  double window;
  double level;
};
WindowLevel window_level_after_drag(const WindowLevel& initial, const int start[2],
                                    const int current[2], const int window_size[2]);

// Changes a reslice image viewer's window and level from its image style's
// window/level events, as VTK's image viewer does for its own style (VTK
// keeps that callback private).
class fvkWindowLevelCallback : public vtkCommand {
public:
  static fvkWindowLevelCallback* New();
  vtkTypeMacro(fvkWindowLevelCallback, vtkCommand);

  void Execute(vtkObject* caller, unsigned long event, void* callData) override;

  // Not held: the viewer owns the style that holds this callback.
  vtkImageViewer2* Viewer = nullptr;

protected:
  fvkWindowLevelCallback() = default;
  ~fvkWindowLevelCallback() override = default;

private:
  WindowLevel Initial{0, 0};
};

} // namespace TVX
