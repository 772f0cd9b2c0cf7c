// Odd slice geometry is said, not hidden: gantry tilt, uneven or missing
// slices, a series split where its slice thickness changes, several images
// at one position (which keep the first volume with its true spacing). Real
// series of the shared data, and copies of a real CT changed here where the
// data has no such series.
#include "DicomSeriesGeometry.h"
#include "TestData.h"
#include "fvkDicomLoader.h"

#include <gdcmReader.h>
#include <gdcmWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace TVX;
using TVX::testing::TempDir;
using TVX::testing::test_data_path;

namespace {

struct Loaded {
  bool ok = false;
  std::vector<std::string> notes;
  std::string console;
  size_t slices = 0;
  double spacing = 0;
};

Loaded load(const std::string& folder) {
  fvkDicomLoader loader;
  Loaded loaded;
  ::testing::internal::CaptureStdout();
  loaded.ok = loader.Load(folder);
  loaded.console = ::testing::internal::GetCapturedStdout();
  loaded.notes = loader.Notes;
  if (loaded.ok) {
    loaded.slices = loader.Image->GetLargestPossibleRegion().GetSize()[2];
    loaded.spacing = loader.Image->GetSpacing()[2];
  }
  return loaded;
}

// Writes a copy of a DICOM file with some text elements changed.
void write_changed_copy(const std::string& from, const std::string& to,
                        const std::vector<std::pair<gdcm::Tag, std::string>>& changes) {
  gdcm::Reader reader;
  reader.SetFileName(from.c_str());
  ASSERT_TRUE(reader.Read());
  gdcm::DataSet& header = reader.GetFile().GetDataSet();
  for (auto [tag, text] : changes) {
    if (text.size() % 2)
      text += tag == gdcm::Tag(0x0008, 0x0018) ? '\0' : ' ';
    gdcm::DataElement element = header.GetDataElement(tag);
    element.SetByteValue(text.data(), static_cast<uint32_t>(text.size()));
    header.Replace(element);
  }
  gdcm::Writer writer;
  writer.SetFile(reader.GetFile());
  writer.SetFileName(to.c_str());
  ASSERT_TRUE(writer.Write());
}

std::vector<std::string> sorted_files(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

const gdcm::Tag InstanceNumber(0x0020, 0x0013), SopInstance(0x0008, 0x0018), Thickness(0x0018, 0x0050);

} // namespace

TEST(DicomGeometryNotes, RealSeriesSayWhatTheirVolumeCannotShow) {
  OMBRELIS_REQUIRE_DATA("dicom/d2n/failing");
  struct Case {
    const char* folder;
    std::vector<std::string> notes;
    size_t slices;
    double spacing;
  };
  const Case cases[] = {
      {"d2n/failing/gantrytilting/001", {"gantry tilt 14.0 degrees: shown without correction"}, 4, 5.0},
      {"d2n/failing/sliceincrement/001", {"slices 5.0, 5.0, 10.0 mm apart"}, 4, 20.0 / 3},
      // Oblique, not tilted: its slices lie along their normal, 7 mm apart with a jitter.
      {"ge_mr_ax_obl20/volume", {}, 0, 0},
      {"d2n/failing/slicecount/001", {}, 0, 0},
      {"d2n/philips_enhanced/anatomical/001", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = test_data_path(std::string("dicom/") + c.folder);
    const Loaded loaded = load(folder);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(c.notes, loaded.notes);
    for (const std::string& note : c.notes)
      EXPECT_NE(std::string::npos, loaded.console.find(folder + ": " + note + "\n")) << loaded.console;
    if (c.slices) {
      EXPECT_EQ(c.slices, loaded.slices);
      EXPECT_NEAR(c.spacing, loaded.spacing, 1e-3);
    }
  }
}

TEST(DicomGeometryNotes, TwoImagesAtEachPositionKeepTheFirstVolumeWithItsTrueSpacing) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  int n = 0;
  for (const std::string& file : sorted_files(test_data_path("dicom/philips_ct_ax8"))) {
    ++n;
    fs::copy_file(file, folder.file("a" + std::to_string(n)));
    // A second image at the same place, acquired later (a later instance).
    write_changed_copy(file, folder.file("b" + std::to_string(n)),
                       {{InstanceNumber, std::to_string(100 + n)}, {SopInstance, "1.2.3.4." + std::to_string(n)}});
  }
  const Loaded loaded = load(folder.path());
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(std::vector<std::string>{"16 images at 8 positions: the first volume is shown"}, loaded.notes);
  EXPECT_EQ(8u, loaded.slices);
  EXPECT_NEAR(1.0, loaded.spacing, 1e-6);
}

TEST(DicomGeometryNotes, ASeriesSplitWhereItsThicknessChangesSaysHowMuchIsShown) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  int n = 0;
  for (const std::string& file : sorted_files(test_data_path("dicom/philips_ct_ax8"))) {
    const std::string copy = folder.file(fs::path(file).filename().string());
    if (++n > 4)
      write_changed_copy(file, copy, {{Thickness, "3"}});
    else
      fs::copy_file(file, copy);
  }
  const Loaded loaded = load(folder.path());
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(std::vector<std::string>{"4 of 8 slices shown: the slice thickness changes"}, loaded.notes);
  EXPECT_EQ(4u, loaded.slices);
}

TEST(DicomGeometryNotes, ExaminationOfPlacedSlices) {
  const auto along_z = [](std::vector<double> positions) {
    std::vector<SliceGeometry> slices;
    for (double z : positions) {
      SliceGeometry slice;
      slice.Placed = true;
      slice.Position[2] = z;
      slices.push_back(slice);
    }
    return slices;
  };
  struct Case {
    const char* what;
    std::vector<SliceGeometry> slices;
    std::vector<std::string> notes;
    size_t kept;
  };
  std::vector<double> many_gaps;
  for (int i = 0; i < 12; ++i)
    many_gaps.push_back(i < 6 ? i : i + 1.5);
  const Case cases[] = {
      {"jitter of 1% is no note", along_z({0, 7.07, 13.95, 21.0}), {}, 4},
      {"many gaps as a range", along_z(many_gaps), {"slices 1.0 to 2.5 mm apart"}, 12},
      {"all at one position", along_z({3, 3, 3}), {"3 images at 1 position: shown one after the other"}, 3},
      {"an unplaced slice says nothing", [&] { auto s = along_z({0, 1, 5}); s[1].Placed = false; return s; }(), {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SeriesGeometry geometry = examine_series_geometry(c.slices);
    EXPECT_EQ(c.notes, geometry.Notes);
    EXPECT_EQ(c.kept, geometry.Kept.size());
  }
}
