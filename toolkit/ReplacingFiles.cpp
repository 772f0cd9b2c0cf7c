/*
 * Writes a set of files in a temporary folder and then renames them over their targets. The
 * constructor checks the targets and makes the folder; the caller writes each file at the place
 * path() gives and then calls commit(). The first failure is kept as the problem and removes the
 * folder, after which ok() is false, path() gives an empty string and commit() refuses. The
 * destructor removes the folder in any case.
 */
#include "ReplacingFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace TVX {

namespace fs = std::filesystem;

namespace {

// Blocks still free for this process (root may use the reserved ones too).
bool disk_has_room(const std::string& path) {
  struct statvfs info;
  // A file system that cannot be asked counts as full.
  if (::statvfs(path.c_str(), &info) != 0)
    return false;
  return (::geteuid() == 0 ? info.f_bfree : info.f_bavail) > 0;
}

// Where a target really is: through a link, the file it names.
fs::path resolved(const std::string& target) {
  std::error_code error;
  const fs::path path(target);
  if (!fs::is_symlink(path, error))
    return path;
  const fs::path named = fs::weakly_canonical(path, error);
  return error ? path : named;
}

} // namespace

ReplacingFiles::ReplacingFiles(const std::vector<std::string>& targets) {
  for (const std::string& target : targets) {
    const std::string refused = refusal(target);
    if (!refused.empty()) {
      fail(refused);
      return;
    }
    // Holds only the file name for now; the folder is put in front once it exists.
    entries_.push_back({resolved(target).string(), resolved(target).filename().string(), -1});
  }
  if (entries_.empty()) {
    fail("no file was named");
    return;
  }
  const fs::path first(entries_.front().target);
  const fs::path parent = first.has_parent_path() ? first.parent_path() : fs::path(".");
  // Made beside the first target because rename() cannot cross file systems. mkdtemp() replaces
  // the six X in place, so the pattern must be a writable string.
  std::string pattern = (parent / ".ombrelis-write-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    fail("no new file can be made in " + parent.string());
    return;
  }
  folder_ = pattern;
  for (Entry& entry : entries_)
    entry.written = folder_ + "/" + entry.written;
}

std::string ReplacingFiles::refusal(const std::string& target) const {
  const fs::path where = resolved(target);
  std::error_code error;
  const fs::file_status status = fs::status(where, error);
  if (where.filename().empty())
    return target + " names no file";
  if (fs::exists(status) && !fs::is_regular_file(status))
    return target + " is not a plain file";
  // All files share one new folder, so names must differ even where folders do: a/x.dat and
  // b/x.dat would be written to the same place.
  for (const Entry& other : entries_)
    if (fs::path(other.target).filename() == where.filename())
      return target + " is named twice";
  return {};
}

ReplacingFiles::~ReplacingFiles() {
  if (folder_.empty())
    return;
  // Only what was written here is in it: links in it are removed, not followed.
  std::error_code error;
  fs::remove_all(folder_, error);
}

const ReplacingFiles::Entry* ReplacingFiles::find(const std::string& target) const {
  // Paths are compared as text, and one that is no link is not normalised: a target given as
  // ./x.dat is not found as x.dat.
  const std::string where = resolved(target).string();
  for (const Entry& entry : entries_)
    if (entry.target == where)
      return &entry;
  return nullptr;
}

std::string ReplacingFiles::path(const std::string& target) const {
  const Entry* entry = ok() ? find(target) : nullptr;
  return entry ? entry->written : std::string();
}

void ReplacingFiles::expect_size(const std::string& target, uint64_t bytes) {
  const std::string where = resolved(target).string();
  for (Entry& entry : entries_)
    if (entry.target == where)
      entry.size = static_cast<int64_t>(bytes);
}

void ReplacingFiles::fail(const std::string& said) {
  // The first reason is kept, as later failures often only follow from it.
  if (problem_.empty())
    problem_ = said;
  if (!folder_.empty()) {
    std::error_code error;
    fs::remove_all(folder_, error);
    folder_.clear();
  }
}

bool ReplacingFiles::check(const Entry& entry) {
  const std::string name = fs::path(entry.target).filename().string();
  // O_NOFOLLOW makes a link in the file's place fail to open, so it counts as not written.
  const int fd = ::open(entry.written.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    fail(name + " was not written");
    return false;
  }
  struct stat info;
  // With no size set, any regular file that is not empty will do; with 1000 set, one of 996 bytes
  // fails.
  bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
               (entry.size < 0 || info.st_size == entry.size);
  // Errors of writes the kernel held back show here.
  const bool synced = ::fsync(fd) == 0;
  // close() stands first so that the descriptor is released even when an earlier test failed; its
  // own error counts too.
  whole = ::close(fd) == 0 && synced && whole;
  if (!whole) {
    fail(name + " was not written whole");
    return false;
  }
  if (!disk_has_room(entry.written)) {
    fail("the disk is full: " + name + " may be cut short");
    return false;
  }
  return true;
}

bool ReplacingFiles::commit() {
  if (!ok())
    return false;
  // Every file is checked before the first rename, so a bad last file cannot leave the earlier
  // targets replaced.
  for (const Entry& entry : entries_)
    if (!check(entry))
      return false;
  for (const Entry& entry : entries_) {
    // The replaced file keeps the permissions it had.
    struct stat old;
    // Set before the rename, so the new file already has the old permissions when it appears under
    // the target's name. A target that does not exist yet leaves the written file's own
    // permissions.
    if (::stat(entry.target.c_str(), &old) == 0)
      ::chmod(entry.written.c_str(), old.st_mode & 07777);
    if (std::rename(entry.written.c_str(), entry.target.c_str()) != 0) {
      fail(fs::path(entry.target).filename().string() + " could not take the old file's place");
      return false;
    }
  }
  return true;
}

} // namespace TVX
