/*
 * Defines New through VTK's object factory, which may supply an override.
 */
#include "fvkInteractorStyleImage.h"

#include <vtkObjectFactory.h>

namespace TVX {

vtkStandardNewMacro(fvkInteractorStyleImage);

} // namespace TVX
