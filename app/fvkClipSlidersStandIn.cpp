// Stands in for the clip sliders' own code until it is built.
#include "fvkMainWindow.h"

namespace TVX {

void fvkMainWindow::ApplyClipSliders() {}

} // namespace TVX
