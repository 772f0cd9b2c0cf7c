#pragma once

#include "ColourBarLabels.h"
#include "ValueUnits.h"

#include <vtkScalarBarActor.h>
#include <vtkSmartPointer.h>

#include <string>
#include <tuple>
#include <vector>

class vtkTextActor;

namespace TVX {

// A horizontal colour bar over a table of stored voxel values whose labels
// read in the image's own units. The labels are drawn under the bar at the
// label text property's font size, as many as fit without touching (up to
// the maximum), the end ones at the bar's ends and inside the view. VTK's
// own tick labels are never drawn: they are sized to the bar, not to the
// font.
class fvkUnitsScalarBarActor : public vtkScalarBarActor {
public:
  static fvkUnitsScalarBarActor* New();
  vtkTypeMacro(fvkUnitsScalarBarActor, vtkScalarBarActor);

  // How the table's stored values read in the image's units.
  void SetUnits(const ValueUnits& units);
  const ValueUnits& GetUnits() const { return Units; }

  // The most labels shown; none while it is below two.
  vtkSetClampMacro(MaximumNumberOfLabels, int, 0, 100);
  vtkGetMacro(MaximumNumberOfLabels, int);

  // The labels of the last frame drawn, left to right.
  std::vector<std::string> GetShownLabels() const;

  int RenderOpaqueGeometry(vtkViewport* viewport) override;
  int RenderOverlay(vtkViewport* viewport) override;
  void ReleaseGraphicsResources(vtkWindow* window) override;

protected:
  fvkUnitsScalarBarActor();
  ~fvkUnitsScalarBarActor() override;

private:
  void PlaceLabels(vtkViewport* viewport);
  // One text actor a label, top-aligned at the given height.
  void ShowLabels(const std::vector<ColourBarLabel>& layout, double top);

  // What a layout of the labels depends on: the range in units, the bar's
  // left, bottom and length, the dots an inch, the most labels, the font.
  using LayoutInputs = std::tuple<double, double, int, int, int, int, int, vtkMTimeType>;

  ValueUnits Units;
  int MaximumNumberOfLabels = 0;
  std::vector<vtkSmartPointer<vtkTextActor>> Labels;
  vtkMTimeType FontCopied = 0;
  LayoutInputs LaidOut;

  fvkUnitsScalarBarActor(const fvkUnitsScalarBarActor&) = delete;
  void operator=(const fvkUnitsScalarBarActor&) = delete;
};

} // namespace TVX
