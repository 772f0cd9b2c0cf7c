/*
 * Answers a text's size by one of three routes: a huge made-up size above the font limit,
 * FreeType's bounding box, or the superclass when no such box can be had. The count covers the
 * last two, for texts that are not empty.
 */
#include "fvkCornerTextMapper.h"

#include <vtkObjectFactory.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkViewport.h>
#include <vtkWindow.h>

namespace TVX {

vtkStandardNewMacro(fvkCornerTextMapper);

namespace {

// Wider and taller than any screen, yet three of them add up within an int.
constexpr int corner_text_beyond_any_view = 1 << 24;

} // namespace

void fvkCornerTextMapper::GetSize(vtkViewport* viewport, int size[2]) {
  const bool has_text = Input && Input[0] != '\0';
  if (has_text && TextProperty && TextProperty->GetFontSize() > LargestMeasuredFontSize) {
    size[0] = size[1] = corner_text_beyond_any_view;
    return;
  }
  if (has_text)
    ++NumberOfMeasurements;
  vtkWindow* window = viewport ? viewport->GetVTKWindow() : nullptr;
  vtkTextRenderer* renderer = vtkTextRenderer::GetInstance();
  const vtkStdString text = Input ? Input : "";
  int box[4];
  if (!window || !renderer || !TextProperty || text.empty() ||
      renderer->DetectBackend(text) != vtkTextRenderer::FreeType ||
      !renderer->GetBoundingBox(TextProperty, text, box, window->GetDPI())) {
    Superclass::GetSize(viewport, size);
    return;
  }
  // The box gives the first and last pixel in each direction, both included, so 0 to 9 is 10
  // pixels wide.
  size[0] = box[1] - box[0] + 1;
  size[1] = box[3] - box[2] + 1;
}

} // namespace TVX
