#pragma once

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace TVX::testing {

// A small file system of its own on a test's folder, seen only by the thread
// that made it (and what it starts): its own mount namespace, so nothing
// outside the test sees it, and it goes when the thread does. Needs root.
class SmallDisk {
public:
  SmallDisk(const std::string& folder, unsigned long bytes) : folder_(folder) {
    const std::string size = "size=" + std::to_string(bytes);
    mounted_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_)
      ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }

  // Fills the disk with one file until only about `left` bytes are free.
  void fill_leaving(unsigned long left) const {
    struct statvfs info;
    ASSERT_EQ(0, ::statvfs(folder_.c_str(), &info));
    const unsigned long free_bytes = info.f_bfree * info.f_frsize;
    ASSERT_GT(free_bytes, left);
    std::ofstream(filler()) << std::string(free_bytes - left, 'f');
  }
  void empty() const { std::remove(filler().c_str()); }
  std::string filler() const { return folder_ + "/filler"; }

private:
  std::string folder_;
  bool mounted_ = false;
};

} // namespace TVX::testing

// Skips the test where no file system can be mounted for it (not root).
#define OMBRELIS_REQUIRE_SMALL_DISK(disk)                                                                         \
  if (!(disk).mounted())                                                                                           \
  GTEST_SKIP() << "mounting a small file system needs root"
