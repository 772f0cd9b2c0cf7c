// The MARKUPS file commands on a shown main window, picked from its menu
// bar: the default file in the data folder, the chosen files, what a load
// leaves in the views, the tree and the menu marks, and the crosshair
// thickness entries.
#include "FileEdits.h"
#include "../app/ScriptedNativeChooser.h"
#include "fvkAngleCommands.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkAxes3D.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialCommands.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineCommands.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupCommandRules.h"
#include "fvkMarkupsFile.h"
#include "fvkMarkupsFileCommands.h"
#include "fvkRulerCommands.h"
#include "fvkFileCommands.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "TestData.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLODProp3D.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <FL/Fl_Native_File_Chooser.H>

#include <cmath>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

// Last: the kit brings in the tree header, which brings in Xlib.
#include "MarkupCommandKit.h"

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

// Shared steps for the file command tests: fill the managers, empty them, put the menu marks in a
// state a load would have to change, and read back what the views hold. The helpers work on the
// fixture's main window, so a test can save, wipe and load, and then trust that what it finds came
// from the file.
class MarkupsFileCommands : public MarkupCommandTest {
protected:
  // Rulers run 10 along y from the given x, so different x values keep them apart. The tree is
  // refreshed by hand after the manager call. A failed ASSERT leaves just this helper; the calling
  // test goes on.
  void add_ruler(double x) {
    const double p1[3] = {x, 0, 0}, p2[3] = {x, 10, 0};
    ASSERT_NE(main->RulerManager->CreateMarkupAt(p1, p2), nullptr);
    main->UpdateTreeRulers();
  }
  // Gives all four kinds exactly one markup, so that a later count of 1 per kind shows nothing was
  // lost or doubled. The ruler helper refreshes its own part of the tree; the other three are
  // refreshed here.
  void add_one_of_each() {
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
    ASSERT_NE(main->FiducialManager->CreateMarkupAt(a), nullptr);
    ASSERT_NE(main->AngleManager->CreateMarkupAt(a, b, c), nullptr);
    ASSERT_NE(main->LineManager->CreateMarkupAt(a, c), nullptr);
    add_ruler(0);
    main->UpdateTreeFiducials();
    main->UpdateTreeAngles();
    main->UpdateTreeLines();
  }
  // Empties managers and tree together, so labels read from the tree afterwards can't be left over
  // from before. The menu marks stay as they are; flip_loaded_marks deals with those.
  void remove_all() {
    main->FiducialManager->RemoveAll();
    main->RulerManager->RemoveAll();
    main->AngleManager->RemoveAll();
    main->LineManager->RemoveAll();
    main->UpdateTreeFiducials();
    main->UpdateTreeRulers();
    main->UpdateTreeAngles();
    main->UpdateTreeLines();
  }
  // The switch has no default; a value outside the four kinds falls through to the 0 at the end.
  std::size_t count(fvkMarkupKind kind) const {
    switch (kind) {
    case fvkMarkupKind::Fiducial: return main->FiducialManager->Markups.size();
    case fvkMarkupKind::Ruler: return main->RulerManager->Markups.size();
    case fvkMarkupKind::Angle: return main->AngleManager->Markups.size();
    case fvkMarkupKind::Line: return main->LineManager->Markups.size();
    }
    return 0;
  }
  // The marks a load sets or clears, all put the other way.
  void flip_loaded_marks() {
    // A load clears this mark and sets the others, so they start out reversed. A load that leaves
    // the marks alone then shows up as a failed check.
    set_command_mark(*main, fiducial_crosshair_mode_cb, true);
    for (Fl_Callback* callback : loaded_on)
      set_command_mark(*main, callback, false);
  }
  // The one chooser asked for a file, with no name proposed.
  static void expect_chooser(const ChooserRequest& request, int type, const char* title,
                             const char* filter) {
    EXPECT_EQ(request.type, type);
    EXPECT_EQ(request.title, title);
    EXPECT_EQ(request.filter, filter);
    EXPECT_FALSE(request.preset.has_value());
  }
  // Looks for the X axis alone and takes it as the sign that the crosshair is in the 3D renderer.
  bool crosshair_in_volume_view() const {
    return main->VolumeWindow->Renderer->HasViewProp(main->VolumeWindow->Crosshair->XAxis);
  }

  // Marks that a successful load turns on. Fiducial dragging and line visibility are left out on
  // purpose: a load keeps those two as the user had them, which the first test checks.
  const std::vector<Fl_Callback*> loaded_on = {
      fiducial_visibility_cb, fiducial_label_visibility_cb, ruler_visibility_cb,
      ruler_dragable_cb,      angle_visibility_cb,          angle_dragable_cb};
};

TEST_F(MarkupsFileCommands, SaveAndLoadChangesKeepTheMarkupsInTheDataFolder) {
  add_one_of_each();
  const std::string file = main->AppInfo.MarkupsFile;
  // Pins the default path under the test's home folder, so the save below writes there.
  EXPECT_EQ(file, home.path() + "/Documents/Talvex Ombrelis/settings.xml");

  // A fresh account has neither the data folder nor Documents: the first
  // save makes both.
  ASSERT_FALSE(fs::exists(home.path() + "/Documents"));
  pick(markups_save_cb);
  EXPECT_EQ(message(), "All markups have been saved to Documents folder successfully!");
  ASSERT_TRUE(fs::is_regular_file(file));

  // From here on nothing is left in memory to satisfy the checks; the markups counted after the
  // load must come from the saved file.
  remove_all();
  flip_loaded_marks();
  // These two are switched off because a load must leave them alone; left on, a load that wrongly
  // set them would pass unnoticed.
  set_command_mark(*main, fiducial_dragable_cb, false);
  set_command_mark(*main, line_visibility_cb, false);
  // The crosshair has to be in the view first, or the last check, that the load takes it out,
  // would hold without the load doing anything.
  main->VolumeWindow->Crosshair->Show(main->VolumeWindow->Renderer, true);
  pick(markups_load_cb);
  EXPECT_EQ(message(), "All Markups have been added to the views.");
  for (fvkMarkupKind kind : {fvkMarkupKind::Fiducial, fvkMarkupKind::Ruler, fvkMarkupKind::Angle,
                             fvkMarkupKind::Line})
    EXPECT_EQ(count(kind), 1u);
  EXPECT_EQ(tree_labels("Fiducials"), std::vector<std::string>{"0"});
  EXPECT_EQ(tree_labels("Rulers"), std::vector<std::string>{"0 R "});
  EXPECT_EQ(tree_labels("Angles"), std::vector<std::string>{"0 A "});
  EXPECT_EQ(tree_labels("Lines"), std::vector<std::string>{"0 L "});
  EXPECT_FALSE(mark(fiducial_crosshair_mode_cb));
  for (Fl_Callback* callback : loaded_on)
    EXPECT_TRUE(mark(callback));
  EXPECT_FALSE(mark(fiducial_dragable_cb)) << "keeps its mark";
  EXPECT_FALSE(mark(line_visibility_cb)) << "keeps its mark";
  EXPECT_FALSE(crosshair_in_volume_view());
}

// The data folder follows the user's umask; where it cannot be made the
// save says so and writes nothing.
TEST_F(MarkupsFileCommands, SaveChangesMakesTheDataFolderUnderTheUmaskOrSaysWhyNot) {
  add_one_of_each();
  // Mask 027 takes write from the group and everything from others: 0777 without 027 is 0750, the
  // value expected below. The mask belongs to the whole process, so it is put back right after the
  // save, before any check can end the test.
  const mode_t before = ::umask(027);
  pick(markups_save_cb);
  ::umask(before);
  EXPECT_EQ(message(), "All markups have been saved to Documents folder successfully!");
  const fs::perms made = fs::status(main->AppInfo.DataFolder).permissions();
  // The and with perms::all drops the set-id and sticky bits, leaving the nine permission bits the
  // umask governs.
  EXPECT_EQ(made & fs::perms::all, fs::perms(0750));

  // A plain file in place of Documents makes creating the folder fail whatever rights the user
  // has, which a read-only folder would not do for root.
  fs::remove_all(home.path() + "/Documents");
  write_file(home.path() + "/Documents", "a file where the folder should be");
  pick(markups_save_cb);
  EXPECT_EQ(message(), "Couldn't save, couldn't create the folder " + main->AppInfo.DataFolder + "!");
  // The file in the way must survive: a failed save may not clear it to make room.
  EXPECT_TRUE(fs::is_regular_file(home.path() + "/Documents"));
}

TEST_F(MarkupsFileCommands, FilesAreChosenAsIsAndAKindTheFileLacksKeepsItsMarkups) {
  ScriptedChoosers choosers;
  // The name has a blank and no extension. The file is read back under this same name, so a save
  // that added .xml would fail here.
  const std::string rulers_only = home.path() + "/two rulers";
  add_ruler(0);
  add_ruler(5);
  // A percent sign and a slash are the awkward characters here: the slash separates levels in an
  // FLTK tree path, and the percent sign starts a printf format. The label must come back whole,
  // as one tree entry.
  main->RulerManager->SetMarkupLabel(main->RulerManager->Markups[1], "1 50% / b");
  choosers.answer(ChooserAnswer::choose({rulers_only}));
  pick(markups_save_as_cb);
  ASSERT_EQ(choosers.requests.size(), 1u);
  expect_chooser(choosers.requests[0], Fl_Native_File_Chooser::BROWSE_SAVE_FILE, "Save File",
                 "*{.xml}");
  EXPECT_EQ(message(), "All markups have been saved successfully!");
  const std::string saved = file_contents(rulers_only);
  EXPECT_NE(saved.find("<Talvex "), std::string::npos);
  EXPECT_NE(saved.find("<Rulers>"), std::string::npos);
  // The tags are searched without their closing bracket, so an empty or attributed element such as
  // <Lines/> would be caught too.
  for (const char* absent : {"<Fiducials", "<Angles", "<Lines"})
    EXPECT_EQ(saved.find(absent), std::string::npos) << absent;

  // Leaves three rulers, at 0, 20 and 30, against two in the file. Replacing gives 2 and appending
  // would give 5, so the result tells them apart.
  remove_all();
  add_one_of_each();
  add_ruler(20);
  add_ruler(30);
  clear_message();
  pick(markups_load_file_cb); // cancelled: nothing happens
  EXPECT_EQ(message(), "");
  choosers.answer(ChooserAnswer::choose({rulers_only}));
  pick(markups_load_file_cb);
  // Request 0 was the save, 1 the cancelled load and 2 this load; a cancelled chooser still counts
  // as a request.
  ASSERT_EQ(choosers.requests.size(), 3u);
  expect_chooser(choosers.requests[2], Fl_Native_File_Chooser::BROWSE_FILE, "Open File",
                 "*.{xml}");
  EXPECT_EQ(message(), "All Markups have been added to the views.");
  EXPECT_EQ(tree_labels("Rulers"), (std::vector<std::string>{"0 R ", "1 50% / b"}));
  EXPECT_EQ(main->RulerManager->Count, 2);
  // The file has no groups for these kinds, so the load leaves their markups in place instead of
  // emptying them.
  EXPECT_EQ(count(fvkMarkupKind::Fiducial), 1u);
  EXPECT_EQ(count(fvkMarkupKind::Angle), 1u);
  EXPECT_EQ(count(fvkMarkupKind::Line), 1u);
}

TEST_F(MarkupsFileCommands, AFileWithoutMarkupsIsAFailureThatChangesNothing) {
  add_ruler(0);
  flip_loaded_marks();
  const std::string foreign = home.path() + "/foreign.xml";
  const std::string text_only = home.path() + "/text.xml";
  // Well-formed XML that does have a Rulers element, but an empty one inside a foreign root.
  write_file(foreign, "<?xml version=\"1.0\"?>\n<svg><Rulers /></svg>\n");
  // The right root element with nothing in it, followed by loose number words that must not be
  // taken for markup values.
  write_file(text_only, "<Talvex Application=\"Talvex Ombrelis\" />\nnan inf 1e999\n");
  // A folder given as the path, as in the second case, gets the same answer as a missing file.
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {home.path() + "/missing.xml", "Couldn't find settings file!"},
      {home.path(), "Couldn't find settings file!"},
      {foreign, "Couldn't find any markups in the file!"},
      {text_only, "Couldn't find any markups in the file!"},
  };
  ScriptedChoosers choosers;
  for (const auto& c : cases) {
    choosers.answer(ChooserAnswer::choose({c.path}));
    pick(markups_load_file_cb);
    EXPECT_EQ(message(), c.message) << c.path;
    // The same path again, straight through the window's own method, which must report the failure
    // by its return value as well.
    EXPECT_FALSE(main->LoadMarkups(c.path));
  }
  // Checked once after all the cases: the ruler is still there and the marks are still reversed,
  // so none of the failed loads got as far as touching them.
  EXPECT_EQ(count(fvkMarkupKind::Ruler), 1u);
  EXPECT_TRUE(mark(fiducial_crosshair_mode_cb));
  for (Fl_Callback* callback : loaded_on)
    EXPECT_FALSE(mark(callback));
}

// Files whose numbers would stretch every view's bounds past what a camera
// can frame (the volume import that follows flew the camera there and
// crashed the ray caster) are refused by name, leave the markups shown as
// they were, and a CT imported afterwards renders in all four views.
TEST_F(MarkupsFileCommands, AFileOfNumbersNoMarkupCanTakeIsRefusedAndAnImportAfterItRenders) {
  OMBRELIS_REQUIRE_DATA("dicom/philips_ct_ax8");
  // The x of 3 is the value looked for after the refusals, to show that this very ruler was left
  // unmoved.
  add_ruler(3);
  // The messages count markups from 1 and name the first bad attribute. In the first case both
  // ends are finite, yet their distance of 2e308 is more than a double can hold. The other two mix
  // good markups with a bad one: a sound first fiducial, and a sound line ahead of the fiducial
  // with the bad size.
  const struct {
    const char* file;
    const char* markups;
    const char* message;
  } cases[] = {
      {"huge.xml", "<Rulers><ruler label=\"0 R \" pos1x=\"1e308\" pos2x=\"-1e308\"/></Rulers>",
       "Couldn't load huge.xml, ruler 1: pos1x is beyond 10 km!"},
      {"nan.xml",
       "<Fiducials><fiducial posx=\"1\"/><fiducial posx=\"nan\" posy=\"inf\"/></Fiducials>",
       "Couldn't load nan.xml, fiducial 2: posx is no finite number!"},
      {"size.xml", "<Lines><line label=\"a\"/></Lines><Fiducials><fiducial psize=\"1e300\"/></Fiducials>",
       "Couldn't load size.xml, fiducial 1: psize is not between 0 and 1000!"},
  };
  ScriptedChoosers choosers;
  for (const auto& c : cases) {
    write_file(home.path() + "/" + c.file, std::string("<?xml version=\"1.0\"?>\n") + c.markups);
    choosers.answer(ChooserAnswer::choose({home.path() + "/" + c.file}));
    pick(markups_load_file_cb);
    EXPECT_EQ(message(), c.message);
  }
  // Stops the test here if the ruler is gone, since the next check indexes the list.
  ASSERT_EQ(count(fvkMarkupKind::Ruler), 1u);
  EXPECT_EQ(main->RulerManager->GetFirstWidget(main->RulerManager->Markups[0])
                ->Representation->GetPoint1WorldPosition()[0],
            3);
  // The sound fiducial and the sound line must be missing too: one bad value refuses the whole
  // file, with no part of it loaded.
  EXPECT_EQ(count(fvkMarkupKind::Fiducial), 0u);
  EXPECT_EQ(count(fvkMarkupKind::Line), 0u);
  EXPECT_EQ(tree_labels("Rulers"), std::vector<std::string>{"0 R "});

  TempDir folders;
  const std::string series = folders.file("CT");
  fs::create_directories(series);
  for (const auto& entry :
       fs::directory_iterator(test_data_path("dicom/philips_ct_ax8")))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), fs::path(series) / entry.path().filename());
  // The import takes its folder from the same scripted choosers as the markup loads.
  choosers.answer(ChooserAnswer::choose({series}));
  pick(add_dicom_cb);
  ASSERT_EQ(main->VolumeWindow->Volumes.size(), 1u);
  // Drawn before the camera is read, so the ray caster has to cope with the bounds as they stand
  // after the refused files.
  main->VolumeWindow->RenderWindow->Render();
  double position[3];
  main->VolumeWindow->Renderer->GetActiveCamera()->GetPosition(position);
  for (double p : position)
    EXPECT_TRUE(std::isfinite(p) && std::abs(p) < 1e6) << p;
  EXPECT_TRUE(main->VolumeWindow->Renderer->HasViewProp(main->VolumeWindow->Volumes[0]->LodProp.Get()));
}

TEST_F(MarkupsFileCommands, ALoadThatCutsLabelsSaysHowMany) {
  const std::string file = home.path() + "/long labels.xml";
  // One label exactly at the bound and one a byte past it, to fix the edge: the first passes
  // uncut, the second loses a byte. The expected messages spell out 256, so a new bound means
  // changing them too.
  const std::string at_the_bound(MaxMarkupLabelBytes, 'a');
  const std::string beyond(MaxMarkupLabelBytes + 1, 'b');
  ScriptedChoosers choosers;
  // The last case has one long label in each of two kinds, so the count must run over the whole
  // file, and the wording must switch from singular to plural.
  const struct {
    std::string markups;
    const char* message;
  } cases[] = {
      {"<Rulers><ruler label=\"" + at_the_bound + "\"/></Rulers>",
       "All Markups have been added to the views."},
      {"<Rulers><ruler label=\"" + beyond + "\"/></Rulers>",
       "All Markups have been added to the views. 1 label was longer than 256 characters and "
       "was cut."},
      {"<Lines><line label=\"" + beyond + "\"/></Lines><Fiducials><fiducial label=\"" + beyond +
           "\"/></Fiducials>",
       "All Markups have been added to the views. 2 labels were longer than 256 characters and "
       "were cut."},
  };
  for (const auto& c : cases) {
    // The same file is rewritten for each case, so every load has to read it afresh.
    write_file(file, c.markups);
    choosers.answer(ChooserAnswer::choose({file}));
    pick(markups_load_file_cb);
    EXPECT_EQ(message(), c.message);
  }
  // The line comes from the last case: of its label one byte longer than the bound, the leading
  // part up to the bound is kept.
  EXPECT_EQ(main->LineManager->GetFirstWidget(main->LineManager->Markups[0])->Label,
            std::string(MaxMarkupLabelBytes, 'b'));
}

// Needs no window. Blanks and tabs around the text are ignored, but the rest must match a known
// entry as text: "3" is refused where "3.0" is taken, and so are an unlisted "5.0" and a trailing
// unit.
TEST(CrosshairThickness, AnEntrysTextNamesTheThicknessBlanksAside) {
  const struct {
    const char* text;
    std::optional<double> thickness;
  } cases[] = {{"0.5", 0.5},   {"    1.0\t\t\t", 1.0}, {" \t3.0\t\t", 3.0}, {"4.0", 4.0},
               {"0.25", 0.25}, {"2.75", 2.75},       {"3", std::nullopt}, {"5.0", std::nullopt},
               {"", std::nullopt}, {"1.0 mm", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(crosshair_thickness_of_text(c.text), c.thickness) << '"' << c.text << '"';
}

TEST_F(MarkupsFileCommands, EachCrosshairThicknessEntrySetsItsLineWidth) {
  // The menu is searched by full path, and the blanks and tabs are part of the labels. Changing
  // the padding in the menu means changing it here as well.
  const std::string group = " MARKUPS /\t Crosshair Thickness\t\t\t/    ";
  for (const char* entry : {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"}) {
    const int index = main->menu_bar->find_index((group + entry + "\t\t\t").c_str());
    // find_index gives -1 for an unknown path, which must not be used as an index into the menu
    // below.
    ASSERT_GE(index, 0) << entry;
    // Runs the entry as a user's pick would, callback included.
    main->menu_bar->picked(&main->menu_bar->menu()[index]);
    // Multiples of one half are exact in binary, so comparing the doubles for equality is sound.
    EXPECT_EQ(main->GetCrosshairThickness(), std::stod(entry));
  }
}

} // namespace
