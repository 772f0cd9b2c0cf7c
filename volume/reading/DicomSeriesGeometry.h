#pragma once

#include <itkMetaDataDictionary.h>

#include <gdcmDataSet.h>

#include <cstddef>
#include <string>
#include <vector>

namespace TVX {

// Where one slice of a series lies, as its header says.
struct SliceGeometry {
  bool Placed = false; // position and orientation were read
  double Position[3] = {0, 0, 0};
  double Row[3] = {1, 0, 0};    // direction of the image rows
  double Column[3] = {0, 1, 0}; // direction of the image columns
  double Thickness = 0;
  long Instance = 0;
};

// The text of a header element without its padding; empty when absent.
std::string dicom_element_text(const gdcm::DataSet& header, const gdcm::Tag& tag);

// A slice's geometry from its header as ITK gives it.
SliceGeometry slice_geometry_of(const itk::MetaDataDictionary& header);

// What a series' slice geometry means for the volume made from it: which
// slices to show, and the notes to say where the volume cannot be what the
// scanner saw. Several images at one position (magnitude and phase, echoes,
// time points) keep the first volume: per position the image of the lowest
// instance number. A tilted gantry and uneven or missing slices are said,
// not corrected.
struct SeriesGeometry {
  std::vector<size_t> Kept; // indices of the slices to show, in the volume's order
  std::vector<std::string> Notes;
};

// The slices in the order the series is read (by position).
SeriesGeometry examine_series_geometry(const std::vector<SliceGeometry>& slices);

// The note for a series that its scanner split: shown of total slices, and
// why (empty when nothing was split).
std::string split_series_note(size_t shown, size_t total, const std::string& reason);

} // namespace TVX
