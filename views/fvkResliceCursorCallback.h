#pragma once

#include <vtkCommand.h>

namespace TVX {

class fvkSliceViews;
class fvkVolume;
class fvkVolumeWindow;

// The one observer that keeps the three slice views, the volume they show
// and the volume view in step: cursor drags move the volume's slice planes,
// the volume view's crosshair, and (through the view readouts) the slice
// sliders and the coordinate readout; the wheel steps one slice; window and
// level changes reach all three views, the volume and the readout. Cursor
// and wheel events it handles go no further; window/level events go on.
class fvkResliceCursorCallback : public vtkCommand {
public:
  static fvkResliceCursorCallback* New();
  vtkTypeMacro(fvkResliceCursorCallback, vtkCommand);

  void Execute(vtkObject* caller, unsigned long event, void* callData) override;

  fvkSliceViews* SliceViews = nullptr;
  // The volume shown in the slice views. Only used while the volume view's
  // list still holds it, so a deleted volume is never touched.
  fvkVolume* Volume = nullptr;
  fvkVolumeWindow* VolumeWindow = nullptr;

  // The frame rate the volume view aims at while the user steps or drags
  // (VTK's usual interactive rate), and how long it waits after the last
  // step before it draws at full quality again.
  static constexpr double InteractiveUpdateRate = 15;
  static constexpr double StillRenderDelay = 0.3;

protected:
  fvkResliceCursorCallback() = default;
  ~fvkResliceCursorCallback() override;

private:
  void RenderVolumeViewInteractively();
  static void RenderVolumeViewStill(void* data);
  // The volume view's own rate, given back with its still frame.
  double StillUpdateRate = 0;
  bool StillRenderPending = false;

  bool HasLiveVolume();
  void OnCursorWindowLevel(vtkObject* caller);
  void OnResliceAxesChanged();
  bool OnWheel(vtkObject* caller, unsigned long event);
  void OnStyleWindowLevel(vtkObject* caller);
};

} // namespace TVX
