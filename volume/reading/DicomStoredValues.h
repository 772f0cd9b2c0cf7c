#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gdcm {
class Reader;
}

namespace TVX {

// Where a slice's grey values lie in its file when they can be taken as they
// are stored: uncompressed little-endian 16-bit words of one sample and one
// frame, rescaled by slope 1 and a whole intercept. Such a slice needs no
// decoder: each word, its unused high bits cleared (overlays may live there)
// and the intercept added, is the value GDCM's buffer and rescaler give, and
// its bytes can be read straight into the memory they end in.
struct DicomStoredValues {
  uint64_t Offset = 0; // of the first word in the file
  unsigned Width = 0, Height = 0;
  unsigned BitsStored = 0;
  bool Signed = false;
  int32_t Intercept = 0;
  // The smallest and largest value the words can give.
  int32_t Lowest = 0, Highest = 0;
};

// From a header read up to the pixel data and not into it (the reader's
// stream stops at the first word); false wherever GDCM has to decode.
bool plain_stored_values(const gdcm::Reader& reader, const std::string& file, DicomStoredValues& values);

// Whether the pixel data of a header read up to it (the reader's stream at
// its first byte) is shorter than the header declares: the file ends within
// the element, or an uncompressed element holds fewer bytes than the image's
// rows, columns, frames and samples need. Such a file would read with the
// missing voxels as zeros. False wherever it cannot be told (compressed).
bool pixel_data_cut_short(const gdcm::Reader& reader, const std::string& file);

// Whether a header read up to its pixel data declares colour pixels (more
// than one sample a pixel) with a rescale other than none: ITK's GDCM reader
// then sizes the rescaled values for one sample and its buffer for three,
// and aborts or reads the wrong length.
bool colour_pixels_rescaled(const gdcm::Reader& reader);

// Reads the words of file and writes each value less lowest, as a 16-bit
// code, to out[x * step_x + y * step_y], counting each code in counts (65536
// of them). False when the file no longer holds them.
bool read_value_codes(const std::string& file, const DicomStoredValues& values, int32_t lowest, uint16_t* out,
                      std::ptrdiff_t step_x, std::ptrdiff_t step_y, int64_t* counts);

} // namespace TVX
