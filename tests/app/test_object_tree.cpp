// The object tree: clicks on categories and objects of every kind select
// what they name and install the popup of the category or of the object
// with the object's state as marks; rebuilds keep the order of the lists,
// free no item the tree still points to, and take labels as they are.
#include "Fle_Box.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "FltkTestKit.h"
#include "FrameCount.h"
#include "ScratchHome.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkObjectTree.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkResliceCursorCallback.h"
#include "fvkSurface.h"
#include "fvkTreePopupMenus.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fle_Tree.h" // last: it brings in Xlib, whose macros break other headers

using namespace TVX;
using namespace TVX::testing;

namespace {

std::vector<std::string> child_labels(Fl_Tree_Item* item) {
  std::vector<std::string> labels;
  for (int i = 0; item && i < item->children(); ++i)
    labels.push_back(item->child(i)->label());
  return labels;
}

Fl_Tree_Item* child_labelled(Fl_Tree_Item* item, const std::string& label) {
  for (int i = 0; item && i < item->children(); ++i)
    if (label == item->child(i)->label())
      return item->child(i);
  return nullptr;
}

bool reachable(Fl_Tree& tree, Fl_Tree_Item* wanted) {
  for (Fl_Tree_Item* item = tree.first(); item; item = tree.next(item))
    if (item == wanted)
      return true;
  return false;
}

// The labels of a popup table's entries, without their blanks and tabs,
// and the texts of the marked ones.
std::vector<std::string> entry_texts(const Fl_Menu_Item* table, bool marked_only = false) {
  std::vector<std::string> texts;
  for (const Fl_Menu_Item* item = table; item && item->text; ++item)
    if (!marked_only || item->value())
      texts.push_back(trim(item->text));
  return texts;
}

// Clicks land where the tree drew its items, and a tree that another test's
// window covers is never drawn: the suite runs alone.
class OnScreenObjectTree : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    if (!window.ObjectTree) {
      // The tree as the right bar builds it, in a window of its own.
      own_tree_window = std::make_unique<Fl_Double_Window>(300, 400);
      auto* tree = new Fle_Tree(0, 0, 300, 400);
      tree->showroot(0);
      tree->selectmode(FL_TREE_SELECT_SINGLE);
      tree->callback(object_tree_cb, &window);
      tree->when(FL_WHEN_CHANGED);
      own_tree_window->end();
      Fl_Group::current(nullptr);
      window.ObjectTree = tree;
    }
    tree().when(FL_WHEN_CHANGED);
    window.show();
    if (own_tree_window)
      own_tree_window->show();
    ASSERT_TRUE(run_until([&] { return tree().visible_r(); }, 5));
  }
  void TearDown() override {
    if (own_tree_window)
      window.ObjectTree = nullptr;
  }

  Fle_Tree& tree() { return *window.ObjectTree; }

  // A click on an item's label; a right click's popup, when one opens, is
  // read by `while_open` and closed from inside its loop. The click waits
  // for the tree to have drawn the item where it is now: before its first
  // draw an item has no place, and a click there would miss it.
  void click(Fl_Tree_Item* item, int button = FL_LEFT_MOUSE,
             std::function<void()> while_open = nullptr) {
    ASSERT_NE(item, nullptr);
    tree().show_item(item); // the right bar's tree is short: scroll the item into view
    tree().redraw();
    ASSERT_TRUE(run_until([&] { return !tree().damage() && item->label_w() > 0; }, 20))
        << "the tree was not drawn";
    PopupCloser closer{true, false, std::move(while_open)};
    Fl::add_timeout(0.05, PopupCloser::poll, &closer);
    send_click(tree(), item->label_x() + 3, item->label_y() + item->label_h() / 2, button);
    closer.armed = false;
    Fl::remove_timeout(PopupCloser::poll, &closer);
    popup_seen = closer.seen;
    ASSERT_TRUE(run_until([&] { return !Fl::grab() && !tree().damage(); }, 5))
        << "the tree did not draw what the click changed";
  }
  // Polls while a click is being handled: the popup's loop runs it, and it
  // closes the popup once the popup holds the grab.
  struct PopupCloser {
    bool armed;
    bool seen;
    std::function<void()> while_open;
    static void poll(void* data) {
      auto* closer = static_cast<PopupCloser*>(data);
      if (!closer->armed)
        return;
      if (!Fl::grab()) {
        Fl::repeat_timeout(0.05, poll, data);
        return;
      }
      closer->seen = true;
      if (closer->while_open)
        closer->while_open();
      Fl::e_keysym = FL_Escape;
      Fl::handle(FL_KEYBOARD, Fl::grab());
    }
  };
  // The brain's three slices, then the heart, each shown as an import shows
  // it; a volume that could not be read is null.
  std::pair<fvkVolume*, fvkVolume*> import_brain_and_heart() {
    fvkVolumeWindow& volumes = *window.VolumeWindow;
    fvkVolume* brain = volumes.AddImageFileVolume(
        "brain", test_data_path("volumes/BrainProtonDensity3Slices.mha"), "mhd");
    if (brain)
      window.ActivateImportedVolume(brain);
    fvkVolume* heart = volumes.AddImageFileVolume("heart", test_data_path("volumes/heart.vti"), "vti");
    if (heart)
      window.ActivateImportedVolume(heart);
    return {brain, heart};
  }
  Fl_Tree_Item* item(const std::string& category, const std::string& label = "") {
    Fl_Tree_Item* top = find_tree_category(tree(), category);
    return label.empty() ? top : child_labelled(top, label);
  }

  ScratchHome home;
  ModalWatchdog watchdog{60};
  fvkMainWindow window{0, nullptr, 1200, 800};
  std::unique_ptr<Fl_Double_Window> own_tree_window;
  bool popup_seen = false;
};

} // namespace

TEST_F(OnScreenObjectTree, RebuildsKeepListOrderSelectTheLastObjectAndMoveTheCategoryLast) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  const std::string heart = test_data_path("volumes/heart.vti");
  fvkVolumeWindow& volumes = *window.VolumeWindow;
  for (const char* name : {"b", "a", "c"})
    ASSERT_NE(volumes.AddImageFileVolume(name, heart, "vti"), nullptr);
  window.PolyWindow->Surfaces.Add("mesh", "/meshes/mesh.stl");

  window.UpdateTreeVolumes();
  window.UpdateTreeSurfaces();
  EXPECT_EQ(child_labels(tree().root()), (std::vector<std::string>{"Volume", "Surface"}));
  EXPECT_EQ(child_labels(item("Volume")), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_FALSE(item("Volume", "b")->is_selected());
  EXPECT_TRUE(item("Volume", "c")->is_selected());

  window.UpdateTreeVolumes();
  EXPECT_EQ(child_labels(tree().root()), (std::vector<std::string>{"Surface", "Volume"}));

  volumes.Volumes.clear();
  window.UpdateTreeVolumes();
  EXPECT_EQ(child_labels(tree().root()), (std::vector<std::string>{"Surface"}))
      << "an empty kind has no category";
}

// A name the tree's width cuts is read in full in its row's tooltip; a
// rebuild scrolls to the item it selects, however far down it lies.
TEST_F(OnScreenObjectTree, CutNamesShowInFullInTheirRowsTooltipAndTheSelectedItemIsScrolledTo) {
  const std::string first_copy = "BrainProtonDensity3Slices, first copy, before registration.mha";
  const std::string second_copy = "BrainProtonDensity3Slices, second copy, after registration.mha";
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i)
    names.push_back("v" + std::to_string(i));
  names.push_back(first_copy);
  names.push_back(second_copy);
  rebuild_tree_category(tree(), "Volume", names, true);
  ASSERT_TRUE(run_until([&] { return !tree().damage(); }, 5));
  EXPECT_TRUE(tree().displayed(item("Volume", second_copy))) << "scrolled to the selected item";

  const std::pair<std::string, bool> rows[] = {
      {first_copy, true}, {second_copy, true}, {"v39", false}};
  for (const auto& [name, cut] : rows) {
    SCOPED_TRACE(name);
    Fl_Tree_Item* row = item("Volume", name);
    tree().show_item(row);
    tree().redraw();
    ASSERT_TRUE(run_until([&] { return !tree().damage() && row->label_w() > 0; }, 5));
    send_mouse(tree(), FL_MOVE, row->label_x() + 3, row->y() + row->h() / 2);
    EXPECT_EQ(tree().row_tooltip(), cut ? name : "");
  }
}

// Names holding another category's label or a path separator are objects
// of their own kind like any other.
TEST_F(OnScreenObjectTree, LabelsAreTakenAsTheyAreAndEachIsSelectable) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  const std::string heart = test_data_path("volumes/heart.vti");
  fvkVolumeWindow& volumes = *window.VolumeWindow;
  for (const char* name : {"Surface_scan", "a/b", "C:\\scans\\head"})
    ASSERT_NE(volumes.AddImageFileVolume(name, heart, "vti"), nullptr);
  const double point[3] = {1, 2, 3};
  fvkMarkupGroup* fiducial = window.FiducialManager->CreateMarkupAt(point);
  window.FiducialManager->SetMarkupLabel(fiducial, "Volume 1");
  window.UpdateTreeVolumes();
  window.UpdateTreeFiducials();

  EXPECT_EQ(child_labels(item("Volume")),
            (std::vector<std::string>{"Surface_scan", "a/b", "C:\\scans\\head"}));
  for (const char* name : {"Surface_scan", "a/b", "C:\\scans\\head"}) {
    SCOPED_TRACE(name);
    click(item("Volume", name));
    for (const fvkVolume* volume : volumes.Volumes)
      EXPECT_EQ(volume->Selected, volume->Name == name) << volume->Name;
    EXPECT_EQ(window.ClickedCategory, "Volume");
    EXPECT_EQ(window.ClickedLabel, name);
  }
  click(item("Fiducials", "Volume 1"));
  EXPECT_EQ(window.ClickedCategory, "Fiducials");
  EXPECT_EQ(window.ClickedLabel, "Volume 1");
  EXPECT_TRUE(window.FiducialManager->GetFirstWidget(fiducial)->Selected);
}

TEST_F(OnScreenObjectTree, ClicksSelectByKindAndInstallThePopupWithTheObjectsMarks) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  const std::string heart = test_data_path("volumes/heart.vti");
  fvkVolumeWindow& volumes = *window.VolumeWindow;
  fvkVolume* first = volumes.AddImageFileVolume("first", heart, "vti");
  fvkVolume* second = volumes.AddImageFileVolume("second", heart, "vti");
  first->BoundingBox.Actor->VisibilityOn();
  fvkSurface* mesh = window.PolyWindow->Surfaces.Add("mesh", "/meshes/mesh.stl");
  window.PolyWindow->Surfaces.Add("other", "/meshes/other.stl");
  mesh->Property->SetRepresentationToWireframe();
  const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0}, p3[3] = {0, 10, 0};
  window.FiducialManager->CreateMarkupAt(p1);
  window.FiducialManager->CreateMarkupAt(p2);
  window.RulerManager->CreateMarkupAt(p1, p2);
  window.AngleManager->CreateMarkupAt(p1, p2, p3);
  window.LineManager->CreateMarkupAt(p1, p3);
  window.UpdateTreeVolumes();
  window.UpdateTreeSurfaces();
  window.UpdateTreeFiducials();
  window.UpdateTreeRulers();
  window.UpdateTreeAngles();
  window.UpdateTreeLines();

  const auto selected_volumes = [&] {
    std::vector<std::string> names;
    for (const fvkVolume* volume : volumes.Volumes)
      if (volume->Selected)
        names.push_back(volume->Name);
    return names;
  };
  const auto selected_surfaces = [&] {
    std::vector<std::string> names;
    for (const fvkSurface* surface : window.PolyWindow->Surfaces)
      if (surface->Selected)
        names.push_back(surface->Name);
    return names;
  };
  const auto selected_fiducials = [&] {
    std::vector<std::string> labels;
    for (fvkMarkupGroup* group : window.FiducialManager->Markups)
      if (window.FiducialManager->GetFirstWidget(group)->Selected)
        labels.push_back(window.FiducialManager->GetFirstWidget(group)->Label);
    return labels;
  };
  using Names = std::vector<std::string>;
  const std::string fiducial2 = window.FiducialManager->GetFirstWidget(
                                    window.FiducialManager->Markups[1])->Label;

  struct Case {
    const char* name;
    std::string category, label; // no label: the category item
    int button;
    std::function<void()> check;
    fvkTreeCategory kind;
    Names marked; // the installed table's marked entries (right clicks)
  };
  const Case cases[] = {
      {"volume category, left", "Volume", "", FL_LEFT_MOUSE,
       [&] { EXPECT_EQ(selected_volumes(), (Names{"first", "second"})); }},
      {"volume, left", "Volume", "first", FL_LEFT_MOUSE,
       [&] { EXPECT_EQ(selected_volumes(), (Names{"first"})); }},
      {"volume, right", "Volume", "first", FL_RIGHT_MOUSE,
       [&] { EXPECT_EQ(selected_volumes(), (Names{"first"})); }, fvkTreeCategory::Volume,
       Names{"Visibility", "Shading", "Bounding Box", "Corner Bounding Box"}},
      // The category's marks are those every volume has: only the first
      // shows its bounding box.
      {"volume category, right", "Volume", "", FL_RIGHT_MOUSE,
       [&] { EXPECT_EQ(selected_volumes(), (Names{"first", "second"})); }, fvkTreeCategory::Volume,
       Names{"Visibility", "Shading", "Corner Bounding Box"}},
      {"surface, right", "Surface", "mesh", FL_RIGHT_MOUSE,
       [&] { EXPECT_EQ(selected_surfaces(), (Names{"mesh"})); }, fvkTreeCategory::Surface,
       Names{"Visibility", "Wireframe"}},
      {"surface category, left", "Surface", "", FL_LEFT_MOUSE,
       [&] { EXPECT_EQ(selected_surfaces(), (Names{"mesh", "other"})); }},
      {"surface category, right: one wireframe of two", "Surface", "", FL_RIGHT_MOUSE,
       [&] { EXPECT_EQ(selected_surfaces(), (Names{"mesh", "other"})); }, fvkTreeCategory::Surface,
       Names{"Visibility"}},
      {"fiducial, left", "Fiducials", fiducial2, FL_LEFT_MOUSE,
       [&] { EXPECT_EQ(selected_fiducials(), (Names{fiducial2})); }},
      {"fiducial category, right", "Fiducials", "", FL_RIGHT_MOUSE,
       [&] { EXPECT_EQ(selected_fiducials().size(), 2u); }, fvkTreeCategory::Fiducials,
       Names{"Visibility", "Label Text Visibility", "Dragable"}},
      {"line, right", "Lines", window.LineManager->GetFirstWidget(window.LineManager->Markups[0])->Label,
       FL_RIGHT_MOUSE, [] {}, fvkTreeCategory::Lines, Names{"Visibility", "Label Text Visibility"}},
  };
  second->Selected = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool right = c.button == FL_RIGHT_MOUSE;
    Fl_Menu_Item* shown = nullptr;
    tree().context_menu = nullptr;
    click(item(c.category, c.label), c.button, [&] { shown = tree().context_menu; });
    c.check();
    EXPECT_TRUE(tree().context_menu_enabled);
    EXPECT_EQ(popup_seen, right);
    if (!right)
      continue;
    ASSERT_EQ(shown, tree_popup_menu(c.kind, c.label.empty(), &window));
    EXPECT_EQ(entry_texts(shown, true), c.marked);
  }

  // A click on an item that names nothing opens nothing.
  window.PolyWindow->Surfaces.clear();
  click(item("Surface", "mesh"), FL_RIGHT_MOUSE);
  EXPECT_FALSE(tree().context_menu_enabled);
  EXPECT_FALSE(popup_seen);
}

// Each volume keeps the window and level it was last shown with while
// another is picked in the tree; the views' zoom stays as it was.
TEST_F(OnScreenObjectTree, PickingAVolumeShowsItWithItsOwnWindowAndLevel) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  const std::pair<fvkVolume*, fvkVolume*> imported = import_brain_and_heart();
  fvkVolume* brain = imported.first;
  fvkVolume* heart = imported.second;
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(heart, nullptr);
  fvkSliceViews& views = *window.SliceViews;
  views.SetWindowLevel(heart, 1000, 30000);

  const auto shown = [&](int view) {
    fvkResliceImageViewer* viewer = views.GetView(view)->Viewer;
    return std::vector<double>{viewer->GetColorWindow(), viewer->GetColorLevel()};
  };
  click(item("Volume", "brain"));
  ASSERT_TRUE(brain->Selected);
  for (int view = 0; view < 3; ++view)
    EXPECT_EQ(shown(view), (std::vector<double>{brain->DefaultWindow, brain->DefaultLevel}))
        << "view " << view;
  views.SetWindowLevel(brain, 50, 60);

  click(item("Volume", "heart"));
  ASSERT_TRUE(heart->Selected);
  for (int view = 0; view < 3; ++view)
    EXPECT_EQ(shown(view), (std::vector<double>{1000, 30000})) << "view " << view;
  click(item("Volume", "brain"));
  EXPECT_EQ(shown(2), (std::vector<double>{50, 60}));
  EXPECT_EQ(brain->ColorWindow, 50);
  EXPECT_EQ(heart->ColorWindow, 1000);
}

// A pick is drawn in the slice views; the volume view, whose frame costs the
// most, is drawn again only when the pick changes its picture.
TEST_F(OnScreenObjectTree, PickingAVolumeDrawsTheVolumeViewOnlyWhenItsPictureChanges) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  const std::pair<fvkVolume*, fvkVolume*> imported = import_brain_and_heart();
  fvkVolume* brain = imported.first;
  fvkVolume* heart = imported.second;
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(heart, nullptr);
  fvkVolumeWindow& volumes = *window.VolumeWindow;
  // Each volume once picked carries the panel's opacity thresholds.
  click(item("Volume", "brain"));
  click(item("Volume", "heart"));
  vtkRenderWindow* axial = window.SliceViews->GetView(2)->Viewer->GetRenderWindow();
  const auto pick_and_count_volume_frames = [&](const char* name) {
    FrameCount volume_frames(volumes.RenderWindow);
    FrameCount axial_frames(axial);
    click(item("Volume", name));
    EXPECT_TRUE(run_until([&] { return axial_frames.frames > 0 && !volumes.Interactor->damage(); }, 10))
        << "the axial view did not draw the pick";
    return volume_frames.frames;
  };
  EXPECT_EQ(pick_and_count_volume_frames("brain"), 0);
  EXPECT_EQ(pick_and_count_volume_frames("heart"), 0);

  // The brain's thresholds now differ from the panel's: picked, it takes
  // the panel's, which the volume view shows.
  brain->SetOpacityThreshold(window.Otf1Slider->value() + 5, window.Otf2Slider->value());
  EXPECT_EQ(pick_and_count_volume_frames("brain"), 1);
}

TEST_F(OnScreenObjectTree, PopupTablesHoldTheirEntriesInOrder) {
  EXPECT_EQ(entry_texts(tree_popup_menu(fvkTreeCategory::Volume, true, &window)),
            (std::vector<std::string>{"Visibility", "Shading", "Bounding Box",
                                      "Corner Bounding Box", "Clip Planes", "Slice Planes",
                                      "Axes Planes", "Axes Labels", "Planes Opacity...",
                                      "Delete All"}));
  Fl_Menu_Item* rulers = tree_popup_menu(fvkTreeCategory::Rulers, false, &window);
  EXPECT_EQ(entry_texts(rulers),
            (std::vector<std::string>{"Visibility", "Label Text Visibility", "Dragable",
                                      "Create by Mouse Clicks...", "Change Label Text...",
                                      "Label Text Color...", "Label Text Size...",
                                      "Point Color...", "Line Color...", "Opacity...",
                                      "Select All", "Delete", "Delete Last", "Delete All"}));
  EXPECT_STREQ(rulers[0].text, "     Visibility\t\t\t");
  // Marks left out: the item tables' marks follow the last clicked markup,
  // and an earlier test in this process may have clicked one.
  EXPECT_EQ(rulers[0].flags & ~FL_MENU_VALUE, FL_MENU_TOGGLE);
  EXPECT_STREQ(rulers[8].text, "\t   Line Color...\t\t\t");
  EXPECT_STREQ(rulers[11].text, "\t   Delete\t\t");
  EXPECT_EQ(rulers[2].flags & ~FL_MENU_VALUE, FL_MENU_TOGGLE | FL_MENU_DIVIDER);
  // The data is the main window of the tables' first use, which may have
  // been an earlier test's.
  EXPECT_NE(rulers[0].user_data(), nullptr);
  EXPECT_EQ(rulers[13].user_data(), rulers[0].user_data());
  EXPECT_EQ(entry_texts(tree_popup_menu(fvkTreeCategory::Lines, true, &window), true),
            (std::vector<std::string>{"Visibility", "Label Text Visibility"}));
  EXPECT_EQ(tree_popup_menu(fvkTreeCategory::Rulers, false, nullptr), rulers)
      << "built once and kept";
}

// The tree frees the items of a rebuilt category; neither its focus item nor
// its callback item may be left pointing at them.
TEST_F(OnScreenObjectTree, ARebuildLeavesNoPointerToAFreedItem) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  const std::string heart = test_data_path("volumes/heart.vti");
  fvkVolumeWindow& volumes = *window.VolumeWindow;
  for (const char* name : {"one", "two"})
    ASSERT_NE(volumes.AddImageFileVolume(name, heart, "vti"), nullptr);
  window.UpdateTreeVolumes();

  click(item("Volume", "two"));
  ASSERT_EQ(tree().get_item_focus(), item("Volume", "two"));
  ASSERT_EQ(tree().callback_item(), item("Volume", "two"));

  // What Delete does: the volume leaves the list, the category is rebuilt.
  volumes.Volumes.Remove(volumes.Volumes.FindByName("two"));
  window.UpdateTreeVolumes();
  EXPECT_TRUE(!tree().get_item_focus() || reachable(tree(), tree().get_item_focus()));
  EXPECT_TRUE(!tree().callback_item() || reachable(tree(), tree().callback_item()));
  tree().take_focus();
  send_key(tree(), FL_Down);
  send_key(tree(), FL_Up);
  EXPECT_EQ(window.ClickedLabel, "two") << "the clicked object is kept as text";
}

TEST_F(OnScreenObjectTree, ALeftClickOnTwoFiducialsMakesALineBetweenThemInLinePickMode) {
  const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 25};
  window.FiducialManager->CreateMarkupAt(p1);
  window.FiducialManager->CreateMarkupAt(p2);
  window.UpdateTreeFiducials();
  const auto label = [&](int i) {
    return window.FiducialManager->GetFirstWidget(window.FiducialManager->Markups[i])->Label;
  };
  set_menu_mark(*window.menu_bar, menu_path::line_dragable, true);
  window.LineManager->PickFiducials = true;

  click(item("Fiducials", label(0)), FL_RIGHT_MOUSE);
  EXPECT_EQ(window.LineManager->PickCount, 0) << "a right click picks nothing";
  click(item("Fiducials", label(0)));
  EXPECT_EQ(window.status_bar->message_box->text,
            label(0) + " is picked as a first point. Now pick the second one!");
  click(item("Fiducials", label(1)));
  EXPECT_EQ(window.status_bar->message_box->text, label(1) + " is picked as a second point!");
  ASSERT_EQ(window.LineManager->Markups.size(), 1u);
  EXPECT_FALSE(window.LineManager->PickFiducials);
  EXPECT_EQ(child_labels(item("Lines")).size(), 1u);
  const int dragable = window.menu_bar->find_index(menu_path::line_dragable);
  EXPECT_FALSE(window.menu_bar->menu()[dragable].value());
}
