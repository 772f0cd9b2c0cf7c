#include "fvkCornerTextMapper.h"

#include <vtkObjectFactory.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkViewport.h>
#include <vtkWindow.h>

namespace TVX {

namespace {

// Wider and taller than any view, and small enough that the annotation's
// sums of a few sizes stay far from overflowing.
constexpr int corner_text_beyond_any_view = 1 << 20;

} // namespace

vtkStandardNewMacro(fvkCornerTextMapper);

void fvkCornerTextMapper::GetSize(vtkViewport* viewport, int size[2]) {
  vtkWindow* window = viewport ? viewport->GetVTKWindow() : nullptr;
  vtkTextRenderer* renderer = vtkTextRenderer::GetInstance();
  const vtkStdString text = Input ? Input : "";
  if (TextProperty && !text.empty() && TextProperty->GetFontSize() > LargestSizeMeasured) {
    size[0] = size[1] = corner_text_beyond_any_view;
    return;
  }
  if (!text.empty())
    ++TextsMeasured;
  int box[4];
  if (!window || !renderer || !TextProperty || text.empty() ||
      renderer->DetectBackend(text) != vtkTextRenderer::FreeType ||
      !renderer->GetBoundingBox(TextProperty, text, box, window->GetDPI())) {
    Superclass::GetSize(viewport, size);
    return;
  }
  size[0] = box[1] - box[0] + 1;
  size[1] = box[3] - box[2] + 1;
}

} // namespace TVX
