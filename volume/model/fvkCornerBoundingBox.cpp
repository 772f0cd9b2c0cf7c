/*
 * Draws only the corners of a data set's box, reusing the base class for fitting, labels and
 * visibility. The fitted box decides when to rebuild and where the labels go, while the corner
 * filter works from the data set itself.
 */
#include "fvkCornerBoundingBox.h"

#include <vtkActor.h>
#include <vtkDataSet.h>
#include <vtkOutlineCornerFilter.h>
#include <vtkProperty.h>

namespace TVX {

namespace {

vtkSmartPointer<vtkPolyDataAlgorithm> make_corner_filter() {
  auto corners = vtkSmartPointer<vtkOutlineCornerFilter>::New();
  // Each corner line covers 15 % of its edge, for example 30 units of a 200-unit edge.
  corners->SetCornerFactor(0.15);
  return corners;
}

} // namespace

fvkCornerBoundingBox::fvkCornerBoundingBox(double r, double g, double b)
    : fvkBoundingBox(make_corner_filter(), empty_scene_bounds, r, g, b) {
  Actor->GetProperty()->SetOpacity(1);
}

void fvkCornerBoundingBox::Update(vtkDataSet* dataset, const double bounds[6]) {
  if (!dataset)
    return;
  // The cast is unchecked: OutlineSource must remain the filter made by the constructor.
  auto* corners = static_cast<vtkOutlineCornerFilter*>(OutlineSource.Get());
  Fit(bounds, [corners, dataset](const double*) {
    corners->SetInputData(dataset);
    corners->Update();
  });
}

} // namespace TVX
