#pragma once

#include <sys/stat.h>

#include <string>

namespace TVX {

// Tells whether a writer really left a file behind. Several writers (VTK's
// exporters, the MetaImage and PLY writers) report success whatever became
// of the file, so a command watches the path from before the write: the
// file must then exist, be new or touched since, and hold at least one byte.
class FileWatch {
public:
  explicit FileWatch(std::string path);

  bool written() const;
  const std::string& path() const { return path_; }

private:
  std::string path_;
  bool existed_ = false;
  struct timespec before_ {};
};

} // namespace TVX
