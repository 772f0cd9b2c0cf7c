// Stand-in until the tree widget is in: the tree has nothing to rebuild.
#include "fvkMainWindow.h"

namespace TVX {

void fvkMainWindow::UpdateTreeVolumes() {}
void fvkMainWindow::UpdateTreeSurfaces() {}
void fvkMainWindow::UpdateTreeFiducials() {}
void fvkMainWindow::UpdateTreeRulers() {}
void fvkMainWindow::UpdateTreeAngles() {}
void fvkMainWindow::UpdateTreeLines() {}

} // namespace TVX
