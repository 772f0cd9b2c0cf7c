// FILE / Add Raw Volume... and FILE / Add Surface... driven through the
// chooser seam and the real dialogs: which road a file takes, what the raw
// dialog offers and keeps, and what a mix of good and broken meshes leaves.
#include "Fle_Box.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "FileEdits.h"
#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "ScriptedNativeChooser.h"
#include "StatusRecord.h"
#include "fvkDicomHelperClient.h"
#include "fvkFileCommands.h"
#include "fvkImportCommands.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkImageData.h>
#include <vtkPolyData.h>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Spinner.H>

#include <gtest/gtest.h>

#include "DialogAnswers.h" // after gtest and VTK: it brings in X11 macros

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

// The file takes 64 x 64 x 27 x 2 = 221184 bytes, the count quoted by the test that opens it with
// the wrong voxel type.
const char* const epi_raw = "volumes/raw/phantom_EPI_asc_CLEAR_2_1.REC"; // 64x64x27 int16

// Sizes first, then spacings, in the order of the dialog's spinners, so stored, offered and typed
// lists can be compared directly.
const char* const raw_keys[6] = {"vol_data_size_x", "vol_data_size_y", "vol_data_size_z",
                                 "vol_data_spac_x", "vol_data_spac_y", "vol_data_spac_z"};

// A missing key comes back as -1, which is no size or spacing used here, so a value that was never
// stored shows up in the comparison.
std::vector<double> stored_raw_values(Fl_Preferences& store) {
  std::vector<double> values;
  for (const char* key : raw_keys) {
    double value = -1;
    store.get(key, value, -1.0);
    values.push_back(value);
  }
  return values;
}

std::vector<double> spinner_values(Fle_Dialog& dialog) {
  std::vector<double> values;
  for (Fl_Spinner* spinner : all_of<Fl_Spinner>(&dialog))
    values.push_back(spinner->value());
  return values;
}

// Fills the raw-volume dialog's rows and picks a voxel type.
DialogAnswers::Look fill_raw_dialog(std::vector<double> values, const char* type) {
  // The list is copied into the lambda, because it runs later, when the dialog opens, and the
  // caller's argument is gone by then.
  return [values, type](Fle_Dialog& dialog) {
    std::vector<Fl_Spinner*> spinners = all_of<Fl_Spinner>(&dialog);
    // Checked before the loop, which indexes the spinners by the number of values.
    ASSERT_EQ(spinners.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      spinners[i]->value(values[i]);
    Fl_Choice* types = all_of<Fl_Choice>(&dialog).at(0);
    // FLTK gives -1 for a label the menu lacks. Stopping there names the missing type instead of
    // picking an entry that does not exist.
    const int index = types->find_index(type);
    ASSERT_GE(index, 0) << type;
    types->value(index);
  };
}

std::string picked_type(Fle_Dialog& dialog) {
  Fl_Choice* types = all_of<Fl_Choice>(&dialog).at(0);
  // FLTK returns null while nothing is picked, and a string must not be built from null.
  return types->text() ? types->text() : "";
}

std::vector<int16_t> read_int16(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Two bytes make a voxel: 221184 bytes give 110592 values, read in the byte order of the
  // machine.
  std::vector<int16_t> voxels(fs::file_size(path) / 2);
  in.read(reinterpret_cast<char*>(voxels.data()), static_cast<std::streamsize>(voxels.size() * 2));
  return voxels;
}

// Names come in list order, so comparing them also checks the order in which the surfaces were
// added.
std::vector<std::string> surface_names(const fvkSurfaceList& surfaces) {
  std::vector<std::string> names;
  for (const fvkSurface* surface : surfaces)
    names.push_back(surface->Name);
  return names;
}

// A path the menu does not have gives index -1 and reads as unmarked, without touching the menu
// array.
bool marked(Fle_MenuBar& menu, const char* path) {
  const int index = menu.find_index(path);
  return index >= 0 && menu.menu()[index].value() != 0;
}

// The menu callbacks are called directly with scripted answers for the chooser and the dialogs.
// The window is declared last, so it is destroyed first, while the scripts and the scratch home it
// may use still exist.
class VolumeAndSurfaceImport : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    window.show();
    ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); }, 5));
  }

  void choose_volume_file(const std::string& path) {
    // The answer has to be queued first, since the callback asks for the file before it returns.
    choosers.answer(ChooserAnswer::choose({path}));
    add_raw_volume_cb(window.menu_bar, &window);
  }
  void choose_meshes(std::vector<std::string> paths) {
    choosers.answer(ChooserAnswer::choose(std::move(paths)));
    add_surface_cb(window.menu_bar, &window);
  }
  std::string status() const { return window.status_bar->message_box->text; }
  fvkVolumeList& volumes() { return window.VolumeWindow->Volumes; }
  fvkSurfaceList& surfaces() { return window.PolyWindow->Surfaces; }

  ScratchHome home;
  TempDir files;
  ScriptedChoosers choosers;
  DialogAnswers dialogs;
  ModalWatchdog watchdog{60};
  fvkMainWindow window{0, nullptr, 1000, 700};
};

} // namespace

// A 16-bit raw file with an upper-case extension takes the raw road; the
// dialog offers the defaults first, then what was confirmed last, and a
// cancelled dialog neither imports nor stores anything.
TEST_F(VolumeAndSurfaceImport, RawVolumeIsReadWithTheDialogsValuesWhichAreKeptForNextTime) {
  OMBRELIS_REQUIRE_DATA(epi_raw);
  const std::string scan = files.file("scan.RAW");
  fs::copy_file(test_data_path(epi_raw), scan);

  std::vector<double> offered;
  dialogs.confirm_next([&](Fle_Dialog& dialog) {
    // The values offered are read before the next line overwrites the same spinners.
    offered = spinner_values(dialog);
    fill_raw_dialog({64, 64, 27, 3.75, 3.75, 8}, "Signed 16bit")(dialog);
  });
  choose_volume_file(scan);

  ASSERT_EQ(choosers.requests.size(), 1u);
  const ChooserRequest& request = choosers.requests[0];
  EXPECT_EQ(request.type, Fl_Native_File_Chooser::BROWSE_FILE);
  EXPECT_EQ(request.title, "Open File");
  // An optional holding an empty string differs from an empty optional: the chooser must have been
  // given a preset, and that preset must be blank.
  EXPECT_EQ(request.preset, std::optional<std::string>(""));
  // FLTK's filter format: a label, a tab and a pattern on each line, with alternatives in braces.
  EXPECT_EQ(request.filter, "All Supported Formats\t*.{vol,raw,vti,mhd}\nVolume Data\t*.vol\nRaw Data\t*.raw\n"
                            "VTI\t*.vti\nMHD\t*.mhd\nAll Files\t*");
  EXPECT_EQ(dialogs.answered, 1);
  EXPECT_EQ(offered, (std::vector<double>{875, 672, 923, 1, 1, 1}));

  ASSERT_EQ(volumes().size(), 1u);
  fvkVolume* volume = volumes()[0];
  EXPECT_EQ(volume->Name, "scan.RAW");
  EXPECT_TRUE(volume->Selected);
  EXPECT_EQ(status(), "Volume data has been added to the renderers successfully! (scan.RAW)");
  EXPECT_EQ(std::vector<int>(volume->Dimensions, volume->Dimensions + 3), (std::vector<int>{64, 64, 27}));
  EXPECT_EQ(std::vector<double>(volume->Spacing, volume->Spacing + 3), (std::vector<double>{3.75, 3.75, 8}));
  // Signed voxels come in over their range as 0..65535, in file order.
  const std::vector<int16_t> raw = read_int16(scan);
  // These are iterators: their distance from the start gives the position of the extreme voxel,
  // and reading through them gives its value.
  const auto [low, high] = std::minmax_element(raw.begin(), raw.end());
  // An ASSERT, because the cast below reads the buffer as 16-bit values and would misread any
  // other type.
  ASSERT_EQ(volume->ImageData->GetScalarType(), VTK_UNSIGNED_SHORT);
  const auto* voxels = static_cast<const unsigned short*>(volume->ImageData->GetScalarPointer());
  EXPECT_EQ(voxels[low - raw.begin()], 0);
  EXPECT_EQ(voxels[high - raw.begin()], 65535);
  // 110592 / 2 + 17 is 55313, which is column 17, row 32 of slice 13: a voxel well inside the
  // image, where a wrong order of the voxels shows.
  const std::size_t middle = raw.size() / 2 + 17;
  // With a lowest value of -100 and a highest of 300, a voxel of 0 becomes 100 * 65535 / 400 =
  // 16383.75. The tolerance of 1 accepts rounding either way.
  EXPECT_NEAR(voxels[middle], (raw[middle] - *low) * 65535.0 / (*high - *low), 1.0);
  EXPECT_EQ(stored_raw_values(*window.Preferences), (std::vector<double>{64, 64, 27, 3.75, 3.75, 8}));

  // Cleared so that the empty status after Cancel shows that the command said nothing, and not
  // that an old message was left.
  window.status_bar->show_message("", 1);
  std::string offered_type;
  dialogs.refuse_next([&](Fle_Dialog& dialog) {
    offered = spinner_values(dialog);
    offered_type = picked_type(dialog);
    // Other values are typed before Cancel, so the check of the store below would catch them if
    // they were kept.
    fill_raw_dialog({2, 2, 2, 1, 1, 1}, "Float 32bit")(dialog);
  });
  choose_volume_file(scan);
  EXPECT_EQ(offered, (std::vector<double>{64, 64, 27, 3.75, 3.75, 8}));
  EXPECT_EQ(offered_type, "Signed 16bit");
  EXPECT_EQ(volumes().size(), 1u);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(stored_raw_values(*window.Preferences), (std::vector<double>{64, 64, 27, 3.75, 3.75, 8}));
}

// Reopened from FILE / Recent Files, a raw file is offered the type it was
// read with; OK with the wrong type used to load garbage "successfully".
TEST_F(VolumeAndSurfaceImport, ARawFileReopenedKeepsItsTypeAndOneOfAnotherSizeIsRefusedWithBothSizes) {
  OMBRELIS_REQUIRE_DATA(epi_raw);
  for (const char* name : {"first.raw", "again.raw"})
    fs::copy_file(test_data_path(epi_raw), files.file(name));
  dialogs.confirm_next(fill_raw_dialog({64, 64, 27, 3.75, 3.75, 8}, "Signed 16bit"));
  choose_volume_file(files.file("first.raw"));
  ASSERT_EQ(volumes().size(), 1u);

  std::string offered_type;
  // Confirms without filling anything in, so the import succeeds only if the offered sizes and
  // type already fit the file.
  dialogs.confirm_next([&](Fle_Dialog& dialog) { offered_type = picked_type(dialog); });
  window.RecentPath = files.file("again.raw");
  recent_file_cb(window.menu_bar, &window);
  EXPECT_EQ(offered_type, "Signed 16bit");
  EXPECT_EQ(volumes().size(), 2u);
  EXPECT_EQ(status(), "Volume data has been added to the renderers successfully! (again.raw)");

  fs::copy_file(test_data_path(epi_raw), files.file("third.raw"));
  dialogs.confirm_next(fill_raw_dialog({64, 64, 27, 3.75, 3.75, 8}, "Unsigned 8bit"));
  ::testing::internal::CaptureStderr();
  choose_volume_file(files.file("third.raw"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(volumes().size(), 2u);
  // One byte for each voxel gives 64 x 64 x 27 = 110592, half of what the file holds. A file that
  // is too long is refused just like one that is too short.
  EXPECT_EQ(status(), "Failed to import! (the file holds 221184 bytes, but 64 x 64 x 27 voxels of Unsigned 8bit "
                      "take 110592)");
}

TEST_F(VolumeAndSurfaceImport, FilesThatCannotBeImportedAreRefusedWithTheReasonAndImportNothing) {
  struct Case {
    std::optional<std::string> chosen; // none: the chooser is cancelled
    const char* message;
  };
  // The first two paths are never written, yet their messages speak of the extension: it is judged
  // before the file is looked for. The dot in the folder v1.2 must not count as one.
  const Case cases[] = {
      {std::nullopt, "Canceled to import!"},
      {files.file("brain.nii"), "Couldn't import a file of type \".nii\"! (choose a .vol, .raw, .vti or .mhd file)"},
      {files.file("v1.2/brain"), "Couldn't import a file without extension! (choose a .vol, .raw, .vti or .mhd file)"},
      {files.file("missing.vti"), "Failed to import! (the file is missing or not a plain file)"},
      {files.file("empty.mha"), "Failed to import! (it declares more voxels than its data holds)"},
      {files.file("text.vti"), "Failed to import! (it holds no image data)"},
  };
  // The header declares 4 x 4 x 4 = 64 voxels of one byte, with the data to follow in the same
  // file, and then the file ends.
  TVX::testing::write_file(files.file("empty.mha"),
                           "ObjectType = Image\nNDims = 3\nDimSize = 4 4 4\n"
                           "ElementType = MET_UCHAR\nElementDataFile = LOCAL\n");
  TVX::testing::write_file(files.file("text.vti"), "a text file named as a volume\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    choosers.answer(c.chosen ? ChooserAnswer::choose({*c.chosen}) : ChooserAnswer::cancel());
    add_raw_volume_cb(window.menu_bar, &window);
    EXPECT_EQ(status(), c.message);
  }
  // Without a window the commands return before asking for a file, so the number of requests stays
  // at one for each case above.
  add_raw_volume_cb(window.menu_bar, nullptr);
  add_surface_cb(window.menu_bar, nullptr);
  EXPECT_EQ(choosers.requests.size(), std::size(cases)) << "no main window, no chooser";
  EXPECT_TRUE(volumes().empty());
  // No case got as far as the raw dialog.
  EXPECT_EQ(dialogs.answered, 0);
}

// A raw file the dialog's size does not fit is refused with both byte counts.
TEST_F(VolumeAndSurfaceImport, ARawFileShorterThanItsSizeIsRefusedWithTheCounts) {
  // Ten bytes against 10 x 10 x 10 voxels of two bytes, which is 2000.
  TVX::testing::write_file(files.file("short.raw"), std::string(10, '\0'));
  dialogs.confirm_next(fill_raw_dialog({10, 10, 10, 1, 1, 1}, "Unsigned 16bit"));
  choose_volume_file(files.file("short.raw"));
  EXPECT_EQ(status(), "Failed to import! (the file holds 10 bytes, but 10 x 10 x 10 voxels of Unsigned 16bit "
                      "take 2000)");
  EXPECT_TRUE(volumes().empty());
}

TEST_F(VolumeAndSurfaceImport, GoodMeshesAreAddedAndTheLastSelectedWhileBrokenOnesLeaveNothing) {
  for (const char* mesh : {"meshes/Spider_binary.stl", "meshes/box_UTF16BE.obj", "meshes/cube_binary.ply",
                           "meshes/cube.stl"})
    OMBRELIS_REQUIRE_DATA(mesh);
  Fle_MenuBar& menu = *window.menu_bar;
  // The marks are set opposite to what the import should leave, five on and visibility off, so
  // that each one has to change.
  for (const char* path : {menu_path::surface_wireframe, menu_path::surface_points, menu_path::surface_bounding_box,
                           menu_path::surface_corner_bounding_box, menu_path::surface_show_in_volume_view})
    set_menu_mark(menu, path, true);
  set_menu_mark(menu, menu_path::surface_visibility, false);
  // Starts from a layout that is neither of those an import picks, so the 5 below can only come
  // from the import.
  window.SetLayout(0);

  // The broken file stands in the middle: the mesh before it must stay and the one after it must
  // still load.
  choose_meshes({test_data_path("meshes/Spider_binary.stl"), test_data_path("meshes/box_UTF16BE.obj"),
                 test_data_path("meshes/cube_binary.ply")});

  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].type, Fl_Native_File_Chooser::BROWSE_MULTI_FILE);
  EXPECT_EQ(choosers.requests[0].title, "Open Files");
  EXPECT_EQ(surface_names(surfaces()), (std::vector<std::string>{"Spider_binary.stl", "cube_binary.ply"}));
  EXPECT_FALSE(surfaces()[0]->Selected);
  EXPECT_TRUE(surfaces()[1]->Selected);
  EXPECT_GT(surfaces()[1]->PolyData->GetNumberOfCells(), 2);
  EXPECT_EQ(status(), "Imported 2 of 3 files! Not imported: box_UTF16BE.obj: the reader found no points in it");
  EXPECT_EQ(window.LayoutId, 5) << "no volume: the surface view alone";
  EXPECT_TRUE(marked(menu, menu_path::surface_visibility));
  EXPECT_TRUE(marked(menu, menu_path::surface_interpolation_flat));
  for (const char* path : {menu_path::surface_wireframe, menu_path::surface_points, menu_path::surface_bounding_box,
                           menu_path::surface_corner_bounding_box, menu_path::surface_show_in_volume_view})
    EXPECT_FALSE(marked(menu, path)) << path;

  // Nothing readable, or only a name already in the list: no success, and
  // selection and layout stay.
  window.SetLayout(0);
  // The message names each file that failed, with its reason.
  const std::pair<std::vector<std::string>, std::string> failures[] = {
      {{test_data_path("meshes/cube.stl"), test_data_path("meshes/Spider_binary.stl")},
       "Failed to import all 2 files! cube.stl: the reader found no points in it; Spider_binary.stl: a surface "
       "of that name is loaded already"},
      {{test_data_path("meshes/Spider_binary.stl")},
       "Failed to import Spider_binary.stl: a surface of that name is loaded already!"},
      {{test_data_path("meshes/box_UTF16BE.obj"), test_data_path("meshes/cube.stl"),
        test_data_path("meshes/Spider_binary.stl")},
       "Failed to import all 3 files! box_UTF16BE.obj: the reader found no points in it; cube.stl: the reader "
       "found no points in it; Spider_binary.stl: a surface of that name is loaded already"},
  };
  // The reasons follow the order of the chosen files. A single file gets the shorter message
  // without a count.
  for (const auto& [chosen, message] : failures) {
    choose_meshes(chosen);
    EXPECT_EQ(status(), message);
    EXPECT_EQ(surfaces().size(), 2u);
    EXPECT_TRUE(surfaces()[1]->Selected);
    EXPECT_EQ(window.LayoutId, 0);
  }

  choosers.answer(ChooserAnswer::cancel());
  add_surface_cb(window.menu_bar, &window);
  EXPECT_EQ(status(), "Canceled to import!");
}

// Every mesh of the shared folder at once: the real corner cases of each
// format (points only, concave faces, several or empty solids, odd number
// formats) load; the two files that are no meshes are named with their reason.
TEST_F(VolumeAndSurfaceImport, AllMeshesOfTheFolderLoadButTheTwoThatAreNoMeshes) {
  OMBRELIS_REQUIRE_DATA("meshes/points.ply");
  std::vector<std::string> chosen;
  for (const auto& entry : fs::directory_iterator(test_data_path("meshes")))
    if (entry.path().extension() != ".mtl")
      chosen.push_back(entry.path().string());
  // A directory is listed in no fixed order. Sorting puts box_UTF16BE.obj before cube.stl, as the
  // status text below expects.
  std::sort(chosen.begin(), chosen.end());
  // Fixes the content of the folder: a mesh added there changes this number and the 18 and 20
  // below.
  ASSERT_EQ(chosen.size(), 20u);
  ::testing::internal::CaptureStderr();
  choose_meshes(chosen);
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(surfaces().size(), 18u);
  EXPECT_EQ(status(), "Imported 18 of 20 files! Not imported: box_UTF16BE.obj: the reader found no points in it; "
                      "cube.stl: the reader found no points in it");
  // The console carries the file's path with the reason, where the status bar gives only the name.
  for (const char* name : {"box_UTF16BE.obj", "cube.stl"})
    EXPECT_NE(console.find(std::string("meshes/") + name + ": the reader found no points in it"), std::string::npos)
        << console;
}

// A mesh's import shows the percent its reading and smoothing tell in the
// helper, as they go; a helper that tells nothing shows the seconds it
// takes, each drawn while it works.
TEST_F(VolumeAndSurfaceImport, AnImportShowsHowFarTheHelperIsWhileTheWindowDraws) {
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.ply");
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  {
    // The block ends this record before the second one starts, so the two imports are kept apart.
    const StatusRecord record(window);
    choose_meshes({test_data_path("meshes/Wuson.ply")});
    const std::vector<int> percents = record.Percents("Importing Wuson.ply... ");
    ASSERT_GE(percents.size(), 3u) << "progress steps seen while importing";
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    // The first text has no number: it is shown before the helper has reported anything.
    EXPECT_EQ(record.texts.front().text, "Importing Wuson.ply...") << "shown at once";
  }
  EXPECT_EQ(status(), "Surfaces have been added to the Surface View successfully!");

  const std::string helper = files.file("slow-helper.sh");
  // The script works for 2.6 seconds and prints nothing, so ticks at 1 and 2 seconds fall inside
  // it and 3 normally does not. The temporary stream closes at the end of this statement, so the
  // script is complete before it runs.
  std::ofstream(helper) << "#!/bin/sh\nsleep 2.6\n";
  fs::permissions(helper, fs::perms::owner_all);
  set_helper_program(helper);
  const StatusRecord record(window);
  choose_volume_file(test_data_path("volumes/heart.vti"));
  // Replaced before any check, because a failing ASSERT returns at once and would leave the slow
  // script set.
  set_helper_program("");
  const std::vector<StatusRecord::Text> waited = record.StartingWith("Importing heart.vti... ");
  // A loaded machine may start the helper late: a third second may show.
  ASSERT_GE(waited.size(), 2u);
  EXPECT_EQ(waited[0].text, "Importing heart.vti... 1 s");
  EXPECT_EQ(waited[1].text, "Importing heart.vti... 2 s");
  EXPECT_TRUE(waited[0].drawn && waited[1].drawn);
  // Finding the prefix at position 0 means the text starts with it. A helper that ends without a
  // result counts as a failed import.
  EXPECT_EQ(status().rfind("Failed to import!", 0), 0u) << status();
}

TEST_F(VolumeAndSurfaceImport, ASurfaceBesideAVolumeShowsTheLayoutWithBothViews) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.stl");
  choose_volume_file(test_data_path("volumes/heart.vti"));
  ASSERT_EQ(volumes().size(), 1u);
  // The volume's import may have changed the layout. Setting it to 0 makes sure that the 2 below
  // comes from the mesh; without a volume the same step gives 5.
  window.SetLayout(0);
  choose_meshes({test_data_path("meshes/Wuson.stl")});
  EXPECT_EQ(surfaces().size(), 1u);
  EXPECT_EQ(window.LayoutId, 2);
}

// The volume renderer fails on coordinates as large as 1e40: such an origin
// is refused at import, and one at the edge of the accepted range is flown
// to and drawn.
TEST_F(VolumeAndSurfaceImport, AVolumeAtTheEdgeOfTheScannerRangeIsDrawnAndOneBeyondIsRefused) {
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  using TVX::testing::file_contents;
  const std::string sample = file_contents(test_data_path("volumes/BrainProtonDensity3Slices.mha"));
  const std::string raw = file_contents(test_data_path("volumes/BrainProtonDensity3Slices.raw"));
  // The header refers to its voxels in a separate file beside it, so one copy under the original
  // name serves both changed headers.
  TVX::testing::write_file(files.file("BrainProtonDensity3Slices.raw"), raw);
  const auto with_offset = [&](const std::string& name, const std::string& offset) {
    std::string text = sample;
    // The new field goes in before an existing one, because a MetaImage header ends at
    // ElementDataFile and a field after that would not be read.
    text.insert(text.find("ElementSpacing"), "Offset = " + offset + "\n");
    TVX::testing::write_file(files.file(name), text);
    return files.file(name);
  };
  ::testing::internal::CaptureStderr();
  choose_volume_file(with_offset("far.mha", "1e40 0 0"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status(), "Failed to import! (its origin 1e+40, 0, 0 mm lies outside any scanner's range)");
  EXPECT_TRUE(volumes().empty());
  EXPECT_NE(said.find(files.file("far.mha") + ": its origin 1e+40, 0, 0 mm lies outside any scanner's range"),
            std::string::npos)
      << said;

  // Signs are mixed so that the lower edge of the range is tried as well as the upper.
  choose_volume_file(with_offset("edge.mha", "1e6 -1e6 1e6"));
  ASSERT_EQ(volumes().size(), 1u) << status();
  // The fly-to and the first frames of the volume view at that distance.
  run_for(2);
  // The volume has to survive drawing and not just loading: after two seconds of events the window
  // must still be there.
  EXPECT_TRUE(window.shown());
}

// The raw import keeps the dialog's values after a status message, which
// runs the event loop: a close handled there must not lose them.
TEST(VolumeImportClose, ValuesConfirmedBeforeTheWindowClosesReachTheStore) {
  // Written without the fixture because the window has to be destroyed in the middle of the test,
  // before the store is read again.
  ScratchHome home;
  TempDir files;
  ScriptedChoosers choosers;
  DialogAnswers dialogs;
  ModalWatchdog watchdog{60};
  apply_look_and_feel();
  auto window = std::make_unique<fvkMainWindow>(0, nullptr, 1000, 700);
  window->show();
  ASSERT_TRUE(run_until([&] { return window->shown(); }, 5));

  // The close box is clicked as soon as the dialog has gone.
  std::function<void()> close_when_no_dialog = [&] {
    // While a dialog is open the function puts itself off by 10 ms and looks again, so the close
    // reaches the main window only once no dialog is modal.
    if (Fl::modal())
      return run_later(0.01, close_when_no_dialog);
    // Sends the event FLTK gets when the user clicks the close box, so the window's own close
    // handling runs.
    Fl::handle(FL_CLOSE, window.get());
  };
  dialogs.confirm_next([&](Fle_Dialog& dialog) {
    fill_raw_dialog({100, 90, 80, 0.5, 0.5, 2}, "Unsigned 8bit")(dialog);
    // Scheduled from inside the dialog, so it comes due in whichever event loop runs next,
    // including the one behind the command's status message.
    run_later(0, close_when_no_dialog);
  });
  // The file is never written. The import fails after OK, and the confirmed values must be kept
  // all the same.
  choosers.answer(ChooserAnswer::choose({files.file("gone.raw")}));
  add_raw_volume_cb(window->menu_bar, window.get());
  // The window is closed but its object still lives, so the message box can be read on the next
  // line.
  EXPECT_FALSE(window->shown()) << "the window closed while the command ran";
  EXPECT_EQ(window->status_bar->message_box->text,
            std::string("Failed to import! (the file is missing or not a plain file)"));
  window.reset();

  // A new store object opened after the window is gone reads what was really saved, not values
  // still held in the window's memory.
  Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
  EXPECT_EQ(stored_raw_values(store), (std::vector<double>{100, 90, 80, 0.5, 0.5, 2}));
}
