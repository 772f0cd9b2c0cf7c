#include "fvkAffineWidget.h"

#include <vtkObjectFactory.h>

namespace TVX {

vtkStandardNewMacro(fvkAffineWidget);

fvkAffineWidget::~fvkAffineWidget() {
  // Stops observing the interactor before the representation goes.
  SetEnabled(0);
}

} // namespace TVX
