/*
 * Turns the files of a DICOM series into one 16-bit volume, working on many slices at once.
 * Headers come first: they give each slice's layout, and ITK's view of the first and last slice
 * gives the grid. If every slice holds plain stored values whose span fits 16 bits, the voxels
 * stay in the files until the rescale reads them as codes; otherwise GDCM decodes every slice into
 * memory beforehand. Both roads then stretch the values found over 0..65535 and count the results.
 * Read or ReadFolder must succeed first, and the rescale empties Slices, so geometry and float
 * voxels have to be asked for before it.
 */
#include "fvkDicomSeriesVoxels.h"

#include "FolderFiles.h"
#include "ImageOfGeometry.h"
#include "ParallelFor.h"

#include <itkGDCMImageIO.h>
#include <itkImageFileReader.h>

#include <gdcmImageHelper.h>
#include <gdcmImageReader.h>
#include <gdcmReader.h>
#include <gdcmRescaler.h>
#include <gdcmTrace.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <set>

namespace TVX {

namespace {

using SliceReader = itk::ImageFileReader<DicomFloatImage>;
using Slice = fvkDicomSeriesVoxels::Slice;

// Calls visit(values) with the slice's values in their own type.
template <class Visit>
bool visit_values(const Slice& slice, Visit visit) {
  // slice.type must describe what was last written into the buffer, since the casts rely on it
  // alone. The 12-bit types take the 16-bit cases because their values occupy whole 16-bit words.
  // For a type without a case, visit is not called.
  const char* data = slice.values.data();
  switch (slice.type) {
  case gdcm::PixelFormat::INT8: visit(reinterpret_cast<const int8_t*>(data)); return true;
  case gdcm::PixelFormat::UINT8: visit(reinterpret_cast<const uint8_t*>(data)); return true;
  case gdcm::PixelFormat::INT12:
  case gdcm::PixelFormat::INT16: visit(reinterpret_cast<const int16_t*>(data)); return true;
  case gdcm::PixelFormat::UINT12:
  case gdcm::PixelFormat::UINT16: visit(reinterpret_cast<const uint16_t*>(data)); return true;
  case gdcm::PixelFormat::INT32: visit(reinterpret_cast<const int32_t*>(data)); return true;
  case gdcm::PixelFormat::UINT32: visit(reinterpret_cast<const uint32_t*>(data)); return true;
  case gdcm::PixelFormat::FLOAT32: visit(reinterpret_cast<const float*>(data)); return true;
  case gdcm::PixelFormat::FLOAT64: visit(reinterpret_cast<const double*>(data)); return true;
  default: return false;
  }
}

// Has to cover the same types as visit_values: 0 marks a type that cannot be visited, and
// decode_slice refuses such a slice before it sizes or walks a buffer.
size_t bytes_per_value(gdcm::PixelFormat::ScalarType type) {
  switch (type) {
  case gdcm::PixelFormat::INT8:
  case gdcm::PixelFormat::UINT8: return 1;
  case gdcm::PixelFormat::INT12:
  case gdcm::PixelFormat::INT16:
  case gdcm::PixelFormat::UINT12:
  case gdcm::PixelFormat::UINT16: return 2;
  case gdcm::PixelFormat::INT32:
  case gdcm::PixelFormat::UINT32:
  case gdcm::PixelFormat::FLOAT32: return 4;
  case gdcm::PixelFormat::FLOAT64: return 8;
  default: return 0;
  }
}

// strtod leaves end at the start of the text when it finds no number, which is how an absent or
// unreadable element yields otherwise. Text after a leading number is ignored.
double number_in(const gdcm::DataSet& header, const gdcm::Tag& tag, double otherwise) {
  const std::string text = dicom_element_text(header, tag);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? otherwise : value;
}

// origin must point to 3 values and cosines to 6, the row direction before the column direction.
// Both are copied even when the file lacks its position or orientation element; Placed then tells
// the caller not to take them as the file's own. Thickness and Instance fall back to 0.
SliceGeometry placement_of(const gdcm::DataSet& header, const double* origin, const double* cosines) {
  SliceGeometry geometry;
  geometry.Placed = header.FindDataElement(gdcm::Tag(0x0020, 0x0032)) && header.FindDataElement(gdcm::Tag(0x0020, 0x0037));
  std::copy_n(origin, 3, geometry.Position);
  std::copy_n(cosines, 3, geometry.Row);
  std::copy_n(cosines + 3, 3, geometry.Column);
  geometry.Thickness = number_in(header, gdcm::Tag(0x0018, 0x0050), 0);
  geometry.Instance = static_cast<long>(number_in(header, gdcm::Tag(0x0020, 0x0013), 0));
  return geometry;
}

// What a slice's header, read up to its pixels, tells: where it lies and,
// when its values are plain, where they are; the others are decoded later.
void take_slice_layout(const std::string& file, const gdcm::Reader& reader, Slice& slice) {
  // A slice that is not plain stops here with its size and geometry unset; decode_slice fills them
  // from the decoded image.
  slice.plain = plain_stored_values(reader, file, slice.stored);
  if (!slice.plain)
    return;
  const std::vector<double> origin = gdcm::ImageHelper::GetOriginValue(reader.GetFile());
  const std::vector<double> cosines = gdcm::ImageHelper::GetDirectionCosinesValue(reader.GetFile());
  // placement_of copies 3 and 6 values without checking, so shorter vectors send the slice down
  // the decoding road.
  if (origin.size() < 3 || cosines.size() < 6) {
    slice.plain = false;
    return;
  }
  slice.geometry = placement_of(reader.GetFile().GetDataSet(), origin.data(), cosines.data());
  slice.width = slice.stored.Width;
  slice.height = slice.stored.Height;
  // Set although no voxel is in memory: Assemble asks only that layout and size are known, and
  // RescalePlain fetches the values from the file.
  slice.decoded = true;
}

// The pixel element is both the stop and the tag to skip, so its values are not loaded. False
// means an unreadable header; a slice that merely is not plain still returns true.
bool read_slice_layout(const std::string& file, Slice& slice) {
  gdcm::Reader reader;
  reader.SetFileName(file.c_str());
  const gdcm::Tag pixel_data(0x7fe0, 0x0010);
  if (!reader.ReadUpToTag(pixel_data, {pixel_data}))
    return false;
  take_slice_layout(file, reader, slice);
  return true;
}

// One slice in the type ITK's GDCM reader gives it before its cast to float:
// GDCM's buffer, then the file's rescale through GDCM's rescaler.
bool decode_slice(const std::string& file, Slice& slice) {
  gdcm::ImageReader reader;
  reader.SetFileName(file.c_str());
  if (!reader.Read()) {
    // damaged is set only where GDCM fails to read the file or to give its pixels. Slices refused
    // for their format return false without it, so LeaveOutDamaged does not drop a file merely for
    // being of an unsupported kind.
    slice.damaged = true;
    return false;
  }
  const gdcm::Image& image = reader.GetImage();
  const gdcm::PixelFormat format = image.GetPixelFormat();
  if (image.GetNumberOfDimensions() != 2 || format.GetSamplesPerPixel() != 1 ||
      image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::PALETTE_COLOR)
    return false;
  slice.geometry = placement_of(reader.GetFile().GetDataSet(), image.GetOrigin(), image.GetDirectionCosines());
  slice.width = image.GetDimensions()[0];
  slice.height = image.GetDimensions()[1];
  const size_t count = size_t(slice.width) * slice.height;
  slice.type = format.GetScalarType();
  const size_t stored_size = bytes_per_value(slice.type);
  // The loops below trust count, so the buffer must have exactly that many values: 512 x 512 of a
  // 16-bit type must be 524288 bytes. A zero count is refused too, because the range search starts
  // from values[0].
  if (count == 0 || stored_size == 0 || image.GetBufferLength() != count * stored_size)
    return false;

  const double intercept = image.GetIntercept();
  const double slope = image.GetSlope();
  // Without a rescale GDCM's output is already final and goes straight into the slice's own
  // memory, sparing a second buffer.
  if (slope == 1.0 && intercept == 0.0) {
    if (!slice.values.Allocate(image.GetBufferLength()))
      return false;
    if (!image.GetBuffer(slice.values.data())) {
      slice.damaged = true;
      return false;
    }
  } else {
    // Kept per thread, so a worker reuses its memory from slice to slice instead of allocating it
    // each time.
    thread_local std::vector<char> stored;
    stored.resize(image.GetBufferLength());
    if (!image.GetBuffer(stored.data())) {
      slice.damaged = true;
      return false;
    }
    gdcm::Rescaler rescaler;
    rescaler.SetIntercept(intercept);
    rescaler.SetSlope(slope);
    rescaler.SetPixelFormat(format);
    // The rescaler chooses a type that can hold the rescaled values, perhaps wider than the stored
    // one. It replaces slice.type before the allocation, which must be sized by the new type.
    slice.type = rescaler.ComputeInterceptSlopePixelType();
    if (bytes_per_value(slice.type) == 0 || !slice.values.Allocate(count * bytes_per_value(slice.type)) ||
        !rescaler.Rescale(slice.values.data(), stored.data(), stored.size()))
      return false;
  }
  // The range is taken after the cast to float because IntensityRescale works from float limits.
  // The type was checked above, so the visit does take place.
  visit_values(slice, [&](const auto* values) {
    float minimum = static_cast<float>(values[0]), maximum = minimum;
    for (size_t i = 0; i < count; ++i) {
      const float value = static_cast<float>(values[i]);
      minimum = value < minimum ? value : minimum;
      maximum = value > maximum ? value : maximum;
    }
    slice.minimum = minimum;
    slice.maximum = maximum;
  });
  slice.decoded = true;
  return true;
}

// Private tags are switched on so that they reach the dictionary kept as FirstSliceHeader. The
// warning switch acts on the whole process, not on this reader alone.
itk::GDCMImageIO::Pointer make_io() {
  auto io = itk::GDCMImageIO::New();
  io->SetGlobalWarningDisplay(false);
  io->LoadPrivateTagsOn();
  return io;
}

using Header = fvkDicomSeriesVoxels::Header;

// Asks ITK for the output information only, so no voxels are read. An ITK exception becomes read
// == false, which UseHeaders turns into a failed read of the series.
Header read_header(const std::string& file) {
  Header header;
  header.file = file;
  try {
    auto reader = SliceReader::New();
    reader->SetImageIO(make_io());
    reader->SetFileName(file);
    reader->UpdateOutputInformation();
    const DicomFloatImage* image = reader->GetOutput();
    header.size = image->GetLargestPossibleRegion().GetSize();
    header.components = image->GetNumberOfComponentsPerPixel();
    header.spacing = image->GetSpacing();
    header.origin = image->GetOrigin();
    header.direction = image->GetDirection();
    header.dictionary = reader->GetImageIO()->GetMetaDataDictionary();
    header.read = true;
  } catch (const itk::ExceptionObject&) {
  }
  return header;
}

// Both settings are global to GDCM, so Read makes them before it starts its parallel work.
void prepare_gdcm() {
  gdcm::Trace::WarningOff();
  // What ITK's reader sets before GDCM decodes for it.
  gdcm::ImageHelper::SetForceRescaleInterceptSlope(true);
}

} // namespace

// Frees its own mapping first, then swaps, which leaves other empty and a later Free on it without
// effect. The self check keeps an assignment to itself from unmapping its data.
fvkDicomSeriesVoxels::SliceBuffer& fvkDicomSeriesVoxels::SliceBuffer::operator=(SliceBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    std::swap(Data, other.Data);
    std::swap(Bytes, other.Bytes);
  }
  return *this;
}

// Drops any earlier mapping first, so a failure leaves the buffer empty rather than holding old
// values. The memory comes page-aligned, which suits every type visit_values casts to. A size of 0
// fails.
bool fvkDicomSeriesVoxels::SliceBuffer::Allocate(size_t bytes) {
  Free();
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    return false;
  Data = static_cast<char*>(memory);
  Bytes = bytes;
  return true;
}

// munmap needs the mapped length, so Data and Bytes must change together. Clearing both makes a
// repeated call harmless.
void fvkDicomSeriesVoxels::SliceBuffer::Free() {
  if (Data)
    munmap(Data, Bytes);
  Data = nullptr;
  Bytes = 0;
}

bool fvkDicomSeriesVoxels::ReadHeaders(const std::string& first, const std::string& last) {
  return UseHeaders(read_header(first), read_header(last));
}

// Changes nothing unless both headers were read. Spacing[2] is provisional here: Assemble replaces
// it with the pitch worked out from Origin and LastOrigin.
bool fvkDicomSeriesVoxels::UseHeaders(const Header& first, const Header& last) {
  if (!first.read || !last.read)
    return false;
  HeaderSize = first.size;
  HeaderComponents = first.components;
  Spacing = first.spacing;
  Origin = first.origin;
  Direction = first.direction;
  FirstSliceHeader = first.dictionary;
  LastOrigin = last.origin;
  return true;
}

bool fvkDicomSeriesVoxels::Read(const std::vector<std::string>& files) { return Read(files, nullptr); }

// Layouts found in known are moved out of it, so the map serves one call only. The tasks need no
// lock for it: lookups leave the map's structure alone, and with distinct file names each task
// moves a different entry.
bool fvkDicomSeriesVoxels::Read(const std::vector<std::string>& files, std::map<std::string, Slice>* known) {
  Slices.clear();
  Files.clear();
  Plain = false;
  // Assemble divides by the number of gaps between slices, so one file is not enough.
  if (files.size() < 2)
    return false;
  prepare_gdcm();
  // Sized before the tasks start: each one writes its own element, and the vector must not move
  // meanwhile.
  Slices.resize(files.size());
  // Task 0 reads the headers through ITK; the others one slice's header each,
  // unless it is known already.
  const bool read = parallel_for(files.size() + 1, [&](size_t task) {
    if (task == 0)
      return ReadHeaders(files.front(), files.back());
    const std::string& file = files[task - 1];
    if (known) {
      const auto found = known->find(file);
      if (found != known->end()) {
        Slices[task - 1] = std::move(found->second);
        return true;
      }
    }
    return read_slice_layout(file, Slices[task - 1]);
  });
  if (!read)
    return false;
  // Set only once every header was read. LeaveOutDamaged compares Files with its own list to learn
  // whether Slices describes those files.
  Files = files;
  Plain = PlanPlainCodes();
  return (Plain || DecodeAll()) && Assemble(files.size());
}

// A code is a value minus the series' lowest. With stored values from -1024 to 3071, PlainLowest
// is -1024, the value 0 has code 1024 and the highest code is 4095. A single slice that is not
// plain sends the whole series to DecodeAll. The limits are 64-bit so that the difference of two
// 32-bit values cannot overflow.
bool fvkDicomSeriesVoxels::PlanPlainCodes() {
  int64_t lowest = std::numeric_limits<int64_t>::max(), highest = std::numeric_limits<int64_t>::min();
  for (const Slice& slice : Slices) {
    if (!slice.plain)
      return false;
    lowest = std::min<int64_t>(lowest, slice.stored.Lowest);
    highest = std::max<int64_t>(highest, slice.stored.Highest);
  }
  // Every value of the series must have a 16-bit code.
  if (highest - lowest > std::numeric_limits<uint16_t>::max())
    return false;
  PlainLowest = static_cast<int32_t>(lowest);
  return true;
}

// Also the way back when a plain read fails during the rescale, so Plain is cleared first: from
// here on the values are those in memory.
bool fvkDicomSeriesVoxels::DecodeAll() {
  Plain = false;
  return parallel_for(Slices.size(), [&](size_t k) { return decode_slice(Files[k], Slices[k]); });
}

namespace {

// The files of the set, taken out of files.
std::vector<std::string> take_out(std::vector<std::string>& files, const std::set<std::string>& cut_short) {
  // Works for either kind of refusal: ReadFolder passes colour_rescaled here as well. remove_if
  // applies the predicate exactly once per element, so recording a file inside it lists none
  // twice, and the files kept stay in slice order.
  std::vector<std::string> taken;
  const auto cut = [&](const std::string& file) {
    if (!cut_short.count(file))
      return false;
    taken.push_back(file);
    return true;
  };
  files.erase(std::remove_if(files.begin(), files.end(), cut), files.end());
  return taken;
}

// Rebuilds the two sets for a list that GDCM's discovery found, by the same tests as the header
// visit in ReadFolder. A file lands in one set at most, cut short going first; one whose header
// cannot be read lands in neither.
void find_refused_among(const std::vector<std::string>& files, std::set<std::string>& cut_short,
                        std::set<std::string>& colour_rescaled) {
  const gdcm::Tag pixel_data(0x7fe0, 0x0010);
  for (const std::string& file : files) {
    gdcm::Reader reader;
    reader.SetFileName(file.c_str());
    if (!reader.ReadUpToTag(pixel_data, {pixel_data}))
      continue;
    if (pixel_data_cut_short(reader, file))
      cut_short.insert(file);
    else if (colour_pixels_rescaled(reader))
      colour_rescaled.insert(file);
  }
}

} // namespace

bool fvkDicomSeriesVoxels::ReadFolder(const std::string& folder, std::vector<std::string>& file_names) {
  // A file whose pixel data is cut short is left out: read, it would show
  // its missing voxels as zeros. So is one that ITK's reader cannot size.
  std::set<std::string> cut_short, colour_rescaled;
  // Cleared here and not in Read, because LeaveOutDamaged records files and then calls Read again.
  Damaged.clear();
  const auto take = [&](const FirstDicomSeries& found) {
    file_names = found.Files;
    // The refused files leave file_names only; the split note below still counts found.Files,
    // which is whole.
    CutShort = take_out(file_names, cut_short);
    ColourRescaled = take_out(file_names, colour_rescaled);
    SeriesNotes = found.OtherSeries;
    const std::string split = split_series_note(found.Files.size(), found.SeriesFiles, found.SplitReason);
    if (!split.empty())
      SeriesNotes.push_back(split);
    AllSeriesFiles = found.AllSeriesFiles;
  };
  // Discovery reads every header once: what the voxels need of each is
  // taken from it then.
  std::mutex lock;
  std::map<std::string, Slice> layouts;
  take(find_first_dicom_series_by_headers(folder, [&](const std::string& file, const gdcm::Reader& reader) {
    Slice slice;
    take_slice_layout(file, reader, slice);
    const bool cut = pixel_data_cut_short(reader, file);
    const bool colour = !cut && colour_pixels_rescaled(reader);
    // Headers are read on several threads. The lock is taken after the header work, so that
    // workers wait only for the inserts into the shared map and sets.
    const std::lock_guard<std::mutex> guard(lock);
    layouts.emplace(file, std::move(slice));
    if (cut)
      cut_short.insert(file);
    if (colour)
      colour_rescaled.insert(file);
  }));
  if (Read(file_names, &layouts) || LeaveOutDamaged(file_names))
    return true;
  // GDCM's own discovery leaves out the files it cannot read: where one of
  // them was in the series, it decides.
  const std::vector<std::string> before = file_names;
  const FirstDicomSeries found = find_first_dicom_series(folder);
  // take filters by these sets, so they must be made anew for the new list before it is called.
  cut_short.clear();
  colour_rescaled.clear();
  find_refused_among(found.Files, cut_short, colour_rescaled);
  take(found);
  // The list that has just failed is not read a second time.
  if (file_names == before)
    return false;
  return Read(file_names) || LeaveOutDamaged(file_names);
}

// Retries once without the files marked damaged: with 2 of 100 marked, the other 98 are read again
// from their headers on. Returns false at once when the last Read did not get past the headers of
// this very list, or when nothing was marked. file_names keeps the shorter list even if the new
// read fails.
bool fvkDicomSeriesVoxels::LeaveOutDamaged(std::vector<std::string>& file_names) {
  if (Files != file_names || Slices.size() != Files.size())
    return false;
  std::vector<std::string> kept;
  for (size_t k = 0; k < Slices.size(); ++k)
    if (Slices[k].damaged)
      Damaged.push_back(Files[k]);
    else
      kept.push_back(Files[k]);
  if (kept.size() == file_names.size())
    return false;
  file_names = kept;
  return Read(file_names);
}

// Refuses a series whose slices differ in size, or whose size disagrees with ITK's header.
// HeaderSize[2] must be 1, as each file counts as one slice.
bool fvkDicomSeriesVoxels::Assemble(size_t count) {
  const Slice& first = Slices.front();
  for (const Slice& slice : Slices)
    if (!slice.decoded || slice.width != first.width || slice.height != first.height)
      return false;
  if (HeaderSize[0] != first.width || HeaderSize[1] != first.height || HeaderSize[2] != 1 ||
      HeaderComponents != 1 || first.width < 2 || first.height < 2)
    return false;
  Size = {{first.width, first.height, count}};

  // The slice pitch comes from the first and last positions, as ITK's series
  // reader takes it; the direction stays the first slice's (the reader
  // forces an orthogonal one).
  itk::Vector<double, 3> step;
  for (unsigned j = 0; j < 3; ++j)
    step[j] = LastOrigin[j] - Origin[j];
  const double length = step.GetNorm();
  // First and last positions 250 mm apart over 101 slices give 250 / 100 = 2.5 mm. Slices at one
  // and the same place get 1.0, as a spacing of zero would make the grid unusable. Uneven gaps in
  // between do not show here.
  Spacing[2] = itk::Math::AlmostEquals(length, 0.0) ? 1.0 : length / static_cast<double>(count - 1);
  return true;
}

// Works once per read, since it empties Slices at the end; a second call returns nullptr. A given
// target must have room for all voxels of the volume. Without turn the volume keeps the grid of
// the files.
DicomImage::Pointer fvkDicomSeriesVoxels::RescaleToUnsignedShort(unsigned short* target,
                                                                 const VoxelReorientation* turn) {
  OutputCounts.clear();
  if (Slices.empty() || Size[2] != Slices.size())
    return nullptr;
  auto output = turn ? new_image_of_geometry<DicomImage>(turn->Size, turn->Spacing, turn->Origin, turn->Direction)
                     : new_image_of_geometry<DicomImage>(Size, Spacing, Origin, Direction);
  const size_t per_slice = Size[0] * Size[1];
  if (target) {
    // The false leaves ownership with the caller: the image will not free target, which must
    // therefore outlive it.
    output->GetPixelContainer()->SetImportPointer(target, per_slice * Size[2], false);
  } else {
    output->Allocate(false);
    target = output->GetBufferPointer();
  }

  // Where source voxel (x, y, z) goes: its turned place, or where it is.
  VoxelReorientation::Offsets place;
  // Source voxel (x, y, z) lands at First + x * Step[0] + y * Step[1] + z * Step[2]. For unmoved
  // slices of 512 x 512, Step[1] is 512 and Step[2] is 262144; a mirrored axis has a negative
  // step.
  if (turn && turn->MovesVoxels()) {
    place = turn->SourceOffsets();
  } else {
    place.Step[1] = static_cast<std::ptrdiff_t>(Size[0]);
    place.Step[2] = static_cast<std::ptrdiff_t>(per_slice);
  }
  if (!Plain || !RescalePlain(target, place)) {
    // A file changed under the plain road: GDCM decodes the series instead.
    if (Plain && !(DecodeAll() && Assemble(Slices.size()) && Size[0] * Size[1] == per_slice))
      return nullptr;
    // Writes the voxels anew, over whatever a plain read that broke off left in target.
    RescaleDecoded(target, place);
  }
  Slices.clear();
  return output;
}

namespace {

// ITK's intensity rescale of the range minimum..maximum to 0..65535, term for
// term: scale and shift in double, the product truncated to the output type.
struct IntensityRescale {
  // For -1024..3071 the scale is 65535 / 4095, about 16.0037, and the shift about 16387.75, so the
  // value 0 becomes 16387. A constant volume has no width to divide by: at 40 the scale is 65535 /
  // 40 and the shift -65535, giving 0 throughout. All zeros keep scale 0.
  IntensityRescale(float minimum, float maximum) {
    if (itk::Math::NotAlmostEquals(minimum, maximum))
      scale = 65535.0 / (static_cast<double>(maximum) - static_cast<double>(minimum));
    else if (itk::Math::NotAlmostEquals(maximum, 0.0f))
      scale = 65535.0 / static_cast<double>(maximum);
    shift = 0.0 - static_cast<double>(minimum) * scale;
  }
  template <class T>
  unsigned short operator()(T value) const {
    // The step through float matters for large 32-bit integers, which lose their low bits there
    // just as they do in a float image.
    return static_cast<unsigned short>(static_cast<double>(static_cast<float>(value)) * scale + shift);
  }
  double scale = 0.0, shift = 0.0;
};

constexpr size_t CodeCount = size_t(std::numeric_limits<uint16_t>::max()) + 1;

// The counts of every worker's table added up.
std::vector<int64_t> added_up(std::vector<std::vector<int64_t>>& tables) {
  // The table of a worker that got no task is still empty and adds nothing.
  std::vector<int64_t> total(CodeCount, 0);
  for (const std::vector<int64_t>& table : tables)
    for (size_t v = 0; v < table.size(); ++v)
      total[v] += table[v];
  return total;
}

} // namespace

// Runs in two passes, because the range is known only when all files are read: the first puts
// codes into target and counts them, the second swaps each code for its output value. On false,
// target is partly written and the caller must fill it another way.
bool fvkDicomSeriesVoxels::RescalePlain(unsigned short* target, const VoxelReorientation::Offsets& place) {
  const size_t per_slice = Size[0] * Size[1];
  const std::ptrdiff_t width = static_cast<std::ptrdiff_t>(Size[0]), height = static_cast<std::ptrdiff_t>(Size[1]);
  // Where each slice keeps its rows, perhaps mirrored, its values are
  // written straight to their places. Turned slices are read a few at a time
  // into a buffer of their reader's (a few megabytes in all) and written out
  // together: neighbouring slices often land side by side, so each write
  // then fills more of a cache line than one voxel.
  const bool in_rows = std::abs(place.Step[0]) == 1 && std::abs(place.Step[1]) == width;
  const size_t workers = workers_for(Slices.size());
  // Shares 4 MiB among the workers, from 1 to 16 slices each. With 8 workers each has 524288
  // bytes: one slice of 512 x 512, or four of 256 x 256.
  const size_t block =
      in_rows ? 1 : std::clamp<size_t>((size_t(4) << 20) / workers / (per_slice * sizeof(uint16_t)), 1, 16);
  // Rounded up, so the last block may be short: 10 slices in blocks of 4 make 3 blocks, the last
  // with 2.
  const size_t blocks = (Slices.size() + block - 1) / block;
  std::vector<std::vector<int64_t>> tables(workers_for(blocks));
  const bool read = parallel_for_workers(blocks, [&](size_t b, size_t worker) {
    // One table per worker lets them count without locks; it is allocated at the worker's first
    // block.
    std::vector<int64_t>& counts = tables[worker];
    if (counts.empty())
      counts.assign(CodeCount, 0);
    const size_t first = b * block, count = std::min(block, Slices.size() - first);
    unsigned short* const block_first = target + place.First + static_cast<std::ptrdiff_t>(first) * place.Step[2];
    if (in_rows)
      return read_value_codes(Files[first], Slices[first].stored, PlainLowest, block_first, place.Step[0],
                              place.Step[1], counts.data());
    thread_local std::vector<uint16_t> codes;
    codes.resize(count * per_slice);
    for (size_t j = 0; j < count; ++j) {
      uint16_t* slice = codes.data() + j * per_slice;
      if (!read_value_codes(Files[first + j], Slices[first + j].stored, PlainLowest, slice, 1, width, counts.data()))
        return false;
    }
    for (std::ptrdiff_t y = 0; y < height; ++y)
      for (std::ptrdiff_t x = 0; x < width; ++x) {
        unsigned short* const voxel = block_first + y * place.Step[1] + x * place.Step[0];
        const uint16_t* const code = codes.data() + y * width + x;
        for (size_t j = 0; j < count; ++j)
          voxel[static_cast<std::ptrdiff_t>(j) * place.Step[2]] = code[j * per_slice];
      }
    return true;
  });
  if (!read)
    return false;
  const std::vector<int64_t> counts = added_up(tables);
  // The range comes from the codes that occur, not from the wider span PlanPlainCodes may have
  // allowed for. If the lowest code met is 24 and PlainLowest is -1024, the volume starts at
  // -1000.
  size_t low = 0, high = CodeCount - 1;
  while (low < high && counts[low] == 0)
    ++low;
  while (high > low && counts[high] == 0)
    --high;
  OwnRange[0] = PlainLowest + static_cast<int32_t>(low);
  OwnRange[1] = PlainLowest + static_cast<int32_t>(high);
  const IntensityRescale rescaled(static_cast<float>(PlainLowest + static_cast<int32_t>(low)),
                                  static_cast<float>(PlainLowest + static_cast<int32_t>(high)));
  // One lookup table replaces the arithmetic for each voxel, and the output counts follow from the
  // code counts without another pass over the volume.
  std::vector<unsigned short> output_of(CodeCount, 0);
  OutputCounts.assign(CodeCount, 0);
  for (size_t code = low; code <= high; ++code) {
    output_of[code] = rescaled(PlainLowest + static_cast<int32_t>(code));
    OutputCounts[output_of[code]] += counts[code];
  }
  // Codes to output values, in place; the order of the voxels does not matter.
  parallel_for(Slices.size(), [&](size_t k) {
    // These stretches cover target without overlap, so each code is looked up once; a second
    // lookup would treat an output value as a code.
    unsigned short* voxel = target + k * per_slice;
    for (size_t i = 0; i < per_slice; ++i)
      voxel[i] = output_of[voxel[i]];
    return true;
  });
  return true;
}

// Every slice brings its own minimum and maximum from decode_slice, so the range is known before
// the first voxel is written and one pass is enough. Slices may differ in type, as visit_values
// chooses it for each.
void fvkDicomSeriesVoxels::RescaleDecoded(unsigned short* target, const VoxelReorientation::Offsets& place) {
  float minimum = Slices.front().minimum, maximum = Slices.front().maximum;
  for (const Slice& slice : Slices) {
    minimum = std::min(minimum, slice.minimum);
    maximum = std::max(maximum, slice.maximum);
  }
  OwnRange[0] = minimum;
  OwnRange[1] = maximum;
  const IntensityRescale rescaled(minimum, maximum);
  std::vector<std::vector<int64_t>> tables(workers_for(Slices.size()));
  parallel_for_workers(Slices.size(), [&](size_t k, size_t worker) {
    std::vector<int64_t>& counts = tables[worker];
    if (counts.empty())
      counts.assign(CodeCount, 0);
    visit_values(Slices[k], [&](const auto* values) {
      const std::ptrdiff_t width = static_cast<std::ptrdiff_t>(Size[0]);
      const std::ptrdiff_t height = static_cast<std::ptrdiff_t>(Size[1]);
      unsigned short* slice = target + place.First + static_cast<std::ptrdiff_t>(k) * place.Step[2];
      for (std::ptrdiff_t y = 0; y < height; ++y, values += width) {
        unsigned short* row = slice + y * place.Step[1];
        for (std::ptrdiff_t x = 0; x < width; ++x) {
          const unsigned short value = rescaled(values[x]);
          row[x * place.Step[0]] = value;
          ++counts[value];
        }
      }
    });
    // Given back as soon as the slice is written, so that the decoded series and the finished
    // volume need not both stay in memory to the end.
    Slices[k].values.Free();
    return true;
  });
  OutputCounts = added_up(tables);
}

// In the order of the files read. Empty after RescaleToUnsignedShort, which clears Slices.
std::vector<SliceGeometry> fvkDicomSeriesVoxels::Geometry() const {
  std::vector<SliceGeometry> geometry;
  for (const Slice& slice : Slices)
    geometry.push_back(slice.geometry);
  return geometry;
}

// Gives the values before the stretch to 0..65535, on the unturned grid, and leaves Slices as they
// are. It must run before RescaleToUnsignedShort. On the plain road it reads the files again, and
// returns nullptr if one fails.
DicomFloatImage::Pointer fvkDicomSeriesVoxels::AsFloatImage() const {
  if (Slices.empty() || Size[2] != Slices.size())
    return nullptr;
  auto image = new_image_of_geometry<DicomFloatImage>(Size, Spacing, Origin, Direction);
  image->Allocate(false);
  const size_t per_slice = Size[0] * Size[1];
  std::vector<uint16_t> codes(per_slice);
  // read_value_codes is handed a table to count in; these counts are not used.
  std::vector<int64_t> counts(CodeCount);
  for (size_t k = 0; k < Slices.size(); ++k) {
    float* out = image->GetBufferPointer() + k * per_slice;
    if (Plain) {
      if (!read_value_codes(Files[k], Slices[k].stored, PlainLowest, codes.data(), 1,
                            static_cast<std::ptrdiff_t>(Size[0]), counts.data()))
        return nullptr;
      // Undoes the coding: with PlainLowest at -1024, code 1024 is the value 0 again.
      for (size_t i = 0; i < per_slice; ++i)
        out[i] = static_cast<float>(PlainLowest + codes[i]);
      continue;
    }
    visit_values(Slices[k], [&](const auto* values) {
      for (size_t i = 0; i < per_slice; ++i)
        out[i] = static_cast<float>(values[i]);
    });
  }
  return image;
}

} // namespace TVX
