// A new file beside the target, moved over it only when whole.
#include "FileEdits.h"
#include "ReplacingFiles.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace TVX;
using TVX::testing::TempDir;
using TVX::testing::file_contents;
using TVX::testing::names_in;
using TVX::testing::write_file;

namespace fs = std::filesystem;

// What is not a plain file is never replaced, and a link keeps pointing at
// the file it names, which gets the new contents.
TEST(ReplacingFiles, RefusesDevicesAndFoldersAndWritesThroughLinks) {
  TempDir folder;
  fs::create_directory(folder.file("folder"));
  ASSERT_EQ(0, ::mkfifo(folder.file("pipe").c_str(), 0600));
  for (const std::string& target : {std::string("/dev/null"), folder.file("folder"), folder.file("pipe")}) {
    ReplacingFiles files({target});
    EXPECT_FALSE(files.ok()) << target;
    EXPECT_EQ(files.problem(), target + " is not a plain file");
    EXPECT_FALSE(files.commit());
  }
  struct stat device;
  ASSERT_EQ(0, ::stat("/dev/null", &device));
  EXPECT_TRUE(S_ISCHR(device.st_mode));

  write_file(folder.file("named.txt"), "old");
  ::chmod(folder.file("named.txt").c_str(), 0640);
  fs::create_symlink("named.txt", folder.file("link.txt"));
  {
    ReplacingFiles files({folder.file("link.txt")});
    ASSERT_TRUE(files.ok());
    write_file(files.path(folder.file("link.txt")), "new");
    EXPECT_EQ(file_contents(folder.file("named.txt")), "old") << "nothing changes before the commit";
    EXPECT_TRUE(files.commit());
  }
  EXPECT_TRUE(fs::is_symlink(folder.file("link.txt")));
  EXPECT_EQ(file_contents(folder.file("named.txt")), "new");
  struct stat kept;
  ASSERT_EQ(0, ::stat(folder.file("named.txt").c_str(), &kept));
  EXPECT_EQ(kept.st_mode & 0777, 0640u);

  // A file left unwritten, or of another size than it must have, replaces nothing.
  {
    ReplacingFiles files({folder.file("named.txt"), folder.file("other.raw")});
    write_file(files.path(folder.file("named.txt")), "newer");
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(files.problem(), "other.raw was not written");
  }
  {
    ReplacingFiles files({folder.file("other.raw")});
    files.expect_size(folder.file("other.raw"), 100);
    write_file(files.path(folder.file("other.raw")), "short");
    EXPECT_FALSE(files.commit());
    EXPECT_EQ(files.problem(), "other.raw was not written whole");
  }
  EXPECT_EQ(file_contents(folder.file("named.txt")), "new");
  EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"folder", "link.txt", "named.txt", "pipe"}));
}
