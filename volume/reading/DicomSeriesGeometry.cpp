/*
 * Works out from slice headers which slices form one volume and in what order, and words notes on
 * what the user should know about it. slice_geometry_of reads one header; examine_series_geometry
 * takes the slices together, sorts them along their normal, keeps one per position, then measures
 * tilt and gaps on those kept. Slices are passed between these steps as indices into the caller's
 * vector, which itself is never reordered.
 */
#include "DicomSeriesGeometry.h"

#include <itkMetaDataObject.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace TVX {

namespace {

// Positions closer than this are one position.
constexpr double SamePosition = 0.01; // mm
// A gantry tilt below this is rounding in the headers.
constexpr double LeastTilt = 0.5; // degrees
// A gap that differs from the usual one by more than this is uneven.
constexpr double LeastGapDifference = 0.1;   // mm
// The larger limit counts: for a usual gap of 1 mm that is 0.1 mm, for 5 mm it is 5 %, or 0.25 mm.
constexpr double LeastGapDifferenceShare = 0.05;
// More gaps than this are given as a range.
constexpr size_t GapsListed = 8;

using Vector = std::array<double, 3>;

Vector cross(const double a[3], const double b[3]) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vector& a, const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double length(const Vector& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

Vector between(const double from[3], const double to[3]) { return {to[0] - from[0], to[1] - from[1], to[2] - from[2]}; }

// Reads count numbers parted by backslashes, such as 1.5\-2\30. On false, the values before the
// failure are already written; text after the last number is ignored.
bool read_numbers(const std::string& text, double* values, int count) {
  std::istringstream words(text);
  for (int i = 0; i < count; ++i) {
    if (!(words >> values[i]))
      return false;
    char separator;
    if (i + 1 < count && !(words >> separator && separator == '\\'))
      return false;
  }
  return true;
}

std::string one_decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

// Per position, the slice of the lowest instance number (the first read on a
// tie), from the lowest position along the slice normal to the highest: the
// volume's grid runs along the normal from its first slice, so any other
// order (file names, instance numbers) would stack the slices wrongly.
std::vector<size_t> one_per_position(const std::vector<SliceGeometry>& slices, size_t& positions) {
  std::vector<size_t> order(slices.size());
  std::iota(order.begin(), order.end(), 0);
  const Vector normal = cross(slices.front().Row, slices.front().Column);
  // Only the first slice's normal is used, so the slices are taken to be parallel.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return dot(normal, slices[a].Position) < dot(normal, slices[b].Position); });
  std::vector<size_t> kept;
  positions = 0;
  // Each pass takes one run of slices at the same place, measured from the run's first slice so
  // that small steps cannot add up. With slices at 0, 0, 5 and 5 mm and instances 3, 1, 2 and 4,
  // indices 1 and 2 are kept and positions becomes 2.
  for (size_t i = 0; i < order.size();) {
    size_t best = order[i], j = i;
    for (; j < order.size() && length(between(slices[order[i]].Position, slices[order[j]].Position)) < SamePosition;
         ++j)
      if (slices[order[j]].Instance < slices[best].Instance ||
          (slices[order[j]].Instance == slices[best].Instance && order[j] < best))
        best = order[j];
    kept.push_back(best);
    ++positions;
    i = j;
  }
  return kept;
}

// The tilt is the angle between the slice normal and the line from the first kept slice to the
// last. Normal (0, 0, 1) and travel (0, 10, 100) give 5.7 degrees.
std::string tilt_note(const std::vector<SliceGeometry>& slices, const std::vector<size_t>& kept) {
  const SliceGeometry& first = slices[kept.front()];
  const Vector normal = cross(first.Row, first.Column);
  const Vector travel = between(first.Position, slices[kept.back()].Position);
  const double product = length(normal) * length(travel);
  if (product <= 0)
    return {};
  // The absolute value makes the direction of travel irrelevant; the cap at 1 keeps a rounding
  // excess from turning acos into NaN.
  const double cosine = std::min(1.0, std::abs(dot(normal, travel.data())) / product);
  const double degrees = std::acos(cosine) * 180.0 / M_PI;
  if (degrees < LeastTilt)
    return {};
  return "gantry tilt " + one_decimal(degrees) + " degrees: shown without correction";
}

// Needs at least two kept slices, which examine_series_geometry sees to. Gaps are measured along
// the normal, so a tilt does not lengthen them; they are in mm when Row and Column are
// perpendicular unit vectors.
std::string gap_note(const std::vector<SliceGeometry>& slices, const std::vector<size_t>& kept) {
  const Vector normal = cross(slices[kept.front()].Row, slices[kept.front()].Column);
  std::vector<double> gaps;
  for (size_t k = 1; k < kept.size(); ++k)
    gaps.push_back(std::abs(dot(normal, between(slices[kept[k - 1]].Position, slices[kept[k]].Position).data())));
  std::vector<double> sorted = gaps;
  std::sort(sorted.begin(), sorted.end());
  // The median, which a few odd gaps do not shift: gaps 1, 1, 3, 1 give 1, and the 3 exceeds it by
  // more than the 0.1 allowed.
  const double usual = sorted[sorted.size() / 2];
  const double allowed = std::max(LeastGapDifference, LeastGapDifferenceShare * usual);
  if (sorted.back() - usual <= allowed && usual - sorted.front() <= allowed)
    return {};
  std::string text = "slices ";
  if (gaps.size() > GapsListed)
    return text + one_decimal(sorted.front()) + " to " + one_decimal(sorted.back()) + " mm apart";
  // Taken from gaps rather than sorted, so that the list follows the slices.
  for (size_t k = 0; k < gaps.size(); ++k)
    text += (k ? ", " : "") + one_decimal(gaps[k]);
  return text + " mm apart";
}

} // namespace

std::string dicom_element_text(const gdcm::DataSet& header, const gdcm::Tag& tag) {
  if (!header.FindDataElement(tag))
    return {};
  // An element without plain bytes, such as a sequence, counts as absent.
  const gdcm::ByteValue* value = header.GetDataElement(tag).GetByteValue();
  if (!value || !value->GetPointer())
    return {};
  std::string text(value->GetPointer(), value->GetLength());
  // DICOM pads values to an even length with a space or a null.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
    text.pop_back();
  return text;
}

// Placed is set only when both position and orientation read in full; the geometry checks depend
// on it. A missing thickness or instance number leaves the field's default.
SliceGeometry slice_geometry_of(const itk::MetaDataDictionary& header) {
  SliceGeometry slice;
  std::string text;
  double orientation[6];
  if (itk::ExposeMetaData<std::string>(header, "0020|0032", text) && read_numbers(text, slice.Position, 3) &&
      itk::ExposeMetaData<std::string>(header, "0020|0037", text) && read_numbers(text, orientation, 6)) {
    std::copy(orientation, orientation + 3, slice.Row);
    std::copy(orientation + 3, orientation + 6, slice.Column);
    slice.Placed = true;
  }
  if (itk::ExposeMetaData<std::string>(header, "0018|0050", text))
    read_numbers(text, &slice.Thickness, 1);
  if (itk::ExposeMetaData<std::string>(header, "0020|0013", text))
    slice.Instance = std::atol(text.c_str());
  return slice;
}

SeriesGeometry examine_series_geometry(const std::vector<SliceGeometry>& slices) {
  SeriesGeometry geometry;
  geometry.Kept.resize(slices.size());
  std::iota(geometry.Kept.begin(), geometry.Kept.end(), 0);
  // A single unplaced slice is enough to keep the whole series in the order given, without notes.
  if (slices.size() < 2 || !std::all_of(slices.begin(), slices.end(), [](const SliceGeometry& s) { return s.Placed; }))
    return geometry;

  size_t positions = 0;
  std::vector<size_t> kept = one_per_position(slices, positions);
  if (positions == slices.size())
    geometry.Kept = kept;
  if (positions < slices.size()) {
    const std::string counts = std::to_string(slices.size()) + " images at " + std::to_string(positions);
    // With one position there is nothing to sort by, so Kept still lists every image in the given
    // order.
    if (positions < 2) {
      geometry.Notes.push_back(counts + " position: shown one after the other");
      return geometry;
    }
    geometry.Notes.push_back(counts + " positions: the first volume is shown");
    geometry.Kept = kept;
  }
  // Measured after repeats are dropped, as they would otherwise count as gaps of about 0.
  for (const std::string& note : {tilt_note(slices, geometry.Kept), gap_note(slices, geometry.Kept)})
    if (!note.empty())
      geometry.Notes.push_back(note);
  return geometry;
}

// Empty when nothing was left out; 18 of 20 gives "18 of 20 slices shown: " and the reason.
std::string split_series_note(size_t shown, size_t total, const std::string& reason) {
  if (shown >= total)
    return {};
  return std::to_string(shown) + " of " + std::to_string(total) + " slices shown: " + reason;
}

} // namespace TVX
