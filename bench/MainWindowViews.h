#pragma once

// The main window's views, for the benchmarks that drive the whole window.
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vector>

namespace TVX::bench {

// The five views' widgets: surface, volume, sagittal, coronal, axial.
inline std::vector<vtkFlRenderWindowInteractor*> view_widgets(fvkMainWindow& window) {
  std::vector<vtkFlRenderWindowInteractor*> views = {window.PolyWindow->Interactor,
                                                     window.VolumeWindow->Interactor};
  for (int axis = 0; axis < 3; ++axis)
    views.push_back(window.SliceViews->GetView(axis)->Interactor);
  return views;
}

} // namespace TVX::bench
