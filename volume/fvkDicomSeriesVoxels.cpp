/*
 * Decodes a DICOM series with one task per file and turns the slices into one unsigned short or
 * float ITK image. Read runs the header pass and the slice decoding side by side, then Assemble
 * compares their results and fixes the volume's size and slice pitch. Each slice keeps its own
 * pixel type, extremes and memory mapping until an output is asked for. RescaleToUnsignedShort
 * uses the slices up, so Geometry and AsFloatImage have to be called before it. Failures come back
 * as false or a null pointer.
 */
#include "fvkDicomSeriesVoxels.h"

#include "FolderFiles.h"
#include "ImageOfGeometry.h"
#include "ParallelFor.h"

#include <itkGDCMImageIO.h>
#include <itkImageFileReader.h>

#include <gdcmImageHelper.h>
#include <gdcmImageReader.h>
#include <gdcmRescaler.h>
#include <gdcmTrace.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace TVX {

namespace {

using SliceReader = itk::ImageFileReader<DicomFloatImage>;
using Slice = fvkDicomSeriesVoxels::Slice;

// Calls visit(values) with the slice's values in their own type.
template <class Visit>
bool visit_values(const Slice& slice, Visit visit) {
  // The buffer is an anonymous mapping and starts on a page boundary, so these casts are aligned
  // even for double.
  const char* data = slice.values.data();
  // The 12-bit types sit in 16-bit words and share their cases. An unlisted type returns false
  // without calling visit.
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

// Gives 0 for a type that visit_values does not handle, and decode_slice refuses the slice on that
// 0. The two switches must list the same types: decode_slice ignores the result of visit_values
// and would otherwise leave the extremes unset.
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

// Parses the number at the start of the element's text, so trailing characters are ignored. When
// strtod consumes nothing, as with empty text, the end pointer stays at the start and the fallback
// is returned.
double number_in(const gdcm::DataSet& header, const gdcm::Tag& tag, double otherwise) {
  const std::string text = dicom_element_text(header, tag);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? otherwise : value;
}

SliceGeometry placement_of(const gdcm::DataSet& header, const gdcm::Image& image) {
  SliceGeometry geometry;
  // Position and orientation are copied below whether or not the header holds them, so Placed is
  // what tells real coordinates from GDCM's defaults.
  geometry.Placed = header.FindDataElement(gdcm::Tag(0x0020, 0x0032)) && header.FindDataElement(gdcm::Tag(0x0020, 0x0037));
  std::copy_n(image.GetOrigin(), 3, geometry.Position);
  std::copy_n(image.GetDirectionCosines(), 3, geometry.Row);
  std::copy_n(image.GetDirectionCosines() + 3, 3, geometry.Column);
  geometry.Thickness = number_in(header, gdcm::Tag(0x0018, 0x0050), 0);
  geometry.Instance = static_cast<long>(number_in(header, gdcm::Tag(0x0020, 0x0013), 0));
  return geometry;
}

// Moves the stored bits to the top of the 16-bit word, which drops the unused ones, then shifts
// back down. With 12 bits stored, 0xF123 becomes 0x1230 and then 0x123, or 291; an intercept of
// -1024 makes it -733. When Signed, the shift down also extends the sign: 0x0FFF becomes 0xFFF0,
// or -16, and then -1.
template <class Out, bool Signed>
void clear_shift_and_measure(const char* stored, size_t count, unsigned bits_stored, int32_t intercept,
                             Out* out, Slice& slice) {
  const unsigned unused = 16 - bits_stored;
  // Seeded in reverse so that the first pixel replaces both. This needs at least one pixel, which
  // decode_slice checks before it gets here.
  Out minimum = std::numeric_limits<Out>::max(), maximum = std::numeric_limits<Out>::lowest();
  for (size_t i = 0; i < count; ++i) {
    // Copied byte by byte because the stored pixel data need not be aligned for a 16-bit read.
    uint16_t word;
    std::memcpy(&word, stored + 2 * i, sizeof(word));
    // The shift is done in int, and the cast back to 16 bits is what discards the high bits.
    const uint16_t high = static_cast<uint16_t>(word << unused);
    const int32_t value = Signed ? static_cast<int16_t>(high) >> unused : high >> unused;
    const Out result = static_cast<Out>(value + intercept);
    out[i] = result;
    minimum = result < minimum ? result : minimum;
    maximum = result > maximum ? result : maximum;
  }
  slice.minimum = static_cast<float>(minimum);
  slice.maximum = static_cast<float>(maximum);
}

// Grey 16-bit pixels stored plain and little-endian are already in memory
// once the file is parsed: their unused bits cleared (overlays may live
// there) and an integral intercept added in one pass, straight into the
// slice, with the values GDCM's buffer and rescaler give. GDCM's own road
// copies them several times through string streams whenever there are
// unused bits, as in every 12-bit CT. Anything else is left to GDCM.
bool decode_plain_pixels(const gdcm::Image& image, size_t count, Slice& slice) {
  const gdcm::PixelFormat format = image.GetPixelFormat();
  const gdcm::TransferSyntax::TSType syntax = image.GetTransferSyntax();
  // Null when the pixel data is held as encapsulated fragments rather than one plain run of bytes.
  const gdcm::ByteValue* stored = image.GetDataElement().GetByteValue();
  const unsigned bits_stored = format.GetBitsStored();
  const double intercept = image.GetIntercept();
  // The high bit must be the last stored bit, for instance 11 for 12 bits, so that the value sits
  // at the bottom of its word as the shifts assume. A slope of 1 and a whole intercept keep the
  // arithmetic in integers, and the intercept's bound keeps the sum far inside int32: at most
  // 65535 + 65536 = 131071.
  if ((syntax != gdcm::TransferSyntax::ImplicitVRLittleEndian &&
       syntax != gdcm::TransferSyntax::ExplicitVRLittleEndian) ||
      image.GetPhotometricInterpretation() != gdcm::PhotometricInterpretation::MONOCHROME2 ||
      format.GetBitsAllocated() != 16 || bits_stored == 0 || bits_stored > 16 ||
      format.GetHighBit() + 1u != bits_stored || format.GetPixelRepresentation() > 1 || !stored ||
      stored->GetLength() != count * 2 || image.GetSlope() != 1.0 || intercept != std::floor(intercept) ||
      std::abs(intercept) > 65536)
    return false;

  slice.type = format.GetScalarType();
  // The rescaler is asked only for its output type, so the slice has the same type as on the
  // general path. Unsigned 12-bit pixels with intercept -1024 span -1024 to 3071, for example, and
  // need a signed type.
  if (intercept != 0) {
    gdcm::Rescaler rescaler;
    rescaler.SetIntercept(intercept);
    rescaler.SetSlope(1.0);
    rescaler.SetPixelFormat(format);
    slice.type = rescaler.ComputeInterceptSlopePixelType();
  }
  const bool is_signed = format.GetPixelRepresentation() == 1;
  const int32_t shift = static_cast<int32_t>(intercept);
  // The type of out selects the output type, and the run-time signedness becomes a template
  // argument, so the pixel loop need not test it.
  const auto fill = [&](auto* out) {
    if (is_signed)
      clear_shift_and_measure<std::remove_pointer_t<decltype(out)>, true>(stored->GetPointer(), count, bits_stored,
                                                                          shift, out, slice);
    else
      clear_shift_and_measure<std::remove_pointer_t<decltype(out)>, false>(stored->GetPointer(), count, bits_stored,
                                                                           shift, out, slice);
  };
  const size_t size = bytes_per_value(slice.type);
  if (size == 0 || !slice.values.Allocate(count * size))
    return false;
  char* const values = slice.values.data();
  switch (slice.type) {
  case gdcm::PixelFormat::INT12:
  case gdcm::PixelFormat::INT16: fill(reinterpret_cast<int16_t*>(values)); return true;
  case gdcm::PixelFormat::UINT12:
  case gdcm::PixelFormat::UINT16: fill(reinterpret_cast<uint16_t*>(values)); return true;
  case gdcm::PixelFormat::INT32: fill(reinterpret_cast<int32_t*>(values)); return true;
  // Any other output type goes back to the general path, with the buffer released first.
  default: slice.values.Free(); return false;
  }
}

// One slice in the type ITK's GDCM reader gives it before its cast to float:
// GDCM's buffer, then the file's rescale through GDCM's rescaler.
bool decode_slice(const std::string& file, Slice& slice) {
  gdcm::ImageReader reader;
  reader.SetFileName(file.c_str());
  if (!reader.Read())
    return false;
  const gdcm::Image& image = reader.GetImage();
  const gdcm::PixelFormat format = image.GetPixelFormat();
  // Refuses multi-frame, colour and palette images: the rest of the class counts on one value per
  // pixel and one plane per file.
  if (image.GetNumberOfDimensions() != 2 || format.GetSamplesPerPixel() != 1 ||
      image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::PALETTE_COLOR)
    return false;
  slice.geometry = placement_of(reader.GetFile().GetDataSet(), image);
  slice.width = image.GetDimensions()[0];
  slice.height = image.GetDimensions()[1];
  const size_t count = size_t(slice.width) * slice.height;
  slice.type = format.GetScalarType();
  const size_t stored_size = bytes_per_value(slice.type);
  // The buffer must hold exactly one value per pixel, since the loops below index it by count
  // alone. An empty image is refused here too, which lets the measuring pass read values[0].
  if (count == 0 || stored_size == 0 || image.GetBufferLength() != count * stored_size)
    return false;

  if (decode_plain_pixels(image, count, slice)) {
    slice.decoded = true;
    return true;
  }
  // decode_plain_pixels may have changed the type before giving up, so it is set back to the
  // stored one.
  slice.type = format.GetScalarType();
  const double intercept = image.GetIntercept();
  const double slope = image.GetSlope();
  if (slope == 1.0 && intercept == 0.0) {
    if (!slice.values.Allocate(image.GetBufferLength()) || !image.GetBuffer(slice.values.data()))
      return false;
  } else {
    // Kept per thread so that successive slices on the same worker reuse the memory instead of
    // allocating it again.
    thread_local std::vector<char> stored;
    stored.resize(image.GetBufferLength());
    if (!image.GetBuffer(stored.data()))
      return false;
    gdcm::Rescaler rescaler;
    rescaler.SetIntercept(intercept);
    rescaler.SetSlope(slope);
    rescaler.SetPixelFormat(format);
    // The output type can be wider than the stored one, so the buffer is sized from the new type
    // rather than from the stored length.
    slice.type = rescaler.ComputeInterceptSlopePixelType();
    if (bytes_per_value(slice.type) == 0 || !slice.values.Allocate(count * bytes_per_value(slice.type)) ||
        !rescaler.Rescale(slice.values.data(), stored.data(), stored.size()))
      return false;
  }
  // The extremes are taken after the cast to float, because RescaleToUnsignedShort casts each
  // value the same way before scaling it.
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
  // Set last, once values, type, geometry and extremes are all in place; Assemble refuses a series
  // holding a slice without it.
  slice.decoded = true;
  return true;
}

itk::GDCMImageIO::Pointer make_io() {
  auto io = itk::GDCMImageIO::New();
  io->SetGlobalWarningDisplay(false);
  io->LoadPrivateTagsOn();
  return io;
}

using Header = fvkDicomSeriesVoxels::Header;

// UpdateOutputInformation makes ITK read the header without loading pixels. An ITK exception is
// swallowed, and the read flag, set as the last step, tells UseHeaders that the result is
// incomplete.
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

// These settings are global to the process, so Read applies them before any task starts decoding.
void prepare_gdcm() {
  gdcm::Trace::WarningOff();
  // What ITK's reader sets before GDCM decodes for it.
  gdcm::ImageHelper::SetForceRescaleInterceptSlope(true);
}

} // namespace

// Frees its own mapping first and then swaps, which leaves the source empty and each mapping with
// one owner. Without the self-check, a self-move would unmap the data.
fvkDicomSeriesVoxels::SliceBuffer& fvkDicomSeriesVoxels::SliceBuffer::operator=(SliceBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    std::swap(Data, other.Data);
    std::swap(Bytes, other.Bytes);
  }
  return *this;
}

// Any earlier mapping is dropped first, so a failure leaves the buffer empty. Zero bytes also
// fail, because mmap rejects an empty length.
bool fvkDicomSeriesVoxels::SliceBuffer::Allocate(size_t bytes) {
  Free();
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    return false;
  Data = static_cast<char*>(memory);
  Bytes = bytes;
  return true;
}

// Can be called repeatedly, since the pointer is cleared after the unmapping. Bytes must still be
// the length that was mapped.
void fvkDicomSeriesVoxels::SliceBuffer::Free() {
  if (Data)
    munmap(Data, Bytes);
  Data = nullptr;
  Bytes = 0;
}

bool fvkDicomSeriesVoxels::ReadHeaders(const std::string& first, const std::string& last) {
  return UseHeaders(read_header(first), read_header(last));
}

// Checks both headers before storing anything. The last one contributes only its origin, from
// which Assemble derives the slice pitch.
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

bool fvkDicomSeriesVoxels::Read(const std::vector<std::string>& files) {
  Slices.clear();
  // Assemble divides by the number of slices minus one, so a single file cannot go through here.
  if (files.size() < 2)
    return false;
  prepare_gdcm();
  // Sized before the tasks start, so the vector never reallocates under them. Each decoding task
  // writes only its own element and task 0 only the header fields, which is why no lock is needed.
  Slices.resize(files.size());
  // Task 0 reads the headers through ITK; the others decode one file each.
  const bool read = parallel_for(files.size() + 1, [&](size_t task) {
    return task == 0 ? ReadHeaders(files.front(), files.back()) : decode_slice(files[task - 1], Slices[task - 1]);
  });
  return read && Assemble(files.size());
}

// On return file_names and SplitNote describe the last list tried, even when reading failed.
bool fvkDicomSeriesVoxels::ReadFolder(const std::string& folder, std::vector<std::string>& file_names) {
  const auto take = [&](const FirstDicomSeries& found) {
    file_names = found.Files;
    SplitNote = split_series_note(found.Files.size(), found.SeriesFiles, found.SplitReason);
  };
  take(find_first_dicom_series_by_headers(folder));
  if (Read(file_names))
    return true;
  // GDCM's own discovery leaves out the files it cannot read: where one of
  // them was in the series, it decides.
  const FirstDicomSeries found = find_first_dicom_series(folder);
  // The same list would only fail again, so it is not read a second time.
  if (found.Files == file_names)
    return false;
  take(found);
  return Read(file_names);
}

bool fvkDicomSeriesVoxels::Assemble(size_t count) {
  const Slice& first = Slices.front();
  for (const Slice& slice : Slices)
    if (!slice.decoded || slice.width != first.width || slice.height != first.height)
      return false;
  // Compares ITK's view of the first file with the decoded slices, so the geometry taken from one
  // fits the pixels taken from the other.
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
  // Five slices whose end positions lie 10 apart get a pitch of 10 / 4 = 2.5. Only the two ends
  // count, so uneven gaps are averaged out. Coinciding ends would give a pitch of zero, and 1 is
  // used instead.
  Spacing[2] = itk::Math::AlmostEquals(length, 0.0) ? 1.0 : length / static_cast<double>(count - 1);
  return true;
}

DicomImage::Pointer fvkDicomSeriesVoxels::RescaleToUnsignedShort(unsigned short* target,
                                                                 const VoxelReorientation* turn) {
  // Catches a volume that was never assembled, and a second call, since the first one empties
  // Slices.
  if (Slices.empty() || Size[2] != Slices.size())
    return nullptr;
  float minimum = Slices.front().minimum, maximum = Slices.front().maximum;
  for (const Slice& slice : Slices) {
    minimum = std::min(minimum, slice.minimum);
    maximum = std::max(maximum, slice.maximum);
  }

  // ITK's intensity rescale, term for term: scale and shift in double, the
  // product truncated to the output type.
  double scale = 0.0;
  // For extremes -1024 and 3071 the scale is 65535 / 4095, about 16.004, and the shift about
  // 16387.75, so -1024 maps to 0 and a value of 0 to 16387. A constant volume has no range to
  // divide by and comes out as 0: with every voxel 5, the scale is 13107 and the shift -65535.
  if (itk::Math::NotAlmostEquals(minimum, maximum))
    scale = 65535.0 / (static_cast<double>(maximum) - static_cast<double>(minimum));
  else if (itk::Math::NotAlmostEquals(maximum, 0.0f))
    scale = 65535.0 / static_cast<double>(maximum);
  const double shift = 0.0 - static_cast<double>(minimum) * scale;

  auto output = turn ? new_image_of_geometry<DicomImage>(turn->Size, turn->Spacing, turn->Origin, turn->Direction)
                     : new_image_of_geometry<DicomImage>(Size, Spacing, Origin, Direction);
  const size_t per_slice = Size[0] * Size[1];
  if (target) {
    // The false leaves ownership with the caller: target must hold the whole volume and outlive
    // the returned image.
    output->GetPixelContainer()->SetImportPointer(target, per_slice * Size[2], false);
  } else {
    // Left uninitialised, because the conversion below writes the voxels.
    output->Allocate(false);
    target = output->GetBufferPointer();
  }

  const auto rescaled = [scale, shift](auto value) {
    // The step through float matters for 32-bit integers: 16777217 becomes 16777216, as it did
    // when the extremes were measured.
    return static_cast<unsigned short>(static_cast<double>(static_cast<float>(value)) * scale + shift);
  };
  // A turn that moves no voxels changes only the geometry set above, and the slices are then
  // written straight through.
  const bool moved = turn && turn->MovesVoxels();
  const VoxelReorientation::Offsets offsets = moved ? turn->SourceOffsets() : VoxelReorientation::Offsets();
  parallel_for(Slices.size(), [&](size_t k) {
    visit_values(Slices[k], [&](const auto* values) {
      if (!moved) {
        unsigned short* out = target + k * per_slice;
        for (size_t i = 0; i < per_slice; ++i)
          out[i] = rescaled(values[i]);
        return;
      }
      const std::ptrdiff_t width = static_cast<std::ptrdiff_t>(Size[0]);
      const std::ptrdiff_t height = static_cast<std::ptrdiff_t>(Size[1]);
      // Source voxel (x, y, k) lands at First + x * Step[0] + y * Step[1] + k * Step[2]. With
      // First 3 and Step[0] -1, a row of four is written to 3, 2, 1, 0. The arithmetic is signed
      // so that such backward steps work.
      unsigned short* slice = target + offsets.First + static_cast<std::ptrdiff_t>(k) * offsets.Step[2];
      for (std::ptrdiff_t y = 0; y < height; ++y, values += width) {
        unsigned short* row = slice + y * offsets.Step[1];
        for (std::ptrdiff_t x = 0; x < width; ++x)
          row[x * offsets.Step[0]] = rescaled(values[x]);
      }
    });
    // Only task k reads this slice, so its pages can be unmapped as soon as it is converted.
    Slices[k].values.Free();
    return true;
  });
  // From here on Geometry returns an empty list and AsFloatImage null, until the next Read.
  Slices.clear();
  return output;
}

// One entry per slice, in the order of the files given to Read.
std::vector<SliceGeometry> fvkDicomSeriesVoxels::Geometry() const {
  std::vector<SliceGeometry> geometry;
  for (const Slice& slice : Slices)
    geometry.push_back(slice.geometry);
  return geometry;
}

// Copies the voxels and leaves the slices in place, so RescaleToUnsignedShort can still follow.
// The geometry is the series' own, without any reorientation.
DicomFloatImage::Pointer fvkDicomSeriesVoxels::AsFloatImage() const {
  if (Slices.empty() || Size[2] != Slices.size())
    return nullptr;
  auto image = new_image_of_geometry<DicomFloatImage>(Size, Spacing, Origin, Direction);
  image->Allocate(false);
  const size_t per_slice = Size[0] * Size[1];
  for (size_t k = 0; k < Slices.size(); ++k) {
    float* out = image->GetBufferPointer() + k * per_slice;
    visit_values(Slices[k], [&](const auto* values) {
      for (size_t i = 0; i < per_slice; ++i)
        out[i] = static_cast<float>(values[i]);
    });
  }
  return image;
}

} // namespace TVX
