// Volume files damaged the ways that made VTK's and MetaIO's readers throw,
// hang or ask for gigabytes: each copy made here from a shared sample must
// fail with a message that names its problem, and the program go on.
#include "FileEdits.h"
#include "TestData.h"
#include "VolumeFileChecks.h"
#include "fvkDicomHelperClient.h"
#include "fvkVolumeData.h"

#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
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

// One way to damage a sample. `what` labels a failure through SCOPED_TRACE; `make` turns the whole
// text of a sample into the whole text of its damaged copy and leaves the reading and writing of
// files to the caller.
struct VolumeDamage {
  const char* what;
  std::function<std::string(const std::string& sample)> make; // sample text -> damaged text
};

// Reads every damaged copy; each must fail, keep no image and say why.
void expect_each_refused(const std::string& sample_path, const std::string& name, const char* extension,
                         const std::vector<VolumeDamage>& damages, const TempDir& temp) {
  // The sample is read once and handed unchanged to each `make`, so the damages do not add up.
  const std::string sample = file_contents(sample_path);
  for (const VolumeDamage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string path = temp.file(name);
    // Each copy overwrites the one before it under the same name. It lies in the caller's
    // temporary folder, so a header finds the data files that the caller put beside it.
    write_file(path, damage.make(sample));
    fvkVolumeData volume("v", path);
    bool read = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Both streams are captured around the read alone and released before the first check: gtest
    // prints its failures to stdout, and a capture still open would swallow them.
    read = volume.ReadImageFile(extension);
    ::testing::internal::GetCapturedStdout();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    EXPECT_EQ(nullptr, volume.ImageData);
    // Without a note this ends the whole function and the later damages are not tried; a failed
    // EXPECT lets the loop go on.
    ASSERT_FALSE(volume.Notes.empty());
    EXPECT_NE(std::string::npos, errors.find(path)) << errors;
  }
}

} // namespace

TEST(DamagedVolumeFiles, MetaImageCopiesFailWithAMessage) {
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  TempDir temp;
  const std::string raw = file_contents(test_data_path("volumes/BrainProtonDensity3Slices.raw"));
  // The sample header names its data file without a folder, so the file must lie beside the
  // damaged header. Otherwise the cases that edit another entry would fail for a missing data file
  // instead of their own damage.
  write_file(temp.file("BrainProtonDensity3Slices.raw"), raw);
  // The header still declares 181 x 217 x 3 = 117831 one-byte voxels when a case points it at this
  // half.
  write_file(temp.file("half.raw"), raw.substr(0, raw.size() / 2));
  // Opening a FIFO for reading blocks until somebody opens it for writing. Nobody does here, so a
  // reader that simply opened it would hang the test.
  ASSERT_EQ(0, ::mkfifo(temp.file("fifo.raw").c_str(), 0600));
  // Builds an edit that swaps one piece of header text. The returned lambda copies the two
  // pointers, not the text, so the arguments must outlive it, as string literals do.
  const auto line = [](const char* from, const char* to) {
    return [=](const std::string& sample) { return replaced(sample, from, to); };
  };
  // Each row spoils one thing in an otherwise intact header. The huge size asks for 181 * 217 *
  // 3000000 voxels, about 118 GB at one byte each. The three numbers after a file pattern are
  // first, last and step: "1 3 0" would never get from 1 to 3, and "3 1 -1" runs backwards. The
  // two origin rows have no entry to change, so they put an Offset line in front of
  // ElementSpacing.
  const std::vector<VolumeDamage> damages = {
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
      {"origin of 1e40", line("ElementSpacing", "Offset = 1e40 0 0\nElementSpacing")},
      {"origin of 2e6 mm", line("ElementSpacing", "Offset = 0 -2e6 0\nElementSpacing")},
  };
  expect_each_refused(test_data_path("volumes/BrainProtonDensity3Slices.mha"), "damaged.mha", "mhd", damages,
                      temp);
}

TEST(DamagedVolumeFiles, VtiCopiesFailWithAMessage) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  TempDir temp;
  // The extent stands in the file twice, for the whole image and for its piece. Both are changed
  // alike, so that the refusal comes from the extent itself and not from a disagreement between
  // the two.
  const auto both_extents = [](const char* to) {
    return [=](const std::string& sample) {
      return replaced(replaced(sample, "WholeExtent=\"0 31 0 31 0 11\"", std::string("WholeExtent=\"") + to + "\""),
                      "Piece Extent=\"0 31 0 31 0 11\"", std::string("Piece Extent=\"") + to + "\"");
    };
  };
  // Extents include both ends, so "0 99999 0 99999 0 9999" declares 100000 * 100000 * 10000 =
  // 10^14 voxels. From -2147483647 to 31 there are 2147483679 points, more than a 32-bit int can
  // count. The truncated copy keeps the first third of the file.
  const std::vector<VolumeDamage> damages = {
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
  // The checks are called directly, without the reader, and answer with an empty string when they
  // find no problem. This is the counterpart of the refusals above: a check made too strict shows
  // up here.
  for (const char* file : {"volumes/BrainProtonDensity3Slices.mha", "volumes/foot.mha", "volumes/itkBrainSliceComplex.mha",
                           "volumes/CorpusCallosumMeanShape.mha",
                           "volumes/BrainProtonDensitySliceBorder20DirectionPlus30.mhd"})
    EXPECT_EQ("", metaimage_file_problem(test_data_path(file))) << file;
  for (const char* file : {"volumes/heart.vti", "volumes/cube.vti"})
    EXPECT_EQ("", vti_file_problem(test_data_path(file))) << file;
}

namespace {

// A damaged file made in a temporary folder; its path.
struct MadeFile {
  // Unlike VolumeDamage, `make` here creates the file itself and returns its path, which allows
  // files that are not edited text, such as a FIFO or a file of 1.2 GB.
  const char* what;
  const char* extension; // the reader's: "mhd" for .mha too
  std::function<std::string(const TempDir& temp)> make;
  const char* said; // a part of the reason given
};

// Each made file is refused by the program's own checks with a reason that
// names its problem, and the file is named on the console.
void expect_each_refused_saying(const std::vector<MadeFile>& files, const TempDir& temp) {
  for (const MadeFile& made : files) {
    SCOPED_TRACE(made.what);
    // The file is made before the captures start, so a failed check inside `make` is still
    // printed.
    const std::string path = made.make(temp);
    fvkVolumeData volume("v", path);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const bool read = volume.ReadImageFile(made.extension);
    ::testing::internal::GetCapturedStdout();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    // Exactly one reason is expected. The check must end the function on failure, because the next
    // line indexes the list.
    ASSERT_EQ(1u, volume.Notes.size());
    EXPECT_NE(std::string::npos, volume.Notes[0].find(made.said)) << volume.Notes[0];
    EXPECT_NE(std::string::npos, errors.find(path)) << errors;
  }
}

// Writes `head` and then stretches the file to `size` bytes. The added part reads as zeros, and on
// file systems with sparse files it takes hardly any disk space, so a 1.2 GB file is made at once.
// No newline follows the head, which makes the rest one endless header line.
std::string sparse_file(const std::string& path, const std::string& head, uintmax_t size) {
  write_file(path, head);
  std::filesystem::resize_file(path, size);
  return path;
}

// Copies the sample header with another data file entry and returns the path of the copy.
// `data_file` may be a pattern with its numbers; the files it names are not made here, so a caller
// that wants a successful read writes them itself.
std::string metaimage_with_data_file(const TempDir& temp, const std::string& name, const std::string& data_file) {
  const std::string sample = file_contents(test_data_path("volumes/BrainProtonDensity3Slices.mha"));
  write_file(temp.file(name), replaced(sample, "= BrainProtonDensity3Slices.raw", "= " + data_file));
  return temp.file(name);
}

// The sample split into its three slices, named by `pattern` from 1 to 3.
void write_slices(const TempDir& temp, const char* first, const char* second, const char* third) {
  const std::string raw = file_contents(test_data_path("volumes/BrainProtonDensity3Slices.raw"));
  // One slice is 181 x 217 = 39277 bytes. The caller chooses three names that its header's pattern
  // will produce for 1, 2 and 3.
  const size_t slice = raw.size() / 3;
  write_file(temp.file(first), raw.substr(0, slice));
  write_file(temp.file(second), raw.substr(slice, slice));
  write_file(temp.file(third), raw.substr(2 * slice, slice));
}

} // namespace

TEST(DamagedVolumeFiles, OutsideTextNeverOverflowsTheChecks) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  TempDir temp;
  const std::string vti = file_contents(test_data_path("volumes/heart.vti"));
  // The pattern cases share this name. That works because each file is made right before it is
  // read, so a later case overwrites a file already done with.
  const std::string mha_name = "img.mha";
  const std::vector<MadeFile> files = {
      {"vti tag never closed", "vti",
       [&](const TempDir& t) {
         const std::string path = t.file("open.vti");
         // The ImageData tag runs on through 60000 characters and three DataArray openings without
         // any closing bracket, so a search for the end of a tag reaches the end of the text.
         write_file(path, "<VTKFile type=\"ImageData\"><ImageData WholeExtent=\"0 1 0 1 0 1\" " +
                              std::string(60000, 'x') + " <DataArray <DataArray <DataArray");
         return path;
       },
       "a data array has no type"},
      {"vti of 200 KB of unclosed tags", "vti",
       [&](const TempDir& t) {
         std::string many;
         // "<DataArray " is 11 characters, so this makes 220000 bytes of tags that never close.
         for (int i = 0; i < 20000; ++i)
           many += "<DataArray ";
         // The comma operator writes the file first and then yields its path as the result.
         return write_file(t.file("tags.vti"), "<ImageData WholeExtent=\"0 1 0 1 0 1\">" + many),
                t.file("tags.vti");
       },
       "a data array has no type"},
      {"pattern with %s", "mhd",
       [&](const TempDir& t) { return metaimage_with_data_file(t, mha_name, "img%s.raw 1 3 1"); },
       "exactly one whole-number field"},
      {"pattern with %n", "mhd",
       [&](const TempDir& t) { return metaimage_with_data_file(t, mha_name, "img%n.raw 1 3 1"); },
       "exactly one whole-number field"},
      {"pattern with two fields", "mhd",
       [&](const TempDir& t) { return metaimage_with_data_file(t, mha_name, "img%d%d.raw 1 3 1"); },
       "exactly one whole-number field"},
      {"pattern with a long field", "mhd",
       [&](const TempDir& t) { return metaimage_with_data_file(t, mha_name, "img%ld.raw 1 3 1"); },
       "exactly one whole-number field"},
      {"pattern with a precision", "mhd",
       [&](const TempDir& t) { return metaimage_with_data_file(t, mha_name, "img%.99999d.raw 1 3 1"); },
       "exactly one whole-number field"},
      {"pattern from -2^63", "mhd",
       [&](const TempDir& t) {
         // This is the smallest signed 64-bit number. Subtracting it from the last number, 3,
         // would overflow, so the range has to be checked before any counting.
         return metaimage_with_data_file(t, mha_name, "img%d.raw -9223372036854775808 3 1");
       },
       "not within 0 to 1000000000"},
      {"pattern without numbers", "mhd",
       [&](const TempDir& t) { return metaimage_with_data_file(t, mha_name, "img%d.raw"); },
       "no first, last and step"},
      {"FIFO named .mha", "mhd",
       [](const TempDir& t) {
         // EXPECT instead of ASSERT, because ASSERT returns without a value and this lambda
         // returns a string.
         EXPECT_EQ(0, ::mkfifo(t.file("fifo.mha").c_str(), 0600));
         return t.file("fifo.mha");
       },
       "not a plain file"},
      {"FIFO named .vti", "vti",
       [](const TempDir& t) {
         EXPECT_EQ(0, ::mkfifo(t.file("fifo.vti").c_str(), 0600));
         return t.file("fifo.vti");
       },
       "not a plain file"},
      {"header line of 1.2 GB", "mhd",
       [](const TempDir& t) { return sparse_file(t.file("endless.mha"), "NDims = 3\nComment = ", 1200000000); },
       "a header line is longer than 65536 characters"},
      {"zeros of 1.2 GB", "mhd", [](const TempDir& t) { return sparse_file(t.file("zeros.mhd"), "", 1200000000); },
       "a header line is longer than 65536 characters"},
      {"not a header", "mhd",
       [&](const TempDir& t) { return write_file(t.file("text.mhd"), "hello\nNDims = 3\n"), t.file("text.mhd"); },
       "it is not a MetaImage file"},
  };
  expect_each_refused_saying(files, temp);
}

// Long attributes and numbered data files are valid: the stricter parsing
// must still let them through to the reader.
TEST(DamagedVolumeFiles, LongTagsAndNumberedDataFilesStillLoad) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  TempDir temp;
  const std::string long_value(30000, 'x');
  // The inner edit lengthens the ImageData tag, the outer one the DataArray tag, each by a
  // 30000-character attribute.
  write_file(temp.file("long.vti"),
             replaced(replaced(file_contents(test_data_path("volumes/heart.vti")), "<ImageData ",
                               "<ImageData Note=\"" + long_value + "\" "),
                      "<DataArray ", "<DataArray Note=\"" + long_value + "\" "));
  // In a printf pattern "%%" stands for one percent sign and "%03d" pads to three digits, so
  // "slice%%_%03d.raw" with "1 3 1" gives slice%_001.raw to slice%_003.raw.
  write_slices(temp, "slice%_001.raw", "slice%_002.raw", "slice%_003.raw");
  metaimage_with_data_file(temp, "padded.mha", "slice%%_%03d.raw 1 3 1");
  write_slices(temp, "s1.raw", "s2.raw", "s3.raw");
  metaimage_with_data_file(temp, "plain.mha", "s%d.raw 1 3 1");
  for (const auto& [file, extension] : std::vector<std::pair<const char*, const char*>>{
           {"long.vti", "vti"}, {"padded.mha", "mhd"}, {"plain.mha", "mhd"}}) {
    SCOPED_TRACE(file);
    fvkVolumeData volume("v", temp.file(file));
    // The reason is printed only if there is one, as the list may be empty.
    EXPECT_TRUE(volume.ReadImageFile(extension)) << (volume.Notes.empty() ? "" : volume.Notes[0]);
  }
}

// 16 MB of voxels packed into a few kilobytes: the helper's time follows the
// voxels the header declares, not the bytes of the file.
TEST(DamagedVolumeFiles, ACompressedVolumeGetsTheTimeItsVoxelsNeed) {
  TempDir temp;
  vtkNew<vtkImageData> image;
  image->SetDimensions(256, 256, 256);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // 256 * 256 * 256 = 16777216 equal bytes, which zlib packs to a tiny fraction.
  std::fill_n(static_cast<unsigned char*>(image->GetScalarPointer()), 256 * 256 * 256, 7);
  vtkNew<vtkMetaImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(temp.file("packed.mha").c_str());
  writer->SetCompression(true);
  writer->Write();
  // The test means something only if the file is far smaller than its voxels: under 1 MiB here
  // against 16 MiB unpacked.
  ASSERT_LT(std::filesystem::file_size(temp.file("packed.mha")), 1u << 20);

  // Far too short for starting the helper, as the file's own bytes would allow.
  helper_limits().BaseSeconds = 0.02;
  fvkVolumeData volume("v", temp.file("packed.mha"));
  ::testing::internal::CaptureStderr();
  const bool read = volume.ReadImageFile("mhd");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  // helper_limits() gives access to shared settings, so they are restored before the check. Later
  // tests in this process would otherwise run with 0.02 seconds.
  helper_limits() = HelperLimits();
  EXPECT_TRUE(read) << errors;
}
