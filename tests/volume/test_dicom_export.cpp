// Writing a series again without its overlapping slices, on copies of real
// CT slices whose positions are rewritten.
#include "TestData.h"
#include "fvkDicomLoader.h"

#include <gdcmReader.h>
#include <gdcmWriter.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace TVX;
using TVX::testing::files_in;
using TVX::testing::TempDir;
using TVX::testing::test_data_path;

namespace {

// Copies a DICOM file and replaces its Image Position (Patient), three decimal numbers separated
// by backslashes. A failed ASSERT leaves only this function; the calling test goes on.
void copy_with_position(const std::string& source, const std::string& target, const std::string& position) {
  gdcm::Reader reader;
  reader.SetFileName(source.c_str());
  ASSERT_TRUE(reader.Read());
  gdcm::DataElement element(gdcm::Tag(0x0020, 0x0032));
  element.SetVR(gdcm::VR::DS);
  std::string value = position;
  // DICOM values have an even length, and text is padded with a space: "0\0" has 3 characters and
  // becomes 4, while "0\0\10.2" has 8 and stays.
  if (value.size() % 2)
    value += ' ';
  element.SetByteValue(value.data(), static_cast<uint32_t>(value.size()));
  reader.GetFile().GetDataSet().Replace(element);
  gdcm::Writer writer;
  writer.SetFile(reader.GetFile());
  writer.SetFileName(target.c_str());
  ASSERT_TRUE(writer.Write());
}

// Real CT slices of one series laid at the given positions.
void make_series(const std::string& folder, const std::vector<std::string>& positions) {
  std::vector<std::string> slices;
  for (const auto& entry : fs::directory_iterator(test_data_path("dicom/philips_ct_ax8")))
    slices.push_back(entry.path().string());
  // A directory is listed in no fixed order. Sorting gives position i to the same source slice on
  // every run.
  std::sort(slices.begin(), slices.end());
  // Must come before the loop, which indexes `slices` by position.
  ASSERT_LE(positions.size(), slices.size());
  for (size_t i = 0; i < positions.size(); ++i)
    copy_with_position(slices[i], folder + "/slice" + std::to_string(i) + ".dcm", positions[i]);
}

// Runs the removal step alone, without writing files, and returns whether it dropped slices.
// `kept` receives the file names left afterwards, also when nothing was dropped.
bool removes_overlaps(const std::string& folder, const std::string& axis, std::vector<std::string>* kept = nullptr) {
  fvkDicomLoader series;
  series.FileNames = get_dicom_series_file_names(folder);
  DicomSeriesReader::Pointer reader = read_dicom_series(series);
  // A series that cannot be read counts as nothing removed, and `kept` stays as the caller passed
  // it.
  if (!reader)
    return false;
  const bool removed = remove_overlapped_slices(series.FileNames, reader, axis);
  if (kept)
    *kept = series.FileNames;
  return removed;
}

} // namespace

TEST(FvkDicomExport, OverlappingSliceIsDroppedAndTheRestWrittenIntoUpdated) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  // The gaps are 0.5, 1.3 and 1 mm. The slice at 10.7 lies too close to the one at 10.2.
  make_series(folder.path(), {"0\\0\\10.2", "0\\0\\10.7", "0\\0\\12", "0\\0\\13"});

  int removed = -1;
  ::testing::internal::CaptureStdout();
  removed = export_without_overlapped_slices(folder.path(), "xyz", "Z");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(1, removed);
  // The files are numbered from 1 without a hole: four slices less one give 1 to 3.
  EXPECT_EQ((std::vector<std::string>{"1_xyz.dcm", "2_xyz.dcm", "3_xyz.dcm"}), files_in(folder.file("Updated")));

  // The slice at 10.7 is the one gone: the written series starts at 10.2, then 12.
  std::vector<std::string> written = get_dicom_series_file_names(folder.file("Updated"));
  fvkDicomLoader reread;
  reread.FileNames = written;
  DicomSeriesReader::Pointer reader = read_dicom_series(reread);
  ASSERT_TRUE(reader);
  // The origin is the position of the first slice, so 10.2 shows that the lower slice of the
  // overlapping pair was kept.
  EXPECT_NEAR(10.2, reader->GetOutput()->GetOrigin()[2], 1e-4);
  EXPECT_EQ(3u, reader->GetOutput()->GetLargestPossibleRegion().GetSize()[2]);

  // "Updated" exists now: a second export writes nothing.
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "xyz", "Z"));
}

TEST(FvkDicomExport, AxisSelectsTheCoordinateCompared) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  make_series(folder.path(), {"0\\0\\10.2", "0\\0\\10.7", "0\\0\\12"});
  struct Case {
    const char* axis;
    bool removed;
  };
  // "Z" and "2" both name the third coordinate, the one in which the slices differ. In X and Y
  // they are all at 0, and equal positions drop nothing. "W" and "ZZ" name no axis and leave the
  // series whole.
  for (const Case c : {Case{"Z", true}, Case{"2", true}, Case{"X", false}, Case{"0", false}, Case{"Y", false},
                       Case{"W", false}, Case{"ZZ", false}}) {
    SCOPED_TRACE(c.axis);
    std::vector<std::string> kept;
    EXPECT_EQ(c.removed, removes_overlaps(folder.path(), c.axis, &kept));
    EXPECT_EQ(c.removed ? 2u : 3u, kept.size());
  }
}

TEST(FvkDicomExport, EqualPositionsAloneDoNotRewriteTheSeries) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  // The first two slices share a position, and the third is 1 mm further on.
  make_series(folder.path(), {"0\\0\\10", "0\\0\\10", "0\\0\\11"});
  EXPECT_FALSE(removes_overlaps(folder.path(), "Z"));
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "xyz", "Z"));
  // With nothing to drop, not even the output folder is made.
  EXPECT_FALSE(fs::exists(folder.file("Updated")));
}

// A position that does not parse into three numbers used to leave the slice
// at an undefined place, so arbitrary slices were dropped.
TEST(FvkDicomExport, UnreadablePositionFailsTheExport) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  // The first four positions are those of the successful export above. The fifth has two numbers
  // instead of three and alone turns the result to 0.
  make_series(folder.path(), {"0\\0\\10.2", "0\\0\\10.7", "0\\0\\12", "0\\0\\13", "0\\0"});
  std::vector<std::string> kept;
  EXPECT_FALSE(removes_overlaps(folder.path(), "Z", &kept));
  // No file name is dropped, not even the overlapping slice at 10.7.
  EXPECT_EQ(5u, kept.size());
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "xyz", "Z"));
}

// The file-name pattern is a printf format: a '%' of the name is written as itself.
TEST(FvkDicomExport, PercentSignInTheNameIsWrittenAsItself) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  make_series(folder.path(), {"0\\0\\10.2", "0\\0\\10.7", "0\\0\\12"});
  // Taken as part of the format, "%s" and "%d" would each consume an argument. The expected names
  // hold both unchanged behind the slice number.
  EXPECT_EQ(1, export_without_overlapped_slices(folder.path(), "50%s_%d", "Z"));
  EXPECT_EQ((std::vector<std::string>{"1_50%s_%d.dcm", "2_50%s_%d.dcm"}), files_in(folder.file("Updated")));
}

TEST(FvkDicomExport, MissingFoldersAndTextsExportNothing) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  // The first three calls leave out one text each. The fourth gives all three but an empty folder,
  // the last a folder that does not exist.
  EXPECT_EQ(0, export_without_overlapped_slices("", "xyz", "Z"));
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "", "Z"));
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "xyz", ""));
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "xyz", "Z"));
  EXPECT_EQ(0, export_without_overlapped_slices(folder.file("missing"), "xyz", "Z"));
}

TEST(FvkDicomExport, FolderThatAbortsTheDicomLibraryExportsNothing) {
  OMBRELIS_REQUIRE_DATA("dicom/pydicom/dicomdirtests");
  // An export writes "Updated" inside the folder it reads, here the shared data itself, so this
  // call must end without a result.
  EXPECT_EQ(0, export_without_overlapped_slices(test_data_path("dicom/pydicom/dicomdirtests"), "xyz", "Z"));
  TempDir folder;
  fs::copy_file(test_data_path("dicom/pydicom_data/liver_rle.dcm"), folder.file("slice.dcm"));
  EXPECT_EQ(0, export_without_overlapped_slices(folder.path(), "xyz", "Z"));
}
