#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TVX {

// The regular files directly in a folder (links followed), sorted by path.
std::vector<std::string> files_directly_in(const std::string& folder);

// The names of the entries directly in a folder that are neither a regular
// file nor a folder once links are followed (a broken link, a named pipe, a
// device), sorted. The DICOM library stops listing a folder at the first.
std::vector<std::string> entries_not_plain_in(const std::string& folder);

// Their size in bytes added up: what reading the folder has to go through.
uint64_t bytes_directly_in(const std::string& folder);

// The size of a regular file, or -1 when it is missing or not a regular file.
int64_t regular_file_size(const std::string& path);

// The last part of a path.
std::string file_name_of(const std::string& path);

// Removes the temporary folders of links a process made (see FolderWithout)
// and left behind: one ended by a signal never removes its own.
void remove_temporary_folders_of(int process_id);

} // namespace TVX

namespace TVX {

// A folder that shows another's files except some, through links in a
// temporary folder (removed with the object): a library that reads a whole
// folder reads it without them, nor without the entries that are not plain
// files. Without such entries it is the folder itself.
class FolderWithout {
public:
  FolderWithout(const std::string& folder, const std::vector<std::string>& left_out_names);
  ~FolderWithout();
  FolderWithout(const FolderWithout&) = delete;
  FolderWithout& operator=(const FolderWithout&) = delete;

  const std::string& Path() const { return path_; }
  // Paths read through the links, put back into the original folder.
  void RestorePaths(std::vector<std::string>& paths) const;

private:
  std::string folder_;
  std::string path_;
  std::vector<std::string> links_;
};

} // namespace TVX
