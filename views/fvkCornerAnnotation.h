#pragma once

#include <vtkCornerAnnotation.h>

namespace TVX {

// VTK's corner annotation whose texts are measured by fvkCornerTextMapper:
// the same font size, places and pictures, without drawing every text at
// every size tried while the size is searched, nor measuring them at sizes
// whose outcome the largest font size hides.
class fvkCornerAnnotation : public vtkCornerAnnotation {
public:
  static fvkCornerAnnotation* New();
  vtkTypeMacro(fvkCornerAnnotation, vtkCornerAnnotation);

  int RenderOpaqueGeometry(vtkViewport* viewport) override;

  // The largest size the font search needs to try: any size found above it
  // is drawn at the largest font size anyway.
  int LargestFontSizeWorthSearching() const;

  // How many times its texts were measured, for the tests.
  int GetNumberOfTextMeasurements() const;

protected:
  fvkCornerAnnotation();
  ~fvkCornerAnnotation() override = default;

private:
  fvkCornerAnnotation(const fvkCornerAnnotation&) = delete;
  void operator=(const fvkCornerAnnotation&) = delete;

  int DrawnFontSize(int searchedSize) const;
};

} // namespace TVX
