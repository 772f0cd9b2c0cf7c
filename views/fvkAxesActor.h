#pragma once

#include <vtkAxesActor.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkSmartPointer.h>

namespace TVX {

// The axes shown as an orientation marker in a corner of a 3-D view: bold
// white captions, flat-lit coloured tips. Its marker widget draws it; the view
// gives the widget its interactor.
//
// The actor holds its marker widget and the widget holds the actor (or the
// assembly it is part of): a cycle that reference counting never ends. Whoever
// lets go of the marker last calls DetachMarkerWidget first.
class fvkAxesActor : public vtkAxesActor {
public:
  static fvkAxesActor* New();
  vtkTypeMacro(fvkAxesActor, vtkAxesActor);

  // The union of the three shafts and three tips; the captions do not count.
  double* GetBounds() override;
  using vtkAxesActor::GetBounds;

  // Disables the marker widget, takes it off its interactor and makes it give
  // back the marker, so that the owner's release destroys actor and widget.
  // The widget cannot be enabled again.
  void DetachMarkerWidget();

  vtkSmartPointer<vtkOrientationMarkerWidget> MarkerWidget;

protected:
  fvkAxesActor();
  ~fvkAxesActor() override = default;

private:
  fvkAxesActor(const fvkAxesActor&) = delete;
  void operator=(const fvkAxesActor&) = delete;
};

} // namespace TVX
