#include "fvkCornerAnnotation.h"

#include "fvkCornerTextMapper.h"

#include <vtkActor2D.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cmath>

namespace TVX {

vtkStandardNewMacro(fvkCornerAnnotation);

namespace {

// VTK's search for the font size never goes past this one.
constexpr int corner_search_largest_font_size = 100;

} // namespace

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

// A view whose size changed had its texts measured at every size from the
// last one up to the largest that fits, up to 100 points, to be drawn at 10:
// a slice view's first frame after a layout switch spent most of its time
// loading glyphs at sizes never drawn.
int fvkCornerAnnotation::RenderOpaqueGeometry(vtkViewport* viewport) {
  const int largest = LargestFontSizeWorthSearching();
  for (int i = 0; i < NumTextPositions; ++i)
    static_cast<fvkCornerTextMapper*>(TextMapper[i])->SetLargestMeasuredFontSize(largest);
  return Superclass::RenderOpaqueGeometry(viewport);
}

int fvkCornerAnnotation::LargestFontSizeWorthSearching() const {
  int size = std::max(MaximumFontSize, 1);
  while (size < corner_search_largest_font_size && DrawnFontSize(size) < MaximumFontSize)
    ++size;
  return size;
}

int fvkCornerAnnotation::GetNumberOfTextMeasurements() const {
  int measurements = 0;
  for (int i = 0; i < NumTextPositions; ++i)
    measurements += static_cast<fvkCornerTextMapper*>(TextMapper[i])->GetNumberOfMeasurements();
  return measurements;
}

// The size the superclass draws its texts at when its search found this one,
// before any smallest size it keeps to: that rises with the size found too.
int fvkCornerAnnotation::DrawnFontSize(int searchedSize) const {
  const int scaled =
      static_cast<int>(std::pow(static_cast<double>(searchedSize), NonlinearFontScaleFactor) *
                       LinearFontScaleFactor);
  return std::min(scaled, MaximumFontSize);
}

} // namespace TVX
