// Clearing the views, deleting one volume or surface after the question,
// selecting all and inverting, in a shown main window with real volumes and
// meshes.
#include "ShownWindowTestKit.h"
#include "Fle_Box.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "fvkEditCommands.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkMenuMarks.h"
#include "fvkObjectTree.h"
#include "fvkPolyWindow.h"
#include "fvkResliceCursorCallback.h"
#include "fvkSliceViews.h"

#include <vtkImageData.h>
#include <vtkLODActor.h>
#include <vtkLegendScaleActor.h>
#include <vtkLODProp3D.h>
#include <vtkRenderer.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros

using namespace TVX;
using namespace TVX::testing;

namespace {

const char* const heart = "volumes/heart.vti";
const char* const brain = "volumes/BrainProtonDensity3Slices.mha";

// Names come out in list order, so one comparison checks both which volumes are left and how they
// are ordered.
std::vector<std::string> names_of(const fvkVolumeList& volumes) {
  std::vector<std::string> names;
  for (const fvkVolume* volume : volumes)
    names.push_back(volume->Name);
  return names;
}

// A path the menu does not hold gives a negative index and counts as unmarked, so a true result
// also proves that the entry exists.
bool marked(fvkMainWindow& window, const char* path) {
  const int index = window.menu_bar->find_index(path);
  return index >= 0 && window.menu_bar->menu()[index].value() != 0;
}

class EditCommands : public ShownWindowTest {};

} // namespace

// Runs each command with nothing loaded. The question count staying at zero shows that the check
// for an empty list comes before the question.
TEST_F(EditCommands, EmptyListsAreReportedWithoutAQuestion) {
  struct Case {
    Fl_Callback* command;
    const char* message;
  };
  const Case cases[] = {
      {clear_volume_view_cb, "Couldn't find dicom or volume data!"},
      {volume_delete_cb, "Couldn't find dicom or volume data!"},
      {volume_invert_cb, "Couldn't find dicom or volume data!"},
      {clear_surface_view_cb, "Could not find any mesh surface!"},
      {surface_delete_cb, "Could not find any mesh surface!"},
  };
  for (const Case& c : cases) {
    c.command(nullptr, &window);
    EXPECT_EQ(status(), c.message);
    c.command(nullptr, nullptr); // no window: nothing at all
  }
  EXPECT_EQ(question.asked, 0);
}

// Takes the same delete through a refusal, an agreed deletion and a repeat, checking that list,
// renderer, slice views and tree stay in step.
TEST_F(EditCommands, DeleteAsksThenRemovesTheClickedVolumeAndShowsTheLast) {
  OMBRELIS_REQUIRE_DATA(heart);
  for (const char* name : {"first", "second", "third"})
    ASSERT_NE(add_volume(name, heart, "vti"), nullptr);
  fvkVolumeList& volumes = window.VolumeWindow->Volumes;
  // The smart pointer keeps the prop alive after its volume is deleted, so the renderer can still
  // be asked about it later.
  vtkSmartPointer<vtkLODProp3D> second_prop = volumes.at(1)->LodProp;
  // Flagged but not clicked: "first" must survive the deletion, which shows that the tree click
  // picks the target and not this flag.
  volumes.at(0)->Selected = true;

  click_in_tree("Volume", "second");
  // The answer has to be set before the command runs, because the command asks its question before
  // it returns.
  question.next(false);
  volume_delete_cb(nullptr, &window);
  EXPECT_EQ(question.asked, 1);
  EXPECT_EQ(names_of(volumes), (std::vector<std::string>{"first", "second", "third"}));

  // No new click is made here: the refused deletion must have left "second" selected in the tree
  // for this one to find it.
  question.next(true);
  volume_delete_cb(nullptr, &window);
  EXPECT_EQ(question.asked, 2);
  ASSERT_EQ(names_of(volumes), (std::vector<std::string>{"first", "third"}));
  EXPECT_FALSE(window.VolumeWindow->Renderer->HasViewProp(second_prop));
  // Removing the middle entry moves "third" from index 2 to index 1.
  fvkVolume* third = volumes.at(1);
  EXPECT_TRUE(third->Selected);
  EXPECT_TRUE(volumes.at(0)->Selected); // the others keep their flags
  // The slice views hold a plain pointer to a volume, so after a deletion it has to point at one
  // that is still in the list.
  EXPECT_EQ(window.SliceViews->Callback->Volume, third);
  EXPECT_TRUE(window.VolumeWindow->Renderer->HasViewProp(third->LodProp));
  Fl_Tree_Item* listed = find_tree_category(*window.ObjectTree, "Volume");
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(listed->children(), 2);
  EXPECT_EQ(std::string(listed->child(1)->label()), "third");
  EXPECT_TRUE(listed->child(1)->is_selected());

  // The deleted item is gone from the tree: a second Delete finds nothing.
  question.next(true);
  // Yes is the prepared answer, so the count staying at two cannot be put down to a refusal.
  volume_delete_cb(nullptr, &window);
  EXPECT_EQ(volumes.size(), 2u);
}

// Moves controls off their cleared state and fills the view with markups and a surface, so that
// each check after the clearing has something to detect.
TEST_F(EditCommands, ClearingTheVolumeViewRemovesMarkupsVolumesAndSlicesAndResetsThePanel) {
  OMBRELIS_REQUIRE_DATA(heart);
  fvkVolume* volume = add_volume("heart", heart, "vti");
  ASSERT_NE(volume, nullptr);
  vtkSmartPointer<vtkLODProp3D> volume_prop = volume->LodProp;
  const double p[3] = {10, 10, 10}, q[3] = {20, 20, 20};
  window.FiducialManager->CreateMarkupAt(p);
  window.RulerManager->CreateMarkupAt(p, q);
  window.PreviewCheck->value(1);
  // Odd sliders rest at 100 after a clearing, so 40 is a value that the reset must visibly change.
  window.ClipSliders[1]->value(40);
  window.AxialSlider->value(5);
  OMBRELIS_REQUIRE_DATA("meshes/cube.ply");
  fvkSurface* surface = add_surface("cube", "meshes/cube.ply");
  ASSERT_NE(surface, nullptr);
  surface->ShowInVolumeView(window.VolumeWindow->Renderer);
  // The surface was shown by a direct call and not through the menu, so the mark is set by hand;
  // it must start ticked for its removal to mean anything.
  set_menu_mark(*window.menu_bar, menu_path::surface_show_in_volume_view, true);

  question.next(false);
  clear_volume_view_cb(nullptr, &window);
  EXPECT_EQ(window.VolumeWindow->Volumes.size(), 1u);
  EXPECT_EQ(window.FiducialManager->Markups.size(), 1u);

  // "Delete" of the only volume is "Delete All".
  click_in_tree("Volume", "heart");
  question.next(true);
  volume_delete_cb(nullptr, &window);
  // One question came from the refused clearing and one from the deletion, so turning into "Delete
  // All" adds no second question.
  EXPECT_EQ(question.asked, 2);
  EXPECT_TRUE(window.VolumeWindow->Volumes.empty());
  EXPECT_TRUE(window.FiducialManager->Markups.empty());
  EXPECT_TRUE(window.RulerManager->Markups.empty());
  EXPECT_EQ(window.SliceViews->Callback->Volume, nullptr);
  vtkRenderer* renderer = window.VolumeWindow->Renderer;
  EXPECT_FALSE(renderer->HasViewProp(volume_prop));
  // The scene box belongs to the window and not to a volume, so it must be in the renderer even
  // with no volume left.
  EXPECT_TRUE(renderer->HasViewProp(window.VolumeWindow->SceneBox.Actor));
  EXPECT_FALSE(window.PreviewCheck->value());
  // Even indexes reset to 0 and odd ones to 100, which leaves the full range open; slider 1 goes
  // from 40 back to 100.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(window.ClipSliders[i]->slider->value(), i % 2 ? 100 : 0) << i;
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(window.GetSliceSlider(axis)->value(), 0) << axis;
  EXPECT_TRUE(marked(window, menu_path::volume_axes_labels));
  EXPECT_TRUE(marked(window, menu_path::volume_bounding_box));
  EXPECT_FALSE(marked(window, menu_path::volume_shading));
  EXPECT_FALSE(marked(window, menu_path::volume_corner_bounding_box));
  EXPECT_FALSE(surface->IsShownInVolumeView()) << "surfaces leave the volume view";
  EXPECT_FALSE(marked(window, menu_path::surface_show_in_volume_view));
  EXPECT_TRUE(window.PolyWindow->Renderer->HasViewProp(surface->LodActor)) << "not their own view";
  EXPECT_EQ(status(), "Slice and Volume Views have been cleaned up!");
}

// Clearing a view takes its content, not the user's settings: a shown
// distance ruler stays shown and ticked, and is stored as shown; the
// readouts of the cleared volume go with it.
TEST_F(EditCommands, ClearingAViewKeepsItsRulerAndEmptiesTheVolumesReadouts) {
  OMBRELIS_REQUIRE_DATA(heart);
  OMBRELIS_REQUIRE_DATA("meshes/cube.ply");
  struct Case {
    const char* ruler_entry;
    fvkRenderingWindow* view;
    Fl_Callback* clear;
  };
  const Case cases[] = {
      {menu_path::distance_ruler_volume_view, window.VolumeWindow.get(), clear_volume_view_cb},
      {menu_path::distance_ruler_surface_view, window.PolyWindow.get(), clear_surface_view_cb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ruler_entry);
    ASSERT_NE(add_volume("heart", heart, "vti"), nullptr);
    ASSERT_NE(add_surface("cube", "meshes/cube.ply"), nullptr);
    const int entry = window.menu_bar->find_index(c.ruler_entry);
    ASSERT_GE(entry, 0);
    // Picking a toggle entry flips it, so it is picked only while unmarked; otherwise a ruler
    // already on, as in the second pass, would be switched off.
    if (!marked(window, c.ruler_entry))
      window.menu_bar->picked(&window.menu_bar->menu()[entry]);
    ASSERT_TRUE(c.view->Renderer->HasViewProp(c.view->Ruler));
    // Both readouts are filled directly, so that an empty text afterwards can only come from the
    // clearing.
    window.ShowCoordinates(1, 2, 3);
    window.ShowWindowLevel(400, 40);

    question.next(true);
    c.clear(nullptr, &window);
    EXPECT_TRUE(c.view->Renderer->HasViewProp(c.view->Ruler));
    EXPECT_TRUE(c.view->Ruler->GetVisibility());
    EXPECT_TRUE(marked(window, c.ruler_entry));
    // The readouts belong to the volume, so they must be empty after the volume view is cleared
    // but keep their text after the surface view is.
    const bool volume_cleared = c.clear == clear_volume_view_cb;
    EXPECT_EQ(window.CoordinateBox->text.empty(), volume_cleared);
    EXPECT_EQ(window.WindowLevelBox->text.empty(), volume_cleared);
    // Empties whatever the tested command left, so the next pass can add "heart" and "cube"
    // afresh. The list is checked first because clearing an empty one asks nothing and would leave
    // the answer unused.
    if (!window.VolumeWindow->Volumes.empty()) {
      question.next(true);
      clear_volume_view_cb(nullptr, &window);
    }
    if (!window.PolyWindow->Surfaces.empty()) {
      question.next(true);
      clear_surface_view_cb(nullptr, &window);
    }
  }
  // The settings must be flushed to disk before a second preferences object is opened to read
  // them.
  window.SaveSettings();
  window.Preferences->flush();
  Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
  for (const char* key : {"ruler_visibility_volume_view", "ruler_visibility_surface_view"}) {
    // Both the start value and the default are 0, so a key that was never written fails the check.
    int stored = 0;
    store.get(key, stored, 0);
    EXPECT_EQ(stored, 1) << key;
  }
}

// A surface shown in the volume view as well leaves both views when it is
// deleted or the surface view is cleared.
TEST_F(EditCommands, DeletedAndClearedSurfacesLeaveBothViews) {
  const char* const meshes[] = {"meshes/Wuson.stl", "meshes/Spider_binary.stl", "meshes/cube.ply"};
  for (const char* mesh : meshes)
    OMBRELIS_REQUIRE_DATA(mesh);
  // Each surface's actors in the surface view and in the volume view.
  std::vector<std::pair<vtkSmartPointer<vtkLODActor>, vtkSmartPointer<vtkLODActor>>> actors;
  for (const char* mesh : meshes) {
    fvkSurface* surface = add_surface(mesh, mesh);
    ASSERT_NE(surface, nullptr) << mesh;
    surface->ShowInVolumeView(window.VolumeWindow->Renderer);
    // The volume view's actor is read only after the surface has been shown there. Holding both
    // actors keeps them valid for the checks once the surface is gone.
    actors.emplace_back(surface->LodActor, surface->VolumeViewActor);
  }
  fvkSurfaceList& surfaces = window.PolyWindow->Surfaces;
  // With all flags cleared, a selected last surface after the deletion must have been selected by
  // the deletion itself.
  surfaces.SetAllSelected(false);
  vtkRenderer* volume_renderer = window.VolumeWindow->Renderer;
  vtkRenderer* surface_renderer = window.PolyWindow->Renderer;

  click_in_tree("Surface", meshes[1]);
  question.next(true);
  surface_delete_cb(nullptr, &window);
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(surfaces.FindByName(meshes[1]), nullptr);
  EXPECT_FALSE(surface_renderer->HasViewProp(actors[1].first));
  EXPECT_FALSE(volume_renderer->HasViewProp(actors[1].second));
  EXPECT_TRUE(surface_renderer->HasViewProp(actors[2].first));
  EXPECT_TRUE(volume_renderer->HasViewProp(actors[2].second));
  EXPECT_TRUE(surfaces.at(1)->Selected);

  question.next(true);
  clear_surface_view_cb(nullptr, &window);
  EXPECT_TRUE(surfaces.empty());
  // The surface deleted earlier is still among these actors, so this also checks that the clearing
  // did not bring it back.
  for (const auto& [in_surface_view, in_volume_view] : actors) {
    EXPECT_FALSE(surface_renderer->HasViewProp(in_surface_view));
    EXPECT_FALSE(volume_renderer->HasViewProp(in_volume_view));
  }
  EXPECT_EQ(status(), "Cleared the Surface View!");
}

TEST_F(EditCommands, InvertChangesTheSelectedVolumesOnly) {
  OMBRELIS_REQUIRE_DATA(brain);
  fvkVolume* a = add_volume("a", brain, "mhd");
  fvkVolume* b = add_volume("b", brain, "mhd");
  ASSERT_TRUE(a && b);
  const auto voxel = [](fvkVolume* volume) {
    return volume->ImageData->GetScalarComponentAsDouble(90, 100, 1, 0);
  };
  const double before = voxel(a);
  // Inversion mirrors a value within the range as minimum + maximum - value. The minimum is
  // required to be 0 below, so the expected result is simply maximum - before.
  const double maximum = a->ScalarRange[1];
  ASSERT_EQ(a->ScalarRange[0], 0);

  // Volumes are loaded but none is selected, which has its own message and must leave the voxels
  // alone.
  window.VolumeWindow->Volumes.SetAllSelected(false);
  volume_invert_cb(nullptr, &window);
  EXPECT_EQ(status(), "Couldn't find any selected volume data!");
  EXPECT_EQ(voxel(a), before);

  a->Selected = true;
  volume_invert_cb(nullptr, &window);
  EXPECT_EQ(voxel(a), maximum - before);
  // Both volumes come from the same file, so the value read from "a" also serves for "b"; its
  // staying put shows that the two do not share voxels.
  EXPECT_EQ(voxel(b), before);
  EXPECT_EQ(status(), "Inverted!");

  volume_select_all_cb(nullptr, &window);
  EXPECT_TRUE(a->Selected && b->Selected);
  Fl_Tree_Item* listed = find_tree_category(*window.ObjectTree, "Volume");
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->is_selected() && listed->child(0)->is_selected() && listed->child(1)->is_selected());
  // The second inversion brings "a" back, as maximum - (maximum - before) = before, while "b" is
  // inverted for the first time.
  volume_invert_cb(nullptr, &window);
  EXPECT_EQ(voxel(a), before);
  EXPECT_EQ(voxel(b), maximum - before);
}

// The raw types that keep their voxels as they are in memory: each is
// inverted within its own range, and said so only when it was.
TEST_F(EditCommands, InvertTurnsEveryRawVoxelTypeWithinItsRange) {
  TempDir files;
  struct Case {
    const char* type;
    std::vector<char> bytes; // a 2 x 2 x 2 volume, little endian
    double first, inverted;
  };
  // The first voxel a, the last b, the rest a.
  const auto bytes_of = [](auto a, auto b) {
    // Eight voxels of the type's own size: 8 bytes for uint8_t, 32 for the 32 bit types.
    std::vector<char> out(8 * sizeof a);
    for (int k = 0; k < 8; ++k)
      std::memcpy(out.data() + k * sizeof a, k == 7 ? &b : &a, sizeof a);
    return out;
  };
  // The first voxel is the minimum and the last the maximum, so inverting turns the first into the
  // last: 3 + 200 - 3 = 200. The 32 bit values do not fit 16 bits, and 4000000000 does not fit a
  // signed 32 bit integer either, so a narrower type on the way would show.
  const Case cases[] = {
      {"Unsigned 8bit", bytes_of(uint8_t{3}, uint8_t{200}), 3, 200},
      {"Signed 32bit", bytes_of(int32_t{-70000}, int32_t{90000}), -70000, 90000},
      {"Unsigned 32bit", bytes_of(uint32_t{5}, uint32_t{4000000000u}), 5, 4000000000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string path = files.file(std::string(c.type) + ".raw");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(path, std::ios::binary).write(c.bytes.data(), std::streamsize(c.bytes.size()));
    const double size[3] = {2, 2, 2}, spacing[3] = {1, 1, 1}, origin[3] = {0, 0, 0};
    // Volumes of earlier passes stay loaded, so they are deselected to keep the command to the new
    // one.
    window.VolumeWindow->Volumes.SetAllSelected(false);
    fvkVolume* volume = window.VolumeWindow->AddRawVolume(c.type, path, c.type, size, spacing, origin);
    ASSERT_NE(volume, nullptr);
    volume->Selected = true;
    // Confirms that the bytes were read as the intended type before the inversion is judged.
    ASSERT_EQ(volume->ImageData->GetScalarComponentAsDouble(0, 0, 0, 0), c.first);
    // Wipes the "Inverted!" of the previous pass, which would otherwise satisfy the last check
    // even if this pass reported nothing.
    window.status_bar->show_message("", 1);
    volume_invert_cb(nullptr, &window);
    EXPECT_EQ(volume->ImageData->GetScalarComponentAsDouble(0, 0, 0, 0), c.inverted);
    EXPECT_EQ(status(), "Inverted!");
  }
}
