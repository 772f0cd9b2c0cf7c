#pragma once

#include "fvkOwningList.h"

class vtkRenderer;

namespace TVX {

class fvkVolume;

// The ordered, owning list of the volume view's volumes; the last one is the
// one added most recently. Names are unique and never empty.
class fvkVolumeList : public fvkOwningList<fvkVolume> {
public:
  fvkVolumeList();

  // Off: every volume's preview leaves the renderer and is emptied. On: the
  // same, then the preview of every selected volume is built at the iso
  // value, in the images' own units (HU for CT), and added to the renderer.
  void ShowIsoSurfacePreview(bool on, double iso_value, vtkRenderer* renderer);
};

extern template class fvkOwningList<fvkVolume>;

} // namespace TVX
