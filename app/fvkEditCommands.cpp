/*
 * Carries out the menu and popup commands that clear, delete, select or invert volumes and
 * surfaces, working on the lists held by the volume and surface windows. The delete commands go
 * through clicked_object_to_delete, which hands over to the clear command when one object is left.
 * Removal follows one order: an object leaves its renderer, then its list, and the sliders, trees
 * and views are brought up to date last.
 */
#include "fvkEditCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "NoDataTexts.h"
#include "VoxelInversion.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMainWindow.h"
#include "fvkMarkupCommandRules.h"
#include "fvkMenuMarks.h"
#include "fvkObjectTree.h"
#include "fvkPolyWindow.h"
#include "fvkResliceCursorCallback.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkBoundingBox.h>
#include <vtkCamera.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Value_Slider.H>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros

namespace TVX {

namespace {

const char* const no_surface_text = "Could not find any mesh surface!";

fvkMainWindow* main_window_of(void* data) { return static_cast<fvkMainWindow*>(data); }

// True only for the dialog's answer 1; any other result counts as a refusal.
bool confirm_delete() {
  const HelpViewStyle style{13, FL_HELVETICA, FL_WHITE, 240};
  return warning_dialog(110, "Are you sure you want to delete?", style, fl_rgb_color(74, 84, 89),
                        fl_rgb_color(230, 230, 255)) == 1;
}

// Menu marks as they stand with no volume loaded; true switches the mark on. They have to agree
// with show_empty_scene, which shows the box and its labels, hence the true entries for those two.
const fvkMenuMark volume_clear_marks[] = {
    {menu_path::volume_shading, false},
    {menu_path::volume_slice_planes, false},
    {menu_path::volume_axes_planes, false},
    {menu_path::volume_axes_labels, true},
    {menu_path::volume_bounding_box, true},
    {menu_path::volume_corner_bounding_box, false},
    {menu_path::volume_clip_planes, false},
    {menu_path::slice_reorientation_visibility, false},
    {menu_path::fiducial_crosshair_mode, false},
    {menu_path::fiducial_visibility, true},
    {menu_path::fiducial_label_visibility, true},
    // The surfaces left the volume view with everything else.
    {menu_path::surface_show_in_volume_view, false},
};

// The managers are emptied before the tree sections are updated, so the update finds no markups
// left to list.
void remove_every_markup(fvkMainWindow& window) {
  window.FiducialManager->RemoveAll();
  window.RulerManager->RemoveAll();
  window.AngleManager->RemoveAll();
  window.LineManager->RemoveAll();
  window.LineManager->Render();
  window.UpdateTreeFiducials();
  window.UpdateTreeRulers();
  window.UpdateTreeAngles();
  window.UpdateTreeLines();
}

// The empty scene: the camera and the scene box on a 200-unit cube about
// the origin, the box and its labels shown.
void show_empty_scene(fvkVolumeWindow& view) {
  vtkRenderer* renderer = view.Renderer;
  double bounds[6];
  std::copy(empty_scene_bounds, empty_scene_bounds + 6, bounds);
  // The camera is fitted to the given bounds rather than to the actors, since an emptied view has
  // nothing to measure.
  renderer->ResetCamera(bounds);
  view.ResetClippingRange(1000);
  view.SceneBox.Update(bounds);
  renderer->AddActor(view.SceneBox.Actor);
  view.SceneBox.Actor->VisibilityOn();
  view.SceneBox.ShowLabels(renderer, 1);
}

// The slice views must not keep a volume that is about to go.
void forget_in_slice_views(fvkMainWindow& window, const fvkVolume* volume) {
  if (window.SliceViews && window.SliceViews->Callback->Volume == volume)
    window.SliceViews->Callback->Volume = nullptr;
}

// The steps "Delete" shares for volumes and surfaces: an empty list is
// reported, the last object is cleared with its whole view, and otherwise the
// object clicked last in the tree is returned once the user confirmed. Null
// when there is nothing more to do.
template <class Item>
Item* clicked_object_to_delete(fvkMainWindow& window, fvkOwningList<Item>& list,
                               const char* category, const char* empty_text, Fl_Callback* clear,
                               Fl_Widget* widget) {
  if (list.empty()) {
    window.status_bar->show_message(empty_text, 8);
    return nullptr;
  }
  // The clear command asks for confirmation itself, so this branch does not; asking here too would
  // put the question twice.
  if (list.size() == 1) {
    clear(widget, &window);
    return nullptr;
  }
  // The category has to match because ClickedLabel is shared by the tree's kinds of object: a
  // surface clicked last must not make the volume command look up its name.
  if (window.ClickedCategory != category || !confirm_delete() || window.ClickedLabel.empty())
    return nullptr;
  return list.FindByName(window.ClickedLabel);
}

} // namespace

void clear_volume_view_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  fvkVolumeWindow& view = *window->VolumeWindow;
  if (view.Volumes.empty()) {
    window->status_bar->show_message(no_volume_text, 8);
    return;
  }
  if (!confirm_delete())
    return;

  remove_every_markup(*window);
  // The markups and slice views go before the volumes, while the volumes they may refer to still
  // exist.
  window->SliceViews->Clear(view.Renderer);
  // Taken out of the renderer one by one while the list still holds them; after clear() the
  // pointers are no longer to be used.
  for (fvkVolume* volume : view.Volumes)
    fvkVolume::RemoveFromRenderer(view.Renderer, volume);
  view.Volumes.clear();
  // The surfaces stay loaded in their own view and only lose their place in this one.
  for (fvkSurface* surface : window->PolyWindow->Surfaces)
    surface->RemoveFromVolumeView();
  // Has to precede show_empty_scene, whose box would otherwise be removed along with the rest.
  view.RemoveAllViewProps();
  show_empty_scene(view);

  window->PreviewCheck->value(0);
  for (const fvkMenuMark& mark : volume_clear_marks)
    set_menu_mark(*window->menu_bar, mark.path, mark.on);
  // What the next volume will be given.
  set_volume_setting_marks(*window->menu_bar, view.MapperModeSetting, view.BlendModeSetting,
                           view.ColorMapSetting);
  // Even sliders go to 0 and odd ones to 100, so sliders 0 and 1 end at 0 and 100, and 2 and 3
  // likewise.
  for (std::size_t i = 0; i < window->ClipSliders.size(); ++i)
    window->ClipSliders[i]->value(i % 2 == 0 ? 0 : 100);
  for (int axis = 0; axis < 3; ++axis)
    window->GetSliceSlider(axis)->value(0);

  window->ClearCoordinates();
  window->ClearWindowLevel();

  window->UpdateTreeVolumes();
  window->RedrawViews();
  window->status_bar->show_message("Slice and Volume Views have been cleaned up!", 8);
}

void clear_surface_view_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  fvkPolyWindow& view = *window->PolyWindow;
  if (view.Surfaces.empty()) {
    window->status_bar->show_message(no_surface_text, 8);
    return;
  }
  if (!confirm_delete())
    return;

  // Released, a surface leaves the volume view as well.
  for (fvkSurface* surface : view.Surfaces)
    fvkSurface::RemoveFromRenderer(view.Renderer, surface);
  view.Surfaces.clear();
  view.RemoveAllViewProps();
  set_surface_added_marks(*window->menu_bar);

  window->UpdateTreeSurfaces();
  window->RedrawViews();
  window->status_bar->show_message("Cleared the Surface View!", 8);
}

void volume_select_all_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  select_tree_category(*window, "Volume");
  window->VolumeWindow->Volumes.SetAllSelected(true);
}

void surface_select_all_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  select_tree_category(*window, "Surface");
  window->PolyWindow->Surfaces.SetAllSelected(true);
}

void volume_delete_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  fvkVolumeWindow& view = *window->VolumeWindow;
  fvkVolumeList& volumes = view.Volumes;
  fvkVolume* volume = clicked_object_to_delete(*window, volumes, "Volume", no_volume_text,
                                               clear_volume_view_cb, widget);
  if (!volume)
    return;

  forget_in_slice_views(*window, volume);
  fvkVolume::RemoveFromRenderer(view.Renderer, volume);
  volumes.Remove(volume);
  // With the label empty and several volumes left, a second Delete without a new click finds
  // nothing, instead of searching for the name just removed.
  window->ClickedLabel.clear();

  // back() is valid here: the helper returns an object only from a list of two or more, so at
  // least one remains. That volume takes over the sliders, the panel and the slice views.
  fvkVolume* last = volumes.back();
  last->Selected = true;
  window->UpdateSliceSliders(last);
  window->UpdateSliceViewsAndPanel(last);
  window->UpdateOpacitySliders(last);
  window->SliceViews->Redraw();

  view.Renderer->ResetCamera();
  view.ResetClippingRange(1000);
  view.Interactor->redraw();
  window->UpdateTreeVolumes();
  if (window->ObjectTree)
    window->ObjectTree->redraw();
}

void surface_delete_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  fvkPolyWindow& view = *window->PolyWindow;
  fvkSurfaceList& surfaces = view.Surfaces;
  fvkSurface* surface = clicked_object_to_delete(*window, surfaces, "Surface", no_surface_text,
                                                 clear_surface_view_cb, widget);
  if (!surface)
    return;

  fvkSurface::RemoveFromRenderer(view.Renderer, surface);
  surfaces.Remove(surface);
  window->ClickedLabel.clear();
  // At least one surface remains, for the same reason as in volume_delete_cb.
  surfaces.back()->Selected = true;

  // The scene box is measured again from the remaining meshes, so it shrinks when the removed one
  // was the outermost; a surface without a mesh adds nothing.
  vtkBoundingBox all;
  for (const fvkSurface* rest : surfaces)
    if (rest->PolyData)
      all.AddBounds(rest->PolyData->GetBounds());
  double bounds[6];
  all.GetBounds(bounds);
  view.SceneBox.Update(bounds);
  view.Renderer->ResetCamera();
  view.ResetClippingRange(1000);
  view.Interactor->redraw();
  // The deleted surface may have been shown in the volume view too.
  window->VolumeWindow->Interactor->redraw();
  window->UpdateTreeSurfaces();
  if (window->ObjectTree)
    window->ObjectTree->redraw();
}

void volume_invert_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window_of(data);
  if (!window)
    return;
  fvkVolumeList& volumes = window->VolumeWindow->Volumes;
  if (volumes.empty()) {
    window->status_bar->show_message(no_volume_text, 8);
    return;
  }
  const std::vector<fvkVolume*> selected = volumes.GetSelected();
  if (selected.empty()) {
    window->status_bar->show_message("Couldn't find any selected volume data!", 8);
    return;
  }
  std::string refused;
  // The inversion stands first in the condition, so it runs for every selected volume even after
  // one was refused. Only the first refused name is kept: if the second and third of three fail,
  // the message names the second.
  for (fvkVolume* volume : selected)
    if (!invert_voxels(volume->ImageData, volume->ScalarRange) && refused.empty())
      refused = volume->Name;

  fvkVolume* first = selected.front();
  // Sets the first selected volume's colour map again, under its unchanged index, on the slice
  // viewers that exist.
  for (int axis = 0; axis < 3; ++axis)
    if (fvkSliceWindow* slice = window->SliceViews->GetView(axis))
      first->SetColorMap(first->ColorMapIndex, slice->Viewer);
  window->RedrawViews();
  // A volume left as it was is never reported as inverted.
  window->status_bar->show_message(
      refused.empty() ? std::string("Inverted!")
                      : "Couldn't invert " + refused + "! (its voxel type cannot be inverted)",
      8);
}

} // namespace TVX
