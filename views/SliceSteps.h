#pragma once

namespace TVX {

// A volume's slice index on an axis held within the volume: 0 to
// dimension - 1, and 0 on an empty axis.
int clamp_slice_index(int index, int dimension);

// The volume's slice index on an axis (0 sagittal, 1 coronal, 2 axial) after
// one wheel notch in that axis's slice view. A notch forward moves the view
// one slice on, which the coronal index, like the coronal slider, counts the
// other way; the index is held within the volume.
int wheel_slice_index(int axis, int index, int dimension, bool forward);

} // namespace TVX
