#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

namespace TVX {

// The framed byte stream between the DICOM helper program and the program
// that runs it: each frame is a kind byte, a 64-bit length and the payload.
namespace dicom_helper {

enum Frame : char {
  StandardOutput = 'O',
  StandardError = 'E',
  FileNames = 'N',
  Tags = 'T',
  Volume = 'V',
  Result = 'R',
};

// The protocol descriptor the helper writes to, and the shared memory file
// that receives the loaded voxels (both set up by the program).
constexpr int ChannelDescriptor = 3;
constexpr int VoxelDescriptor = 4;

// The geometry of a loaded volume, sent in a Volume frame (its voxels are in
// the shared memory file): size, spacing, origin, then the direction by rows.
constexpr size_t VolumeHeaderValues = 18;

bool write_all(int fd, const void* data, size_t size);
bool read_all(int fd, void* data, size_t size);
bool write_frame(int fd, Frame kind, const void* data, uint64_t size);
bool write_frame_header(int fd, Frame kind, uint64_t size);
bool read_frame_header(int fd, Frame& kind, uint64_t& size);

// Texts joined and split on NUL.
std::string join(const std::initializer_list<std::string>& parts);
template <class Range>
std::string join_all(const Range& parts) {
  std::string joined;
  for (const auto& part : parts) {
    joined += part;
    joined += '\0';
  }
  return joined;
}

// A stream buffer that sends each completed line (and whatever is flushed)
// as one frame, so stdout and stderr lines keep their order across the pipe.
class FrameStreamBuf : public std::streambuf {
public:
  FrameStreamBuf(int fd, Frame kind) : fd_(fd), kind_(kind) {}
  ~FrameStreamBuf() override { sync(); }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  int fd_;
  Frame kind_;
  std::string pending_;
};

} // namespace dicom_helper
} // namespace TVX
