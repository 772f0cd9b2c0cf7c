// Linked into every test program that draws with VTK. The tests draw with
// Mesa's software rasteriser, where VTK's default of eight samples a pixel
// more than doubles the cost of every frame; what the cases read back (where
// a voxel, a marker or a label lands, and its colour) does not depend on
// smoothed edges. Set before main, so every render window the cases make
// takes it.
#include <vtkOpenGLRenderWindow.h>

namespace {

const bool single_sample_drawing = [] {
  vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
  return true;
}();

} // namespace
