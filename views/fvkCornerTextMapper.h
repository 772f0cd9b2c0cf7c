#pragma once

#include <vtkTextMapper.h>

namespace TVX {

// The text mapper of a corner annotation, which measures its text without
// drawing it. The annotation finds its font size by measuring all its texts
// at every size from its last one up to the largest that fits the view,
// whenever a text or the view's size changes, and then draws them at a
// size of its own (at most 10 points in the slice views); VTK's mapper draws
// each text into an image to measure it, at sizes never shown, which made
// most of a slice view's first frame of a new volume. The size here is the
// text's bounding box, the one that drawing gives; a text the library would
// typeset as mathematics is measured by drawing it, as VTK does.
class fvkCornerTextMapper : public vtkTextMapper {
public:
  static fvkCornerTextMapper* New();
  vtkTypeMacro(fvkCornerTextMapper, vtkTextMapper);

  void GetSize(vtkViewport* viewport, int size[2]) override;

  // Above this font size a text is not measured: it is said to be larger
  // than any view, so a search for the largest size that fits stops there.
  // Each size FreeType has not loaded yet costs the glyphs of every text.
  vtkSetMacro(LargestMeasuredFontSize, int);
  vtkGetMacro(LargestMeasuredFontSize, int);

  // How many times a text was measured, for the tests.
  vtkGetMacro(NumberOfMeasurements, int);

protected:
  fvkCornerTextMapper() = default;
  ~fvkCornerTextMapper() override = default;

private:
  fvkCornerTextMapper(const fvkCornerTextMapper&) = delete;
  void operator=(const fvkCornerTextMapper&) = delete;

  int LargestMeasuredFontSize = VTK_INT_MAX;
  int NumberOfMeasurements = 0;
};

} // namespace TVX
