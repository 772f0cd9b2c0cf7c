/*
 * Runs when a manager deletes a markup's group.
 */
#include "fvkMarkupGroup.h"

#include <vtkAbstractWidget.h>

namespace TVX {

fvkMarkupGroup::~fvkMarkupGroup() {
  for (vtkAbstractWidget* widget : Widgets)
    if (widget)
      widget->Delete();
}

} // namespace TVX
