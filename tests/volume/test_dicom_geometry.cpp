// Odd slice geometry is said, not hidden: gantry tilt, uneven or missing
// slices, a series split where its slice thickness changes, several images
// at one position (which keep the first volume with its true spacing). Real
// series of the shared data, and copies of a real CT changed here where the
// data has no such series.
#include "DicomSeriesGeometry.h"
#include "FileEdits.h"
#include "FltkTestKit.h"
#include "TestData.h"
#include "fvkDicomLoader.h"

#include <itkGDCMImageIO.h>
#include <itkRescaleIntensityImageFilter.h>

#include <gdcmReader.h>
#include <gdcmWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace TVX;
using TVX::testing::TempDir;
using TVX::testing::test_data_path;

namespace {

// What a test needs to know of one load, kept after the loader is gone. `slices`, `spacing` and
// `image` stay 0 and null when the load fails, while `notes`, `console` and `files` are filled
// either way.
struct Loaded {
  bool ok = false;
  std::vector<std::string> notes;
  std::string console;
  size_t slices = 0;
  double spacing = 0;
  DicomImage::Pointer image;
  std::vector<std::string> files;
};

// Loads a folder as the program does and collects the outcome. Stdout is captured because the
// tests also check that notes are printed there.
Loaded load(const std::string& folder) {
  fvkDicomLoader loader;
  Loaded loaded;
  ::testing::internal::CaptureStdout();
  loaded.ok = loader.Load(folder);
  loaded.console = ::testing::internal::GetCapturedStdout();
  loaded.notes = loader.Notes;
  loaded.files = loader.FileNames;
  // The image is looked at only after a successful load. Index 2 is the slice axis of the loaded
  // volume.
  if (loaded.ok) {
    loaded.slices = loader.Image->GetLargestPossibleRegion().GetSize()[2];
    loaded.spacing = loader.Image->GetSpacing()[2];
    // The smart pointer shares ownership, so the image outlives the loader, which is destroyed on
    // return.
    loaded.image = loader.Image;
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
  // Tag and text are copied out of the list, so that the text can be padded although `changes` is
  // const.
  for (auto [tag, text] : changes) {
    // DICOM values have an even length. The instance identifier is padded with a null byte, other
    // text with a space: "1.2.3.4.1" has 9 characters and gets a null, "3" becomes "3 ".
    if (text.size() % 2)
      text += tag == gdcm::Tag(0x0008, 0x0018) ? '\0' : ' ';
    // Starting from the file's own element keeps its value representation; only the bytes change.
    // The changed tags are therefore expected to be in the source file.
    gdcm::DataElement element = header.GetDataElement(tag);
    element.SetByteValue(text.data(), static_cast<uint32_t>(text.size()));
    header.Replace(element);
  }
  gdcm::Writer writer;
  writer.SetFile(reader.GetFile());
  writer.SetFileName(to.c_str());
  ASSERT_TRUE(writer.Write());
}

// Lists a folder in the order of the path text, since a directory has no fixed order of its own.
// Text order is not number order: "10" comes before "2".
std::vector<std::string> sorted_files(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The text elements that the tests rewrite through write_changed_copy. Position holds three
// numbers and Orientation six (the row direction, then the column direction), separated by
// backslashes.
const gdcm::Tag InstanceNumber(0x0020, 0x0013), SopInstance(0x0008, 0x0018), Thickness(0x0018, 0x0050);
const gdcm::Tag SeriesUid(0x0020, 0x000e), SeriesNumber(0x0020, 0x0011), SeriesDescription(0x0008, 0x103e);
const gdcm::Tag Position(0x0020, 0x0032), Orientation(0x0020, 0x0037);

const char* const geometry_ct_series = "dicom/philips_ct_ax8";

// Checks that two volumes match in size, placement and each voxel. Spacing and origin may differ
// by rounding, up to 1e-9; direction and voxels must be equal.
void expect_same_grid(const DicomImage* expected, const DicomImage* actual) {
  ASSERT_TRUE(expected && actual);
  // Ends the function on a difference, because the voxel comparison below walks both buffers with
  // the count of the expected one and would run past the end of a smaller one.
  ASSERT_EQ(expected->GetLargestPossibleRegion(), actual->GetLargestPossibleRegion());
  for (unsigned j = 0; j < 3; ++j) {
    EXPECT_NEAR(expected->GetSpacing()[j], actual->GetSpacing()[j], 1e-9);
    EXPECT_NEAR(expected->GetOrigin()[j], actual->GetOrigin()[j], 1e-9);
  }
  EXPECT_EQ(expected->GetDirection(), actual->GetDirection());
  const size_t count = expected->GetLargestPossibleRegion().GetNumberOfPixels();
  EXPECT_TRUE(std::equal(expected->GetBufferPointer(), expected->GetBufferPointer() + count,
                         actual->GetBufferPointer()));
}

// The series read plainly by ITK, neither turned nor reordered, rescaled to
// 0..65535 as the loader rescales.
DicomImage::Pointer plain_itk_series(const std::vector<std::string>& files) {
  auto io = itk::GDCMImageIO::New();
  auto reader = DicomSeriesReader::New();
  reader->SetImageIO(io);
  // The slices are stacked in exactly the order given. Callers pass the loader's own list, so that
  // the plain read covers the same files.
  reader->SetFileNames(files);
  auto rescale = itk::RescaleIntensityImageFilter<DicomFloatImage, DicomImage>::New();
  rescale->SetOutputMinimum(0);
  rescale->SetOutputMaximum(65535);
  rescale->SetInput(reader->GetOutput());
  // ITK filters work on demand: this call makes the reader load the files and the filter find the
  // smallest and largest value, which become 0 and 65535.
  rescale->Update();
  // The returned smart pointer keeps the image alive after the reader and the filter are gone.
  return rescale->GetOutput();
}

// Every voxel of the plain read (on a coarse grid) is found, with its value,
// at its patient position in the loaded volume: turned, not garbled.
void expect_voxels_at_their_patient_positions(const DicomImage* plain, const DicomImage* loaded) {
  ASSERT_TRUE(plain && loaded);
  const auto size = plain->GetLargestPossibleRegion().GetSize();
  // Only the total is compared. Turning a volume may exchange its axes, so the sizes per axis can
  // differ while the number of voxels cannot.
  ASSERT_EQ(size[0] * size[1] * size[2], loaded->GetLargestPossibleRegion().GetNumberOfPixels());
  int checked = 0;
  // Visits every slice, but just each 37th row and each 41st column, to keep the test short. A
  // slice of 512 x 512 gives 14 x 13 = 182 points.
  for (itk::IndexValueType z = 0; z < static_cast<itk::IndexValueType>(size[2]); ++z)
    for (itk::IndexValueType y = 0; y < static_cast<itk::IndexValueType>(size[1]); y += 37)
      for (itk::IndexValueType x = 0; x < static_cast<itk::IndexValueType>(size[0]); x += 41) {
        DicomImage::PointType point;
        plain->TransformIndexToPhysicalPoint({{x, y, z}}, point);
        DicomImage::IndexType there;
        // Gives the voxel nearest to the point and returns false when the point lies outside the
        // volume. The check ends the function before `there` is used as an index.
        ASSERT_TRUE(loaded->TransformPhysicalPointToIndex(point, there)) << x << " " << y << " " << z;
        // Exact equality is possible because both volumes hold the same values stretched to the
        // same range, with no interpolation between voxels.
        ASSERT_EQ(plain->GetPixel({{x, y, z}}), loaded->GetPixel(there)) << x << " " << y << " " << z;
        ++checked;
      }
  // Guards against a loop that compared next to nothing. The single-image cases must reach this
  // count with one slice.
  EXPECT_GT(checked, 100);
}

// Writes numbers as one DICOM text value with six decimals: {1, 0.5} becomes "1.000000\0.500000".
std::string numbers_text(const std::vector<double>& numbers) {
  std::string text;
  for (double number : numbers) {
    char word[32];
    std::snprintf(word, sizeof(word), "%.6f", number);
    // No separator goes before the first number, as `text` is still empty then.
    text += (text.empty() ? "" : "\\") + std::string(word);
  }
  return text;
}

// Copies of a real axial series turned about the patient's centre line: rows
// along `row`, columns along `column`, each slice as far along the new normal
// as it was along the old one.
void write_turned_copies(const std::vector<std::string>& files, const std::string& folder, const double row[3],
                         const double column[3]) {
  // The cross product of row and column. Both must have length 1 and be perpendicular, so that the
  // normal has length 1 too and steps along it are millimetres. For row (1, 0, 0) and column (0,
  // 0.707, 0.707) it is (0, -0.707, 0.707).
  const double normal[3] = {row[1] * column[2] - row[2] * column[1], row[2] * column[0] - row[0] * column[2],
                            row[0] * column[1] - row[1] * column[0]};
  // `files` must be in the order of position, because the index alone decides how far a slice lies
  // along the normal.
  for (size_t k = 0; k < files.size(); ++k) {
    const double along = static_cast<double>(k); // the series' 1 mm pitch
    std::vector<double> position;
    // The first voxel lies 100 mm back along both row and column, which puts the patient's centre
    // line near the middle of the image. Each further slice moves 1 mm along the normal.
    for (int j = 0; j < 3; ++j)
      position.push_back(-100.0 * (row[j] + column[j]) + along * normal[j]);
    // Orientation and position change together. With the old positions the slices would not be
    // stacked along the new normal, which is what a gantry tilt looks like.
    write_changed_copy(files[k], folder + "/" + fs::path(files[k]).filename().string(),
                       {{Orientation, numbers_text({row[0], row[1], row[2], column[0], column[1], column[2]})},
                        {Position, numbers_text(position)}});
  }
}

} // namespace

TEST(DicomGeometryNotes, RealSeriesSayWhatTheirVolumeCannotShow) {
  OMBRELIS_REQUIRE_DATA("dicom/d2n/failing");
  struct Case {
    const char* folder;
    std::vector<std::string> notes;
    size_t slices;
    double spacing;
  };
  // The second row has gaps of 5, 5 and 10 mm, and its volume gets their mean: 20 / 3 = 6.67 mm.
  // The rows with empty notes must load without any note; their 0 slices mean that size and
  // spacing are not compared.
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
    // The whole list is compared, so an additional note fails the test as well.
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
    // Counts from 1 and ties each pair together: "a1" and "b1" are made from the same slice and
    // share its position.
    ++n;
    fs::copy_file(file, folder.file("a" + std::to_string(n)));
    // A second image at the same place, acquired later (a later instance).
    write_changed_copy(file, folder.file("b" + std::to_string(n)),
                       {{InstanceNumber, std::to_string(100 + n)}, {SopInstance, "1.2.3.4." + std::to_string(n)}});
  }
  const Loaded loaded = load(folder.path());
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(std::vector<std::string>{"16 images at 8 positions: the first volume is shown"}, loaded.notes);
  // The loader must show one image per position instead of stacking all 16.
  EXPECT_EQ(8u, loaded.slices);
  // The 8 positions span 7 mm. Spreading that over the 15 gaps between 16 images would give about
  // 0.47 mm instead of 1.
  EXPECT_NEAR(1.0, loaded.spacing, 1e-6);
}

TEST(DicomGeometryNotes, ASeriesSplitWhereItsThicknessChangesSaysHowMuchIsShown) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TempDir folder;
  int n = 0;
  for (const std::string& file : sorted_files(test_data_path("dicom/philips_ct_ax8"))) {
    const std::string copy = folder.file(fs::path(file).filename().string());
    // The first four files keep their thickness and the other four get 3, so the series falls into
    // two halves of equal size and one of them is shown.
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

// Tests examine_series_geometry alone, on slices made in memory, for arrangements that need no
// files.
TEST(DicomGeometryNotes, ExaminationOfPlacedSlices) {
  // Makes one placed slice per height. Only z is set; the other members keep their defaults.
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
  // The heights are 0 to 5 and then 7.5 to 12.5, so ten gaps are 1.0 mm and the one in the middle
  // is 2.5. The expected note gives them as a range instead of listing all eleven.
  for (int i = 0; i < 12; ++i)
    many_gaps.push_back(i < 6 ? i : i + 1.5);
  // The jitter row has gaps of 7.07, 6.88 and 7.05 mm, close enough to 7 to count as even. In the
  // last row the heights 0, 1 and 5 would be uneven, but the slice in the middle is marked as
  // unplaced and so nothing is said about any gap. No slice is dropped in these rows: `kept`
  // equals the number given.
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

// Kept volumes stack their slices by position along the normal, with their
// true spacing, whatever the file names and instance numbers say: each copy
// below must give the real series' volume exactly.
TEST(DicomSliceOrder, KeptVolumesStackAlongTheNormalWhateverNamesAndNumbers) {
  OMBRELIS_REQUIRE_DATA(geometry_ct_series);
  const std::vector<std::string> files = sorted_files(test_data_path(geometry_ct_series)); // by position, I10 lowest
  // The untouched series is the standard that the rearranged copies are measured against.
  const Loaded reference = load(test_data_path(geometry_ct_series));
  ASSERT_TRUE(reference.ok);
  // Gives each copy its own instance number and identifier, so that copies of one slice count as
  // different images.
  const auto copy_as = [](const std::string& file, const std::string& to, int instance, const std::string& uid) {
    write_changed_copy(file, to, {{InstanceNumber, std::to_string(instance)}, {SopInstance, uid}});
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> make;
    std::vector<std::string> notes;
  };
  // In the echo row, position n gets the names 2 * (7 - n) and the one after it. Echo 0 has the
  // instance numbers 20 - n, that is 13 to 20, and echo 1 has 40 - n, that is 33 to 40. The lowest
  // position thus holds names 14 and 15 with numbers 20 and 40, the highest names 0 and 1 with 13
  // and 33, so neither names nor numbers rise with the position.
  const Case cases[] = {
      {"names and instance numbers against the position",
       [&](const std::string& folder) {
         // The lowest slice becomes file "7" with instance 8, the highest file "0" with instance
         // 1. Stacking by either would turn the volume upside down.
         for (int n = 0; n < 8; ++n)
           copy_as(files[n], folder + "/" + std::to_string(7 - n), 8 - n, "1.2.3.1." + std::to_string(n));
       },
       {}},
      {"a copied slice",
       [&](const std::string& folder) {
         for (int n = 0; n < 8; ++n)
           fs::copy_file(files[n], folder + "/" + fs::path(files[n]).filename().string());
         // The sixth slice comes in twice, the second time under its own name, number and
         // identifier.
         copy_as(files[5], folder + "/I35", 99, "1.2.3.2.1");
       },
       {"9 images at 8 positions: the first volume is shown"}},
      {"two echoes numbered against the position, named in no order",
       [&](const std::string& folder) {
         // Names 0 to 15, so that name order is 0, 1, 10, 11, ..., 2, ...
         for (int n = 0; n < 8; ++n)
           for (int echo = 0; echo < 2; ++echo)
             copy_as(files[n], folder + "/" + std::to_string(2 * (7 - n) + echo), 20 * (echo + 1) - n,
                     "1.2.3.3." + std::to_string(echo) + "." + std::to_string(n));
       },
       {"16 images at 8 positions: the first volume is shown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    c.make(folder.path());
    const Loaded loaded = load(folder.path());
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(c.notes, loaded.notes);
    // Size, spacing, origin, direction and voxels must all match, which a swapped or doubled slice
    // would break.
    expect_same_grid(reference.image, loaded.image);
  }
}

// A series turned exactly 45 degrees (and 45 + 45) has no single nearest
// axis per grid axis: it still loads, each voxel at its patient position,
// in a folder of several slices and as a single image.
TEST(DicomSliceOrder, SeriesTurned45DegreesLoadWithEveryVoxelInPlace) {
  OMBRELIS_REQUIRE_DATA(geometry_ct_series);
  const std::vector<std::string> files = sorted_files(test_data_path(geometry_ct_series));
  // The sine and cosine of 45 degrees, about 0.7071. A direction such as (0.7071, 0.7071, 0) is
  // equally near to two axes, so choosing the nearest one for each grid axis gives no clear
  // answer.
  const double half = std::sqrt(0.5);
  struct Case {
    const char* what;
    double row[3], column[3];
  };
  const Case cases[] = {
      {"45 degrees about left-right", {1, 0, 0}, {0, half, half}},
      {"45 degrees about head-foot", {half, half, 0}, {-half, half, 0}},
      {"45 + 45 degrees", {half, half, 0}, {-0.5, 0.5, half}},
  };
  for (const Case& c : cases)
    for (size_t count : {files.size(), size_t(1)}) {
      // Each orientation runs twice: with the whole series, and with its first file alone, where
      // no second slice tells the direction of stacking.
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(count) + " files");
      TempDir folder;
      // The braces build a new list of the first `count` files.
      write_turned_copies({files.begin(), files.begin() + static_cast<std::ptrdiff_t>(count)}, folder.path(), c.row,
                          c.column);
      const Loaded loaded = load(folder.path());
      ASSERT_TRUE(loaded.ok) << loaded.console;
      // A turned series is not a tilted one: its slices lie along their own normal, so nothing is
      // to be said.
      EXPECT_EQ(std::vector<std::string>{}, loaded.notes);
      // The plain read uses the files in the loader's order and leaves them unturned. Its
      // positions are what the loaded volume is checked against.
      expect_voxels_at_their_patient_positions(plain_itk_series(loaded.files), loaded.image);
    }
}

TEST(DicomLeftOutFiles, EveryFileLeftOutIsNamedWithWhyAndNoneShowsAsZeros) {
  OMBRELIS_REQUIRE_DATA(geometry_ct_series);
  OMBRELIS_REQUIRE_DATA("dicom/d2n/generic/compressed_jpeg/001");
  using TVX::testing::file_contents;
  using TVX::testing::write_file;
  const std::string ct = test_data_path(geometry_ct_series);
  const std::string jpeg = test_data_path("dicom/d2n/generic/compressed_jpeg/001");
  const std::string slice = file_contents(ct + "/I40");
  // Finds the pixel data element by its first six bytes: the tag (7fe0,0010) in little-endian
  // order, then its type OW. The length 6 has to be given, since the tag contains a null byte that
  // would end a C string early. The search runs from the end, because the pixel data comes last.
  const size_t pixel_data = slice.rfind(std::string("\xe0\x7f\x10\x00OW", 6));
  ASSERT_NE(std::string::npos, pixel_data);
  // The element's header takes 12 bytes: 4 for the tag, 2 for the type, 2 reserved and 4 for the
  // length. What follows up to the end of the file counts as pixels.
  const size_t pixels = slice.size() - (pixel_data + 12);
  // `damage` works on a folder that already holds a copy of the whole series. It adds a file or
  // overwrites one; `note` is the full text expected for that file.
  struct Case {
    const char* what;
    const char* series;
    std::function<void(const std::string& folder)> damage;
    std::string note;
    size_t files; // read into the volume
  };
  // Files added beside the series leave its 8 slices whole. Damage to a slice of its own lowers
  // the count, to 7 for the CT. The name with a line break must appear as "a?b.txt", which keeps
  // the note on one console line.
  const Case cases[] = {
      {"an empty file", geometry_ct_series, [](const std::string& f) { write_file(f + "/empty.dcm", ""); },
       "empty.dcm left out: it is empty", 8},
      {"a text file", geometry_ct_series, [](const std::string& f) { write_file(f + "/notes.txt", "no image here\n"); },
       "notes.txt left out: not a DICOM image the library can read", 8},
      {"a text file named across two lines", geometry_ct_series,
       [](const std::string& f) { write_file(f + "/a\nb.txt", "no image here\n"); },
       "a?b.txt left out: not a DICOM image the library can read", 8},
      {"a header cut short", geometry_ct_series,
       [&](const std::string& f) { write_file(f + "/I90", slice.substr(0, 400)); },
       "I90 left out: not a DICOM image the library can read", 8},
      {"pixels cut at half", geometry_ct_series,
       [&](const std::string& f) { write_file(f + "/I40", slice.substr(0, slice.size() - pixels / 2)); },
       "I40 left out: its pixel data is shorter than its header declares", 7},
      {"pixel data declared at half its length", geometry_ct_series,
       [&](const std::string& f) {
         // Here the file is not cut short by its own account: the length field is lowered to match
         // the bytes left. The shortage shows only against the image size in the header.
         std::string half = slice.substr(0, slice.size() - pixels / 2);
         const uint32_t length = static_cast<uint32_t>(pixels / 2);
         // The length starts 8 bytes into the element, lowest byte first. For 262144 = 0x40000 the
         // four bytes are 00 00 04 00.
         for (int b = 0; b < 4; ++b)
           half[pixel_data + 8 + b] = static_cast<char>((length >> (8 * b)) & 0xff);
         write_file(f + "/I40", half);
       },
       "I40 left out: its pixel data is shorter than its header declares", 7},
      {"a broken JPEG marker", "dicom/d2n/generic/compressed_jpeg/001",
       [&](const std::string& f) {
         const std::string name = "/IM-0001-0002-0001.dcm";
         // FF C3 starts a lossless JPEG frame. With the marker changed, the header and the length
         // of the pixel data still look right, and only decoding shows the damage.
         write_file(f + name, TVX::testing::replaced(file_contents(jpeg + name), "\xff\xc3", "\xff\x01"));
       },
       "IM-0001-0002-0001.dcm left out: the DICOM library cannot decode its pixel data", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    for (const std::string& file : sorted_files(test_data_path(c.series)))
      fs::copy_file(file, folder.file(fs::path(file).filename().string()));
    c.damage(folder.path());
    const Loaded loaded = load(folder.path());
    ASSERT_TRUE(loaded.ok) << loaded.console;
    ASSERT_FALSE(loaded.notes.empty()) << loaded.console;
    // Only the first note is compared. Others may follow, since leaving out a slice can make the
    // spacing uneven.
    EXPECT_EQ(c.note, loaded.notes.front());
    EXPECT_NE(std::string::npos, loaded.console.find(folder.path() + ": " + c.note + "\n"));
    // The names of files left out must be gone from the loader's list too, not just mentioned in a
    // note.
    EXPECT_EQ(c.files, loaded.files.size());
  }
}

// Writes a copy of a grey DICOM slice as 8-bit RGB, each pixel's grey its
// stored value's top byte, with or without its rescale.
void write_colour_copy(const std::string& from, const std::string& to, bool keep_rescale) {
  gdcm::Reader reader;
  reader.SetFileName(from.c_str());
  ASSERT_TRUE(reader.Read());
  gdcm::DataSet& header = reader.GetFile().GetDataSet();
  // Points into the data set, so the bytes are copied to `rgb` before the pixel element is
  // replaced further down.
  const gdcm::ByteValue* grey = header.GetDataElement(gdcm::Tag(0x7fe0, 0x0010)).GetByteValue();
  ASSERT_TRUE(grey);
  std::vector<char> rgb;
  // Stored values are two bytes, low byte first, so i + 1 is the top byte: 0x0428 lies as 28 04
  // and becomes the pixel 04 04 04. The condition also stops before a lone last byte.
  for (uint32_t i = 0; i + 1 < grey->GetLength(); i += 2)
    rgb.insert(rgb.end(), 3, grey->GetPointer()[i + 1]);
  // Replaces one unsigned 16-bit element of group 0028, which describes the pixel layout.
  const auto set_us = [&](uint16_t element, uint16_t value) {
    gdcm::DataElement changed(gdcm::Tag(0x0028, element), 2, gdcm::VR::US);
    changed.SetByteValue(reinterpret_cast<const char*>(&value), 2);
    header.Replace(changed);
  };
  // The header must agree with the new bytes: three samples per pixel, stored pixel by pixel
  // (planar configuration 0), with 8 bits allocated, 8 stored and the highest bit at 7.
  set_us(0x0002, 3);
  set_us(0x0006, 0);
  set_us(0x0100, 8);
  set_us(0x0101, 8);
  set_us(0x0102, 7);
  gdcm::DataElement photometric(gdcm::Tag(0x0028, 0x0004), 4, gdcm::VR::CS);
  // The space pads the value to an even length.
  photometric.SetByteValue("RGB ", 4);
  header.Replace(photometric);
  gdcm::DataElement pixels(gdcm::Tag(0x7fe0, 0x0010), 0, gdcm::VR::OB);
  pixels.SetByteValue(rgb.data(), static_cast<uint32_t>(rgb.size()));
  header.Replace(pixels);
  // Removes the rescale intercept and slope. Their presence is the one difference between the two
  // kinds of copy.
  if (!keep_rescale) {
    header.Remove(gdcm::Tag(0x0028, 0x1052));
    header.Remove(gdcm::Tag(0x0028, 0x1053));
  }
  gdcm::Writer writer;
  writer.SetFile(reader.GetFile());
  writer.SetFileName(to.c_str());
  ASSERT_TRUE(writer.Write());
}

// A colour series loads as grey; colour slices with a rescale, which ITK's
// reader sizes wrongly, are each left out and named.
TEST(DicomLeftOutFiles, ColourSlicesLoadAsGreyUnlessTheyHaveARescale) {
  OMBRELIS_REQUIRE_DATA(geometry_ct_series);
  const std::vector<std::string> files = sorted_files(test_data_path(geometry_ct_series));
  // The same slices go through both ways, so the different outcome can come only from the rescale.
  for (const bool rescaled : {false, true}) {
    SCOPED_TRACE(rescaled ? "with rescale" : "without rescale");
    TempDir folder;
    for (const std::string& file : files)
      write_colour_copy(file, folder.file(fs::path(file).filename().string()), rescaled);
    const Loaded loaded = load(folder.path());
    if (!rescaled) {
      ASSERT_TRUE(loaded.ok) << loaded.console;
      EXPECT_EQ(files.size(), loaded.slices);
      continue;
    }
    EXPECT_FALSE(loaded.ok);
    // One note per file is expected. As all the slices are left out, nothing remains to show and
    // the load fails.
    ASSERT_EQ(files.size(), loaded.notes.size()) << loaded.console;
    EXPECT_EQ("I10 left out: its colour pixels have a rescale slope or intercept, which the DICOM library reads wrongly",
              loaded.notes.front());
  }
}

// The slice's bytes with its pixel data element (found by its tag and VR
// bytes) cut to one byte that its length says it holds.
std::string with_one_byte_of_pixel_data(std::string slice, const std::string& element, bool big_endian) {
  const size_t at = slice.rfind(element);
  // EXPECT instead of ASSERT, because the function returns a value. If the element is not found,
  // the slice goes back unchanged.
  EXPECT_NE(std::string::npos, at);
  if (at == std::string::npos)
    return slice;
  // The number 1 as four bytes, highest first. Read backwards for little-endian files it gives 1,
  // 0, 0, 0.
  const char one[4] = {0, 0, 0, 1};
  for (int b = 0; b < 4; ++b)
    slice[at + 8 + b] = big_endian ? one[b] : one[3 - b];
  // 12 bytes of element header and one byte of pixels. The element is complete by its own length,
  // but much too short for the image.
  return slice.substr(0, at + 13);
}

// Damaged alone in its folder, a slice fails the load with its reason, in
// a time its few bytes bound (GDCM's raw decoder would read past a short
// big-endian element).
TEST(DicomLeftOutFiles, AFolderOfOnlyADamagedImageFailsAndSaysWhy) {
  OMBRELIS_REQUIRE_DATA(geometry_ct_series);
  OMBRELIS_REQUIRE_DATA("dicom/ts_equal_9");
  const std::string slice = TVX::testing::file_contents(test_data_path(geometry_ct_series) + "/I40");
  // In a big-endian file the bytes of the tag are swapped as well, 7f e0 00 10, which is why the
  // caller passes the pattern to search for.
  const std::string big_endian = TVX::testing::file_contents(test_data_path("dicom/ts_equal_9/3.dcm"));
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
  };
  // The first case keeps the declared length and lacks the last 1000 bytes. In the other two the
  // length matches the file, and only the image size in the header shows what is missing.
  const Case cases[] = {
      {"pixels cut by 1000 bytes", "I40", slice.substr(0, slice.size() - 1000)},
      {"pixel data of 1 byte", "I40", with_one_byte_of_pixel_data(slice, std::string("\xe0\x7f\x10\x00OW", 6), false)},
      {"big-endian pixel data of 1 byte", "3.dcm",
       with_one_byte_of_pixel_data(big_endian, std::string("\x7f\xe0\x00\x10OW", 6), true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    TVX::testing::write_file(folder.file(c.name), c.bytes);
    // A steady clock is not moved by changes to the system time. The limit of 10 seconds is
    // stretched by wait_scale().
    const auto start = std::chrono::steady_clock::now();
    const Loaded loaded = load(folder.path());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              10.0 * TVX::testing::wait_scale());
    EXPECT_FALSE(loaded.ok);
    // The reason must be the only note.
    EXPECT_EQ(std::vector<std::string>{std::string(c.name) + " left out: its pixel data is shorter than its header declares"},
              loaded.notes);
  }
}

// A scout beside the main series, its series identifier sorting first: the
// main series is shown, the scout named as left out.
TEST(DicomSeveralSeries, TheLargestSeriesIsShownAndTheOthersAreNamed) {
  OMBRELIS_REQUIRE_DATA(geometry_ct_series);
  const std::vector<std::string> files = sorted_files(test_data_path(geometry_ct_series));
  TempDir folder;
  for (const std::string& file : files)
    fs::copy_file(file, folder.file(fs::path(file).filename().string()));
  // The scout images are the first three slices again under another series, at the same positions.
  // Mixed into the main series they would make 11 images at 8 positions.
  for (int n = 0; n < 3; ++n)
    write_changed_copy(files[n], folder.file("scout" + std::to_string(n)),
                       {{SeriesUid, "1.1"}, {SeriesNumber, "1"}, {SeriesDescription, "Scout <3>"},
                        {SopInstance, "1.1.1." + std::to_string(n)}});
  const Loaded loaded = load(folder.path());
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(8u, loaded.slices);
  // The note identifies the series by its number, description and image count. The angle brackets
  // of the description must come through unchanged.
  const std::string note = "series 1 \"Scout <3>\" (3 images) left out: the folder's largest series is shown";
  // One note and no more: the positions shared by the two series must not be reported as several
  // images at one place.
  EXPECT_EQ(std::vector<std::string>{note}, loaded.notes);
}
