#include "fvkCornerAnnotation.h"

#include "fvkCornerTextMapper.h"

#include <vtkActor2D.h>
#include <vtkObjectFactory.h>

#include <cmath>

namespace TVX {

vtkStandardNewMacro(fvkCornerAnnotation);

// The superclass made a plain mapper for each place: each gives way to ours,
// with what it was given.
fvkCornerAnnotation::fvkCornerAnnotation() {
  for (int i = 0; i < NumTextPositions; ++i) {
    vtkTextMapper* plain = TextMapper[i];
    fvkCornerTextMapper* measuring = fvkCornerTextMapper::New();
    measuring->SetInput(plain->GetInput());
    measuring->SetTextProperty(plain->GetTextProperty());
    TextActor[i]->SetMapper(measuring);
    TextMapper[i] = measuring;
    plain->Delete();
  }
}

// The search for the font size runs here; the limit holds only during it, so
// that every other measure of the texts is the true one.
int fvkCornerAnnotation::RenderOpaqueGeometry(vtkViewport* viewport) {
  LimitSizesMeasured(
      largest_corner_font_size_worth_measuring(LinearFontScaleFactor, NonlinearFontScaleFactor, MaximumFontSize));
  const int drawn = Superclass::RenderOpaqueGeometry(viewport);
  LimitSizesMeasured(VTK_INT_MAX);
  return drawn;
}

void fvkCornerAnnotation::LimitSizesMeasured(int points) {
  for (vtkTextMapper* mapper : TextMapper)
    if (auto* measuring = fvkCornerTextMapper::SafeDownCast(mapper))
      measuring->SetLargestSizeMeasured(points);
}

vtkIdType fvkCornerAnnotation::GetTextsMeasured() {
  vtkIdType measured = 0;
  for (vtkTextMapper* mapper : TextMapper)
    if (auto* measuring = fvkCornerTextMapper::SafeDownCast(mapper))
      measured += measuring->GetTextsMeasured();
  return measured;
}

int largest_corner_font_size_worth_measuring(double linear, double nonlinear, int maximum) {
  // The annotation's own bound on the sizes it tries.
  constexpr int largest_tried = 100;
  // Only a scale that grows with the size makes larger sizes end larger.
  if (!(linear > 0) || !(nonlinear >= 0))
    return VTK_INT_MAX;
  for (int points = 1; points <= largest_tried; ++points)
    if (std::pow(static_cast<double>(points), nonlinear) * linear >= maximum)
      return points;
  return VTK_INT_MAX;
}

} // namespace TVX
