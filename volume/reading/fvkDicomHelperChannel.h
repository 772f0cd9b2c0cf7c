#pragma once

#include "SharedArrays.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <streambuf>
#include <string>
#include <utility>

namespace TVX {

// The framed byte stream between the DICOM helper program and the program
// that runs it: each frame is a kind byte, a 64-bit length and the payload.
namespace dicom_helper {

enum Frame : char {
  StandardOutput = 'O',
  StandardError = 'E',
  FileNames = 'N',
  Tags = 'T',
  Notes = 'G',
  Volume = 'V',
  // How often each 16-bit value occurs in the volume: ValueCountEntries
  // 64-bit counts, sent after its Volume frame when the load counted them.
  ValueCounts = 'H',
  Result = 'R',
  // The file the helper is about to read while it checks a folder file by
  // file: the last one named before the helper dies is the one that ended it.
  Checking = 'C',
  // A volume or mesh file read for the program: where its arrays lie in the
  // shared memory file (ImageAnswer, MeshAnswer), or why it could not be read.
  ImageHeader = 'I',
  MeshHeader = 'M',
  Problem = 'P',
  // How far the library is with the command's work: a double, 0 to 1.
  Progress = 'F',
};

struct ImageAnswer {
  int32_t Dimensions[3];
  double Spacing[3];
  double Origin[3];
  double Direction[9]; // row by row
  SharedArrayEntry Scalars;
};

// Points, point normals, then the offsets and connectivity of the verts,
// lines, polygons and strips.
struct MeshAnswer {
  SharedArrayEntry Arrays[10];
};

// The protocol descriptor the helper writes to, and the shared memory file
// that receives the loaded voxels (both set up by the program).
constexpr int ChannelDescriptor = 3;
constexpr int VoxelDescriptor = 4;
// In a sanitizer build: the program's own standard error, where the helper's
// sanitizer reports go (its standard error is silenced).
constexpr int SanitizerReportDescriptor = 5;

// The geometry of a loaded volume, sent in a Volume frame (its voxels are in
// the shared memory file): size, spacing, origin, the direction by rows, then
// the lowest and highest of the series' own values that 0..65535 stretches.
constexpr size_t VolumeHeaderValues = 20;
constexpr size_t ValueCountEntries = 65536;

// No honest frame comes near this: a longer one is a garbled stream, and its
// length must not become an allocation.
constexpr uint64_t MaxTextFrameBytes = uint64_t(64) << 20;

bool write_all(int fd, const void* data, size_t size);
bool read_all(int fd, void* data, size_t size);
// Writes the whole frame at once, whichever thread of the process calls.
bool write_frame(int fd, Frame kind, const void* data, uint64_t size);

// Reads frames until a deadline: every wait on the helper is bounded.
class FrameReader {
public:
  using Clock = std::chrono::steady_clock;
  FrameReader(int fd, Clock::time_point deadline) : fd_(fd), deadline_(deadline) {}

  bool ReadHeader(Frame& kind, uint64_t& size);
  bool Read(void* data, size_t size);
  // The payload as text; false for a payload over MaxTextFrameBytes.
  bool ReadText(uint64_t size, std::string& text);
  bool TimedOut() const { return timed_out_; }
  // Called about every tenth of a second while no byte comes.
  void SetWaiting(std::function<void()> waiting) { waiting_ = std::move(waiting); }
  // Whether reading stopped for the time or the end of the stream, rather
  // than for what the frames said.
  bool Stopped() const { return timed_out_ || closed_; }

private:
  int fd_;
  Clock::time_point deadline_;
  bool timed_out_ = false;
  bool closed_ = false;
  std::function<void()> waiting_;
};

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
// The DICOM library writes from its decoding threads: every call is locked.
class FrameStreamBuf : public std::streambuf {
public:
  FrameStreamBuf(int fd, Frame kind) : fd_(fd), kind_(kind) {}
  ~FrameStreamBuf() override { sync(); }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  int_type Put(int_type c);
  int Send();

  int fd_;
  Frame kind_;
  std::mutex lock_;
  std::string pending_;
};

} // namespace dicom_helper
} // namespace TVX
