// FILE / Export / Volume..., Slice..., Surface... and Remove Overlapped
// Slices...: the files each writes, read back by our own import and by a
// peer reader (VTK, ITK, dcmtk); what an unwritable folder, a loaded file and
// an existing file do to them.
#include "Fle_Box.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "FileEdits.h"
#include "FltkTestKit.h"
#include "MeshReaders.h"
#include "ScratchHome.h"
#include "ScriptedNativeChooser.h"
#include "SmallDisk.h"
#include "StatusRecord.h"
#include "fvkExportCommands.h"
#include "fvkExportFiles.h"
#include "fvkImportCommands.h"
#include "fvkPanelCommands.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageSeriesReader.h>
#include <itkMetaImageIO.h>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCellArray.h>
#include <vtkLODActor.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkSmartPointer.h>
#include <vtkVRMLImporter.h>
#include <vtkXMLImageDataReader.h>

#include <opencv2/imgcodecs.hpp>
#include <pugixml.hpp>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "DialogAnswers.h" // after gtest and VTK: it brings in X11 macros

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

// Takes the bytes as they are, with no newline conversion. A file that can't be opened gives an
// empty string, so comparing it with expected content fails rather than throws.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search goes on one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

// Voxels as doubles, x fastest, with the grid they lie on.
struct Voxels {
  std::vector<int> size;
  std::vector<double> spacing;
  std::vector<double> values;
  // Exact comparison, with no tolerance on spacing or values: the exports are expected to be
  // lossless. The origin isn't held here, so it takes no part in the comparison.
  bool operator==(const Voxels& other) const {
    return size == other.size && spacing == other.spacing && values == other.values;
  }
};
// GoogleTest prints a Voxels through this operator when an EXPECT_EQ fails. Values are given as a
// count, so two volumes that differ in a single voxel print the same text.
std::ostream& operator<<(std::ostream& out, const Voxels& v) {
  out << "size";
  for (int n : v.size)
    out << " " << n;
  out << ", spacing";
  for (double s : v.spacing)
    out << " " << s;
  return out << ", " << v.values.size() << " values";
}

// A null image, or one without point scalars, gives an empty Voxels. Two empty ones compare equal,
// so a test should check the number of values loaded before it relies on a comparison.
Voxels voxels_of(vtkImageData* image) {
  Voxels voxels;
  if (!image || !image->GetPointData()->GetScalars())
    return voxels;
  int dimensions[3];
  image->GetDimensions(dimensions);
  voxels.size.assign(dimensions, dimensions + 3);
  voxels.spacing.assign(image->GetSpacing(), image->GetSpacing() + 3);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  // GetTuple1 turns whatever type the array stores into a double, which holds integers of up to 32
  // bits exactly. Volumes kept in different voxel types can thus be compared by value.
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
    voxels.values.push_back(scalars->GetTuple1(i));
  return voxels;
}

Voxels voxels_read_by_vtk(const std::string& path) {
  auto reader = vtkSmartPointer<vtkXMLImageDataReader>::New();
  reader->SetFileName(path.c_str());
  reader->Update();
  // The reader owns its output. voxels_of copies the numbers out before the reader is released at
  // the end of this function.
  return voxels_of(reader->GetOutput());
}

Voxels voxels_read_by_itk(const std::string& path) {
  using Image = itk::Image<double, 3>;
  auto reader = itk::ImageFileReader<Image>::New();
  reader->SetFileName(path);
  // Naming the MetaImage reader here keeps ITK from choosing one through its registered factories,
  // so the file has to be real MetaImage whatever its extension.
  reader->SetImageIO(itk::MetaImageIO::New());
  Voxels voxels;
  try {
    reader->Update();
  } catch (const itk::ExceptionObject& error) {
    // ASSERT macros need a function that returns void, so the failure is recorded without leaving
    // the test. The empty Voxels returned then also fails the caller's comparison with loaded
    // data.
    ADD_FAILURE() << path << ": " << error.GetDescription();
    return voxels;
  }
  Image* image = reader->GetOutput();
  const auto size = image->GetLargestPossibleRegion().GetSize();
  for (unsigned axis = 0; axis < 3; ++axis) {
    voxels.size.push_back(static_cast<int>(size[axis]));
    voxels.spacing.push_back(image->GetSpacing()[axis]);
  }
  // ITK's buffer is contiguous with x fastest, the same order as the VTK point scalars in
  // voxels_of, so both lists can be compared element by element.
  const double* first = image->GetBufferPointer();
  voxels.values.assign(first, first + image->GetLargestPossibleRegion().GetNumberOfPixels());
  return voxels;
}

// The box, in DICOM patient coordinates (LPS), that plain ITK gives the
// voxels of a series, widened by half the largest spacing.
std::array<double, 6> patient_box_by_itk(const std::string& folder) {
  using Image = itk::Image<float, 3>;
  auto names = itk::GDCMSeriesFileNames::New();
  names->SetDirectory(folder);
  auto reader = itk::ImageSeriesReader<Image>::New();
  reader->SetImageIO(itk::GDCMImageIO::New());
  reader->SetFileNames(names->GetInputFileNames());
  // Works out size, spacing, origin and direction without loading the voxels; the box needs
  // nothing more.
  reader->UpdateOutputInformation();
  const Image* image = reader->GetOutput();
  const auto size = image->GetLargestPossibleRegion().GetSize();
  // Index positions are voxel centres, so the outer voxels reach half a spacing further. Taking
  // the largest spacing covers a tilted grid too: spacings of 0.5, 0.5 and 3 give a margin of 1.5
  // on all three axes.
  const double margin = *std::max_element(image->GetSpacing().Begin(), image->GetSpacing().End()) / 2;
  // Stored as min, max for x, y and z, the order VTK uses for bounds. The limits start inside out
  // so that the first corner replaces them all.
  std::array<double, 6> box = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
  // The three bits of corner choose the first or the last index on x, y and z: 5 is binary 101, so
  // x last, y first, z last. All eight are visited because a tilted direction matrix can put an
  // extreme at any of them.
  for (int corner = 0; corner < 8; ++corner) {
    Image::IndexType index;
    for (unsigned axis = 0; axis < 3; ++axis)
      index[axis] = (corner >> axis & 1) ? static_cast<long>(size[axis]) - 1 : 0;
    Image::PointType p;
    image->TransformIndexToPhysicalPoint(index, p);
    for (unsigned axis = 0; axis < 3; ++axis) {
      box[2 * axis] = std::min(box[2 * axis], p[axis] - margin);
      box[2 * axis + 1] = std::max(box[2 * axis + 1], p[axis] + margin);
    }
  }
  return box;
}

// Both arguments are ordered min, max for each axis. Bounds that just touch the box count as
// inside.
bool box_holds(const std::array<double, 6>& box, const double bounds[6]) {
  for (int axis = 0; axis < 3; ++axis)
    if (bounds[2 * axis] < box[2 * axis] || bounds[2 * axis + 1] > box[2 * axis + 1])
      return false;
  return true;
}

// Numbers go out with the stream's default six significant digits. Comparing two of these texts,
// as the patient coordinates test does, therefore ignores differences below that precision.
std::string text_of(const double bounds[6]) {
  std::ostringstream text;
  for (int i = 0; i < 6; ++i)
    text << bounds[i] << " ";
  return text.str();
}

// Triangles a mesh gives once its polygons are cut into triangles.
vtkIdType triangles_of(vtkPolyData* mesh) {
  // A polygon of n corners makes n - 2 triangles: a triangle counts 1, a quad 2. A mesh keeps its
  // count when a writer splits its quads, so it can be compared across formats that store polygons
  // differently. Triangle strips are not counted.
  vtkIdType triangles = 0;
  vtkCellArray* polygons = mesh->GetPolys();
  for (vtkIdType cell = 0; cell < polygons->GetNumberOfCells(); ++cell)
    triangles += polygons->GetCellSize(cell) - 2;
  return triangles;
}

// Reader is a VTK reader class with SetFileName. The smart pointer returned holds its own
// reference, so the mesh outlives the reader that made it.
template <class Reader> vtkSmartPointer<vtkPolyData> read_by_vtk(const std::string& path) {
  auto reader = vtkSmartPointer<Reader>::New();
  reader->SetFileName(path.c_str());
  reader->Update();
  return reader->GetOutput();
}

// TakeReference takes over the reference the caller already holds instead of adding one, so a mesh
// returned by our readers is freed with the smart pointer. A null mesh stays null, which the tests
// check for.
vtkSmartPointer<vtkPolyData> adopt(vtkPolyData* mesh) {
  vtkSmartPointer<vtkPolyData> owned;
  owned.TakeReference(mesh);
  return owned;
}

// A folder nothing can be written into, for root too: a path through a
// regular file.
std::string unwritable_folder(const TempDir& dir) {
  // The regular file "a_file" stays behind in the folder, so a test that lists the folder
  // afterwards has to expect it. Calling this again rewrites the same file and returns the same
  // path.
  write_file(dir.file("a_file"), "x");
  return dir.file("a_file/folder");
}

const char* const export_failed = "Something went wrong, couldn't export!";

// Drives the real menu callbacks against a real window, with the file choosers and dialogs
// answered by script. Answers must be queued before a command runs, because the command asks for
// them while it runs; the outcome is then read from the status bar and from the files in dir.
class Exports : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    window.show();
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no command runs against a
    // window that never appeared.
    ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); }, 5));
  }

  void run(void (*command)(Fl_Widget*, void*), const std::string& chosen) {
    // Clears the message of an earlier command. What status() returns afterwards then comes from
    // this command, or is empty if it said nothing.
    window.status_bar->show_message("", 1);
    choosers.answer(ChooserAnswer::choose({chosen}));
    command(window.menu_bar, &window);
  }
  fvkVolume* load_image_file(const std::string& relative) {
    const std::string path = test_data_path(relative);
    // The extension is passed without its dot: ".vti" becomes "vti". The path must have an
    // extension, since substr(1) throws on an empty string.
    return window.VolumeWindow->AddImageFileVolume(fs::path(path).filename().string(), path,
                                                   fs::path(path).extension().string().substr(1));
  }
  // size holds the three dimensions, x first; its data() pointer is handed on, so fewer than three
  // would be read past the end. Spacing is 1 and the origin 0 on each axis.
  fvkVolume* load_raw(const std::string& path, const std::string& type, std::vector<double> size) {
    const double spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
    return window.VolumeWindow->AddRawVolume(fs::path(path).filename().string(), path, type, size.data(),
                                             spacing, origin);
  }
  void load_meshes(const std::vector<std::string>& relatives) {
    std::vector<std::string> paths;
    for (const std::string& relative : relatives)
      paths.push_back(test_data_path(relative));
    // This goes through the chooser, so it adds an entry to choosers.requests. Tests that count
    // requests after loading meshes have to start from the count at that point.
    choosers.answer(ChooserAnswer::choose(paths));
    add_surface_cb(window.menu_bar, &window);
  }
  // Imports a volume file through FILE / Add Raw Volume... and returns it.
  fvkVolume* import_back(const std::string& path) {
    // The number is copied first because volumes() refers to the live list. A result other than
    // exactly one new volume gives nullptr, and callers print status() to show the reason.
    const std::size_t before = volumes().size();
    run(add_raw_volume_cb, path);
    return volumes().size() == before + 1 ? volumes().back() : nullptr;
  }
  std::string status() const { return window.status_bar->message_box->text; }
  fvkVolumeList& volumes() { return window.VolumeWindow->Volumes; }
  fvkSurfaceList& surfaces() { return window.PolyWindow->Surfaces; }

  // Members are built in this order and destroyed in reverse: the window comes last, once the
  // scratch home and the scripted answers are in place, and is gone before any of them is taken
  // down.
  ScratchHome home;
  TempDir dir;
  ScriptedChoosers choosers;
  DialogAnswers dialogs;
  ModalWatchdog watchdog{120};
  fvkMainWindow window{0, nullptr, 1000, 700};
};

} // namespace

TEST(ExportNames, EveryExportNamesItsFilesAfterTheChosenBaseAndTheObjectsPosition) {
  struct VolumeCase {
    const char* chosen;
    std::size_t count;
    // Parallel lists with one entry per volume. An empty raw name means the voxels lie in the
    // header file itself, as in .vti and .mha.
    std::vector<std::string> headers, raws;
  };
  // A single volume keeps the chosen base name, while several get _0, _1 and so on. A .vol name
  // becomes an .mhd and .raw pair. From "scan.v2.MHD" both ".v2" and ".MHD" are dropped and the
  // type is written in lower case. The dot in the folder of "/d.v2/head" is no extension, so that
  // name plans no files, just like .nii.
  const VolumeCase volume_cases[] = {
      {"/d/head.vti", 1, {"/d/head.vti"}, {""}},
      {"/d/head.mhd", 1, {"/d/head.mhd"}, {"/d/head.raw"}},
      {"/d/a.vol", 1, {"/d/a.mhd"}, {"/d/a.raw"}},
      {"/d/b.vol", 2, {"/d/b_0.mhd", "/d/b_1.mhd"}, {"/d/b_0.raw", "/d/b_1.raw"}},
      {"/d/a.mha", 2, {"/d/a_0.mha", "/d/a_1.mha"}, {"", ""}},
      {"/d/scan.v2.MHD", 3, {"/d/scan_0.mhd", "/d/scan_1.mhd", "/d/scan_2.mhd"},
       {"/d/scan_0.raw", "/d/scan_1.raw", "/d/scan_2.raw"}},
      {"/d/two.vti", 2, {"/d/two_0.vti", "/d/two_1.vti"}, {"", ""}},
      {"/d/head.nii", 1, {}, {}},
      {"/d.v2/head", 1, {}, {}},
  };
  for (const VolumeCase& c : volume_cases) {
    std::vector<std::string> headers, raws;
    for (const VolumeExportFiles& files : volume_export_files(c.chosen, c.count)) {
      headers.push_back(files.header);
      raws.push_back(files.raw);
    }
    EXPECT_EQ(headers, c.headers) << c.chosen;
    EXPECT_EQ(raws, c.raws) << c.chosen;
  }

  struct SurfaceCase {
    const char* chosen;
    SurfaceExportKind kind;
    std::vector<std::string> files;
  };
  // Planned for two surfaces. STL and PLY write one file per surface; OBJ writes one pair for the
  // whole scene, without a number; VRML, X3D and Inventor write one scene file numbered _0. A
  // missing extension means STL and gets ".stl", an unknown one such as .xyz is kept but written
  // as STL, and .rib plans nothing.
  const SurfaceCase surface_cases[] = {
      {"/d/mesh.ply", SurfaceExportKind::Ply, {"/d/mesh_0.ply", "/d/mesh_1.ply"}},
      {"/d.x/mesh", SurfaceExportKind::Stl, {"/d.x/mesh_0.stl", "/d.x/mesh_1.stl"}},
      {"/d/mesh.STL", SurfaceExportKind::Stl, {"/d/mesh_0.stl", "/d/mesh_1.stl"}},
      {"/d/mesh.xyz", SurfaceExportKind::Stl, {"/d/mesh_0.xyz", "/d/mesh_1.xyz"}},
      {"/d/scene.obj", SurfaceExportKind::Obj, {"/d/scene.obj", "/d/scene.mtl"}},
      {"/d/scene.wrl", SurfaceExportKind::Vrml, {"/d/scene_0.wrl"}},
      {"/d/scene.x3d", SurfaceExportKind::X3d, {"/d/scene_0.x3d"}},
      {"/d/scene.iv", SurfaceExportKind::Iv, {"/d/scene_0.iv"}},
      {"/d/scene.rib", SurfaceExportKind::Nothing, {}},
  };
  for (const SurfaceCase& c : surface_cases) {
    const SurfaceExportPlan plan = surface_export_plan(c.chosen, 2);
    EXPECT_EQ(plan.kind, c.kind) << c.chosen;
    EXPECT_EQ(plan.files, c.files) << c.chosen;
  }
  // The OBJ plan also carries the path without its extension, which scene.obj and scene.mtl share.
  EXPECT_EQ(surface_export_plan("/d/scene.obj", 2).prefix, "/d/scene");

  // Slices are counted per axis: 2 on x give s0 and s1, 1 on y gives c0, 3 on z give a0 to a2, six
  // files in all. Of the chosen path the folder is used and the name "img" is dropped; with no
  // extension chosen, .jpg is taken. The volume's name keeps its own ".vti".
  const int size[3] = {2, 1, 3};
  EXPECT_EQ(slice_export_files("/d.x/img", "heart.vti", size),
            (std::vector<std::string>{"/d.x/heart.vti_s0.jpg", "/d.x/heart.vti_s1.jpg", "/d.x/heart.vti_c0.jpg",
                                      "/d.x/heart.vti_a0.jpg", "/d.x/heart.vti_a1.jpg", "/d.x/heart.vti_a2.jpg"}));
}

TEST(ExportNames, ALoadedFileIsFoundUnderAnySpellingOfItsPathAndAHeaderBringsItsData) {
  TempDir dir;
  write_file(dir.file("head.mhd"), "ObjectType = Image\nNDims = 3\nElementDataFile = head.raw\n");
  write_file(dir.file("local.mha"), "ObjectType = Image\nElementDataFile = LOCAL\n");
  write_file(dir.file("head.raw"), "voxels");
  // The folder has to exist for "sub/../head.raw" to resolve to head.raw on disk further down.
  fs::create_directories(dir.file("sub"));
  fs::create_symlink(dir.file("head.raw"), dir.file("link.raw"));

  // ElementDataFile is relative to the header, so the data file comes back with the header's
  // folder in front. LOCAL means the voxels follow in the same file, and a path that doesn't exist
  // is returned on its own.
  EXPECT_EQ(volume_source_files(dir.file("head.mhd")),
            (std::vector<std::string>{dir.file("head.mhd"), dir.file("head.raw")}));
  EXPECT_EQ(volume_source_files(dir.file("local.mha")), std::vector<std::string>{dir.file("local.mha")});
  EXPECT_EQ(volume_source_files(dir.file("series")), std::vector<std::string>{dir.file("series")});
  // A header swapped for a pipe, or for a line that never ends, since it was loaded.
  ASSERT_EQ(0, ::mkfifo(dir.file("pipe.mhd").c_str(), 0600));
  // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here.
  // The header must be answered for without waiting on it, so its path comes back alone.
  EXPECT_EQ(volume_source_files(dir.file("pipe.mhd")), std::vector<std::string>{dir.file("pipe.mhd")});
  write_file(dir.file("endless.mhd"), "ObjectType = Image\nComment = ");
  // Growing the file fills it with zero bytes, so the Comment line runs on for about 1.2 GB
  // without a newline. Reading it whole would take that much memory.
  fs::resize_file(dir.file("endless.mhd"), 1200000000);
  EXPECT_EQ(volume_source_files(dir.file("endless.mhd")), std::vector<std::string>{dir.file("endless.mhd")});

  const std::vector<std::string> sources = volume_source_files(dir.file("head.mhd"));
  // Three of these lead to a loaded file by another spelling: through "..", through a symbolic
  // link and through "./". The last two name files that are neither loaded nor on disk.
  const std::vector<std::string> targets = {dir.file("sub/../head.raw"), dir.file("link.raw"),
                                            dir.file("./head.mhd"), dir.file("head_0.raw"), dir.file("new.vti")};
  // Matches come back in the order and spelling of the targets, not as the resolved path, so a
  // message can show the name the export would use.
  EXPECT_EQ(files_among(targets, sources),
            (std::vector<std::string>{dir.file("sub/../head.raw"), dir.file("link.raw"), dir.file("./head.mhd")}));
  EXPECT_EQ(existing_files(targets),
            (std::vector<std::string>{dir.file("sub/../head.raw"), dir.file("link.raw"), dir.file("./head.mhd")}));

  // Six files: the first four are named and the rest summed up as "and 2 more", so /d/e, the
  // fifth, must not appear. The angle brackets of the first name have to come out escaped.
  const std::string question = replace_files_question({"/d/a<1>.vti", "/d/b.vti", "/d/c", "/d/d", "/d/e", "/d/f"});
  EXPECT_NE(question.find("6 files exist already"), std::string::npos) << question;
  EXPECT_NE(question.find("/d/a&lt;1&gt;.vti"), std::string::npos) << question;
  EXPECT_NE(question.find("and 2 more"), std::string::npos) << question;
  EXPECT_EQ(question.find("/d/e"), std::string::npos) << question;
}

TEST_F(Exports, AVolumeWrittenAsVtiMhdOrMhaReadsBackTheSameThroughOurImportAndVtkOrItk) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* heart = load_image_file("volumes/heart.vti");
  ASSERT_TRUE(heart);
  const Voxels loaded = voxels_of(heart->ImageData);
  // 12288 voxels. Without this check two empty results would compare equal below and the test
  // would pass on nothing.
  ASSERT_EQ(loaded.values.size(), 32u * 32 * 12);

  fs::create_directories(dir.file("vti"));
  {
    // The record must exist before the command starts, since the progress messages appear while it
    // runs and are replaced by the final one.
    const StatusRecord record(window);
    run(export_volume_cb, dir.file("vti/head.vti"));
    const std::vector<int> percents = record.Percents("Exporting heart.vti... ");
    // Fatal, because back() below must not be called on an empty list. Two steps or more show that
    // progress was reported during the writing and not just at its end.
    ASSERT_GE(percents.size(), 2u) << "progress steps seen while writing";
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
  }
  // load_image_file adds the volume directly, without a chooser, so the export's request is the
  // first one.
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].type, Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  EXPECT_EQ(choosers.requests[0].preset, std::optional<std::string>("volume.vti"));
  EXPECT_EQ(status(), "Volume has been exported successfully!");
  // The whole folder is compared, so a temporary file left beside the export would show up here.
  EXPECT_EQ(files_in(dir.file("vti")), std::vector<std::string>{"head.vti"});
  EXPECT_EQ(voxels_read_by_vtk(dir.file("vti/head.vti")), loaded);

  // MetaImage: a header and its data file, or one .mha file.
  // (MetaImage writes the header of a separate data file under .mhd.)
  const std::pair<const char*, std::vector<std::string>> metaimages[] = {
      {"mhd", {"head.mhd", "head.raw"}}, {"vol", {"head.mhd", "head.raw"}}, {"mha", {"head.mha"}}};
  for (const auto& [extension, written] : metaimages) {
    const std::string folder = dir.file(extension);
    fs::create_directories(folder);
    run(export_volume_cb, folder + "/head." + extension);
    EXPECT_EQ(status(), "Volume has been exported successfully!") << extension;
    EXPECT_EQ(files_in(folder), written) << extension;
    // The header comes first in each list and is the file to open; for "vol" that is head.mhd, not
    // the name that was chosen.
    EXPECT_EQ(voxels_read_by_itk(folder + "/" + written.front()), loaded) << extension;
  }

  // Imports wait until the exports are done. An import adds a volume to the window, and with two
  // volumes the next export would write head_0 and head_1 instead of head.
  for (const char* exported : {"vti/head.vti", "mhd/head.mhd", "mha/head.mha"}) {
    fvkVolume* back = import_back(dir.file(exported));
    ASSERT_TRUE(back) << exported << ": " << status();
    EXPECT_EQ(voxels_of(back->ImageData), loaded) << exported;
  }
}

// Names are outside text: a '%' is never a format, spaces and numbers are
// never a slice pattern. The header keeps the name as given; a '%' in the
// data file's name would make MetaImage read it as a pattern.
TEST_F(Exports, NamesWithPercentSignsSpacesAndNumbersAreWrittenAsGivenAndReadBack) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* heart = load_image_file("volumes/heart.vti");
  ASSERT_TRUE(heart);
  const Voxels loaded = voxels_of(heart->ImageData);
  struct Case {
    const char* chosen;
    std::vector<std::string> written;
  };
  // In the .mhd rows the header keeps its '%' and the data file gets '_' in its place: "img%s.mhd"
  // goes with "img_s.raw". An .mha has no separate data file, so its name is left alone.
  const Case cases[] = {
      {"scan 1 2 1.mhd", {"scan 1 2 1.mhd", "scan 1 2 1.raw"}},
      {"img%s.mhd", {"img%s.mhd", "img_s.raw"}},
      {"%n%n%n%n.mhd", {"%n%n%n%n.mhd", "_n_n_n_n.raw"}},
      {"slice%03d 1 3 1.mhd", {"slice%03d 1 3 1.mhd", "slice_03d 1 3 1.raw"}},
      {"100%.mha", {"100%.mha"}},
      {"img%s 1 2 1.mha", {"img%s 1 2 1.mha"}},
  };
  // The case's place in the array names its folder, which keeps '%' and spaces out of the folder
  // name. The argument must be a reference into cases, as in both loops; a copy would make the
  // subtraction meaningless.
  const auto folder_of = [&](const Case& c) { return dir.file(std::to_string(&c - cases)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    fs::create_directories(folder_of(c));
    run(export_volume_cb, folder_of(c) + "/" + c.chosen);
    EXPECT_EQ(status(), "Volume has been exported successfully!");
    std::vector<std::string> written = c.written;
    std::sort(written.begin(), written.end());
    EXPECT_EQ(files_in(folder_of(c)), written);
  }
  // Read back once all are written: each import adds a volume to export.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    fvkVolume* back = import_back(folder_of(c) + "/" + c.chosen);
    ASSERT_TRUE(back) << status();
    EXPECT_EQ(voxels_of(back->ImageData), loaded);
  }
}

// Every voxel type of the raw dialog, imported, written as numbered
// MetaImage files and read back by ITK and by our import.
TEST_F(Exports, RawVolumesOfEveryVoxelTypeComeBackFromNumberedMetaImageFiles) {
  struct Type {
    const char* text;
    int bytes;
    bool is_signed, is_float;
  };
  // The order matters: a type's index is also the index of its volume, of its entry in loaded and
  // of its t_ file. The float row is marked signed so that it gets negative values too.
  const Type types[] = {{"Unsigned 8bit", 1, false, false}, {"Signed 8bit", 1, true, false},
                        {"Unsigned 16bit", 2, false, false}, {"Signed 16bit", 2, true, false},
                        {"Unsigned 32bit", 4, false, false}, {"Signed 32bit", 4, true, false},
                        {"Float 32bit", 4, true, true}};
  const int nx = 6, ny = 5, nz = 4;
  for (const Type& type : types) {
    std::string bytes;
    for (int i = 0; i < nx * ny * nz; ++i) {
      // With 120 voxels, the signed types run from -50 to 69, the float from -12.5 to 17.25 in
      // steps of 0.25, and the unsigned ones from 0 to 357.
      const double value = (type.is_signed ? i - 50 : i * 3) * (type.is_float ? 0.25 : 1);
      char voxel[4];
      if (type.is_float) {
        const float f = static_cast<float>(value);
        std::memcpy(voxel, &f, 4);
      } else {
        const int64_t n = static_cast<int64_t>(value);
        // Copies the low bytes of the number. That keeps -50 intact in a single byte, while
        // unsigned 8-bit values above 255 wrap: 357 is stored as 101.
        std::memcpy(voxel, &n, type.bytes); // little-endian host
      }
      bytes.append(voxel, type.bytes);
    }
    const std::string path = dir.file("type" + std::to_string(&type - types) + ".raw");
    write_file(path, bytes);
    ASSERT_TRUE(load_raw(path, type.text, {nx, ny, nz})) << type.text;
  }
  // Taken once all types are loaded and before anything is imported back, so entry i belongs to
  // types[i].
  std::vector<Voxels> loaded;
  for (fvkVolume* volume : volumes())
    loaded.push_back(voxels_of(volume->ImageData));
  // Voxel 5 of the unsigned types was written as 5 * 3 = 15, and voxel 0 of the signed ones as 0 -
  // 50 = -50.
  EXPECT_EQ(loaded[0].values[5], 15) << "unsigned 8-bit voxels are kept as they are";
  EXPECT_EQ(loaded[5].values[0], -50) << "signed 32-bit voxels are kept as they are";
  // The 16-bit input ran from -50 to 69. After loading, the lowest value is 0 and the highest lies
  // above 65000, so the export is compared with the loaded volume and not with the bytes of the
  // raw file.
  EXPECT_EQ(loaded[3].values.front(), 0) << "signed 16-bit voxels are rescaled";
  EXPECT_GT(loaded[3].values.back(), 65000) << "signed 16-bit voxels are rescaled";

  fs::create_directories(dir.file("out"));
  run(export_volume_cb, dir.file("out/t.nii"));
  EXPECT_EQ(status(), "Couldn't export a volume as \".nii\"! (choose a .vti, .mhd or .mha name)");
  EXPECT_TRUE(files_in(dir.file("out")).empty());

  run(export_volume_cb, dir.file("out/t.mhd"));
  EXPECT_EQ(status(), "Volumes have been exported successfully!");
  // A header and a data file for each of the seven types: 14 files.
  EXPECT_EQ(files_in(dir.file("out")).size(), 2 * std::size(types));
  for (std::size_t i = 0; i < std::size(types); ++i) {
    SCOPED_TRACE(types[i].text);
    const std::string header = dir.file("out/t_" + std::to_string(i) + ".mhd");
    EXPECT_TRUE(fs::exists(dir.file("out/t_" + std::to_string(i) + ".raw")));
    EXPECT_EQ(voxels_read_by_itk(header), loaded[i]);
    fvkVolume* back = import_back(header);
    ASSERT_TRUE(back) << status();
    EXPECT_EQ(voxels_of(back->ImageData), loaded[i]);
  }
}

TEST_F(Exports, SurfacesAndWholeScenesAreReadableByOurReadersAndVtks) {
  OMBRELIS_REQUIRE_DATA("meshes/Spider_binary.stl");
  OMBRELIS_REQUIRE_DATA("meshes/cube_binary.ply");
  load_meshes({"meshes/Spider_binary.stl", "meshes/cube_binary.ply"});
  ASSERT_EQ(surfaces().size(), 2u);
  // Borrowed pointers, valid as long as the surfaces stay loaded. The loading order sets the
  // numbering: mesh_0 is the spider and mesh_1 the cube.
  vtkPolyData* meshes[2] = {surfaces()[0]->PolyData, surfaces()[1]->PolyData};
  const vtkIdType all_triangles = triangles_of(meshes[0]) + triangles_of(meshes[1]);

  struct Case {
    const char* folder;
    const char* chosen;
    std::vector<std::string> written;
    std::function<void(const std::string& folder)> read_back;
  };
  // Builds the check for formats with one file per surface, comparing our reader and VTK's with
  // the loaded mesh. The returned lambda captures by value because it runs after this call has
  // ended and its parameters are gone.
  const auto per_surface = [&](auto ours, auto vtks, const char* extension) {
    return [=](const std::string& folder) {
      for (int i = 0; i < 2; ++i) {
        const std::string file = folder + "/mesh_" + std::to_string(i) + "." + extension;
        // Our reader hands over a mesh with a reference to release. adopt does that, also when an
        // ASSERT leaves the lambda early.
        vtkSmartPointer<vtkPolyData> by_us = adopt(ours(file, nullptr));
        ASSERT_TRUE(by_us) << file;
        EXPECT_EQ(triangles_of(by_us), triangles_of(meshes[i])) << file;
        EXPECT_EQ(triangles_of(vtks(file)), triangles_of(meshes[i])) << file;
      }
    };
  };
  const Case cases[] = {
      {"ply", "mesh.ply", {"mesh_0.ply", "mesh_1.ply"},
       per_surface(read_ply, read_by_vtk<vtkPLYReader>, "ply")},
      {"stl", "mesh", {"mesh_0.stl", "mesh_1.stl"},
       [&](const std::string& folder) {
         per_surface(read_stl, read_by_vtk<vtkSTLReader>, "stl")(folder);
         // Binary: an 80-byte header, the count, 50 bytes a triangle.
         for (int i = 0; i < 2; ++i)
           EXPECT_EQ(fs::file_size(folder + "/mesh_" + std::to_string(i) + ".stl"),
                     static_cast<std::uintmax_t>(84 + 50 * triangles_of(meshes[i])));
       }},
      {"obj", "scene.obj", {"scene.mtl", "scene.obj"},
       [&](const std::string& folder) {
         vtkSmartPointer<vtkPolyData> by_us = adopt(read_obj(folder + "/scene.obj"));
         ASSERT_TRUE(by_us);
         EXPECT_EQ(triangles_of(by_us), all_triangles);
         EXPECT_EQ(triangles_of(read_by_vtk<vtkOBJReader>(folder + "/scene.obj")), all_triangles);
         // One material for each of the two surfaces.
         EXPECT_EQ(count_of(read_file(folder + "/scene.mtl"), "newmtl"), 2u);
       }},
      {"wrl", "scene.wrl", {"scene_0.wrl"},
       [&](const std::string& folder) {
         auto importer = vtkSmartPointer<vtkVRMLImporter>::New();
         importer->SetFileName((folder + "/scene_0.wrl").c_str());
         importer->Update();
         ASSERT_TRUE(importer->GetRenderer());
         EXPECT_EQ(importer->GetRenderer()->GetActors()->GetNumberOfItems(), 2);
       }},
      {"x3d", "scene.x3d", {"scene_0.x3d"},
       [&](const std::string& folder) {
         pugi::xml_document document;
         ASSERT_TRUE(document.load_file((folder + "/scene_0.x3d").c_str()));
         EXPECT_EQ(document.select_nodes("//Shape").size(), 2u);
       }},
      {"iv", "scene.iv", {"scene_0.iv"},
       [&](const std::string& folder) {
         const std::string text = read_file(folder + "/scene_0.iv");
         // With a start of 0, rfind can match at the very beginning and nowhere else, so this
         // tests the prefix of the file.
         EXPECT_EQ(text.rfind("#Inventor V2.0 ascii", 0), 0u);
         // VTK's Inventor exporter also writes the view's hidden labels.
         EXPECT_GE(count_of(text, "IndexedFaceSet"), 2u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    const std::string folder = dir.file(c.folder);
    fs::create_directories(folder);
    run(export_surface_cb, folder + "/" + c.chosen);
    EXPECT_EQ(status(), "Surfaces have been exported successfully!");
    // The expected lists are written in sorted order, which is why scene.mtl stands before
    // scene.obj.
    EXPECT_EQ(files_in(folder), c.written);
    c.read_back(folder);
  }
  fs::create_directories(dir.file("rib"));
  // The plan for .rib is Nothing, so the command ends in the general failure message and the
  // folder stays empty.
  run(export_surface_cb, dir.file("rib/scene.rib"));
  EXPECT_EQ(status(), export_failed);
  EXPECT_TRUE(files_in(dir.file("rib")).empty());
}

// A surface made from a DICOM volume lies, once exported, inside the box
// plain ITK gives the series in patient coordinates; the view keeps showing
// it where it showed it.
TEST_F(Exports, SurfacesOfADicomVolumeAreWrittenInPatientMillimetres) {
  const std::string series = "dicom/philips_ct_ax8";
  OMBRELIS_REQUIRE_DATA(series);
  ASSERT_TRUE(window.VolumeWindow->AddDicomVolume("ct", test_data_path(series)));
  window.IsoSlider->value(300); // bone, in HU
  window.PreviewCheck->value(1);
  // Setting the value of an FLTK button in code doesn't call its callback, so it is called here by
  // hand, as a click would do.
  window.PreviewCheck->do_callback();
  extract_surface_cb(nullptr, &window);
  ASSERT_EQ(surfaces().size(), 1u) << status();
  vtkLODActor* actor = surfaces()[0]->LodActor;
  double shown[6];
  // An actor's bounds include its own placement, so these are the coordinates of the view, not
  // those of the mesh data alone.
  actor->GetBounds(shown);
  const std::array<double, 6> box = patient_box_by_itk(test_data_path(series));
  ASSERT_FALSE(box_holds(box, shown)) << "the view's frame is not the patient's: the test would tell nothing";

  // Pairs a chosen name with a function that reads the exported file back and fills in its bounds
  // as min, max per axis.
  const std::pair<const char*, std::function<void(const std::string& folder, double bounds[6])>> cases[] = {
      {"mesh.stl", [](const std::string& folder, double bounds[6]) {
         read_by_vtk<vtkSTLReader>(folder + "/mesh_0.stl")->GetBounds(bounds);
       }},
      {"mesh.ply", [](const std::string& folder, double bounds[6]) {
         read_by_vtk<vtkPLYReader>(folder + "/mesh_0.ply")->GetBounds(bounds);
       }},
      {"scene.obj", [](const std::string& folder, double bounds[6]) {
         read_by_vtk<vtkOBJReader>(folder + "/scene.obj")->GetBounds(bounds);
       }},
      // VTK 9.1's VRML importer takes the rotation's angle, given in
      // radians, for degrees: the mesh is read by VTK, its transform as VRML
      // defines it.
      {"scene.wrl", [](const std::string& folder, double bounds[6]) {
         auto importer = vtkSmartPointer<vtkVRMLImporter>::New();
         importer->SetFileName((folder + "/scene_0.wrl").c_str());
         importer->Update();
         ASSERT_EQ(importer->GetRenderer()->GetActors()->GetNumberOfItems(), 1);
         vtkActor* imported = importer->GetRenderer()->GetActors()->GetLastActor();
         const std::string text = read_file(folder + "/scene_0.wrl");
         double t[3], r[4];
         // The 12 skips the word "translation " and the 9 below skips "rotation ". The first
         // occurrence is the right one because the scene holds a single actor, as asserted above.
         std::istringstream(text.substr(text.find("translation ") + 12)) >> t[0] >> t[1] >> t[2];
         std::istringstream(text.substr(text.find("rotation ") + 9)) >> r[0] >> r[1] >> r[2] >> r[3];
         auto transform = vtkSmartPointer<vtkTransform>::New();
         transform->Translate(t);
         // VRML gives the axis first and then the angle in radians, while RotateWXYZ wants the
         // angle first and in degrees. vtkTransform premultiplies by default, so with Translate
         // called before it the points are turned first and then moved, the order VRML defines.
         transform->RotateWXYZ(vtkMath::DegreesFromRadians(r[3]), r[0], r[1], r[2]);
         auto placed = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
         placed->SetTransform(transform);
         // The mapper's input is the mesh as stored in the file, without the actor's placement, so
         // the transform read above is applied once and not on top of VTK's own.
         placed->SetInputData(vtkPolyData::SafeDownCast(imported->GetMapper()->GetInput()));
         placed->Update();
         placed->GetOutput()->GetBounds(bounds);
       }},
  };
  for (const auto& [chosen, read_bounds] : cases) {
    SCOPED_TRACE(chosen);
    const std::string folder = dir.file(chosen);
    fs::create_directories(folder);
    run(export_surface_cb, folder + "/" + chosen);
    EXPECT_EQ(status(), "Surfaces have been exported successfully!");
    // Set beforehand because a reader function can leave early through its ASSERT without filling
    // in the bounds.
    double written[6] = {0, 0, 0, 0, 0, 0};
    read_bounds(folder, written);
    EXPECT_TRUE(box_holds(box, written)) << text_of(written) << "not inside " << text_of(box.data());
    // The same size: placed, not reshaped.
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(written[2 * axis + 1] - written[2 * axis], shown[2 * axis + 1] - shown[2 * axis], 0.01);
    double after[6];
    actor->GetBounds(after);
    // The actor must stand where it stood before the export. Both texts carry six significant
    // digits, so smaller rounding differences don't count.
    EXPECT_EQ(text_of(after), text_of(shown));
  }
}

TEST_F(Exports, EverySliceOfEveryVolumeBecomesAnImageNamedAfterItsVolume) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  ASSERT_TRUE(load_image_file("volumes/heart.vti"));
  fs::create_directories(dir.file("png"));
  const StatusRecord record(window);
  // Of "img.png" the folder and the type are used; the files are named after the volume, such as
  // heart.vti_a5.png.
  run(export_slice_cb, dir.file("png/img.png"));
  // One step a percent of the 76 slices written.
  const std::vector<int> percents = record.Percents("Exporting the slices of heart.vti... ");
  EXPECT_GE(percents.size(), 50u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(choosers.requests.back().preset, std::optional<std::string>("img.jpg"));
  EXPECT_EQ(status(), "All slices have been exported!");
  EXPECT_EQ(files_in(dir.file("png")).size(), 32u + 32 + 12);
  // IMREAD_UNCHANGED keeps the channels as stored. By default imread turns a grey image into three
  // channels, and the CV_8UC1 check would fail. A missing file gives an empty image with 0
  // columns.
  const cv::Mat axial = cv::imread(dir.file("png/heart.vti_a5.png"), cv::IMREAD_UNCHANGED);
  EXPECT_EQ(axial.cols, 32);
  EXPECT_EQ(axial.type(), CV_8UC1);
}

// A chooser closed without a choice is a cancel, never a failure.
TEST_F(Exports, EachExportCancelledInItsChooserSaysCancelled) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("meshes/cube_binary.ply");
  ASSERT_TRUE(load_image_file("volumes/heart.vti"));
  load_meshes({"meshes/cube_binary.ply"});
  // Loading the mesh has already used the chooser once, so the four exports are counted from here.
  const std::size_t asked_before = choosers.requests.size();
  for (void (*command)(Fl_Widget*, void*) :
       {export_volume_cb, export_slice_cb, export_surface_cb, remove_overlapped_slices_cb}) {
    // Done by hand because run() queues a chosen file, and here the chooser has to be cancelled.
    window.status_bar->show_message("", 1);
    choosers.answer(ChooserAnswer::cancel());
    command(window.menu_bar, &window);
    EXPECT_EQ(status(), "Canceled to export!");
  }
  EXPECT_EQ(choosers.requests.size(), asked_before + 4);
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST_F(Exports, NothingToExportSaysSoWithoutAskingForAFile) {
  const std::pair<void (*)(Fl_Widget*, void*), const char*> cases[] = {
      {export_volume_cb, "Couldn't find dicom or volume data!"},
      {export_slice_cb, "Couldn't find dicom or volume data!"},
      {export_surface_cb, "Could not find any mesh surface!"},
  };
  for (const auto& [command, message] : cases) {
    command(window.menu_bar, &window);
    EXPECT_EQ(status(), message);
    // Without a window as its data the callback must simply return; nothing is expected beyond
    // surviving the call.
    command(window.menu_bar, nullptr);
  }
  EXPECT_TRUE(choosers.requests.empty());
}

// The chooser proposes a volume name that exports; a name of no volume
// type is refused with the types that work, before anything is written.
TEST_F(Exports, AVolumeNameWithoutAVolumeTypeIsRefusedWithTheTypesThatWork) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  ASSERT_TRUE(load_image_file("volumes/heart.vti"));
  // The valid name comes last. The listing after the loop then holds just volume.vti, which shows
  // that the two refused names left nothing behind.
  const std::pair<const char*, const char*> cases[] = {
      {"volume", "Couldn't export a volume without extension! (choose a .vti, .mhd or .mha name)"},
      {"volume.png", "Couldn't export a volume as \".png\"! (choose a .vti, .mhd or .mha name)"},
      {"volume.vti", "Volume has been exported successfully!"},
  };
  for (const auto& [name, message] : cases) {
    run(export_volume_cb, dir.file(name));
    EXPECT_EQ(status(), message) << name;
  }
  EXPECT_EQ(choosers.requests.front().preset, std::optional<std::string>("volume.vti"));
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"volume.vti"});
}

TEST_F(Exports, AnUnwritableFolderFailsEveryExportAndWritesNothing) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("meshes/cube_binary.ply");
  ASSERT_TRUE(load_image_file("volumes/heart.vti"));
  load_meshes({"meshes/cube_binary.ply"});
  const std::string folder = unwritable_folder(dir);
  // Covers both volume layouts, the slices and six surface formats, since a write error has to
  // travel back from different writers to the same message.
  const std::pair<void (*)(Fl_Widget*, void*), const char*> cases[] = {
      {export_volume_cb, "head.vti"},  {export_volume_cb, "head.mhd"},   {export_slice_cb, "img.png"},
      {export_surface_cb, "mesh.ply"}, {export_surface_cb, "mesh.stl"},  {export_surface_cb, "scene.obj"},
      {export_surface_cb, "scene.wrl"}, {export_surface_cb, "scene.x3d"}, {export_surface_cb, "scene.iv"},
  };
  for (const auto& [command, name] : cases) {
    run(command, folder + "/" + name);
    EXPECT_EQ(status(), export_failed) << name;
  }
  // Just the regular file that unwritable_folder made. No question was asked either, because none
  // of the targets exists.
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"a_file"});
  EXPECT_EQ(dialogs.answered, 0);
}

// On a disk that fills up halfway through, every export says it failed,
// the file it was to replace is as it was, and nothing partial is left; a
// link to a device is never written through.
TEST_F(Exports, AFullDiskFailsEveryExportAndKeepsTheOldFiles) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("meshes/Spider_binary.stl");
  ASSERT_TRUE(load_image_file("volumes/heart.vti"));
  load_meshes({"meshes/Spider_binary.stl"});
  // Placed over the test folder once the volume and the mesh are loaded, so the loading isn't held
  // up by the limited space.
  SmallDisk disk(dir.path(), 1 << 20);
  OMBRELIS_REQUIRE_SMALL_DISK(disk);
  const struct {
    void (*command)(Fl_Widget*, void*);
    const char* chosen;
    const char* replaced; // the old file the export would replace
  } cases[] = {
      {export_volume_cb, "head.vti", "head.vti"},   {export_volume_cb, "head.mha", "head.mha"},
      {export_volume_cb, "head.mhd", "head.raw"},   {export_slice_cb, "img.png", "heart.vti_a0.png"},
      {export_surface_cb, "mesh.ply", "mesh_0.ply"}, {export_surface_cb, "mesh.stl", "mesh_0.stl"},
      {export_surface_cb, "scene.obj", "scene.obj"}, {export_surface_cb, "scene.wrl", "scene.wrl"},
      {export_surface_cb, "scene.x3d", "scene.x3d"}, {export_surface_cb, "scene.iv", "scene.iv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Order matters: the old file is written while there is still room, then the space is cut to 8
    // << 10 = 8192. The listing comes after the filling, so anything the filling adds to the
    // folder counts in both lists.
    write_file(dir.file(c.replaced), "an older export");
    disk.fill_leaving(8 << 10);
    const std::vector<std::string> before = files_in(dir.path());
    dialogs.confirm_next();
    ::testing::internal::CaptureStderr();
    // Whatever is printed to stderr during the export is captured and dropped; the test judges by
    // the status and the files.
    run(c.command, dir.file(c.chosen));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status(), export_failed);
    EXPECT_EQ(read_file(dir.file(c.replaced)), "an older export");
    EXPECT_EQ(files_in(dir.path()), before);
    // Frees the name and the space, so the next case can write its old file and starts from the
    // same state.
    fs::remove(dir.file(c.replaced));
    disk.empty();
  }

  // Writing to /dev/null succeeds and keeps nothing, so an export that followed the link would
  // report success with no mesh saved. Even with the replacement confirmed, the export has to
  // fail.
  fs::create_symlink("/dev/null", dir.file("mesh_0.stl"));
  dialogs.confirm_next();
  ::testing::internal::CaptureStderr();
  run(export_surface_cb, dir.file("mesh.stl"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status(), export_failed);
  // is_symlink looks at the link itself, so it must still be there and not replaced by a mesh. The
  // next check looks at the device, which must not have been turned into a regular file.
  EXPECT_TRUE(fs::is_symlink(dir.file("mesh_0.stl")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A loaded volume's own files are never written over; any other existing
// file only when the user says Yes.
TEST_F(Exports, LoadedFilesAreNeverWrittenOverAndOtherFilesOnlyWhenTheUserAgrees) {
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.raw");
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  const std::string head_raw = dir.file("head.raw");
  // A copy in the test folder, so that the export aims at the loaded file without putting the
  // shared test data at risk.
  fs::copy_file(test_data_path("volumes/BrainProtonDensity3Slices.raw"), head_raw);
  const std::string source = read_file(head_raw);
  ASSERT_TRUE(load_raw(head_raw, "Unsigned 8bit", {181, 217, 3}));

  // The chosen head.mhd is a new name, but its data file would be head.raw, the loaded volume's
  // own source. The planned files have to be checked, not just the chosen one.
  run(export_volume_cb, dir.file("head.mhd"));
  EXPECT_EQ(status(), "Couldn't export: " + dir.file("head.raw") + " is the file of a loaded object!");
  EXPECT_EQ(read_file(head_raw), source);
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"head.raw"});
  // Refused without a question, so there is no Yes that could override it.
  EXPECT_EQ(dialogs.answered, 0);

  write_file(dir.file("old.vti"), "an older export");
  // Queued before the command, as the question opens while the command runs. A refusal reads as a
  // cancel in the status and leaves the old file untouched.
  dialogs.refuse_next();
  run(export_volume_cb, dir.file("old.vti"));
  EXPECT_EQ(dialogs.answered, 1);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_NE(dialogs.questions[0].find(dir.file("old.vti")), std::string::npos) << dialogs.questions[0];
  EXPECT_EQ(status(), "Canceled to export!");
  EXPECT_EQ(read_file(dir.file("old.vti")), "an older export");

  dialogs.confirm_next();
  run(export_volume_cb, dir.file("old.vti"));
  EXPECT_EQ(dialogs.answered, 2);
  EXPECT_EQ(status(), "Volume has been exported successfully!");
  EXPECT_EQ(voxels_read_by_vtk(dir.file("old.vti")), voxels_of(volumes()[0]->ImageData));

  // Numbered files and sidecars count too; the question comes once.
  ASSERT_TRUE(load_image_file("volumes/heart.vti"));
  // With two volumes loaded, pair.mhd stands for pair_0.mhd, pair_0.raw, pair_1.mhd and
  // pair_1.raw. Just the last of them exists, and that is enough to bring up the question.
  write_file(dir.file("pair_1.raw"), "kept");
  dialogs.refuse_next();
  run(export_volume_cb, dir.file("pair.mhd"));
  EXPECT_EQ(dialogs.answered, 3);
  EXPECT_EQ(read_file(dir.file("pair_1.raw")), "kept");
  // Refusing stops the whole export, including the files that would have been new.
  EXPECT_FALSE(fs::exists(dir.file("pair_0.mhd")));
}

TEST_F(Exports, OverlappedSlicesAreRemovedOnceAndAFailureSaysWhy) {
  const char* const series = "dicom/ge_mr_ax_obl20/volume";
  OMBRELIS_REQUIRE_DATA(series);
  const std::string folder = dir.file("ge");
  fs::create_directories(folder);
  // Five slices of a tilted series; two of them share an integer position
  // on Y (-84.0 and -84.9).
  for (int slice = 5; slice <= 9; ++slice) {
    const std::string name = "brain_00" + std::to_string(slice) + ".dcm";
    fs::copy_file(test_data_path(series) + "/" + name, folder + "/" + name);
  }
  const std::size_t slices = files_in(folder).size();

  // The function runs on the open dialog before it is confirmed. Z is preselected; entry 1 is Y,
  // the axis named in the status below and the one on which two of the copied slices overlap.
  dialogs.confirm_next([](Fle_Dialog& dialog) {
    Fl_Choice* axis = all_of<Fl_Choice>(&dialog).at(0);
    EXPECT_STREQ(axis->text(), "Z");
    axis->value(1);
  });
  run(remove_overlapped_slices_cb, folder);
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].type, Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  EXPECT_EQ(choosers.requests[0].title, "Select Directory!");
  EXPECT_EQ(status(), "DICOM data has been exported successfully! (no. of overlapped slices: 1 on Y).");
  const std::vector<std::string> written = files_in(folder + "/Updated");
  // Five slices went in and one of the overlapping pair was left out, so four are written to
  // "Updated" inside the source folder.
  ASSERT_EQ(written.size(), slices - 1);
  // dcmdump with +P prints just the tag 0020,0032, ImagePositionPatient. The quotes keep paths
  // with spaces whole, and the command fails if dcmdump isn't installed or can't read the file.
  const std::string dump = "dcmdump +P 0020,0032 '" + folder + "/Updated/1_xyz.dcm' > '" + dir.file("dump.txt") + "'";
  ASSERT_EQ(std::system(dump.c_str()), 0);
  EXPECT_NE(read_file(dir.file("dump.txt")).find("ImagePositionPatient"), std::string::npos);

  // The second run finds "Updated" from the first one and must stop there, leaving its four files
  // as they are.
  dialogs.confirm_next();
  run(remove_overlapped_slices_cb, folder);
  EXPECT_EQ(status(), "Couldn't export: " + folder + "/Updated exists already! Move it away first.");
  EXPECT_EQ(files_in(folder + "/Updated").size(), slices - 1);

  dialogs.confirm_next();
  run(remove_overlapped_slices_cb, unwritable_folder(dir));
  // Only the start of the message is compared, because a reason follows it.
  EXPECT_EQ(status().rfind("Couldn't create " + unwritable_folder(dir) + "/Updated", 0), 0u) << status();

  // Clears the earlier result, so that the checks below depend on the refused dialog and not on
  // the folder being there already.
  fs::remove_all(folder + "/Updated");
  dialogs.refuse_next();
  run(remove_overlapped_slices_cb, folder);
  EXPECT_EQ(status(), "") << "a cancelled axis leaves no message";
  EXPECT_FALSE(fs::exists(folder + "/Updated"));

  choosers.answer(ChooserAnswer::cancel());
  remove_overlapped_slices_cb(window.menu_bar, &window);
  EXPECT_EQ(status(), "Canceled to export!");
  // Three confirmed dialogs and one refused. Cancelling the folder chooser ends the command before
  // the axis is asked for, so the last call adds none.
  EXPECT_EQ(dialogs.answered, 4);
}
