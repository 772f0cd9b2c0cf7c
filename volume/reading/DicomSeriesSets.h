#pragma once

#include <gdcmReader.h>
#include <gdcmSerieHelper.h>

#include <functional>
#include <string>
#include <vector>

namespace TVX {

// A folder's DICOM files grouped into series and ordered as ITK's series
// discovery with series details groups and orders them (the same GDCM
// rules, set up the same way), but with each file read only up to its pixel
// data, on every core: the full read GDCM's discovery makes of every file,
// on one core, takes longer than decoding the whole series.
// Unlike GDCM's discovery it keeps files whose pixel data GDCM cannot read.
class DicomSeriesSets : public gdcm::SerieHelper {
public:
  // Called with each file's reader, its stream at the pixel data, while it
  // is read (from any core), so that what else its header tells need not be
  // read again.
  using HeaderVisitor = std::function<void(const std::string& file, const gdcm::Reader& reader)>;

  explicit DicomSeriesSets(const std::string& folder, const HeaderVisitor& visit = nullptr);

  // As itk::GDCMSeriesFileNames names them.
  std::vector<std::string> GetSeriesUIDs();
  // The files of the series of this identifier, ordered.
  std::vector<std::string> GetFileNames(const std::string& identifier);
};

} // namespace TVX
