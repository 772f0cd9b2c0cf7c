// Stand-in for the panel sync until the right panel is in: only the slice
// views follow the volume.
#include "fvkMainWindow.h"
#include "fvkSliceViews.h"
#include "fvkVolume.h"

namespace TVX {

void fvkMainWindow::UpdateSliceSliders(fvkVolume*) {}

void fvkMainWindow::UpdateSliceViewsAndPanel(fvkVolume* volume) {
  SliceViews->SetVolume(volume, VolumeWindow);
  SliceViews->ResetViews(volume);
}

void fvkMainWindow::UpdateOpacitySliders(fvkVolume*) {}

} // namespace TVX
