#pragma once

#include "fvkBoundingBox.h"

class vtkDataSet;

namespace TVX {

// An outline of the corners of an image or mesh (corner factor 0.15), with
// the same face labels as the full box, placed around the given bounds.
class fvkCornerBoundingBox : public fvkBoundingBox {
public:
  fvkCornerBoundingBox(double r, double g, double b);

  // Outlines the data set's corners; a null data set changes nothing.
  void Update(vtkDataSet* dataset, const double bounds[6]);
};

} // namespace TVX
