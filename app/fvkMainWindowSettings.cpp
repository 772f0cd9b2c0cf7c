// The preferences of the main window: what LoadSettings reads once before
// the window is shown and SaveSettings writes when it closes. Every value
// goes straight between the store and the object that uses it.
#include "fvkMainWindow.h"

#include "Fle_MenuBar.h"
#include "fvkLayoutPlan.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkSliceViews.h"
#include "fvkVolume.h"
#include "fvkVolumeCommands.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCamera.h>
#include <vtkLegendScaleActor.h>
#include <vtkRenderer.h>

#include <FL/Fl.H>
#include <FL/Fl_Preferences.H>

#include <algorithm>

namespace TVX {

namespace {

// Enough digits that every double reads back as the same double.
constexpr int exact_digits = 17;

// A key is read only when the store has it; otherwise value keeps the
// default it comes with.
void read_setting(Fl_Preferences& store, const char* key, int& value) {
  if (store.entryExists(key))
    store.get(key, value, value);
}

void read_setting(Fl_Preferences& store, const char* key, double& value) {
  if (store.entryExists(key))
    store.get(key, value, value);
}

void write_setting(Fl_Preferences& store, const char* key, double value) {
  store.set(key, value, exact_digits);
}

// The keys of one 3-D view: "background_color_r_surface_view" and so on.
std::string view_key(const char* what, const char* view) {
  return std::string(what) + "_" + view;
}

// The order matters: entries 0 to 2 belong to SetBackground and 3 to 5 to SetBackground2. Reading
// and writing both index this table together with a six-number array laid out the same way.
const char* const background_parts[6] = {"background_color_r",  "background_color_g",
                                         "background_color_b",  "background_color_r2",
                                         "background_color_g2", "background_color_b2"};

void read_backgrounds(Fl_Preferences& store, const char* view, vtkRenderer* renderer) {
  // VTK takes colour parts from 0 to 1, so the byte defaults are divided by 255: 193 becomes about
  // 0.757. Each key is looked up on its own, so a store with only some of them mixes stored parts
  // with these defaults.
  double colors[6] = {193 / 255.0, 195 / 255.0, 232 / 255.0, 116 / 255.0, 120 / 255.0, 190 / 255.0};
  for (int i = 0; i < 6; ++i)
    read_setting(store, view_key(background_parts[i], view).c_str(), colors[i]);
  renderer->SetBackground(colors);
  renderer->SetBackground2(colors + 3);
}

void write_backgrounds(Fl_Preferences& store, const char* view, vtkRenderer* renderer) {
  double colors[6];
  renderer->GetBackground(colors);
  renderer->GetBackground2(colors + 3);
  for (int i = 0; i < 6; ++i)
    write_setting(store, view_key(background_parts[i], view).c_str(), colors[i]);
}

// The parallel argument arrives as the view's default and is overwritten only when the key is
// stored. GetActiveCamera makes a camera if the renderer has none, so this works before the first
// render.
void read_projection(Fl_Preferences& store, const char* view, int parallel, vtkRenderer* renderer) {
  read_setting(store, view_key("projection_mode", view).c_str(), parallel);
  renderer->GetActiveCamera()->SetParallelProjection(parallel);
}

// Only a stored 1 shows the ruler: any other value leaves it as it is.
void read_ruler(Fl_Preferences& store, const char* view, fvkRenderingWindow& window,
                Fl_Menu_& menu, const char* entry) {
  int visible = 0;
  read_setting(store, view_key("ruler_visibility", view).c_str(), visible);
  if (visible != 1)
    return;
  if (!window.Renderer->HasViewProp(window.Ruler))
    window.Renderer->AddViewProp(window.Ruler);
  window.Ruler->VisibilityOn();
  set_menu_mark(menu, entry, true);
}

// Both tests are needed. VTK props start out visible, so a ruler that was never added to its
// renderer could otherwise count as shown and be stored as 1.
bool ruler_shown(const fvkRenderingWindow& window) {
  return window.Renderer->HasViewProp(window.Ruler) && window.Ruler->GetVisibility();
}

} // namespace

// Preferences, the menu bar, the views and their renderers and interactors are used without a null
// check, so all of them must exist before this runs. Each setting starts from a default that
// stands when its key is absent, and menu marks are set alongside the values they show.
void fvkMainWindow::LoadSettings() {
  Fl_Preferences& store = *Preferences;
  // The present geometry is the default, so an empty store leaves the window where it is.
  int X = x(), Y = y(), W = w(), H = h();
  read_setting(store, "PosX", X);
  read_setting(store, "PosY", Y);
  read_setting(store, "Width", W);
  read_setting(store, "Height", H);

  int work_x, work_y, work_w, work_h;
  // FLTK reports the work area of the screen that holds the mouse pointer.
  Fl::screen_work_area(work_x, work_y, work_w, work_h);
  // Both sizes must come close to the work area. With one of 1920 by 1040, a stored 1919 by 1020
  // passes (1020 > 1010 and 1919 > 1918), while a width of 1918 does not. The window then keeps
  // its present geometry, and the flag leaves the filling of the screen to show().
  if (H > work_h - 30 && W > work_w - 2) {
    resize(x(), y(), w(), h());
    StartMaximized = true;
  } else {
    // A broken store must not give a window too small to use or to see.
    resize(X, Y, std::max(W, min_w), std::max(H, min_h));
  }

  int mapper = 0;
  read_setting(store, "active_volume_mapper", mapper);
  // The number is kept as read, so SaveSettings writes the same one back; the menu only tells zero
  // from non-zero.
  VolumeWindow->MapperModeSetting = mapper;
  if (mapper != 0)
    set_radio_mark(*menu_bar, menu_path::volume_mapper_gpu);
  else
    set_menu_mark(*menu_bar, menu_path::volume_mapper_gpu, false);

  // Unlike the mapper, blending defaults to a non-zero value, so an empty store ticks the
  // composite entry.
  int blending = 1;
  read_setting(store, "active_volume_blending_mode", blending);
  VolumeWindow->BlendModeSetting = blending;
  if (blending != 0)
    set_radio_mark(*menu_bar, menu_path::volume_blending_composite);
  else
    set_menu_mark(*menu_bar, menu_path::volume_blending_composite, false);

  int color_map = 6;
  read_setting(store, "active_volume_lut", color_map);
  VolumeWindow->ColorMapSetting = color_map;
  set_color_map_mark(*menu_bar, color_map);

  read_backgrounds(store, "surface_view", PolyWindow->Renderer);
  read_backgrounds(store, "volume_view", VolumeWindow->Renderer);

  // Desired update rates are in frames per second; VTK uses them to trade rendering quality for
  // speed.
  double surface_rate = 40, volume_rate = 40;
  read_setting(store, "update_rate_surface_view", surface_rate);
  read_setting(store, "update_rate_volume_view", volume_rate);
  VolumeWindow->Interactor->SetDesiredUpdateRate(volume_rate);
  PolyWindow->Interactor->SetDesiredUpdateRate(surface_rate);

  // Without stored keys the surface view gets perspective projection and the volume view parallel
  // projection. The marks are then taken from the cameras, not from the stored numbers, so the
  // menu shows what is in force.
  read_projection(store, "surface_view", 0, PolyWindow->Renderer);
  read_projection(store, "volume_view", 1, VolumeWindow->Renderer);
  set_projection_marks(*menu_bar,
                       PolyWindow->Renderer->GetActiveCamera()->GetParallelProjection() != 0,
                       VolumeWindow->Renderer->GetActiveCamera()->GetParallelProjection() != 0);

  int oblique = 0;
  read_setting(store, "is_reslice_mode_to_oblique", oblique);
  SliceViews->Oblique = oblique;
  set_menu_mark(*menu_bar, menu_path::slice_crosshair, oblique != 0);

  // The stored value has always been a transparency (1 invisible); earlier
  // stores keep their meaning, the dialog shows an opacity.
  double slice_plane_transparency = 0;
  read_setting(store, "slice_planes3D_opacity", slice_plane_transparency);
  // A stored 0.25 gives an opacity of 0.75, and SaveSettings turns it back into 0.25. The two
  // subtractions must stay a pair, or the value would flip at each start.
  VolumeWindow->SlicePlaneOpacity = 1 - slice_plane_transparency;

  read_ruler(store, "surface_view", *PolyWindow, *menu_bar, menu_path::distance_ruler_surface_view);
  read_ruler(store, "volume_view", *VolumeWindow, *menu_bar, menu_path::distance_ruler_volume_view);

  // The spelling of these keys is part of the store's format and SaveSettings uses the same one.
  // Changing it in either place would leave the stored factors unread.
  const char* const magnification_keys[3] = {"image_data_maginification_factor_x",
                                             "image_data_maginification_factor_y",
                                             "image_data_maginification_factor_z"};
  for (int i = 0; i < 3; ++i) {
    double factor = 1;
    read_setting(store, magnification_keys[i], factor);
    // A factor of zero or less would resample a volume to nothing.
    VolumeWindow->MagnificationFactors[i] = usable_resample_factor(factor);
  }

  int layout = LayoutConventional;
  read_setting(store, "default_application_layout", layout);
  SetLayout(layout);

  double thickness = 1;
  read_setting(store, "markup_3d_crosshair_thickness", thickness);
  CrosshairThickness = thickness;
}

// Keys and meanings must match those in LoadSettings. Fractional values go through write_setting
// to keep all their digits, whole numbers straight to the store. No maximised flag is written:
// LoadSettings works that out from the stored width and height.
void fvkMainWindow::SaveSettings() {
  Fl_Preferences& store = *Preferences;
  store.set("PosX", x());
  store.set("PosY", y());
  store.set("Width", w());
  store.set("Height", h());

  store.set("active_volume_mapper", VolumeWindow->MapperModeSetting);
  store.set("active_volume_blending_mode", VolumeWindow->BlendModeSetting);
  store.set("active_volume_lut", VolumeWindow->ColorMapSetting);

  write_backgrounds(store, "surface_view", PolyWindow->Renderer);
  write_backgrounds(store, "volume_view", VolumeWindow->Renderer);

  write_setting(store, "update_rate_surface_view", PolyWindow->Interactor->GetDesiredUpdateRate());
  write_setting(store, "update_rate_volume_view", VolumeWindow->Interactor->GetDesiredUpdateRate());

  // These two keys are spelled out here, but must equal what view_key builds for read_projection.
  store.set("projection_mode_surface_view",
            PolyWindow->Renderer->GetActiveCamera()->GetParallelProjection());
  store.set("projection_mode_volume_view",
            VolumeWindow->Renderer->GetActiveCamera()->GetParallelProjection());

  store.set("is_reslice_mode_to_oblique", SliceViews->Oblique);
  write_setting(store, "slice_planes3D_opacity", 1 - VolumeWindow->SlicePlaneOpacity);

  // A hidden ruler is written as 0 instead of being skipped, so that it replaces a 1 left by an
  // earlier session.
  store.set("ruler_visibility_surface_view", ruler_shown(*PolyWindow) ? 1 : 0);
  store.set("ruler_visibility_volume_view", ruler_shown(*VolumeWindow) ? 1 : 0);

  write_setting(store, "image_data_maginification_factor_x", VolumeWindow->MagnificationFactors[0]);
  write_setting(store, "image_data_maginification_factor_y", VolumeWindow->MagnificationFactors[1]);
  write_setting(store, "image_data_maginification_factor_z", VolumeWindow->MagnificationFactors[2]);

  store.set("default_application_layout", LayoutId);
  write_setting(store, "markup_3d_crosshair_thickness", CrosshairThickness);

  // Only the last volume in the list counts. If there is none, or it has no path, the Recent_File
  // entry already stored stays as it is.
  if (const fvkVolume* last = VolumeWindow->Volumes.back(); last && !last->Path.empty())
    store.set("Recent_File", last->Path.c_str());
}

} // namespace TVX
