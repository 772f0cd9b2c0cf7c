/*
 * Tells from a header whether a slice's 16-bit words can be taken without a decoder, and reads
 * such words as codes. plain_stored_values fills in the place, layout and value range of the
 * words; read_value_codes relies on that result and opens the file again by name to read at the
 * recorded offset. Two further checks find pixel data that is too short and colour pixels with a
 * rescale. The checks that look at the stored element need the reader's stream still at the first
 * pixel byte.
 */
#include "DicomStoredValues.h"

#include <gdcmImageHelper.h>
#include <gdcmReader.h>
#include <gdcmRescaler.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace TVX {

namespace {

class OpenFile {
public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // pread may give fewer bytes than asked, so it is repeated until size is used up. The end of the
  // file or an error gives false, and data may then be partly filled.
  bool Read(void* data, size_t size, uint64_t offset) const {
    char* bytes = static_cast<char*>(data);
    while (fd_ >= 0 && size > 0) {
      const ssize_t got = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
      if (got <= 0)
        return false;
      bytes += got;
      size -= static_cast<size_t>(got);
      offset += static_cast<uint64_t>(got);
    }
    return fd_ >= 0;
  }

private:
  // Negative when the file could not be opened: Read then gives false and the destructor closes
  // nothing.
  int fd_;
};

uint32_t little_endian_32(const unsigned char* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The pixel data element ends where the reader stopped: its tag and a
// defined length of exactly the slice's words (an encapsulated or longer
// element is GDCM's to read).
bool pixel_data_holds_exactly(const std::string& file, uint64_t offset, bool explicit_vr, uint64_t bytes) {
  // Tag, type, two reserved bytes and length make 12 bytes with explicit types; tag and length
  // alone make 8. The header ends right before the first word, so in both forms the length is its
  // last four bytes.
  const unsigned header = explicit_vr ? 12 : 8;
  unsigned char element[12];
  if (offset < header || !OpenFile(file).Read(element, header, offset - header))
    return false;
  static const unsigned char pixel_data_tag[4] = {0xe0, 0x7f, 0x10, 0x00};
  if (std::memcmp(element, pixel_data_tag, 4) != 0)
    return false;
  if (explicit_vr && !((element[4] == 'O' && (element[5] == 'W' || element[5] == 'B')) && element[6] == 0 &&
                       element[7] == 0))
    return false;
  // The caller passes an even number of bytes, so the undefined length 0xffffffff never matches.
  return little_endian_32(element + header - 4) == bytes;
}

// The range of the 16- or 32-bit type GDCM keeps the values in.
bool range_of(gdcm::PixelFormat::ScalarType type, int64_t& lowest, int64_t& highest) {
  switch (type) {
  case gdcm::PixelFormat::INT12:
  case gdcm::PixelFormat::INT16: lowest = INT16_MIN, highest = INT16_MAX; return true;
  case gdcm::PixelFormat::UINT12:
  case gdcm::PixelFormat::UINT16: lowest = 0, highest = UINT16_MAX; return true;
  case gdcm::PixelFormat::INT32: lowest = INT32_MIN, highest = INT32_MAX; return true;
  default: return false;
  }
}

// Shifting a word up drops its unused high bits; shifting it back down fills with zeros or, when
// signed, with the sign bit. With 12 stored bits 0xF800 becomes 0x8000, then 2048 unsigned or
// -2048 signed; with intercept 0 and lowest -2048 the signed value gets code 0. Counts are plain
// increments, so calls running at once need their own counts.
template <bool Signed>
void write_codes(const char* words, unsigned rows, const DicomStoredValues& values, int32_t lowest, uint16_t* out,
                 std::ptrdiff_t step_x, std::ptrdiff_t step_y, int64_t* counts) {
  const unsigned unused = 16 - values.BitsStored;
  // Intercept and lowest become one addition. read_value_codes has checked that the whole range of
  // values fits a 16-bit code, so the cast below loses nothing.
  const int32_t shift = values.Intercept - lowest;
  const std::ptrdiff_t width = values.Width;
  for (unsigned y = 0; y < rows; ++y, words += 2 * width) {
    // The steps are signed, so an image can be written mirrored or transposed; out is where the
    // first pixel goes.
    uint16_t* row = out + static_cast<std::ptrdiff_t>(y) * step_y;
    for (std::ptrdiff_t x = 0; x < width; ++x) {
      uint16_t word;
      std::memcpy(&word, words + 2 * x, sizeof(word));
      const uint16_t high = static_cast<uint16_t>(word << unused);
      const int32_t value = Signed ? static_cast<int16_t>(high) >> unused : high >> unused;
      const uint16_t code = static_cast<uint16_t>(value + shift);
      row[x * step_x] = code;
      ++counts[code];
    }
  }
}

// Rows are read a stretch at a time into memory that stays in the core's
// cache, and written from there: the words pass through main memory once.
constexpr size_t StretchBytes = 64 << 10;

} // namespace

// The fields are filled before the last checks, so values counts only when this gives true.
bool plain_stored_values(const gdcm::Reader& reader, const std::string& file, DicomStoredValues& values) {
  const gdcm::File& header = reader.GetFile();
  const gdcm::TransferSyntax::TSType syntax = header.GetHeader().GetDataSetTransferSyntax();
  if (syntax != gdcm::TransferSyntax::ImplicitVRLittleEndian && syntax != gdcm::TransferSyntax::ExplicitVRLittleEndian)
    return false;
  const std::vector<unsigned int> size = gdcm::ImageHelper::GetDimensionsValue(header);
  const gdcm::PixelFormat format = gdcm::ImageHelper::GetPixelFormatValue(header);
  const std::vector<double> rescale = gdcm::ImageHelper::GetRescaleInterceptSlopeValue(header);
  // The stored bits must start at bit 0, as write_codes clears only the bits above them: 12 stored
  // bits need a high bit of 11.
  if (size.size() < 2 || (size.size() > 2 && size[2] != 1) || size[0] == 0 || size[1] == 0 ||
      rescale.size() != 2 ||
      gdcm::ImageHelper::GetPhotometricInterpretationValue(header) != gdcm::PhotometricInterpretation::MONOCHROME2 ||
      format.GetSamplesPerPixel() != 1 || format.GetBitsAllocated() != 16 || format.GetBitsStored() == 0 ||
      format.GetBitsStored() > 16 || format.GetHighBit() + 1u != format.GetBitsStored() ||
      format.GetPixelRepresentation() > 1)
    return false;
  const double intercept = rescale[0], slope = rescale[1];
  // NaN fails the comparison with its floor and infinity fails the bound, so the cast to int32_t
  // below gets a whole number that fits.
  if (slope != 1.0 || intercept != std::floor(intercept) || std::abs(intercept) > 65536)
    return false;

  values.Width = size[0];
  values.Height = size[1];
  values.BitsStored = format.GetBitsStored();
  values.Signed = format.GetPixelRepresentation() == 1;
  values.Intercept = static_cast<int32_t>(intercept);
  // The values stay within the type GDCM's rescaler keeps them in, so no
  // value wraps on the way.
  gdcm::PixelFormat::ScalarType type = format.GetScalarType();
  if (intercept != 0) {
    gdcm::Rescaler rescaler;
    rescaler.SetIntercept(intercept);
    rescaler.SetSlope(1.0);
    rescaler.SetPixelFormat(format);
    type = rescaler.ComputeInterceptSlopePixelType();
  }
  int64_t type_lowest = 0, type_highest = 0;
  const int64_t words = int64_t(1) << values.BitsStored;
  // For 12 signed bits and intercept -1024, words is 4096 and the range -3072 to 1023; unsigned it
  // is -1024 to 3071.
  const int64_t lowest = (values.Signed ? -words / 2 : 0) + values.Intercept;
  const int64_t highest = (values.Signed ? words / 2 - 1 : words - 1) + values.Intercept;
  if (!range_of(type, type_lowest, type_highest) || lowest < type_lowest || highest > type_highest)
    return false;
  values.Lowest = static_cast<int32_t>(lowest);
  values.Highest = static_cast<int32_t>(highest);

  values.Offset = reader.GetStreamCurrentPosition();
  return pixel_data_holds_exactly(file, values.Offset, syntax == gdcm::TransferSyntax::ExplicitVRLittleEndian,
                                  uint64_t(values.Width) * values.Height * 2);
}

bool pixel_data_cut_short(const gdcm::Reader& reader, const std::string& file) {
  const gdcm::File& header = reader.GetFile();
  const gdcm::TransferSyntax syntax = header.GetHeader().GetDataSetTransferSyntax();
  // A big-endian file is checked too: GDCM's decoder reads past a short
  // element of one.
  const bool big_endian = syntax.GetSwapCode() == gdcm::SwapCode::BigEndian;
  if (!big_endian && syntax.GetSwapCode() != gdcm::SwapCode::LittleEndian)
    return false;
  const bool explicit_vr = syntax.IsExplicit();
  const uint64_t offset = reader.GetStreamCurrentPosition();
  const unsigned element_header = explicit_vr ? 12 : 8;
  unsigned char element[12];
  static const unsigned char little_endian_tag[4] = {0xe0, 0x7f, 0x10, 0x00};
  static const unsigned char big_endian_tag[4] = {0x7f, 0xe0, 0x00, 0x10};
  if (offset < element_header || !OpenFile(file).Read(element, element_header, offset - element_header) ||
      std::memcmp(element, big_endian ? big_endian_tag : little_endian_tag, 4) != 0)
    return false;
  unsigned char* const length = element + element_header - 4;
  // Reversed in place, so that the little-endian reading below serves both byte orders.
  if (big_endian)
    std::reverse(length, length + 4);
  const uint32_t declared = little_endian_32(length);
  // An undefined length gives no size to compare with.
  if (declared == 0xffffffffu)
    return false;
  struct stat status;
  if (::stat(file.c_str(), &status) != 0)
    return false;
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  // The offset is compared first because the subtraction is unsigned and would wrap. With 524288
  // bytes declared at offset 1000, a file of 500000 bytes has 499000 left and is cut short.
  if (size < offset || size - offset < declared)
    return true;
  // Compressed bytes have no fixed relation to the image's size, so only the end of the file can
  // be checked for them.
  if (syntax.IsEncapsulated())
    return false;
  const std::vector<unsigned int> dimensions = gdcm::ImageHelper::GetDimensionsValue(header);
  const gdcm::PixelFormat format = gdcm::ImageHelper::GetPixelFormatValue(header);
  if (dimensions.size() < 2 || format.GetBitsAllocated() % 8 != 0)
    return false;
  // One frame of 512 by 512 with one 16-bit sample needs 2 * 512 * 512 = 524288 bytes. A longer
  // element is not short.
  uint64_t needed = uint64_t(format.GetBitsAllocated() / 8) * format.GetSamplesPerPixel();
  for (unsigned int extent : dimensions)
    needed *= extent;
  return declared < needed;
}

bool colour_pixels_rescaled(const gdcm::Reader& reader) {
  const gdcm::File& header = reader.GetFile();
  if (gdcm::ImageHelper::GetPixelFormatValue(header).GetSamplesPerPixel() <= 1)
    return false;
  const std::vector<double> rescale = gdcm::ImageHelper::GetRescaleInterceptSlopeValue(header);
  // The intercept comes first and the slope second; 0 and 1 leave the values as they are.
  return rescale.size() == 2 && (rescale[0] != 0.0 || rescale[1] != 1.0);
}

bool read_value_codes(const std::string& file, const DicomStoredValues& values, int32_t lowest, uint16_t* out,
                      std::ptrdiff_t step_x, std::ptrdiff_t step_y, int64_t* counts) {
  // With lowest -1024, values from -1024 to 3071 get codes 0 to 4095. The difference is taken in
  // 64 bits so that it cannot overflow.
  if (values.Lowest < lowest || int64_t(values.Highest) - lowest > UINT16_MAX)
    return false;
  const OpenFile stored(file);
  const size_t row_bytes = size_t(values.Width) * 2;
  // At 512 columns a row has 1024 bytes and a stretch 64 rows; a row longer than StretchBytes is
  // read whole, one at a time. The width must not be zero here, which plain_stored_values ensures.
  const unsigned stretch = static_cast<unsigned>(std::max<size_t>(1, StretchBytes / row_bytes));
  // Kept per thread, so slices read at once do not share it and later ones can reuse its memory.
  thread_local std::vector<char> words;
  words.resize(stretch * row_bytes);
  for (unsigned y = 0; y < values.Height; y += stretch) {
    const unsigned rows = std::min(stretch, values.Height - y);
    // A failure part way leaves the earlier rows in out and in counts, so neither is usable after
    // false.
    if (!stored.Read(words.data(), rows * row_bytes, values.Offset + y * row_bytes))
      return false;
    uint16_t* first = out + static_cast<std::ptrdiff_t>(y) * step_y;
    if (values.Signed)
      write_codes<true>(words.data(), rows, values, lowest, first, step_x, step_y, counts);
    else
      write_codes<false>(words.data(), rows, values, lowest, first, step_x, step_y, counts);
  }
  return true;
}

} // namespace TVX
