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

  // A text at a font size above this one is answered as larger than any
  // view, unmeasured: the annotation sets it while it searches its size,
  // when every size above this one would end on the same size drawn. Each
  // new font size the library lays out loads all its glyphs anew, and the
  // search went up to the largest size that fits the view.
  // Set without marking the mapper modified: that would make it draw its
  // text image again at the next frame.
  void SetLargestSizeMeasured(int points) { LargestSizeMeasured = points; }
  int GetLargestSizeMeasured() const { return LargestSizeMeasured; }

  // How many times this mapper has measured its text through the font
  // library.
  vtkGetMacro(TextsMeasured, vtkIdType);

protected:
  fvkCornerTextMapper() = default;
  ~fvkCornerTextMapper() override = default;

private:
  fvkCornerTextMapper(const fvkCornerTextMapper&) = delete;
  void operator=(const fvkCornerTextMapper&) = delete;

  int LargestSizeMeasured = VTK_INT_MAX;
  vtkIdType TextsMeasured = 0;
};

} // namespace TVX
