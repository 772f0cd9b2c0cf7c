/*
 * Moves typed, length-prefixed frames over a descriptor, with loops that ride out partial
 * transfers and interrupted calls. Writers send header and payload under one process-wide lock;
 * the reader polls against a deadline and records whether it stopped for time or for a closed
 * stream. The stream buffer gathers characters under its own lock and passes them on as frames.
 */
#include "fvkDicomHelperChannel.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace TVX::dicom_helper {

bool write_all(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool read_all(int fd, void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_frame(int fd, Frame kind, const void* data, uint64_t size) {
  // Header and payload of two threads' frames must not interleave on the pipe.
  static std::mutex channel;
  char header[9];
  header[0] = kind;
  // Lowest byte first, whatever the machine's byte order: a size of 300 goes out as 44, 1 and six
  // zeros.
  for (int i = 0; i < 8; ++i)
    header[1 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
  std::lock_guard<std::mutex> whole(channel);
  return write_all(fd, header, sizeof(header)) && write_all(fd, data, size);
}

bool FrameReader::Read(void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    // Worked out anew before each chunk, so a trickle of bytes cannot outlast the deadline. Less
    // than a millisecond left rounds down to zero and counts as timed out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) {
      timed_out_ = true;
      return false;
    }
    pollfd ready{fd_, POLLIN, 0};
    const long long longest = waiting_ ? 100 : 1000;
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, longest)));
    if (polled < 0 && errno != EINTR) {
      closed_ = true;
      return false;
    }
    if (polled == 0 && waiting_)
      waiting_();
    if (polled <= 0)
      continue;
    const ssize_t got = ::read(fd_, bytes, size);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool FrameReader::ReadHeader(Frame& kind, uint64_t& size) {
  // Unsigned, so a length byte of 128 or more is not sign-extended over the higher ones.
  unsigned char header[9];
  if (!Read(header, sizeof(header)))
    return false;
  kind = static_cast<Frame>(header[0]);
  size = 0;
  for (int i = 0; i < 8; ++i)
    size |= static_cast<uint64_t>(header[1 + i]) << (8 * i);
  return true;
}

bool FrameReader::ReadText(uint64_t size, std::string& text) {
  // Refused without marking the reader stopped, which lets run_helper tell a garbled stream from a
  // timeout.
  if (size > MaxTextFrameBytes)
    return false;
  text.assign(size, '\0');
  return Read(text.data(), size);
}

std::string join(const std::initializer_list<std::string>& parts) { return join_all(parts); }

// Needs lock_ held by the caller; the mutex is not recursive, so neither this nor Send may take
// it.
FrameStreamBuf::int_type FrameStreamBuf::Put(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (c == '\n')
    Send();
  return c;
}

int FrameStreamBuf::Send() {
  if (pending_.empty())
    return 0;
  const bool sent = write_frame(fd_, kind_, pending_.data(), pending_.size());
  // Dropped even when the write failed, so text for a broken channel does not pile up.
  pending_.clear();
  return sent ? 0 : -1;
}

FrameStreamBuf::int_type FrameStreamBuf::overflow(int_type c) {
  std::lock_guard<std::mutex> guard(lock_);
  return Put(c);
}

std::streamsize FrameStreamBuf::xsputn(const char* s, std::streamsize n) {
  std::lock_guard<std::mutex> guard(lock_);
  for (std::streamsize i = 0; i < n; ++i)
    Put(traits_type::to_int_type(s[i]));
  return n;
}

int FrameStreamBuf::sync() {
  std::lock_guard<std::mutex> guard(lock_);
  return Send();
}

} // namespace TVX::dicom_helper
