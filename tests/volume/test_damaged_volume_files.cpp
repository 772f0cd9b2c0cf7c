// Volume files damaged the ways that made VTK's and MetaIO's readers throw,
// hang or ask for gigabytes: each copy made here from a shared sample must
// fail with a message that names its problem, and the program go on.
#include "FileEdits.h"
#include "TestData.h"
#include "VolumeFileChecks.h"
#include "fvkVolumeData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace TVX;
using TVX::testing::TempDir;
using TVX::testing::file_contents;
using TVX::testing::replaced;
using TVX::testing::write_file;
using TVX::testing::test_data_path;

namespace {

struct Damage {
  const char* what;
  std::function<std::string(const std::string& sample)> make; // sample text -> damaged text
};

// Reads every damaged copy; each must fail, keep no image and say why.
void expect_each_refused(const std::string& sample_path, const std::string& name, const char* extension,
                         const std::vector<Damage>& damages, const TempDir& temp) {
  const std::string sample = file_contents(sample_path);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string path = temp.file(name);
    write_file(path, damage.make(sample));
    fvkVolumeData volume("v", path);
    bool read = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    read = volume.ReadImageFile(extension);
    ::testing::internal::GetCapturedStdout();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    EXPECT_EQ(nullptr, volume.ImageData);
    ASSERT_FALSE(volume.Notes.empty());
    EXPECT_NE(std::string::npos, errors.find(path)) << errors;
  }
}

} // namespace

TEST(DamagedVolumeFiles, MetaImageCopiesFailWithAMessage) {
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  TempDir temp;
  const std::string raw = file_contents(test_data_path("volumes/BrainProtonDensity3Slices.raw"));
  write_file(temp.file("BrainProtonDensity3Slices.raw"), raw);
  write_file(temp.file("half.raw"), raw.substr(0, raw.size() / 2));
  ASSERT_EQ(0, ::mkfifo(temp.file("fifo.raw").c_str(), 0600));
  const auto line = [](const char* from, const char* to) {
    return [=](const std::string& sample) { return replaced(sample, from, to); };
  };
  const std::vector<Damage> damages = {
      {"huge size", line("DimSize = 181 217 3", "DimSize = 181 217 3000000")},
      {"negative size", line("DimSize = 181 217 3", "DimSize = 181 217 -3")},
      {"negative dimensions", line("NDims = 3", "NDims = -1")},
      {"huge dimensions", line("NDims = 3", "NDims = 2000000000")},
      {"64-bit type", line("MET_UCHAR", "MET_LONG_LONG")},
      {"string type", line("MET_UCHAR", "MET_STRING")},
      {"pattern of step 0", line("= BrainProtonDensity3Slices.raw", "= slice%d.raw 1 3 0")},
      {"pattern counting down", line("= BrainProtonDensity3Slices.raw", "= slice%d.raw 3 1 -1")},
      {"key over 255 characters",
       [](const std::string& sample) { return std::string(300, 'K') + " = 1\n" + sample; }},
      {"data file is a FIFO", line("= BrainProtonDensity3Slices.raw", "= fifo.raw")},
      {"data file too short", line("= BrainProtonDensity3Slices.raw", "= half.raw")},
      {"missing data file", line("= BrainProtonDensity3Slices.raw", "= nowhere.raw")},
      {"spacing of 2e-7", line("ElementSpacing = 1.0 1.0 1.0", "ElementSpacing = 2e-7 2e-7 1.0")},
      {"spacing of 1e300", line("ElementSpacing = 1.0 1.0 1.0", "ElementSpacing = 1.0 1e300 1.0")},
  };
  expect_each_refused(test_data_path("volumes/BrainProtonDensity3Slices.mha"), "damaged.mha", "mhd", damages,
                      temp);
}

TEST(DamagedVolumeFiles, VtiCopiesFailWithAMessage) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  TempDir temp;
  const auto both_extents = [](const char* to) {
    return [=](const std::string& sample) {
      return replaced(replaced(sample, "WholeExtent=\"0 31 0 31 0 11\"", std::string("WholeExtent=\"") + to + "\""),
                      "Piece Extent=\"0 31 0 31 0 11\"", std::string("Piece Extent=\"") + to + "\"");
    };
  };
  const std::vector<Damage> damages = {
      {"huge extent", both_extents("0 99999 0 99999 0 9999")},
      {"reversed extent", both_extents("0 31 31 0 0 11")},
      {"negative huge extent", both_extents("-2147483647 31 0 31 0 11")},
      {"string type", [](const std::string& s) { return replaced(s, "type=\"Float32\"", "type=\"String\""); }},
      {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 3); }},
      {"spacing of 2e-7", [](const std::string& s) { return replaced(s, "Spacing=\"1 1 4\"", "Spacing=\"1 1 2e-7\""); }},
  };
  expect_each_refused(test_data_path("volumes/heart.vti"), "damaged.vti", "vti", damages, temp);
}

TEST(DamagedVolumeFiles, UndamagedSamplesPassTheChecks) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  for (const char* file : {"volumes/BrainProtonDensity3Slices.mha", "volumes/foot.mha", "volumes/itkBrainSliceComplex.mha",
                           "volumes/CorpusCallosumMeanShape.mha",
                           "volumes/BrainProtonDensitySliceBorder20DirectionPlus30.mhd"})
    EXPECT_EQ("", metaimage_file_problem(test_data_path(file))) << file;
  for (const char* file : {"volumes/heart.vti", "volumes/cube.vti"})
    EXPECT_EQ("", vti_file_problem(test_data_path(file))) << file;
}
