#pragma once

#include "fvkMarkupSizes.h"

#include <vtkLineRepresentation.h>
#include <vtkLineWidget2.h>
#include <vtkNew.h>

#include <string>

class vtkHandleWidget;
class vtkRenderWindowInteractor;

namespace TVX {

// One line markup in one view: a line between two given points with its
// length in mm after the markup's label. Lines are never placed by clicks;
// their end points take no events until the manager makes them draggable,
// and the line can be neither moved by the middle button nor scaled by the
// right one.
class fvkLineWidget : public vtkLineWidget2 {
public:
  // Built only from its points, so VTK's NewInstance has nothing to copy.
  vtkAbstractTypeMacro(fvkLineWidget, vtkLineWidget2);

  // Enabled, its end points not taking events; the line takes the view's
  // events at `priority`, given before it listens (changed later, every
  // observer of the view is walked again).
  fvkLineWidget(int id, const std::string& label, const double point1[3], const double point2[3],
                vtkRenderWindowInteractor* interactor, float priority);

  vtkHandleWidget* GetPoint1HandleWidget() const { return Point1Widget; }
  // The length label's scale; the end points keep their size on screen.
  void SetSizes(const fvkMarkupSizes& sizes);

  vtkNew<vtkLineRepresentation> Representation;
  std::string Label;
  int Id = 0;
  int Selected = 1;

protected:
  ~fvkLineWidget() override;

private:
  static void IgnoreAction(vtkAbstractWidget*) {}
  fvkLineWidget(const fvkLineWidget&) = delete;
  void operator=(const fvkLineWidget&) = delete;
};

} // namespace TVX
