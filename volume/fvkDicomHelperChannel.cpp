/*
 * Carries tagged, length-prefixed frames over a descriptor and turns stream output into such
 * frames. A receiver must consume exactly the announced payload before it asks for the next
 * header, since nothing else marks where a frame starts. FrameStreamBuf gathers characters until a
 * newline or a flush and sends them as one frame.
 */
#include "fvkDicomHelperChannel.h"

#include <unistd.h>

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
    // Zero means end of stream, so a close between frames and a cut inside one both give false.
    if (got <= 0)
      return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_frame_header(int fd, Frame kind, uint64_t size) {
  char header[9];
  header[0] = kind;
  // The low byte goes first on any machine: size 258 is sent as 2, 1, then six zeros.
  for (int i = 0; i < 8; ++i)
    header[1 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
  return write_all(fd, header, sizeof(header));
}

bool write_frame(int fd, Frame kind, const void* data, uint64_t size) {
  return write_frame_header(fd, kind, size) && write_all(fd, data, size);
}

bool read_frame_header(int fd, Frame& kind, uint64_t& size) {
  unsigned char header[9];
  if (!read_all(fd, header, sizeof(header)))
    return false;
  kind = static_cast<Frame>(header[0]);
  size = 0;
  for (int i = 0; i < 8; ++i)
    size |= static_cast<uint64_t>(header[1 + i]) << (8 * i);
  return true;
}

std::string join(const std::initializer_list<std::string>& parts) { return join_all(parts); }

FrameStreamBuf::int_type FrameStreamBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (c == '\n')
    sync();
  return c;
}

std::streamsize FrameStreamBuf::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i)
    overflow(traits_type::to_int_type(s[i]));
  return n;
}

int FrameStreamBuf::sync() {
  if (pending_.empty())
    return 0;
  const bool sent = write_frame(fd_, kind_, pending_.data(), pending_.size());
  // Dropped even when sending failed, so a broken channel cannot make the text pile up.
  pending_.clear();
  return sent ? 0 : -1;
}

} // namespace TVX::dicom_helper
