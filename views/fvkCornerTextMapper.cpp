#include "fvkCornerTextMapper.h"

#include <vtkObjectFactory.h>
#include <vtkStdString.h>
#include <vtkTextRenderer.h>
#include <vtkViewport.h>
#include <vtkWindow.h>

namespace TVX {

vtkStandardNewMacro(fvkCornerTextMapper);

void fvkCornerTextMapper::GetSize(vtkViewport* viewport, int size[2]) {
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
  size[0] = box[1] - box[0] + 1;
  size[1] = box[3] - box[2] + 1;
}

} // namespace TVX
