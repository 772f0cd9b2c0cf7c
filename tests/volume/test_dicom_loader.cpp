// The DICOM loader on real scanner series: through the helper program and in
// process, its voxels against a plain ITK read, its console lines, and the
// folders that make GDCM abort.
#include "FltkTestKit.h"
#include "TestData.h"
#include "fvkDicomHelperClient.h"
#include "fvkDicomLoader.h"
#include "fvkDicomSeriesVoxels.h"
#include "VoxelValueCounts.h"

#include <itkGDCMImageIO.h>
#include <itkMetaDataObject.h>
#include <itkImageSeriesReader.h>
#include <itkOrientImageFilter.h>
#include <itkRescaleIntensityImageFilter.h>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vtkMatrix3x3.h>

namespace fs = std::filesystem;
using namespace TVX;
using TVX::testing::test_data_path;

namespace {

// The pipeline done plainly with ITK: series reader as float, orientation by
// code ("" = none), rescale to 0..65535.
DicomImage::Pointer plain_itk_volume(const std::string& folder, const std::string& code) {
  auto io = itk::GDCMImageIO::New();
  io->LoadPrivateTagsOn();
  auto reader = DicomSeriesReader::New();
  reader->SetImageIO(io);
  reader->SetFileNames(get_dicom_series_file_names(folder));
  reader->Update();
  DicomFloatImage::Pointer image = reader->GetOutput();
  if (!code.empty()) {
    auto orient = itk::OrientImageFilter<DicomFloatImage, DicomFloatImage>::New();
    orient->UseImageDirectionOn();
    orient->SetDesiredCoordinateOrientation(make_orientation_code_map().at(code));
    orient->SetInput(image);
    orient->Update();
    image = orient->GetOutput();
  }
  auto rescale = itk::RescaleIntensityImageFilter<DicomFloatImage, DicomImage>::New();
  rescale->SetOutputMinimum(0);
  rescale->SetOutputMaximum(65535);
  rescale->SetInput(image);
  rescale->Update();
  return rescale->GetOutput();
}

void expect_same_volume(const DicomImage* expected, const DicomImage* actual) {
  ASSERT_TRUE(expected && actual);
  ASSERT_EQ(expected->GetLargestPossibleRegion(), actual->GetLargestPossibleRegion());
  for (unsigned j = 0; j < 3; ++j) {
    EXPECT_DOUBLE_EQ(expected->GetSpacing()[j], actual->GetSpacing()[j]);
    EXPECT_DOUBLE_EQ(expected->GetOrigin()[j], actual->GetOrigin()[j]);
  }
  EXPECT_EQ(expected->GetDirection(), actual->GetDirection());
  const size_t count = expected->GetLargestPossibleRegion().GetNumberOfPixels();
  EXPECT_EQ(0, std::memcmp(expected->GetBufferPointer(), actual->GetBufferPointer(), count * 2));
}

struct Captured {
  std::string out, err;
};

template <class Work>
Captured capture_console(Work work) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  work();
  Captured captured;
  captured.out = ::testing::internal::GetCapturedStdout();
  captured.err = ::testing::internal::GetCapturedStderr();
  return captured;
}

} // namespace

TEST(FvkDicomLoader, GeSeriesIsTurnedToRightAnteriorSuperiorWithThePlainPipelinesVoxels) {
  OMBRELIS_REQUIRE_DATA("dicom/ge_mr_ax_obl20/volume");
  const std::string folder = test_data_path("dicom/ge_mr_ax_obl20/volume");
  fvkDicomLoader loader;
  const Captured console = capture_console([&] { ASSERT_TRUE(loader.Load(folder)); });

  EXPECT_EQ(20u, loader.FileNames.size());
  EXPECT_EQ("MR", loader.Tags["Modality"]);
  EXPECT_NE(std::string::npos, loader.Tags["Vendor"].find("GE"));
  EXPECT_EQ(6u, loader.Tags.size());
  EXPECT_NE(std::string::npos, console.out.find("Vendor: GE"));
  // The header's own six numbers, not a matrix of zeros.
  EXPECT_NE(std::string::npos, console.out.find("Image Orientation (Patient):\n1 0 0 0 0.99096 0.134158\n"));
  EXPECT_NE(std::string::npos, console.out.find("\nGE Medical Systems\tORIGINAL\\PRIMARY\\MPR\n"));

  expect_same_volume(plain_itk_volume(folder, "LPI"), loader.Image);
  const auto size = loader.Image->GetLargestPossibleRegion().GetSize();
  EXPECT_EQ(256u, size[0]);
  EXPECT_EQ(20u, size[2]);
}

TEST(FvkDicomLoader, PhilipsCtIsTurnedLikeEveryOtherMaker) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  const std::string folder = test_data_path("dicom/philips_ct_ax8");
  fvkDicomLoader loader;
  const Captured console = capture_console([&] { ASSERT_TRUE(loader.Load(folder)); });
  EXPECT_EQ("CT", loader.Tags["Modality"]);
  EXPECT_NE(std::string::npos, console.out.find("\n" + loader.Tags["Vendor"] + "\t"));
  EXPECT_NE(std::string::npos, loader.Tags["Vendor"].find("Philips"));
  EXPECT_EQ(std::string::npos, console.out.find("SV_UNKNOWN_VENDOR"));
  expect_same_volume(plain_itk_volume(folder, "LPI"), loader.Image);
  // Stored toward (Left, Posterior): both in-plane axes turn round.
  EXPECT_EQ(-1, loader.Image->GetDirection()[0][0]);
  EXPECT_EQ(-1, loader.Image->GetDirection()[1][1]);
}

// The parallel reader must give the series reader's float voxels exactly, on
// every vendor, codec and rescale found in the data; one case per series, so
// that each stays well within its time.
class FvkDicomSeriesVoxels : public ::testing::TestWithParam<const char*> {};

TEST_P(FvkDicomSeriesVoxels, EqualsItksSeriesReaderOnRealSeries) {
  const std::string relative = std::string("dicom/") + GetParam();
  OMBRELIS_REQUIRE_DATA(relative);
  fvkDicomLoader plain;
  plain.FileNames = get_dicom_series_file_names(test_data_path(relative));
  DicomSeriesReader::Pointer reader = read_dicom_series(plain);
  ASSERT_TRUE(reader);
  fvkDicomSeriesVoxels voxels;
  std::vector<std::string> found;
  ASSERT_TRUE(voxels.ReadFolder(test_data_path(relative), found));
  EXPECT_EQ(plain.FileNames, found);
  const DicomFloatImage* expected = reader->GetOutput();
  DicomFloatImage::Pointer actual = voxels.AsFloatImage();
  ASSERT_EQ(expected->GetLargestPossibleRegion(), actual->GetLargestPossibleRegion());
  EXPECT_EQ(expected->GetSpacing(), actual->GetSpacing());
  EXPECT_EQ(expected->GetOrigin(), actual->GetOrigin());
  EXPECT_EQ(expected->GetDirection(), actual->GetDirection());
  const size_t count = expected->GetLargestPossibleRegion().GetNumberOfPixels();
  EXPECT_EQ(0, std::memcmp(expected->GetBufferPointer(), actual->GetBufferPointer(), count * sizeof(float)));
  fvkDicomSeriesVoxels listed;
  ASSERT_TRUE(listed.Read(plain.FileNames));
  EXPECT_EQ(0, std::memcmp(expected->GetBufferPointer(), listed.AsFloatImage()->GetBufferPointer(),
                           count * sizeof(float)));
  // The first slice's header, from which the tags are read.
  const itk::MetaDataDictionary& header = *reader->GetMetaDataDictionaryArray()->front();
  EXPECT_EQ(header.GetKeys(), voxels.FirstSliceHeader.GetKeys());
  for (const std::string& key : header.GetKeys()) {
    std::string a, b;
    if (itk::ExposeMetaData<std::string>(header, key, a)) {
      itk::ExposeMetaData<std::string>(voxels.FirstSliceHeader, key, b);
      EXPECT_EQ(a, b) << key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RealSeries, FvkDicomSeriesVoxels,
                         ::testing::Values("ge_mr_ax_obl20/volume", "philips_ct_ax8",
                                           "d2n/generic/anatomical/002_non_isotropic",
                                           "d2n/generic/compressed_jpeg/001", "d2n/generic/compressed_jpegls/001",
                                           "d2n/generic/compressed_rle/001", "d2n/generic/compressed_j2k/001",
                                           "d2n/hitachi/anatomical/001", "d2n/philips/anatomical/001",
                                           "d2n/siemens/anatomical/001", "d2n/failing/gantrytilting/001",
                                           "d2n/failing/sliceincrement/001", "d2n/failing/slicecount/001",
                                           "pydicom/dicomdirtests/98892003/MR2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST(FvkDicomLoader, FourCodecsOfOneSeriesLoadToIdenticalVoxels) {
  OMBRELIS_REQUIRE_DATA("dicom/d2n/generic");
  std::vector<DicomImage::Pointer> volumes;
  for (const char* codec : {"jpeg", "jpegls", "rle", "j2k"}) {
    fvkDicomLoader loader;
    capture_console([&] {
      ASSERT_TRUE(loader.Load(test_data_path(std::string("dicom/d2n/generic/compressed_") + codec + "/001")));
    });
    volumes.push_back(loader.Image);
  }
  for (size_t i = 1; i < volumes.size(); ++i)
    expect_same_volume(volumes[0], volumes[i]);
}

TEST(FvkDicomLoader, VendorSeriesOfD2nLoadWithTheirVendorNotes) {
  OMBRELIS_REQUIRE_DATA("dicom/d2n");
  struct Case {
    const char* folder;
    const char* note; // the vendor's console note
  };
  const Case cases[] = {{"d2n/siemens/anatomical/001", "Siemens SPLIT\n"},
                        {"d2n/philips/anatomical/001", ""},
                        {"d2n/hitachi/anatomical/001", "SV_UNKNOWN_VENDOR\n"},
                        {"d2n/philips_enhanced/anatomical/001", ""},
                        {"d2n/siemens_multiframe/anatomical/001", "Siemens "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    fvkDicomLoader loader;
    bool loaded = false;
    const Captured console =
        capture_console([&] { loaded = loader.Load(test_data_path(std::string("dicom/") + c.folder)); });
    ASSERT_TRUE(loaded) << console.err;
    EXPECT_NE(std::string::npos, console.out.find(c.note));
    vtkSmartPointer<vtkImageData> image;
    image.TakeReference(convert_itk_to_vtk(loader.Image));
    ASSERT_TRUE(image);
    EXPECT_EQ(VTK_UNSIGNED_SHORT, image->GetScalarType());
    double range[2];
    image->GetScalarRange(range);
    EXPECT_EQ(0, range[0]);
    EXPECT_EQ(65535, range[1]);
  }
}

TEST(FvkDicomLoader, OnlyOneSeriesOfAFolderLoads) {
  OMBRELIS_REQUIRE_DATA("dicom/pydicom/dicomdirtests/98892003/MR2");
  // Seven files of three series.
  const std::string folder = test_data_path("dicom/pydicom/dicomdirtests/98892003/MR2");
  std::vector<std::string> first = get_dicom_series_file_names(folder);
  ASSERT_FALSE(first.empty());
  EXPECT_LT(first.size(), 7u);
  fvkDicomLoader loader;
  capture_console([&] { ASSERT_TRUE(loader.Load(folder)); });
  // In the loader's own order: along the slice normal.
  std::vector<std::string> loaded = loader.FileNames;
  std::sort(first.begin(), first.end());
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(first, loaded);
  // 16 x 16 pixels a slice, the slices along whichever axis they lie.
  EXPECT_EQ(first.size() * 16 * 16, loader.Image->GetLargestPossibleRegion().GetNumberOfPixels());
}

TEST(FvkDicomLoader, EmptyOrNonDicomFolderFailsQuietly) {
  TVX::testing::TempDir empty;
  std::ofstream(empty.file("notes.txt")) << "not a DICOM file\n";
  for (const std::string& folder : {std::string(), empty.path(), empty.path() + "/missing"}) {
    fvkDicomLoader loader;
    bool loaded = true;
    const Captured console = capture_console([&] { loaded = loader.Load(folder); });
    EXPECT_FALSE(loaded) << folder;
    EXPECT_FALSE(loader.Image);
    EXPECT_EQ("", console.out);
    EXPECT_EQ("", console.err);
  }
}

TEST(FvkDicomLoader, ConsoleLinesOfTheHelperMatchAnInProcessLoad) {
  OMBRELIS_REQUIRE_DATA("dicom/ge_mr_ax_obl20/volume");
  const std::string folder = test_data_path("dicom/ge_mr_ax_obl20/volume");
  fvkDicomLoader helper, here;
  const Captured through = capture_console([&] { helper.Load(folder); });
  const Captured direct = capture_console([&] { here.LoadInProcess(folder); });
  EXPECT_EQ(direct.out, through.out);
  EXPECT_EQ(direct.err, through.err);
  EXPECT_EQ(here.Tags, helper.Tags);
  expect_same_volume(here.Image, helper.Image);
}

// A program with few descriptors open hands the helper its pipe and memory
// file on the very numbers the helper expects them at.
TEST(FvkDicomLoader, LoadsFromAProcessWithOnlyItsStandardStreamsOpen) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  const std::string folder = test_data_path("dicom/philips_ct_ax8");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int fd = 3; fd < 1024; ++fd)
      close(fd);
    std::cout.setstate(std::ios::failbit);
    fvkDicomLoader loader;
    const bool loaded = loader.Load(folder) && loader.Image->GetLargestPossibleRegion().GetSize()[2] == 8;
    _exit(loaded ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Debian's GDCM aborts the process on these files; the folder must fail like
// any unreadable one and the program go on with what it has.
TEST(FvkDicomLoader, FoldersThatAbortTheDicomLibraryFailWithoutEndingTheProgram) {
  OMBRELIS_REQUIRE_DATA("dicom/pydicom_data/liver_rle.dcm");
  fvkDicomLoader kept;
  capture_console([&] { ASSERT_TRUE(kept.Load(test_data_path("dicom/philips_ct_ax8"))); });
  const DicomImage::Pointer before = kept.Image;

  const char* crashers[] = {"dicom/pydicom/rtdose_1frame.dcm", "dicom/pydicom_data/liver_rle.dcm",
                            "dicom/pydicom_data/JLSL_08_07_0_1F.dcm"};
  for (const char* crasher : crashers) {
    SCOPED_TRACE(crasher);
    TVX::testing::TempDir folder;
    fs::copy_file(test_data_path(crasher), folder.file("slice.dcm"));
    fvkDicomLoader loader;
    bool loaded = true;
    capture_console([&] { loaded = loader.Load(folder.path()); });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loader.Image);
  }
  // A scan of this tree aborts on its DICOMDIR-nooffset.
  fvkDicomLoader tree;
  bool loaded = true;
  const Captured console =
      capture_console([&] { loaded = tree.Load(test_data_path("dicom/pydicom/dicomdirtests")); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ("", console.err);

  EXPECT_EQ(before, kept.Image);
  EXPECT_EQ(8u, kept.Image->GetLargestPossibleRegion().GetSize()[2]);
}

TEST(FvkDicomLoader, VendorDecidesCanonicalNameAndNoteButEveryVolumeTurnsTheSameWay) {
  struct Case {
    const char* vendor;
    const char* image_type;
    const char* canonical;
    const char* note;
  };
  const Case cases[] = {
      {"GE MEDICAL SYSTEMS", "", "GE", ""},
      {"AGENT SYSTEMS", "", "GE", ""},
      {"SIEMENS", "ORIGINAL\\MOSAIC", "SIEMENS", "Siemens MOSAIC\n"},
      {"Siemens Healthineers", "ORIGINAL", "SIEMENS", "Siemens SPLIT\n"},
      {"Philips Medical Systems", "", "PHILIPS", ""},
      {"TOSHIBA_MEC", "", "TOSHIBA", ""},
      {"Xoran", "", "XORAN", ""},
      {"cps", "", "CPS", ""},
      {"esaote", "", "ESAOTE", ""},
      {"Hitachi Medical", "", "UNKNOWN", "SV_UNKNOWN_VENDOR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor);
    // An identity direction is ITK's RAI, axes toward (Left, Posterior,
    // Superior): x and y turn round.
    auto image = DicomFloatImage::New();
    DicomFloatImage::RegionType region;
    region.SetSize({{2, 2, 2}});
    image->SetRegions(region);
    image->Allocate(true);
    std::string vendor = c.vendor;
    DicomFloatImage::Pointer oriented;
    const Captured console = capture_console([&] { oriented = orient_image_by_vendor(image, vendor, c.image_type); });
    EXPECT_EQ(c.canonical, vendor);
    EXPECT_EQ(0u, console.out.find(c.note));
    EXPECT_EQ(-1, oriented->GetDirection()[0][0]);
    EXPECT_EQ(-1, oriented->GetDirection()[1][1]);
    EXPECT_EQ(1, oriented->GetDirection()[2][2]);
    EXPECT_NE(std::string::npos, console.out.find("-1 0 0\n0 -1 0\n0 0 1\n"));
  }
}

// A slice whose file is cut short between the reading of its header and of
// its voxels gives what ITK reads from the cut file, not stale memory.
TEST(FvkDicomLoader, ASliceCutShortAfterItsHeaderWasReadGivesWhatItkReadsOfIt) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  TVX::testing::TempDir folder;
  for (const auto& entry : fs::directory_iterator(test_data_path("dicom/philips_ct_ax8")))
    fs::copy_file(entry.path(), folder.file(entry.path().filename().string()));
  fvkDicomSeriesVoxels voxels;
  std::vector<std::string> files;
  ASSERT_TRUE(voxels.ReadFolder(folder.path(), files));
  fs::resize_file(files[3], fs::file_size(files[3]) - 1000);
  expect_same_volume(plain_itk_volume(folder.path(), ""), voxels.RescaleToUnsignedShort());
}

// The counts the helper makes while it writes the voxels (from the stored
// words, or from GDCM's decoded slices) are those of the voxels the program
// gets, so that the program need not count them again.
TEST(FvkDicomLoader, TheHelpersValueCountsAreThoseOfTheVoxelsItGives) {
  OMBRELIS_REQUIRE_DATA("dicom/d2n/generic/compressed_jpeg/001");
  for (const char* relative : {"philips_ct_ax8", "d2n/siemens/anatomical/001", "d2n/generic/compressed_jpeg/001"}) {
    SCOPED_TRACE(relative);
    fvkDicomLoader loader;
    capture_console([&] { ASSERT_TRUE(loader.Load(test_data_path(std::string("dicom/") + relative))); });
    vtkSmartPointer<vtkImageData> image;
    image.TakeReference(convert_itk_to_vtk(loader.Image));
    const VoxelValueCounts given(image, loader.ValueCounts);
    ASSERT_TRUE(given.Counted());
    int64_t voxels = 0, given_voxels = 0;
    EXPECT_EQ(VoxelValueCounts(image).Histogram(0, 1, 65536, voxels), given.Histogram(0, 1, 65536, given_voxels));
    EXPECT_EQ(voxels, given_voxels);
  }
}

// The parallel reader writes each voxel straight to its turned place: the
// same volume as ITK's orientation filter gives, for every way a series can
// lie (axial, coronal, sagittal, oblique; the coronal one also through a
// buffer of the caller's).
TEST(FvkDicomLoader, VoxelsRescaledToTheirTurnedPlaceEqualItksOrientationFilter) {
  OMBRELIS_REQUIRE_DATA("dicom/d2n");
  for (const char* relative : {"philips_ct_ax8", "d2n/philips/anatomical/001", "d2n/siemens/anatomical/001",
                               "d2n/hitachi/anatomical/001"}) {
    SCOPED_TRACE(relative);
    const std::string folder = test_data_path(std::string("dicom/") + relative);
    fvkDicomLoader loader;
    std::vector<unsigned short> memory;
    capture_console([&] {
      ASSERT_TRUE(loader.LoadInProcess(folder, [&](size_t count) {
        memory.resize(count);
        return memory.data();
      }));
    });
    EXPECT_EQ(memory.data(), loader.Image->GetBufferPointer());
    expect_same_volume(plain_itk_volume(folder, "LPI"), loader.Image);
  }
}

TEST(FvkDicomLoader, ConvertToVtkKeepsGeometryAndVoxelsWithIdentityDirection) {
  auto image = DicomImage::New();
  DicomImage::RegionType region;
  region.SetSize({{3, 2, 2}});
  image->SetRegions(region);
  image->Allocate();
  for (unsigned short i = 0; i < 12; ++i)
    image->GetBufferPointer()[i] = static_cast<unsigned short>(i * 1000);
  image->SetSpacing(itk::Vector<double, 3>(std::array<double, 3>{0.5, 0.75, 2.0}.data()));
  const double origin[3] = {-10, 20, 30.5};
  image->SetOrigin(origin);
  DicomImage::DirectionType tilted;
  tilted.SetIdentity();
  tilted[1][1] = -1;
  image->SetDirection(tilted);

  vtkSmartPointer<vtkImageData> converted;
  converted.TakeReference(convert_itk_to_vtk(image));
  ASSERT_TRUE(converted);
  int dims[3];
  converted->GetDimensions(dims);
  EXPECT_EQ(3, dims[0]);
  EXPECT_EQ(2, dims[2]);
  EXPECT_DOUBLE_EQ(0.75, converted->GetSpacing()[1]);
  EXPECT_DOUBLE_EQ(30.5, converted->GetOrigin()[2]);
  EXPECT_TRUE(converted->GetDirectionMatrix()->IsIdentity());
  EXPECT_EQ(VTK_UNSIGNED_SHORT, converted->GetScalarType());
  EXPECT_EQ(11000, converted->GetScalarComponentAsDouble(2, 1, 1, 0));
  EXPECT_EQ(nullptr, convert_itk_to_vtk(nullptr));
}

// One file that makes GDCM abort used to fail its whole folder: it is found,
// left out and named, and the series loads from the other files. (A file of
// a smaller series of its own is not read at all, and named as that series.)
TEST(FvkDicomLoader, AFileThatAbortsTheDicomLibraryIsLeftOutAndNamed) {
  OMBRELIS_REQUIRE_DATA("dicom/pydicom_data/liver_rle.dcm");
  const char* crashers[] = {"dicom/pydicom/rtdose_1frame.dcm", "dicom/pydicom_data/liver_rle.dcm",
                            "dicom/pydicom_data/JLSL_08_07_0_1F.dcm",
                            "dicom/pydicom/dicomdirtests/DICOMDIR-nooffset"};
  const std::string series = test_data_path("dicom/philips_ct_ax8");
  for (const char* crasher : crashers) {
    SCOPED_TRACE(crasher);
    TVX::testing::TempDir folder;
    for (const auto& entry : fs::directory_iterator(series))
      fs::copy_file(entry.path(), folder.file(entry.path().filename().string()));
    const std::string bad = fs::path(crasher).filename().string();
    fs::copy_file(test_data_path(crasher), folder.file(bad));
    fvkDicomLoader loader;
    bool loaded = false;
    const Captured console = capture_console([&] { loaded = loader.Load(folder.path()); });
    ASSERT_TRUE(loaded) << console.err;
    EXPECT_EQ(8u, loader.Image->GetLargestPossibleRegion().GetSize()[2]);
    EXPECT_LE(loader.LeftOut.size(), 1u);
    ASSERT_FALSE(loader.Notes.empty());
    EXPECT_NE(std::string::npos, loader.Notes.front().find(bad));
    EXPECT_NE(std::string::npos, loader.Notes.front().find(" left out"));
    EXPECT_NE(std::string::npos, console.out.find(loader.Notes.front()));
    expect_same_volume(plain_itk_volume(series, "LPI"), loader.Image);
  }
}

// The second file the library aborts on ends the helper while it reads
// through its folder of links: that folder goes all the same.
TEST(FvkDicomLoader, AHelperEndedDuringARetryLeavesNoTemporaryFolder) {
  // A file the library aborts on that belongs to no smaller series of its
  // own, so that it is read with the CT's slices, twice.
  const char* const crasher = "dicom/pydicom/dicomdirtests/DICOMDIR-nooffset";
  OMBRELIS_REQUIRE_DATA(crasher);
  TVX::testing::TempDir folder, temporary;
  for (const auto& entry : fs::directory_iterator(test_data_path("dicom/philips_ct_ax8")))
    fs::copy_file(entry.path(), folder.file(entry.path().filename().string()));
  for (const char* name : {"DICOMDIR-nooffset", "DICOMDIR-nooffset-again"})
    fs::copy_file(test_data_path(crasher), folder.file(name));
  const char* const old_tmpdir = std::getenv("TMPDIR");
  const std::string kept = old_tmpdir ? old_tmpdir : "";
  ::setenv("TMPDIR", temporary.path().c_str(), 1);
  fvkDicomLoader loader;
  bool loaded = false;
  const Captured console = capture_console([&] { loaded = loader.Load(folder.path()); });
  old_tmpdir ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
  ASSERT_TRUE(loaded) << console.err;
  EXPECT_EQ(2u, loader.LeftOut.size());
  EXPECT_TRUE(fs::is_empty(temporary.path()));
}

// The shared folders of odd files, several of which abort GDCM: each answers
// in bounded time, naming every file it left out.
TEST(FvkDicomLoader, FoldersOfManyOddFilesAnswerAndNameWhatTheyLeaveOut) {
  OMBRELIS_REQUIRE_DATA("dicom/pydicom_data");
  for (const char* relative : {"dicom/pydicom", "dicom/pydicom_data"}) {
    SCOPED_TRACE(relative);
    fvkDicomLoader loader;
    const auto start = std::chrono::steady_clock::now();
    const Captured console = capture_console([&] { loader.Load(test_data_path(relative)); });
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              60.0 * TVX::testing::wait_scale());
    for (const std::string& name : loader.LeftOut)
      EXPECT_NE(std::string::npos, console.out.find(name + " left out")) << console.out;
    EXPECT_LE(static_cast<int>(loader.LeftOut.size()), helper_limits().MaxFilesLeftOut);
  }
}
