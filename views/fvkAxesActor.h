#pragma once

#include <vtkAxesActor.h>

class vtkOrientationMarkerWidget;

namespace TVX {

// The axes shown as an orientation marker in a corner of a 3-D view: bold
// white captions, flat-lit coloured tips. Its marker widget draws it; the view
// gives the widget its interactor.
//
// The views hold their marker by value, so the destructor is public; the
// marker widget's references to it are given back before the object goes.
class fvkAxesActor : public vtkAxesActor {
public:
  static fvkAxesActor* New();
  vtkTypeMacro(fvkAxesActor, vtkAxesActor);

  fvkAxesActor();
  ~fvkAxesActor() override;

  // The union of the three shafts and three tips; the captions do not count.
  double* GetBounds() override;
  using vtkAxesActor::GetBounds;

  vtkOrientationMarkerWidget* MarkerWidget = nullptr;

private:
  fvkAxesActor(const fvkAxesActor&) = delete;
  void operator=(const fvkAxesActor&) = delete;
};

} // namespace TVX
