#pragma once

#include <vtkAbstractWidget.h>
#include <vtkCommand.h>

namespace TVX {

// Raised by a markup widget on the click that would place one of its
// points, before it places it. The call data points to an int, 1 on entry;
// an observer that sets it to 0 refuses the click: the point is not placed
// and the widget keeps waiting for its click.
constexpr unsigned long fvkPlacementCheckEvent = vtkCommand::UserEvent + 331;

// Whether the widget's observers let the click just made place a point.
inline bool placement_allowed(vtkAbstractWidget* widget) {
  int allowed = 1;
  widget->InvokeEvent(fvkPlacementCheckEvent, &allowed);
  return allowed != 0;
}

} // namespace TVX
