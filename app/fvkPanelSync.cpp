// Bringing the slice sliders, the slice views and the panel in line with
// the volume that becomes the current one.
#include "fvkMainWindow.h"

#include "Fle_InputSlider.h"
#include "fvkSliceViews.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkImageData.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <cmath>

namespace TVX {

namespace {

struct WholeRange {
  int min, max;
};

WholeRange whole_scalar_range(const fvkVolume& volume) {
  return {static_cast<int>(volume.ScalarRange[0]), static_cast<int>(volume.ScalarRange[1])};
}

// The panel's numbers are the image's own (HU for CT): a stored value as the
// whole number the sliders show.
int own_value(const fvkVolume& volume, double stored) {
  return static_cast<int>(std::lround(volume.Units.ToOwn(stored)));
}

// The volume's values in its own units, widened to whole numbers.
WholeRange own_range(const fvkVolume& volume) {
  return {static_cast<int>(std::floor(volume.Units.ToOwn(volume.ScalarRange[0]))),
          static_cast<int>(std::ceil(volume.Units.ToOwn(volume.ScalarRange[1])))};
}

void set_slice_slider(Fl_Value_Slider* slider, int count, int index) {
  if (!slider)
    return;
  slider->bounds(0, count - 1);
  slider->value(index);
}

} // namespace

void fvkMainWindow::UpdateSliceSliders(fvkVolume* volume) {
  if (!volume || !volume->ImageData)
    return;
  int* count = volume->Dimensions;
  volume->ImageData->GetDimensions(count);
  for (int axis = 0; axis < 3; ++axis)
    volume->SliceIndex[axis] = count[axis] / 2;
  set_slice_slider(AxialSlider, count[2], volume->SliceIndex[2]);
  set_slice_slider(CoronalSlider, count[1], volume->SliceIndex[1]);
  set_slice_slider(SagittalSlider, count[0], volume->SliceIndex[0]);
  volume->PlaneWidgets.SetSliceIndices(volume->SliceIndex[0], volume->SliceIndex[1],
                                       volume->SliceIndex[2]);
}

// The slider callbacks keep the lower threshold below the upper one by
// moving the slider that was just set. The bounds go first, and of the two
// new values the one moving away from the other slider's old value is set
// first, so that neither is clamped against a value from the previous
// volume (an 8-bit volume followed by a 16-bit one, or the other way).
void fvkMainWindow::UpdateOpacitySliders(fvkVolume* volume) {
  if (!volume || !Otf1Slider || !Otf2Slider || !IsoSlider)
    return;
  const WholeRange range = whole_scalar_range(*volume);
  const WholeRange own = own_range(*volume);
  IsoSlider->slider->bounds(own.min, own.max);
  Otf1Slider->slider->bounds(own.min, own.max);
  Otf2Slider->slider->bounds(own.min, own.max);

  const int lower = own_value(*volume, static_cast<int>((range.min * 1.1 + range.max) / 3));
  const int upper = own_value(*volume, static_cast<int>((range.max * 1.5 + range.min) / 3));
  if (upper > Otf1Slider->value()) {
    Otf2Slider->value(upper);
    Otf1Slider->value(lower);
  } else {
    Otf1Slider->value(lower);
    Otf2Slider->value(upper);
  }
  volume->SetOpacityThreshold(static_cast<int>(Otf1Slider->slider->value()),
                              static_cast<int>(Otf2Slider->slider->value()));
}

void fvkMainWindow::UpdateSliceViewsAndPanel(fvkVolume* volume) {
  if (!volume)
    return;
  if (SliceViews) {
    SliceViews->SetVolume(volume, VolumeWindow.get());
    SliceViews->ResetViews(volume);
  }
  const WholeRange range = whole_scalar_range(*volume);
  if (IsoSlider)
    IsoSlider->value(own_value(*volume, static_cast<int>((range.max - range.min) / 3.0 + range.min)));
  if (PreviewCheck && PreviewCheck->value() && VolumeWindow && IsoSlider)
    VolumeWindow->Volumes.ShowIsoSurfacePreview(true, IsoSlider->slider->value(),
                                                VolumeWindow->Renderer);
  for (int i = 0; i < 6; ++i)
    if (ClipSliders[i])
      ClipSliders[i]->value(i % 2 == 0 ? 0 : 100);
}

} // namespace TVX
