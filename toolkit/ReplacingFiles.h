#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TVX {

// Files written under their own names in a new hidden folder beside their
// targets, and moved over the targets only once every one is whole: a write
// that fails halfway (a full disk, a writer that gives up) leaves the old
// files as they were and nothing partial behind.
//
// Library writers often ignore their write errors; a file is taken as whole
// when it exists, is not empty (or has the size set for it), reaches the disk
// without an error, and the disk still has room after it was written: a
// write that ran out of room is one the writer may have cut short silently.
//
// A target that exists but is no plain file (a folder, a device, a pipe) is
// refused and left alone; a target reached through a link is replaced where
// the link leads, and the link stays.
class ReplacingFiles {
public:
  explicit ReplacingFiles(const std::vector<std::string>& targets);
  ~ReplacingFiles();
  ReplacingFiles(const ReplacingFiles&) = delete;
  ReplacingFiles& operator=(const ReplacingFiles&) = delete;

  // False when the new folder could not be made or a target is refused.
  bool ok() const { return !folder_.empty(); }
  // Why the files were not written; empty while nothing went wrong.
  const std::string& problem() const { return problem_; }

  // Where to write the target (its own name, in the new folder); empty for
  // a path that is not one of the targets.
  std::string path(const std::string& target) const;
  // The exact size a whole file has, where the caller knows it.
  void expect_size(const std::string& target, uint64_t bytes);

  // Checks every file and moves them all over their targets; false, with
  // the targets untouched, when one is missing, short or not on the disk.
  bool commit();

private:
  struct Entry {
    std::string target;  // where the file goes (links resolved)
    std::string written; // where it is written
    int64_t size = -1;   // the size a whole file has, when known
  };
  const Entry* find(const std::string& target) const;
  // Why a target cannot be written: not a plain file, or named twice.
  std::string refusal(const std::string& target) const;
  bool check(const Entry& entry);
  void fail(const std::string& said);

  std::vector<Entry> entries_;
  std::string folder_;
  std::string problem_;
};

} // namespace TVX
