#pragma once

#include "fvkDicomLoader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace TVX {

// The float voxels of a series of single-frame slices, read file by file on
// every core with each file parsed once. The values and geometry are those
// ITK's series reader gives (GDCM's decoding and per-file rescale, then a cast
// to float); a series outside the plain case (one file, multi-frame or colour
// slices, mixed sizes, any read error) is refused so that the caller takes the
// general path, which also words the errors.
class fvkDicomSeriesVoxels {
public:
  fvkDicomSeriesVoxels() = default;
  ~fvkDicomSeriesVoxels();
  fvkDicomSeriesVoxels(const fvkDicomSeriesVoxels&) = delete;
  fvkDicomSeriesVoxels& operator=(const fvkDicomSeriesVoxels&) = delete;

  bool Read(const std::vector<std::string>& files);

  // What ITK's intensity rescale to 0..65535 gives on these voxels. The float
  // voxels are given back to the system slice by slice as they are converted.
  DicomImage::Pointer RescaleToUnsignedShort();

  // The float volume as an ITK image sharing these voxels (for tests).
  DicomFloatImage::Pointer AsImage() const;

  itk::MetaDataDictionary FirstSliceHeader;
  DicomFloatImage::SizeType Size{{0, 0, 0}};
  DicomFloatImage::SpacingType Spacing;
  DicomFloatImage::PointType Origin;
  DicomFloatImage::DirectionType Direction;

private:
  bool ReadFirstAndLast(const std::vector<std::string>& files);
  bool Allocate();
  void Release();
  size_t SliceVoxels() const { return Size[0] * Size[1]; }
  size_t VoxelCount() const { return SliceVoxels() * Size[2]; }

  float* Voxels = nullptr;
  size_t MappedBytes = 0;
  std::vector<float> FirstSlice;
};

// The number of cores this process may run on.
int worker_count();

} // namespace TVX
