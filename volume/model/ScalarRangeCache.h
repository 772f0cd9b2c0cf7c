#pragma once

class vtkDataArray;

namespace TVX {

// Hands VTK the value range of a one-component array that is already known,
// so that its next GetRange (and every GetScalarRange of an image holding
// it: the slice viewers, the plane widgets) takes it instead of passing
// over every value on one core; so does the next GetFiniteRange of an
// integer array (the GPU mapper's, as it uploads the voxels). VTK drops it
// as soon as the array is modified. The range must be the exact smallest
// and largest value.
void remember_scalar_range(vtkDataArray* array, const double range[2]);

} // namespace TVX
