/*
 * Carries out the VOLUME menu: it shows, hides and restyles the parts of the selected volumes and
 * rebuilds how they are drawn. A menu callback turns its widget and data into a pick, leaves when
 * there is no window, and then works on the volumes whose Selected flag is set. The on/off entries
 * share one runner, which takes a function to apply per volume and the two report texts; the other
 * commands run the same course themselves. Mapper, blending, colour map, plane opacity and
 * resampling choices are also written to the volume window's settings. A clipping box and the
 * panel's clip sliders both cut a volume, so the order of removing boxes, changing mappers and
 * applying sliders matters.
 */
#include "fvkVolumeCommands.h"

#include "ApplicationDialogs.h"
#include "Fle_InputHold.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "LiveRedrawPause.h"
#include "NoDataTexts.h"
#include "fvkBoxWidget.h"
#include "fvkClippingBoxWidgetCallBack.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkMenuPick.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkStatusProgress.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkFollower.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageMapToColors.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODProp3D.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkVolumeProperty.h>

#include <FL/Fl_Slider.H>

#include <string>
#include <vector>

namespace TVX {

namespace {

fvkVolumeList& volumes_of(fvkMainWindow& window) { return window.VolumeWindow->Volumes; }

// True when there are volumes to act on; otherwise the user is told, and the
// picked entry, when asked, loses its mark.
bool have_volumes(const fvkMenuPick& pick, bool clear_mark_when_empty) {
  // The window is dereferenced unchecked, so callers test pick.Window before they call this.
  if (!volumes_of(*pick.Window).empty())
    return true;
  if (clear_mark_when_empty)
    pick.ClearMark();
  pick.Window->status_bar->show_message(no_volume_text, 8);
  return false;
}

// A snapshot of pointers in list order. It can be empty even after have_volumes has said yes,
// because volumes may be loaded with none selected; the loops over it then simply do nothing.
std::vector<fvkVolume*> selected_volumes(fvkMainWindow& window) {
  std::vector<fvkVolume*> selected;
  for (fvkVolume* volume : volumes_of(window))
    if (volume->Selected)
      selected.push_back(volume);
  return selected;
}

void redraw_volume_view(fvkMainWindow& window) { window.VolumeWindow->Interactor->redraw(); }

// Rendered now when the view can render (the frame also answers any redraw
// asked for before); a view not yet ready draws when it is.
void render_volume_view(fvkMainWindow& window) {
  // SafeDownCast gives null for a window of another class, which then takes the redraw path like a
  // view that is not ready.
  auto* render_window = vtkGenericOpenGLRenderWindow::SafeDownCast(window.VolumeWindow->RenderWindow);
  if (render_window && render_window->GetReadyForRendering())
    render_window->Render();
  else
    redraw_volume_view(window);
}

// An actor of the volume view that a toggle shows or hides: shown means in
// the renderer and visible, hidden out of it and invisible.
void show_in_volume_view(fvkMainWindow& window, vtkProp* prop, bool on) {
  // The renderer ignores a prop added twice or removed when absent, so asking for the state
  // already in force changes nothing. The prop must not be null, because its visibility is set
  // without a check.
  vtkRenderer* renderer = window.VolumeWindow->Renderer;
  if (on)
    renderer->AddViewProp(prop);
  else
    renderer->RemoveViewProp(prop);
  prop->SetVisibility(on);
}

// A VOLUME / Render toggle: the change applied to each selected volume with
// the entry's new mark, then the report and a redraw of the volume view.
struct VolumeToggle {
  // Called once for each selected volume, without a null check, so every toggle has to supply it.
  void (*apply)(fvkMainWindow& window, fvkVolume& volume, bool on);
  const char* on_text;
  const char* off_text;
  // When the panel's clip sliders must cut the volumes again afterwards.
  bool reapply_clip_sliders_on = false;
  // The clip planes toggle sets only this flag, since switching off is what removes the box; the
  // visibility toggle sets both. Toggles that leave the flags out get false for both.
  bool reapply_clip_sliders_off = false;
};

void run_volume_toggle(Fl_Widget* widget, void* data, const VolumeToggle& toggle) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !pick.HasItem() || !have_volumes(pick, true))
    return;
  fvkMainWindow& window = *pick.Window;
  // FLTK flips a toggle entry before it runs the callback, so the mark read here is already the
  // state the user wants, not the one being left.
  const bool on = pick.Marked();
  for (fvkVolume* volume : selected_volumes(window))
    toggle.apply(window, *volume, on);
  // Done once after the whole loop, when every selected volume has its new state, rather than once
  // per volume.
  if (on ? toggle.reapply_clip_sliders_on : toggle.reapply_clip_sliders_off)
    window.ApplyClipSliders();
  window.status_bar->show_message(on ? toggle.on_text : toggle.off_text, 8);
  redraw_volume_view(window);
}

// A volume without a LodProp has nothing to show and is passed over.
void set_visibility(fvkMainWindow&, fvkVolume& volume, bool on) {
  if (volume.LodProp)
    volume.LodProp->SetVisibility(on);
}

void set_shading(fvkMainWindow&, fvkVolume& volume, bool on) {
  // Index 0 is the property's first component; shading of any other component stays as it was.
  if (volume.VolumeProperty)
    volume.VolumeProperty->SetShade(0, on ? 1 : 0);
}

void show_bounding_box(fvkMainWindow& window, fvkVolume& volume, bool on) {
  show_in_volume_view(window, volume.BoundingBox.Actor, on);
}

void show_corner_bounding_box(fvkMainWindow& window, fvkVolume& volume, bool on) {
  show_in_volume_view(window, volume.CornerBoundingBox.Actor, on);
}

void show_axes_planes(fvkMainWindow& window, fvkVolume& volume, bool on) {
  for (vtkActor* plane : volume.AxesPlanes.Actors)
    show_in_volume_view(window, plane, on);
}

void show_axes_labels(fvkMainWindow& window, fvkVolume& volume, bool on) {
  // The labels belong to the corner box object, not to the axes planes, although they have a menu
  // entry of their own.
  volume.CornerBoundingBox.ShowLabels(window.VolumeWindow->Renderer, on ? 1 : 0);
}

// The mappers a clipping box cuts, by the volume's mapper mode.
void aim_clipping_callback(const fvkVolume& volume, fvkClippingBoxWidgetCallBack& callback) {
  // The two single-mapper modes fill slot 0 only, while HRFixedPoint fills slots 0 to 2 from its
  // three LOD mappers. A new mode needs a case here, otherwise its box could be dragged with no
  // mapper assigned by this function.
  switch (volume.MapperMode) {
  case fvkVolume::CpuFixedPoint:
    callback.Mappers[0] = volume.FixedPointMapper;
    break;
  case fvkVolume::Gpu:
    callback.Mappers[0] = volume.GpuMapper;
    break;
  case fvkVolume::HRFixedPoint:
    for (int i = 0; i < 3; ++i)
      callback.Mappers[i] = volume.LodMappers[i];
    break;
  default:
    break;
  }
}

// Any earlier box goes first, so turning the entry on again replaces the box instead of adding a
// second one. Without a LodProp there is nothing to put a box around, and the volume ends up with
// none.
void add_clipping_box(fvkMainWindow& window, fvkVolume& volume) {
  volume.RemoveClippingBox();
  if (!volume.LodProp)
    return;
  // TakeReference adopts the reference that new created; a plain assignment would add another and
  // the widget would never be freed.
  volume.ClippingBox.TakeReference(new fvkBoxWidget(window.VolumeWindow->Interactor, volume.LodProp));
  auto callback = vtkSmartPointer<fvkClippingBoxWidgetCallBack>::New();
  // The callback is aimed once, for the mode the volume has now. That is why volume_mapper_cb
  // removes the box before it switches mappers.
  aim_clipping_callback(volume, *callback);
  // The observer list keeps its own reference to the callback, so it outlives the local pointer.
  // InteractionEvent fires during a drag, not just at its end.
  volume.ClippingBox->AddObserver(vtkCommand::InteractionEvent, callback, 0);
  volume.ClippingBox->On();
}

// On: a fresh box; off: the box goes, and the clip sliders cut again.
void set_clipping_box(fvkMainWindow& window, fvkVolume& volume, bool on) {
  // The sliders are not touched here: run_volume_toggle applies them after the loop, through
  // reapply_clip_sliders_off.
  if (on)
    add_clipping_box(window, volume);
  else
    volume.RemoveClippingBox();
}

// Takes away the helpers around the volume and leaves its visibility and shading alone. The menu
// marks are the caller's job, so a helper added here also needs its path in volume_hide_all_cb.
void hide_everything(fvkMainWindow& window, fvkVolume& volume) {
  for (vtkImagePlaneWidget* plane : volume.PlaneWidgets.Widgets) {
    plane->SetEnabled(0);
    plane->InteractionOff();
    plane->TextureVisibilityOff();
  }
  show_axes_planes(window, volume, false);
  volume.BoundingBox.TakeOutOf(window.VolumeWindow->Renderer);
  volume.CornerBoundingBox.TakeOutOf(window.VolumeWindow->Renderer);
  volume.RemoveClippingBox();
}

// Null when the slice views, the sagittal one or its viewer are absent. show_slice_planes tests
// for that, while volume_color_map_cb hands the result on as it is.
vtkResliceImageViewer* sagittal_viewer(fvkMainWindow& window) {
  return window.SliceViews && window.SliceViews->Sagittal ? window.SliceViews->Sagittal->Viewer
                                                          : nullptr;
}

// The planes are shown with their slice images: a volume enters the scene
// with the images hidden, and the colouring below would otherwise colour
// nothing the user can see.
void show_slice_planes(fvkMainWindow& window, fvkVolume& volume, bool on) {
  for (vtkImagePlaneWidget* plane : volume.PlaneWidgets.Widgets) {
    plane->SetEnabled(on ? 1 : 0);
    // When turning on, this has to follow SetEnabled, because the plane widget accepts a change of
    // interaction only while it is enabled.
    plane->InteractionOff();
    plane->SetTextureVisibility(on ? 1 : 0);
  }
  // By now the planes are already shown or hidden; turning off, or having no viewer, skips just
  // the colouring.
  vtkResliceImageViewer* viewer = sagittal_viewer(window);
  if (!on || !viewer)
    return;
  for (vtkImagePlaneWidget* plane : volume.PlaneWidgets.Widgets) {
    // The plane shares the viewer's table object rather than a copy, so later changes to that
    // table reach the plane too.
    plane->GetColorMap()->SetLookupTable(viewer->GetLookupTable());
    // With the last argument 0 the widget applies the window and level; with 1 it would merely
    // store them.
    plane->SetWindowLevel(volume.DefaultWindow, volume.DefaultLevel, 0);
    if (plane->GetInteractor() && plane->GetInteractor()->GetRenderWindow())
      plane->GetInteractor()->GetRenderWindow()->Render();
  }
}

// Whether the volume view's display can run the GPU ray caster, which needs
// OpenGL 3.2. A view not drawn yet has no context to ask and is given the
// benefit of the doubt; VTK reports on the console if it then fails.
bool gpu_mapper_runs_here(fvkMainWindow& window) {
  auto* gl = vtkOpenGLRenderWindow::SafeDownCast(window.VolumeWindow->RenderWindow);
  if (!gl)
    return false;
  int major = 0, minor = 0;
  gl->GetOpenGLVersion(major, minor);
  // Version 0 means there is no context yet and passes. 2.1 and 3.1 fail, 3.2 passes on its minor
  // number, and 4.0 passes on major alone, so its minor 0 does not count against it.
  return major == 0 || major > 3 || (major == 3 && minor >= 2);
}

// A missing slider reads as 0, and a fraction is cut off: 37.9 gives 37.
int slider_value(const Fle_InputSlider* slider) {
  return slider ? static_cast<int>(slider->slider->value()) : 0;
}

} // namespace

// Written as a test for greater than zero so that a NaN, which fails every such comparison, also
// becomes 1.
double usable_resample_factor(double factor) { return factor > 0 ? factor : 1; }

void volume_visibility_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {set_visibility, "Selected volumes are turned on!",
                     "Selected volumes are turned off!", true, true});
}

void volume_shading_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {set_shading, "Shading of selected volume is turned on!",
                     "Shading of selected volume is turned off!"});
}

void volume_bounding_box_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {show_bounding_box, "Axis bounding box of selected volume is on!",
                     "Axis bounding box of selected volume is off!"});
}

void volume_corner_bounding_box_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {show_corner_bounding_box, "Corner bounding box of selected volume is on!",
                     "Corner bounding box of selected volume is off!"});
}

void volume_clip_planes_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {set_clipping_box, "Clipping planes of selected volumes are turned on!",
                     "Clipping planes of selected volumes are turned off!", false, true});
}

void volume_slice_planes_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {show_slice_planes, "Slice planes of selected volumes are on!",
                     "Slice planes of selected volumes are off!"});
}

void volume_axes_planes_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {show_axes_planes, "Axis planes of selected volumes are on!",
                     "Axis planes of selected volumes are off!"});
}

void volume_axes_labels_cb(Fl_Widget* widget, void* data) {
  run_volume_toggle(widget, data,
                    {show_axes_labels, "Axes labels of selected volumes are on!",
                     "Axes labels of selected volumes are off!"});
}

// Runs for live changes in the dialog and once more from volume_slice_planes_opacity_cb on OK. It
// changes the volumes only; the window's SlicePlaneOpacity setting is left to the OK path.
void volume_slice_planes_opacity_changed(double value, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  for (fvkVolume* volume : selected_volumes(*window))
    volume->SetSlicePlanesOpacity(value);
  redraw_volume_view(*window);
  pause_after_live_redraw();
}

void volume_slice_planes_opacity_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !have_volumes(pick, false))
    return;
  fvkMainWindow& window = *pick.Window;
  double value = window.VolumeWindow->SlicePlaneOpacity;
  if (value_dialog("Planes Opacity", "Opacity: ", value, 0, 1.0, 0.01,
                   volume_slice_planes_opacity_changed, &window)) {
    // Applied again before storing, so the selected volumes and the kept setting end on the same
    // value.
    volume_slice_planes_opacity_changed(value, &window);
    window.VolumeWindow->SlicePlaneOpacity = value;
  }
  window.status_bar->show_message("Slice planes are updated!", 8);
}

void volume_hide_all_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !have_volumes(pick, false))
    return;
  fvkMainWindow& window = *pick.Window;
  for (fvkVolume* volume : selected_volumes(window))
    hide_everything(window, *volume);
  redraw_volume_view(window);
  // These six entries stand for what hide_everything turns off. Visibility and shading are missing
  // on purpose, as their state has not changed.
  for (const char* path : {menu_path::volume_axes_planes, menu_path::volume_slice_planes,
                           menu_path::volume_bounding_box, menu_path::volume_corner_bounding_box,
                           menu_path::volume_axes_labels, menu_path::volume_clip_planes})
    set_menu_mark(*window.menu_bar, path, false);
  window.menu_bar->redraw();
  window.status_bar->show_message("All widgets are turned off!", 8);
}

void volume_mapper_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !pick.HasItem() || !have_volumes(pick, true))
    return;
  fvkMainWindow& window = *pick.Window;
  std::string label = pick.Label();
  // Tested before any volume or setting is touched. FLTK has already moved the radio mark to GPU
  // by now, so a refusal has to put it back on CPU.
  if (label == "GPU" && !gpu_mapper_runs_here(window)) {
    set_radio_mark(*window.menu_bar, menu_path::volume_mapper_cpu);
    window.status_bar->show_message(
        "GPU rendering is not available on this display: the CPU mapper stays on.", 30);
    return;
  }
  // The first GPU frame of a big volume takes seconds (the whole volume goes
  // to the graphics memory); the user sees what is going on meanwhile.
  {
    // The inner block limits the hold to showing the message; it is released before the mappers
    // change. The very long duration keeps the text up until the closing report replaces it.
    const Fle_InputHold hold;
    window.status_bar->show_message("Switching to " + label + "...", 3600);
  }
  fvkVolumeWindow& view = *window.VolumeWindow;
  // 1 stands for GPU and 0 for CPU. volume_resample_cb reads this setting to decide which mapper
  // to rebuild.
  if (label == "GPU")
    view.MapperModeSetting = 1;
  else if (label == "CPU")
    view.MapperModeSetting = 0;
  for (fvkVolume* volume : selected_volumes(window)) {
    // The box goes first, since its callback still points at the mappers of the old mode. The
    // volume's own stored clip percentages are then set before the new mapper is made.
    volume->RemoveClippingBox();
    const auto& clip = volume->ClipPercent;
    volume->SetClipPlanes(clip[0][0], clip[0][1], clip[1][0], clip[1][1], clip[2][0], clip[2][1]);
    if (label == "GPU")
      volume->SetMapperToGPU(volume->ImageData);
    else if (label == "CPU")
      volume->SetMapperToFixedPoint(volume->ImageData);
    // The threshold is set again from the panel's two sliders once the mapper has been changed.
    volume->SetOpacityThreshold(slider_value(window.Otf1Slider), slider_value(window.Otf2Slider));
  }
  // Each selected volume lost its box above, so the mark must go too. The sliders then cut the
  // volumes before the render, so the first frame already shows the cut.
  set_menu_mark(*window.menu_bar, menu_path::volume_clip_planes, false);
  window.ApplyClipSliders();
  // Rendering directly, not just asking for a redraw, puts the slow first frame before the closing
  // report whenever the view is ready.
  render_volume_view(window);
  window.status_bar->show_message(
      label + " has turned on. If nothing appears then set your preferred graphics card as NVidia/ATI.",
      30);
}

void volume_blending_mode_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !pick.HasItem() || !have_volumes(pick, true))
    return;
  fvkMainWindow& window = *pick.Window;
  const std::string label = pick.Label();
  // Two numberings meet here: Composite is 0 for SetBlendMode but 1 in BlendModeSetting, where 0
  // means Maximum Intensity. Neither value can be passed in place of the other.
  if (label == "Composite") {
    for (fvkVolume* volume : selected_volumes(window))
      volume->SetBlendMode(0);
    window.VolumeWindow->BlendModeSetting = 1;
  } else if (label == "Maximum Intensity") {
    for (fvkVolume* volume : selected_volumes(window))
      volume->SetVtkBlendMode(vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
    window.VolumeWindow->BlendModeSetting = 0;
  }
  redraw_volume_view(window);
  window.status_bar->show_message(label + " blending mode is selected!", 8);
}

void volume_color_map_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  if (!pick.Window || !pick.HasItem() || !have_volumes(pick, true))
    return;
  fvkMainWindow& window = *pick.Window;
  const std::string label = pick.Label();
  const int color_map = gradient_color_map_id(label);
  // A negative id means the label names no known gradient, and the volumes and the setting keep
  // their colour map.
  if (color_map >= 0) {
    for (fvkVolume* volume : selected_volumes(window)) {
      volume->SetColorMap(color_map, sagittal_viewer(window));
      // Read back from the volume, so the setting holds the index the volume itself ended up with.
      // With several volumes the last one decides; with none selected the setting stays.
      window.VolumeWindow->ColorMapSetting = volume->ColorMapIndex;
    }
  }
  redraw_volume_view(window);
  // SetColorMap was handed the sagittal viewer, so the slice views are redrawn along with the
  // volume view.
  if (window.SliceViews)
    window.SliceViews->Redraw();
  window.status_bar->show_message(label + " gradient has been applied!", 8);
}

void volume_resample_cb(Fl_Widget* widget, void* data) {
  const fvkMenuPick pick = menu_pick(widget, data);
  // Only the window is required, not a volume: the factors are also kept for volumes added later,
  // so the dialog is useful with an empty list.
  if (!pick.Window)
    return;
  fvkMainWindow& window = *pick.Window;
  fvkVolumeWindow& view = *window.VolumeWindow;
  // The dialog works on a copy, so leaving it without OK keeps the window's factors unchanged.
  std::vector<double> factors(view.MagnificationFactors, view.MagnificationFactors + 3);
  if (!spinner_dialog(350, 200, "Specify Image Resampling Factor to control Voxel Resolution!",
                      {"X Axis: ", "Y Axis: ", "Z Axis: "}, factors, {0, 0, 0}, {1, 1, 1},
                      {0.1, 0.1, 0.1}))
    return;
  // The dialog is given 0 as its lower limit, so a 0 can arrive here: factors of 0, 0.5 and 1
  // become 1, 0.5 and 1. Both the volumes and the stored setting get the corrected values.
  for (double& factor : factors)
    factor = usable_resample_factor(factor);
  const std::vector<fvkVolume*> volumes = selected_volumes(window);
  for (std::size_t k = 0; k < volumes.size(); ++k) {
    fvkVolume* volume = volumes[k];
    // Lives for one pass of the loop, so each volume gets a progress text with its own name and
    // position.
    const fvkStatusProgress progress(*window.status_bar,
                                     fvkStatusProgress::WorkText("Resampling " + volume->Name, k, volumes.size()));
    for (int i = 0; i < 3; ++i) {
      // The volume and its iso-surface preview must carry the same factors, and both get them
      // before the mapper is rebuilt below.
      volume->ResampleFactors[i] = factors[i];
      volume->IsoSurfacePreview.ResampleFactors[i] = factors[i];
    }
    // The view-wide setting picks the mapper here, not the volume's own MapperMode.
    if (view.MapperModeSetting)
      volume->SetMapperToGPU(volume->ImageData);
    else
      volume->SetMapperToFixedPoint(volume->ImageData);
  }
  for (int i = 0; i < 3; ++i)
    view.MagnificationFactors[i] = factors[i];
  render_volume_view(window);
  window.status_bar->show_message("Image resampling has been done!", 8);
}

} // namespace TVX
