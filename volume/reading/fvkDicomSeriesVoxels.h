#pragma once

#include "DicomSeriesGeometry.h"
#include "DicomStoredValues.h"
#include "fvkDicomLoader.h"
#include "ParallelFor.h"
#include "VoxelReorientation.h"

#include <gdcmPixelFormat.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace TVX {

// The voxels of a series of single-frame slices, read on every core with
// each file read once, while the first and last headers are read beside
// them. Where every slice keeps its values plainly (DicomStoredValues), Read
// takes only the headers, and the rescale reads each slice's words straight
// into the volume's memory, as codes, turned to 16 bits in place once the
// whole range is known: no other copy of the voxels exists. Otherwise each
// slice is decoded by GDCM and kept in the type GDCM's rescale gives it (half
// the memory of float for most scanners) until the rescale. Either way the
// values and geometry are those of ITK's series reader read as float. A
// series outside these cases (one file, multi-frame or colour slices, mixed
// sizes, any read error) is refused so that the caller takes the general
// path, which also words the errors.
class fvkDicomSeriesVoxels {
public:
  // Reads the series of these files.
  bool Read(const std::vector<std::string>& files);
  // Finds the folder's first series (file_names, as get_dicom_series_file_names
  // gives it) from the files' headers, then reads it. file_names is filled
  // even when the reading is refused.
  bool ReadFolder(const std::string& folder, std::vector<std::string>& file_names);

  // What ITK's intensity rescale to 0..65535 gives on these voxels read as
  // float, written to target when given (the caller's memory), else to a new
  // buffer; turned by turn when given (it must be planned for this series),
  // each voxel written straight to its turned place. Each decoded slice is
  // freed as soon as it is converted. Fills OutputCounts.
  DicomImage::Pointer RescaleToUnsignedShort(unsigned short* target = nullptr,
                                             const VoxelReorientation* turn = nullptr);
  // How often each value 0..65535 occurs in the last rescaled volume: its
  // range and histogram need no other pass over its voxels.
  std::vector<int64_t> OutputCounts;
  // The series' own values (HU for CT) that the rescale stretched over
  // 0..65535, lowest and highest.
  double OwnRange[2] = {0, 0};

  // The voxels as ITK's series reader gives them in float (for tests).
  DicomFloatImage::Pointer AsFloatImage() const;

  // Where each slice read lies, in series order (until the rescale frees them).
  std::vector<SliceGeometry> Geometry() const;
  // Set by ReadFolder: the series left out of a folder of several, and when
  // discovery split the series shown, how many of its slices are read and
  // why the rest are not.
  std::vector<std::string> SeriesNotes;
  // Set by ReadFolder: the series' files left out for pixel data shorter
  // than their headers declare.
  std::vector<std::string> CutShort;
  // Set by ReadFolder: the series' files left out for colour pixels with a
  // rescale (colour_pixels_rescaled).
  std::vector<std::string> ColourRescaled;
  // Set by ReadFolder: the series' files left out for pixel data the DICOM
  // library cannot decode.
  std::vector<std::string> Damaged;
  // Set by ReadFolder: the files of every series in the folder.
  std::vector<std::string> AllSeriesFiles;

  itk::MetaDataDictionary FirstSliceHeader;
  DicomFloatImage::SizeType Size{{0, 0, 0}};
  DicomFloatImage::SpacingType Spacing;
  DicomFloatImage::PointType Origin;
  DicomFloatImage::DirectionType Direction;

  // Voxel memory mapped for one slice alone, so that freeing a converted
  // slice gives its pages back to the system at once.
  class SliceBuffer {
  public:
    SliceBuffer() = default;
    SliceBuffer(SliceBuffer&& other) noexcept { *this = std::move(other); }
    SliceBuffer& operator=(SliceBuffer&& other) noexcept;
    ~SliceBuffer() { Free(); }
    bool Allocate(size_t bytes);
    void Free();
    char* data() const { return Data; }

  private:
    char* Data = nullptr;
    size_t Bytes = 0;
  };

  struct Slice {
    DicomStoredValues stored;
    bool plain = false; // its values are read from stored at the rescale
    SliceBuffer values;
    gdcm::PixelFormat::ScalarType type = gdcm::PixelFormat::UNKNOWN;
    unsigned width = 0, height = 0;
    float minimum = 0, maximum = 0;
    bool decoded = false; // its values can be had: decoded, or plain
    bool damaged = false;  // the library cannot read or decode its file
    SliceGeometry geometry;
  };

  // The image information of one file as ITK's reader gives it.
  struct Header {
    bool read = false;
    std::string file;
    DicomFloatImage::SizeType size{{0, 0, 0}};
    unsigned components = 0;
    DicomFloatImage::SpacingType spacing;
    DicomFloatImage::PointType origin;
    DicomFloatImage::DirectionType direction;
    itk::MetaDataDictionary dictionary;
  };

private:
  // Takes the slices of known (discovery's reading of their headers) instead
  // of reading them again.
  bool Read(const std::vector<std::string>& files, std::map<std::string, Slice>* known);
  // After a failed read: reads the files again without those it found
  // damaged (named in Damaged); false when none was.
  bool LeaveOutDamaged(std::vector<std::string>& file_names);
  bool ReadHeaders(const std::string& first, const std::string& last);
  bool UseHeaders(const Header& first, const Header& last);
  bool PlanPlainCodes();
  bool DecodeAll();
  bool Assemble(size_t count);
  bool RescalePlain(unsigned short* target, const VoxelReorientation::Offsets& place);
  void RescaleDecoded(unsigned short* target, const VoxelReorientation::Offsets& place);

  std::vector<std::string> Files;
  std::vector<Slice> Slices;
  // Every slice is plain; codes are values less PlainLowest.
  bool Plain = false;
  int32_t PlainLowest = 0;
  DicomFloatImage::SizeType HeaderSize{{0, 0, 0}};
  unsigned HeaderComponents = 0;
  DicomFloatImage::PointType LastOrigin;
};

} // namespace TVX
