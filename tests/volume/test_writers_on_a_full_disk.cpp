// Every volume writer on a disk that fills up halfway: it says it failed,
// the file it was to replace is as it was, and nothing partial is left.
#include "FileEdits.h"
#include "SmallDisk.h"
#include "TestData.h"
#include "fvkVolumeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace TVX;
using TVX::testing::SmallDisk;
using TVX::testing::TempDir;
using TVX::testing::file_contents;
using TVX::testing::names_in;
using TVX::testing::test_data_path;
using TVX::testing::write_file;

namespace fs = std::filesystem;

namespace {

struct Writer {
  const char* what;
  std::vector<std::string> targets; // file names the writer replaces
  std::function<bool(fvkVolumeData& volume, const std::string& folder)> write;
};

} // namespace

TEST(WritersOnAFullDisk, EachLeavesTheOldFilesAndNothingPartial) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolumeData heart("heart", test_data_path("volumes/heart.vti"));
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(heart.ReadImageFile("vti"));
  ::testing::internal::GetCapturedStdout();
  TempDir folder;
  SmallDisk disk(folder.path(), 1 << 20);
  OMBRELIS_REQUIRE_SMALL_DISK(disk);

  const Writer writers[] = {
      {"vti", {"out.vti"}, [](fvkVolumeData& v, const std::string& f) { return write_vti(f + "/out.vti", v.ImageData); }},
      {"mha", {"out.mha"},
       [](fvkVolumeData& v, const std::string& f) { return write_mhd(f + "/out.mha", "", v.ImageData); }},
      {"mhd and raw", {"out.mhd", "out.raw"},
       [](fvkVolumeData& v, const std::string& f) {
         return write_mhd(f + "/out.mhd", f + "/out.raw", v.ImageData);
       }},
      // 32 + 32 + 12 slices: the disk fills after the first few.
      {"slice images", {"heart_a0.png", "heart_s31.png"},
       [](fvkVolumeData& v, const std::string& f) { return v.ExportSliceImages(f + "/slices.png", 0, 0); }},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.what);
    for (const std::string& name : writer.targets)
      write_file(folder.file(name), "the old " + name);
    disk.fill_leaving(8 << 10);
    const std::vector<std::string> before = names_in(folder.path());

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.write(heart, folder.path()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Cannot write"), std::string::npos) << said;
    EXPECT_EQ(names_in(folder.path()), before);
    for (const std::string& name : writer.targets)
      EXPECT_EQ(file_contents(folder.file(name)), "the old " + name);

    // With room, the same export replaces the old files and leaves nothing else.
    disk.empty();
    EXPECT_TRUE(writer.write(heart, folder.path()));
    for (const std::string& name : writer.targets)
      EXPECT_NE(file_contents(folder.file(name)), "the old " + name);
    for (const std::string& name : names_in(folder.path()))
      EXPECT_NE(name[0], '.') << name;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      fs::remove(entry.path());
  }
}
