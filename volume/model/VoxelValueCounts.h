#pragma once

#include <vtkType.h>

#include <cstdint>
#include <vector>

class vtkDataArray;
class vtkImageData;

namespace TVX {

// How often each value occurs among an image's 8- or 16-bit integer voxels,
// counted on every core in one pass: the scalar range and any histogram of
// equal bins follow from it without another pass over the voxels.
class VoxelValueCounts {
public:
  VoxelValueCounts() = default;
  // Counts the image's scalars when they are one component of unsigned char,
  // short or unsigned short; other images are left uncounted.
  explicit VoxelValueCounts(vtkImageData* image);
  // Counts made already of the image's unsigned short voxels, one for each
  // value 0..65535 (as its reader counted them on their way); the image is
  // left uncounted when they do not add up to its voxels.
  VoxelValueCounts(vtkImageData* image, std::vector<int64_t> counts);

  bool Counted() const { return !Counts.empty(); }
  // Whether these are the counts of the image's voxels as they are now.
  bool Describes(vtkImageData* image) const;

  // The smallest and largest value present; false when there are none.
  bool Range(double range[2]) const;
  // The counts of bins origin + [k, k + 1) x width, k = 0 .. bins - 1, as
  // vtkImageAccumulate bins the voxels; voxels is set to the number it
  // reports as its voxel count.
  std::vector<int64_t> Histogram(double origin, double width, int bins, int64_t& voxels) const;

private:
  int64_t Lowest = 0; // the value counted in Counts[0]
  std::vector<int64_t> Counts;
  int64_t Total = 0;
  vtkDataArray* Array = nullptr;
  vtkMTimeType ArrayTime = 0;
};

} // namespace TVX
