// The VIEW menu's camera, ruler, update-rate, background and bar commands,
// the clip sliders of the panel, and the main window's operations behind
// them.
#include "fvkViewCommands.h"

#include "SceneChangeTime.h"

#include "ApplicationDialogs.h"
#include "ClipPlanes.h"
#include "Fle_ColorChooser.h"
#include "Fle_InputSlider.h"
#include "Fle_MultiColorChooserDialog.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "LiveRedrawPause.h"
#include "fvkLayoutWidgets.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCamera.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkLegendScaleActor.h>
#include <vtkMath.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <FL/Fl_Menu_.H>
#include <FL/Fl_Slider.H>

#include <iostream>
#include <string>

namespace TVX {

namespace {

constexpr int message_seconds = 8;

fvkMainWindow* main_window(void* data) { return static_cast<fvkMainWindow*>(data); }

// The picked entry of a menu, or null when the widget is no menu.
const Fl_Menu_Item* picked_entry(Fl_Widget* widget) {
  // The cast gives null for a null widget as well as for one that is not a menu, so callers need
  // no check of their own.
  auto* menu = dynamic_cast<Fl_Menu_*>(widget);
  return menu ? menu->mvalue() : nullptr;
}

// Trimmed because menu texts may carry blanks or tabs for layout. No menu, no pick and no label
// all give an empty string, which matches none of the names the commands compare with.
std::string picked_label(Fl_Widget* widget) {
  const Fl_Menu_Item* item = picked_entry(widget);
  return item && item->label() ? trim(item->label()) : std::string();
}

// For a check entry this is the state after the click, since FLTK flips the mark before it calls
// the command.
bool picked_marked(Fl_Widget* widget) {
  const Fl_Menu_Item* item = picked_entry(widget);
  return item && item->value();
}

void redraw_view(const fvkRenderingWindow& view) { view.Interactor->redraw(); }

// Renders both windows at once and only then asks their interactors to redraw, so the new cameras
// are already in use when the widgets are drawn.
void render_and_redraw_both(fvkMainWindow& window) {
  window.VolumeWindow->RenderWindow->Render();
  window.PolyWindow->RenderWindow->Render();
  redraw_view(*window.VolumeWindow);
  redraw_view(*window.PolyWindow);
}

// ---- flips ----

void flip(void* data, int view, bool horizontal) {
  if (fvkMainWindow* window = main_window(data))
    window->FlipSliceView(view, horizontal);
}

// ---- standard views ----

// The turn that brings a camera looking down -z with +y up to the patient
// side the label names. Volumes are loaded on a grid toward the patient's
// Right (+x), Anterior (+y) and Superior (+z): "Front" stands before the
// face with the head up, "Top" above the head with the face up, "Right" at
// the patient's right. "Reset View" and anything unknown keep the camera
// above the head (the identity).
vtkSmartPointer<vtkTransform> standard_view_transform(const std::string& label) {
  auto transform = vtkSmartPointer<vtkTransform>::New();
  const struct {
    const char* label;
    double toward[3]; // from the scene toward the camera
    double up[3];
  } sides[] = {
      {"Front", {0, 1, 0}, {0, 0, 1}},  {"Back", {0, -1, 0}, {0, 0, 1}},
      {"Top", {0, 0, 1}, {0, 1, 0}},    {"Bottom", {0, 0, -1}, {0, 1, 0}},
      {"Right", {1, 0, 0}, {0, 0, 1}},  {"Left", {-1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& side : sides) {
    if (label != side.label)
      continue;
    // The columns are where the camera's right, up and backward go.
    double right[3];
    // The right-hand axis follows from the other two, so the turn is a rotation without mirroring.
    // For "Front", up (0, 0, 1) crossed with toward (0, 1, 0) gives (-1, 0, 0): the patient's
    // right side appears on the left of the picture.
    vtkMath::Cross(side.up, side.toward, right);
    // Written row by row, as vtkTransform reads 16 numbers. For "Front" the rows begin -1 0 0,
    // then 0 0 1, then 0 1 0; the last column holds no shift.
    double turn[16] = {right[0], side.up[0], side.toward[0], 0, right[1], side.up[1], side.toward[1], 0,
                       right[2], side.up[2], side.toward[2], 0, 0,        0,          0,              1};
    transform->SetMatrix(turn);
  }
  return transform;
}

// A new camera from the side of the transform, reset to the scene but with
// the zoom of the camera it replaces.
template <class View>
void turn_camera_keeping_zoom(View& view, vtkTransform* transform) {
  // Both zoom values are read before SetCameraView replaces the camera. The parallel scale counts
  // in parallel projection and the view angle in perspective, so keeping both works in either
  // mode.
  vtkCamera* old_camera = view.Renderer->GetActiveCamera();
  const double parallel_scale = old_camera->GetParallelScale();
  const double view_angle = old_camera->GetViewAngle();
  view.SetCameraView(transform, 10000);
  view.UpdateLabelCameras();
  // Fetched again, because the pointer taken above belongs to the camera that was replaced.
  vtkCamera* camera = view.Renderer->GetActiveCamera();
  camera->SetParallelScale(parallel_scale);
  camera->SetViewAngle(view_angle);
}

// Moves the camera to look at the given point again. The clipping range is set afterwards because
// it depends on where the camera ends up.
void fly_back(fvkRenderingWindow& view, double focal_point[3]) {
  view.Interactor->FlyTo(view.Renderer, focal_point);
  view.ResetClippingRange(1000);
}

// ---- update rates, rulers, backgrounds ----

void ask_update_rate(fvkMainWindow& window, fvkRenderingWindow& view, bool print,
                     const char* success) {
  // The dialog starts from the rate in force and works on a local copy, so cancelling leaves the
  // interactor as it was.
  double rate = view.Interactor->GetDesiredUpdateRate();
  if (!update_rate_dialog(rate, 0, 1000, 0.01)) {
    window.status_bar->show_message("Canceled!", message_seconds);
    return;
  }
  if (print)
    std::cout << "numbr: " << rate << "\n";
  // The interactor keeps the rate at 0.0001 or more.
  view.Interactor->SetDesiredUpdateRate(rate);
  window.status_bar->show_message(success, message_seconds);
}

// Membership in the renderer and the visibility flag are switched together, so the ruler is never
// left in the scene but hidden, or visible but outside it.
void show_ruler(fvkRenderingWindow& view, bool on) {
  if (on) {
    view.Renderer->AddViewProp(view.Ruler);
    view.Ruler->VisibilityOn();
  } else {
    view.Renderer->RemoveViewProp(view.Ruler);
    view.Ruler->VisibilityOff();
  }
  redraw_view(view);
}

// VTK takes colour parts from 0 to 1, hence the division: 193 / 255.0 is about 0.757. The second
// colour is the one for SetBackground2, the other end of a gradient.
constexpr double default_background[3] = {193 / 255.0, 195 / 255.0, 232 / 255.0};
constexpr double default_background2[3] = {116 / 255.0, 120 / 255.0, 190 / 255.0};

// Sets one background colour of a view from the chooser given as widget.
void apply_background(Fl_Widget* chooser_widget, fvkRenderingWindow* view, bool second) {
  // Does nothing when the widget is not a colour chooser or the window is missing. The chooser's
  // parts already run from 0 to 1 and go to VTK unscaled.
  auto* chooser = dynamic_cast<Fl_Color_Chooser*>(chooser_widget);
  if (!chooser || !view)
    return;
  if (second)
    view->Renderer->SetBackground2(chooser->r(), chooser->g(), chooser->b());
  else
    view->Renderer->SetBackground(chooser->r(), chooser->g(), chooser->b());
  redraw_view(*view);
}

// Gives the window as its base type, so the background and ruler code can serve both views; null
// data gives null.
fvkRenderingWindow* surface_view(void* data) {
  fvkMainWindow* window = main_window(data);
  return window ? window->PolyWindow.get() : nullptr;
}

fvkRenderingWindow* volume_view(void* data) {
  fvkMainWindow* window = main_window(data);
  return window ? window->VolumeWindow.get() : nullptr;
}

void ask_background(fvkMainWindow& window, fvkRenderingWindow& view, const char* title,
                    Fl_Callback* first_changed, Fl_Callback* second_changed) {
  // Copies of the view's colours from before the dialog, needed to undo the live changes when the
  // user cancels.
  double saved[3], saved2[3];
  view.Renderer->GetBackground(saved);
  view.Renderer->GetBackground2(saved2);

  Fle_MultiColorChooserDialog dialog(0, 0, saved[0], saved[1], saved[2], saved2[0], saved2[1],
                                     saved2[2], title);
  dialog.default_r1 = default_background[0];
  dialog.default_g1 = default_background[1];
  dialog.default_b1 = default_background[2];
  dialog.default_r2 = default_background2[0];
  dialog.default_g2 = default_background2[1];
  dialog.default_b2 = default_background2[2];
  dialog.chooser1->rgb(default_background[0], default_background[1], default_background[2]);
  dialog.chooser2->rgb(default_background2[0], default_background2[1], default_background2[2]);
  // Run before the view's callbacks are attached below, so presetting the default colours does not
  // touch the view. From then on each change of a chooser reaches the view at once.
  dialog.chooser1->do_callback();
  dialog.chooser2->do_callback();
  dialog.chooser1->callback(first_changed, &window);
  dialog.chooser2->callback(second_changed, &window);

  // Accepted: the view already has the chosen colours from the live callbacks, so nothing is left
  // to apply. Otherwise the saved pair is put back.
  if (dialog.exec())
    return;
  view.Renderer->SetBackground(saved);
  view.Renderer->SetBackground2(saved2);
  redraw_view(view);
}

// ---- clip sliders ----

void clip(void* data, int index, int value) {
  if (fvkMainWindow* window = main_window(data))
    window->SetClipPlane(index, value);
}

} // namespace

// ---- main-window operations ----

void fvkMainWindow::FlipSliceView(int view, bool horizontal) {
  if (VolumeWindow->Volumes.empty()) {
    status_bar->show_message("Couldn't find dicom or volume data!", message_seconds);
    return;
  }
  // The index follows the flip commands below: 0 is sagittal, 1 coronal and 2 axial. A view or
  // viewer that is not there is passed over, and the slice views are redrawn all the same.
  fvkSliceWindow* slice = SliceViews->GetView(view);
  if (slice && slice->Viewer) {
    if (horizontal)
      slice->Viewer->FlipHorizontally();
    else
      slice->Viewer->FlipVertically();
  }
  SliceViews->Redraw();
}

// Stores one clip percentage in each selected volume and surface, rebuilds their planes, and draws
// just the views whose scene changed by it.
void fvkMainWindow::SetClipPlane(int index, int value) {
  // Both times must be taken before anything is touched; they are compared with the times after
  // the loops to tell whether a view needs drawing.
  const vtkMTimeType volumes_before = scene_change_time(VolumeWindow->Renderer);
  const vtkMTimeType surfaces_before = scene_change_time(PolyWindow->Renderer);
  // The index packs axis and side: index / 2 is the axis x, y or z, and index % 2 is 0 for the
  // minus side and 1 for the plus side. Index 3 is thus ClipPercent[1][1], plus y. An index out of
  // range changes nothing.
  if (index >= 0 && index < 6) {
    for (fvkVolume* volume : VolumeWindow->Volumes) {
      if (!volume->Selected)
        continue;
      volume->ClipPercent[index / 2][index % 2] = value;
      // All six percentages are passed on although one changed. The other five come from the
      // object itself, so objects clipped differently keep their own remaining sides.
      const double(&p)[3][2] = volume->ClipPercent;
      volume->SetClipPlanes(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]);
      // Every mapper gets the same planes, whichever one is drawing now, so a later switch between
      // them shows the same cut.
      set_clipping_planes(volume->GpuMapper, volume->ClipPlanes);
      set_clipping_planes(volume->FixedPointMapper, volume->ClipPlanes);
      for (auto& mapper : volume->LodMappers)
        set_clipping_planes(mapper, volume->ClipPlanes);
      // The preview's mapper is touched only while the preview is shown.
      if (volume->IsoSurfacePreview.Shown)
        set_clipping_planes(volume->IsoSurfacePreview.Mapper, volume->ClipPlanes);
    }
    for (fvkSurface* surface : PolyWindow->Surfaces) {
      if (!surface->Selected)
        continue;
      surface->ClipPercent[index / 2][index % 2] = value;
      const double(&p)[3][2] = surface->ClipPercent;
      surface->SetClipPlanes(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]);
      // A surface has one mapper for each 3D view. Setting both keeps the cut equal in the two,
      // and it is why moving a surface's plane can change the volume view's scene as well.
      set_clipping_planes(surface->Mapper, surface->ClipPlanes);
      set_clipping_planes(surface->VolumeViewMapper, surface->ClipPlanes);
    }
  }
  // A view the layout parks is off screen (the surface view, when the panel
  // syncs after a volume import); the layout that shows it again resizes it,
  // which draws it with these planes. A slider set to the value it had (the
  // panel sets them all for each volume shown) changes no picture: nothing
  // is drawn, nor waited for.
  const fvkLayoutWidgets layout = LayoutWidgets();
  bool redrawn = false;
  // Pairs each view with its own earlier time. The two are tested separately, so a change that
  // concerns only surfaces in the surface view costs no redraw of the volume view.
  for (const auto& [view, before] :
       {std::pair<fvkRenderingWindow*, vtkMTimeType>{PolyWindow.get(), surfaces_before},
        std::pair<fvkRenderingWindow*, vtkMTimeType>{VolumeWindow.get(), volumes_before}})
    if (!layout.IsParked(view->Interactor) && scene_change_time(view->Renderer) != before) {
      redraw_view(*view);
      redrawn = true;
    }
  // Throttles slider drags: each move is drawn before the next is taken.
  if (redrawn)
    pause_after_live_redraw();
}

// Sends the panel's six values through SetClipPlane, one side at a time, to whatever is selected
// at that moment.
void fvkMainWindow::ApplyClipSliders() {
  for (int i = 0; i < 6; ++i) {
    // The cast drops any fraction, so 12.9 is applied as 12.
    const int value = static_cast<int>(ClipSliders[i]->slider->value());
    // Even sliders are the minus sides and odd ones the plus sides, and each is tested against its
    // own outer limit only. A value of -1 on slider 0 or 101 on slider 1 is skipped, and the
    // objects keep the percentage they had.
    const bool minimum_side = i % 2 == 0;
    if (minimum_side ? value >= 0 : value <= 100)
      SetClipPlane(i, value);
  }
}

// ---- commands ----

void flip_horizontal_axial_cb(Fl_Widget*, void* data) { flip(data, 2, true); }
// The flip commands differ only in the view index and the direction; flip ignores null data, and
// FlipSliceView reports when no volume is loaded.
void flip_horizontal_coronal_cb(Fl_Widget*, void* data) { flip(data, 1, true); }
void flip_horizontal_sagittal_cb(Fl_Widget*, void* data) { flip(data, 0, true); }
void flip_vertical_axial_cb(Fl_Widget*, void* data) { flip(data, 2, false); }
void flip_vertical_coronal_cb(Fl_Widget*, void* data) { flip(data, 1, false); }
void flip_vertical_sagittal_cb(Fl_Widget*, void* data) { flip(data, 0, false); }

void projection_mode_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = main_window(data);
  if (!window)
    return;
  const std::string label = picked_label(widget);
  // Any other label returns here; otherwise an unknown entry would be taken for "Perspective" by
  // the test below.
  if (label != "Parallel" && label != "Perspective")
    return;
  const int parallel = label == "Parallel" ? 1 : 0;
  // The projection belongs to each view's active camera, so both are set to keep the two 3D views
  // alike.
  window->PolyWindow->Renderer->GetActiveCamera()->SetParallelProjection(parallel);
  window->VolumeWindow->Renderer->GetActiveCamera()->SetParallelProjection(parallel);
  redraw_view(*window->PolyWindow);
  redraw_view(*window->VolumeWindow);
}

// Turns both 3D cameras to the named side, keeping their zoom and the points they looked at.
void standard_view_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = main_window(data);
  if (!window)
    return;
  fvkVolumeWindow& volumes = *window->VolumeWindow;
  fvkPolyWindow& surfaces = *window->PolyWindow;
  vtkSmartPointer<vtkTransform> transform = standard_view_transform(picked_label(widget));

  // Remembered first, because turn_camera_keeping_zoom resets the cameras to the scene and their
  // focal points would be lost. After the turn, each view flies back to its own point.
  double volume_focal[3], surface_focal[3];
  volumes.Renderer->GetActiveCamera()->GetFocalPoint(volume_focal);
  surfaces.Renderer->GetActiveCamera()->GetFocalPoint(surface_focal);
  turn_camera_keeping_zoom(surfaces, transform);
  turn_camera_keeping_zoom(volumes, transform);
  fly_back(volumes, volume_focal);
  fly_back(surfaces, surface_focal);
  render_and_redraw_both(*window);
}

void reset_zoom_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window(data);
  if (!window)
    return;
  // ResetCamera keeps the viewing direction and moves the camera so that the visible props fit.
  // Each view is fitted to its own scene.
  window->PolyWindow->Renderer->ResetCamera();
  window->VolumeWindow->Renderer->ResetCamera();
  render_and_redraw_both(*window);
}

void link_cameras_cb(Fl_Widget* widget, void* data) {
  fvkMainWindow* window = main_window(data);
  if (!window)
    return;
  fvkVolumeWindow& volumes = *window->VolumeWindow;
  fvkPolyWindow& surfaces = *window->PolyWindow;
  // Unlinking is followed by a camera view set separately for each window, with no transform, so
  // that neither depends on the link any more.
  if (picked_marked(widget)) {
    window->CameraLink.Link(volumes, surfaces);
  } else {
    window->CameraLink.Unlink();
    volumes.SetCameraView(nullptr, 1000);
    surfaces.SetCameraView(nullptr, 1000);
  }
  // Needed in both cases: the cameras may have been exchanged above, and the labels have to follow
  // the ones now active.
  volumes.UpdateLabelCameras();
  surfaces.UpdateLabelCameras();
  redraw_view(volumes);
  redraw_view(surfaces);
}

// The two update-rate commands share ask_update_rate; this one also prints the chosen rate to
// standard output.
void update_rate_surface_view_cb(Fl_Widget*, void* data) {
  if (fvkMainWindow* window = main_window(data))
    ask_update_rate(*window, *window->PolyWindow, true,
                    "Update rate has been adjusted successfully!");
}

void update_rate_volume_view_cb(Fl_Widget*, void* data) {
  if (fvkMainWindow* window = main_window(data))
    ask_update_rate(*window, *window->VolumeWindow, false, "Update rate is successfully adjusted!");
}

// The entry's mark decides, so the menu and the ruler agree; a widget that is not a menu counts as
// unmarked and hides it.
void distance_ruler_surface_view_cb(Fl_Widget* widget, void* data) {
  if (fvkRenderingWindow* view = surface_view(data))
    show_ruler(*view, picked_marked(widget));
}

void distance_ruler_volume_view_cb(Fl_Widget* widget, void* data) {
  if (fvkRenderingWindow* view = volume_view(data))
    show_ruler(*view, picked_marked(widget));
}

// The callbacks passed along must belong to the same view as the window argument; otherwise the
// live colours would go to one view and cancelling would restore the other.
void background_surface_view_cb(Fl_Widget*, void* data) {
  if (fvkMainWindow* window = main_window(data))
    ask_background(*window, *window->PolyWindow, "Background Color - Surface View",
                   surface_background_changed, surface_background2_changed);
}

void background_volume_view_cb(Fl_Widget*, void* data) {
  if (fvkMainWindow* window = main_window(data))
    ask_background(*window, *window->VolumeWindow, "Background Color - Volume View",
                   volume_background_changed, volume_background2_changed);
}

// Called by the dialog's choosers while it is open. The data is the main window, from which the
// view is looked up.
void surface_background_changed(Fl_Widget* chooser, void* data) {
  apply_background(chooser, surface_view(data), false);
}
void surface_background2_changed(Fl_Widget* chooser, void* data) {
  apply_background(chooser, surface_view(data), true);
}
void volume_background_changed(Fl_Widget* chooser, void* data) {
  apply_background(chooser, volume_view(data), false);
}
void volume_background2_changed(Fl_Widget* chooser, void* data) {
  apply_background(chooser, volume_view(data), true);
}

void toggle_right_bar_cb(Fl_Widget*, void* data) {
  if (fvkMainWindow* window = main_window(data))
    window->toggle_right_bar();
}

void toggle_status_bar_cb(Fl_Widget*, void* data) {
  fvkMainWindow* window = main_window(data);
  if (!window)
    return;
  window->toggle_status_bar();
  // The width and height stay the same; the call is there to run the window's resizing again after
  // the bar has changed.
  window->size(window->w(), window->h());
}

// Even indices are the minus sides and odd ones the plus sides, in the order x, y, z. SetClipPlane
// and ApplyClipSliders rely on this numbering: clip_plus_y_cb passes 3, which selects axis 1 and
// side 1.
void clip_minus_x_cb(int value, void* data) { clip(data, 0, value); }
void clip_plus_x_cb(int value, void* data) { clip(data, 1, value); }
void clip_minus_y_cb(int value, void* data) { clip(data, 2, value); }
void clip_plus_y_cb(int value, void* data) { clip(data, 3, value); }
void clip_minus_z_cb(int value, void* data) { clip(data, 4, value); }
void clip_plus_z_cb(int value, void* data) { clip(data, 5, value); }

} // namespace TVX
