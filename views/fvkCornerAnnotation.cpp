#include "fvkCornerAnnotation.h"

#include "fvkCornerTextMapper.h"

#include <vtkActor2D.h>
#include <vtkObjectFactory.h>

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

} // namespace TVX
