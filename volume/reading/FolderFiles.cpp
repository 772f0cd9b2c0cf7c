/*
 * Lists and measures what lies directly in a folder, and builds temporary folders of links that
 * show only part of another. FolderWithout chooses its files with the listing functions and puts
 * the process id in its folder's name, by which remove_temporary_folders_of finds what a process
 * left. While path_ equals folder_ no temporary folder is in use, and the destructor and
 * RestorePaths do nothing.
 */
#include "FolderFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>

namespace TVX {

namespace fs = std::filesystem;

std::vector<std::string> files_directly_in(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, not an exception.
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error))
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> entries_not_plain_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code status_error;
    const fs::file_status status = fs::status(entry.path(), status_error);
    // A broken link is caught whether it comes back as an error or as a type that is neither of
    // the two.
    if (status_error || (!fs::is_regular_file(status) && !fs::is_directory(status)))
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

uint64_t bytes_directly_in(const std::string& folder) {
  uint64_t bytes = 0;
  // A file gone since the listing has size -1 and counts as 0.
  for (const std::string& file : files_directly_in(folder))
    bytes += static_cast<uint64_t>(std::max<int64_t>(0, regular_file_size(file)));
  return bytes;
}

int64_t regular_file_size(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return -1;
  return info.st_size;
}

std::string file_name_of(const std::string& path) { return fs::path(path).filename().string(); }

namespace {

// Each process's own prefix, so that another's folders in use are never taken.
std::string temporary_folder_prefix(int process_id) {
  // The dash after the number keeps process 12 from matching the folders of process 123.
  return "ombrelis-folder-" + std::to_string(process_id) + "-";
}

} // namespace

void remove_temporary_folders_of(int process_id) {
  const std::string prefix = temporary_folder_prefix(process_id);
  std::error_code error;
  // Gathered first and removed afterwards, so the listing does not change while it is walked.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(error), error)) {
    struct stat info;
    const std::string name = entry.path().filename().string();
    // lstat looks at the entry itself, so a link with a matching name is not taken for a folder.
    if (name.compare(0, prefix.size(), prefix) == 0 && ::lstat(entry.path().c_str(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
      found.push_back(entry.path());
  }
  // It holds only links: removing them leaves the files they name alone.
  for (const fs::path& folder : found)
    fs::remove_all(folder, error);
}

} // namespace TVX

namespace TVX {

FolderWithout::FolderWithout(const std::string& folder, const std::vector<std::string>& left_out_names)
    : folder_(folder), path_(folder) {
  if (left_out_names.empty() && entries_not_plain_in(folder).empty())
    return;
  std::string pattern = (fs::temp_directory_path() / (temporary_folder_prefix(::getpid()) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    return;
  path_ = pattern;
  for (const std::string& file : files_directly_in(folder)) {
    const std::string name = file_name_of(file);
    if (std::find(left_out_names.begin(), left_out_names.end(), name) != left_out_names.end())
      continue;
    // The target is made absolute because a relative one would be looked up from the temporary
    // folder.
    const std::string link = path_ + "/" + name;
    std::error_code error;
    fs::create_symlink(fs::absolute(file, error), link, error);
    if (!error)
      links_.push_back(link);
  }
}

FolderWithout::~FolderWithout() {
  if (path_ == folder_)
    return;
  for (const std::string& link : links_)
    ::unlink(link.c_str());
  ::rmdir(path_.c_str());
}

void FolderWithout::RestorePaths(std::vector<std::string>& paths) const {
  if (path_ == folder_)
    return;
  // Each link has its file's name, so the last part of the path is enough to find the original.
  for (std::string& path : paths)
    path = (fs::path(folder_) / file_name_of(path)).string();
}

} // namespace TVX
