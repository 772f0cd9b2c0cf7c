/*
 * Mirrors voxel values about the middle of a given range, overwriting them in the image's own
 * scalar array. The public function finds the scalars and picks the C++ type from VTK's type code,
 * and a template then does the arithmetic in double for that type. Once voxels are written, the
 * array and the image are both marked modified.
 */
#include "VoxelInversion.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace TVX {

namespace {

template <class Voxel>
void invert_range(Voxel* voxels, vtkIdType count, int components, const double range[2]) {
  // A range that the voxels no longer fit (it is not recomputed after every
  // change) must not wrap a value around the type's limits.
  const double lowest = std::numeric_limits<Voxel>::lowest();
  const double highest = std::numeric_limits<Voxel>::max();
  // Range -1000..3000 gives the sum 2000, so -1000 becomes 3000 and 500 becomes 1500.
  const double sum = range[0] + range[1];
  for (vtkIdType i = 0; i < count; ++i) {
    // Steps over whole tuples: with several components, just the first of each is inverted.
    Voxel& v = voxels[i * components];
    const double inverted = sum - static_cast<double>(v);
    if constexpr (std::is_floating_point_v<Voxel>)
      v = static_cast<Voxel>(std::clamp(inverted, lowest, highest));
    else
      v = static_cast<Voxel>(std::clamp(std::trunc(inverted), lowest, highest));
  }
}

} // namespace

bool invert_voxels(vtkImageData* image, const double range[2]) {
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    return false;
  const vtkIdType count = scalars->GetNumberOfTuples();
  const int components = scalars->GetNumberOfComponents();
  void* voxels = scalars->GetVoidPointer(0);
  switch (scalars->GetDataType()) {
  case VTK_CHAR:
  // Both codes are read as signed, whatever the sign of the platform's plain char.
  case VTK_SIGNED_CHAR:
    invert_range(static_cast<signed char*>(voxels), count, components, range);
    break;
  case VTK_UNSIGNED_CHAR:
    invert_range(static_cast<unsigned char*>(voxels), count, components, range);
    break;
  case VTK_SHORT:
    invert_range(static_cast<short*>(voxels), count, components, range);
    break;
  case VTK_UNSIGNED_SHORT:
    invert_range(static_cast<unsigned short*>(voxels), count, components, range);
    break;
  case VTK_INT:
    invert_range(static_cast<int*>(voxels), count, components, range);
    break;
  case VTK_UNSIGNED_INT:
    invert_range(static_cast<unsigned int*>(voxels), count, components, range);
    break;
  case VTK_FLOAT:
    invert_range(static_cast<float*>(voxels), count, components, range);
    break;
  case VTK_DOUBLE:
    invert_range(static_cast<double*>(voxels), count, components, range);
    break;
  default:
    return false;
  }
  // The mappers and viewers upload the voxels again.
  scalars->Modified();
  image->Modified();
  return true;
}

} // namespace TVX
