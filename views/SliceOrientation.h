#pragma once

namespace TVX {

// The slice views are told apart by the names of their render windows.

// "Sagittal", "Coronal" or "Axial" for orientations 0, 1 and 2; null for
// any other.
const char* slice_view_name(int orientation);

// The orientation (0 Sagittal, 1 Coronal, 2 Axial) of the slice view of this
// name, or -1 for any other name or none.
int slice_view_orientation(const char* viewName);

} // namespace TVX
