#pragma once

#include <vtkBoxWidget.h>

class vtkProp3D;
class vtkRenderWindowInteractor;

namespace TVX {

// The clipping box of a volume: a faint inside-out box with small green
// handles, placed around its prop and left disabled for the caller to enable.
class fvkBoxWidget : public vtkBoxWidget {
public:
  // Without interactor or prop: placed on VTK's default box (-1 to 1).
  static fvkBoxWidget* New();
  vtkTypeMacro(fvkBoxWidget, vtkBoxWidget);

  // Placed around the prop's bounds.
  fvkBoxWidget(vtkRenderWindowInteractor* interactor, vtkProp3D* prop);

protected:
  fvkBoxWidget();
  ~fvkBoxWidget() override = default;

private:
  void ApplySettings();
  fvkBoxWidget(const fvkBoxWidget&) = delete;
  void operator=(const fvkBoxWidget&) = delete;
};

} // namespace TVX
