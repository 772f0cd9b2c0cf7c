#pragma once

#include <vtkCornerAnnotation.h>

namespace TVX {

// VTK's corner annotation whose texts are measured by fvkCornerTextMapper:
// the same font size, places and pictures, without drawing every text at
// every size tried while the size is searched, nor measuring them at sizes
// above the one that already ends on the largest size drawn.
class fvkCornerAnnotation : public vtkCornerAnnotation {
public:
  static fvkCornerAnnotation* New();
  vtkTypeMacro(fvkCornerAnnotation, vtkCornerAnnotation);

  int RenderOpaqueGeometry(vtkViewport* viewport) override;

  // How many times the texts have been measured through the font library.
  vtkIdType GetTextsMeasured();

protected:
  fvkCornerAnnotation();
  ~fvkCornerAnnotation() override = default;

private:
  fvkCornerAnnotation(const fvkCornerAnnotation&) = delete;
  void operator=(const fvkCornerAnnotation&) = delete;

  void LimitSizesMeasured(int points);
};

// The smallest font size at which texts that fit give the annotation its
// maximum size once scaled (linear * size ^ nonlinear): a search that finds
// the texts fit there needs no larger size. VTK_INT_MAX when no size up to
// the annotation's 100 points does.
int largest_corner_font_size_worth_measuring(double linear, double nonlinear, int maximum);

} // namespace TVX
