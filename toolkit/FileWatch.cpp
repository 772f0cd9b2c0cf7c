#include "FileWatch.h"

#include <utility>

namespace TVX {

namespace {

// Modification stamp and size of a regular file; false when there is none.
bool file_stamp(const std::string& path, struct timespec& stamp, off_t& size) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  stamp = info.st_mtim;
  size = info.st_size;
  return true;
}

} // namespace

FileWatch::FileWatch(std::string path) : path_(std::move(path)) {
  off_t size = 0;
  existed_ = file_stamp(path_, before_, size);
}

bool FileWatch::written() const {
  struct timespec after;
  off_t size = 0;
  if (!file_stamp(path_, after, size) || size == 0)
    return false;
  return !existed_ || after.tv_sec != before_.tv_sec || after.tv_nsec != before_.tv_nsec;
}

} // namespace TVX
