#pragma once

#include "fvkDicomLoader.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace TVX {

// The float voxels of a series of single-frame slices, read on every core
// with each file decoded once, while the first and last headers are read
// beside them. The values and geometry are those of ITK's series reader
// (GDCM's decoding and per-file rescale, then a cast to float); a series
// outside the plain case (one file, multi-frame or colour slices, mixed sizes,
// any read error) is refused so that the caller takes the general path, which
// also words the errors.
class fvkDicomSeriesVoxels {
public:
  fvkDicomSeriesVoxels() = default;
  ~fvkDicomSeriesVoxels();
  fvkDicomSeriesVoxels(const fvkDicomSeriesVoxels&) = delete;
  fvkDicomSeriesVoxels& operator=(const fvkDicomSeriesVoxels&) = delete;

  bool Read(const std::vector<std::string>& files);

  // What ITK's intensity rescale to 0..65535 gives on these voxels, written
  // to target when given (the caller's memory), else to a new buffer. The
  // float voxels are given back to the system slice by slice as they are
  // converted, so the two volumes are never whole at the same time.
  DicomImage::Pointer RescaleToUnsignedShort(unsigned short* target = nullptr);

  // The float volume as an ITK image sharing these voxels (for tests).
  DicomFloatImage::Pointer AsImage() const;

  itk::MetaDataDictionary FirstSliceHeader;
  DicomFloatImage::SizeType Size{{0, 0, 0}};
  DicomFloatImage::SpacingType Spacing;
  DicomFloatImage::PointType Origin;
  DicomFloatImage::DirectionType Direction;

private:
  bool ReadHeaders(const std::string& first, const std::string& last);
  bool StoreSlice(size_t index, const std::vector<float>& slice, unsigned width, unsigned height);
  void Release();
  size_t SliceVoxels() const { return Size[0] * Size[1]; }
  size_t VoxelCount() const { return SliceVoxels() * Size[2]; }

  std::mutex Allocation;
  float* Voxels = nullptr;
  size_t MappedBytes = 0;
  std::vector<float> SliceMinima, SliceMaxima;
  // Size and geometry of the first file's header, checked against the slices.
  DicomFloatImage::SizeType HeaderSize{{0, 0, 0}};
  unsigned HeaderComponents = 0;
  DicomFloatImage::PointType LastOrigin;
};

// The number of cores this process may run on.
int worker_count();

// Asks for large pages on a fresh buffer, so that filling a whole volume
// takes a few hundred page faults rather than tens of thousands.
void prefer_huge_pages(void* buffer, size_t bytes);

} // namespace TVX
