#include "fvkResliceCursorCallback.h"

#include "RenderingPause.h"
#include "fvkAxes3D.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkViewReadouts.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkActor.h>
#include <vtkImagePlaneWidget.h>
#include <vtkInteractorStyleImage.h>
#include <vtkObjectFactory.h>
#include <vtkPlaneSource.h>
#include <vtkRenderWindow.h>
#include <vtkPlane.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorLineRepresentation.h>
#include <vtkResliceCursorWidget.h>

#include <FL/Fl.H>

#include <algorithm>

namespace TVX {

vtkStandardNewMacro(fvkResliceCursorCallback);

namespace {

// The readout shows the image's own units (HU for CT), not the stored ones.
void post_own_window_level(const fvkVolume& volume, double window, double level) {
  post_window_level(volume.Units.WidthToOwn(window), volume.Units.ToOwn(level));
}

// The slice orientation of the view whose render window bears the name, or
// -1 for any other window.
int orientation_of(vtkRenderWindowInteractor* interactor) {
  vtkRenderWindow* window = interactor ? interactor->GetRenderWindow() : nullptr;
  return slice_view_orientation(window ? window->GetWindowName() : nullptr);
}

// The cursor representations rebuild their reslice planes when they draw;
// after the cursor moved, the planes are brought up to date before the volume
// takes them, or the volume view would lag one step behind the slice views.
void update_cursor_planes(fvkSliceViews* views) {
  for (int i = 0; i < 3; ++i)
    if (fvkSliceWindow* view = views->GetView(i))
      view->Viewer->GetCursorRepresentation()->BuildRepresentation();
}

} // namespace

// Whether there is a volume to act on: the shown one, still in the volume
// view's list (a volume deleted by any road is forgotten here, never
// touched), while some volume of the list is selected.
bool fvkResliceCursorCallback::HasLiveVolume() {
  if (!Volume || !VolumeWindow || !SliceViews)
    return false;
  const fvkVolumeList& volumes = VolumeWindow->Volumes;
  if (std::find(volumes.begin(), volumes.end(), Volume) == volumes.end()) {
    Volume = nullptr;
    return false;
  }
  return volumes.GetFirstSelected() != nullptr;
}

void fvkResliceCursorCallback::Execute(vtkObject* caller, unsigned long event, void*) {
  if (!HasLiveVolume())
    return;
  if (auto* widget = vtkResliceCursorWidget::SafeDownCast(caller)) {
    if (vtkResliceCursorLineRepresentation::SafeDownCast(widget->GetRepresentation())) {
      if (event == vtkResliceCursorWidget::WindowLevelEvent)
        OnCursorWindowLevel(widget);
      else if (event == vtkResliceCursorWidget::ResliceAxesChangedEvent)
        OnResliceAxesChanged();
      // Observers of lower priority do not see cursor events.
      SetAbortFlag(1);
    }
  } else if (vtkRenderWindowInteractor::SafeDownCast(caller)) {
    if (OnWheel(caller, event)) {
      SetAbortFlag(1); // the image style does not zoom on this wheel
      SliceViews->Render();
      // A ray-cast frame of a big CT costs more than the slices: the volume
      // view draws a new slice only where it shows the slices' places.
      if (Volume->ShowsSlicePositions())
        RenderVolumeViewInteractively();
      return;
    }
  } else if (event == vtkCommand::WindowLevelEvent &&
             vtkInteractorStyleImage::SafeDownCast(caller)) {
    OnStyleWindowLevel(caller);
  }
  SliceViews->Render();
  RenderVolumeViewInteractively();
}

fvkResliceCursorCallback::~fvkResliceCursorCallback() {
  Fl::remove_timeout(RenderVolumeViewStill, this);
}

// Wheel steps and cursor drags come many a second: the volume view draws
// them at an interactive rate, as VTK's own interactions do (the ray caster
// then samples the image more coarsely), and draws once more at full quality
// when the user pauses.
// The rate stays interactive from the first step to the still frame, so that
// the ray caster's sampling adapts over the steps instead of starting again
// at each one.
void fvkResliceCursorCallback::RenderVolumeViewInteractively() {
  vtkRenderWindow* window = VolumeWindow->RenderWindow;
  if (!window)
    return;
  if (!StillRenderPending)
    StillUpdateRate = window->GetDesiredUpdateRate();
  StillRenderPending = true;
  window->SetDesiredUpdateRate(InteractiveUpdateRate);
  window->Render();
  Fl::remove_timeout(RenderVolumeViewStill, this);
  Fl::add_timeout(StillRenderDelay, RenderVolumeViewStill, this);
}

void fvkResliceCursorCallback::RenderVolumeViewStill(void* data) {
  auto* self = static_cast<fvkResliceCursorCallback*>(data);
  self->StillRenderPending = false;
  if (!self->VolumeWindow || !self->VolumeWindow->RenderWindow)
    return;
  self->VolumeWindow->RenderWindow->SetDesiredUpdateRate(self->StillUpdateRate);
  self->VolumeWindow->RenderWindow->Render();
}

void fvkResliceCursorCallback::OnCursorWindowLevel(vtkObject* caller) {
  auto* representation = vtkResliceCursorLineRepresentation::SafeDownCast(
      static_cast<vtkResliceCursorWidget*>(caller)->GetRepresentation());
  const double window = representation->GetWindow();
  const double level = representation->GetLevel();
  Volume->SetWindowLevel(window, level);
  for (vtkImagePlaneWidget* plane : Volume->PlaneWidgets.Widgets)
    if (plane->GetEnabled() && plane->GetInteraction())
      plane->SetWindowLevel(window, level, 0);
  post_own_window_level(*Volume, window, level);
}

void fvkResliceCursorCallback::OnResliceAxesChanged() {
  fvkAxes3D* crosshair = VolumeWindow->Crosshair;
  update_cursor_planes(SliceViews);
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = SliceViews->GetView(i);
    if (!view)
      continue;
    vtkPlaneSource* plane = view->Viewer->GetCursorRepresentation()->GetPlaneSource();
    Volume->SetSlicePlane(i, plane);
    if (crosshair && crosshair->XAxis && crosshair->XAxis->GetVisibility())
      crosshair->SetPosition(plane->GetCenter());
    set_volume_slice(Volume, i, Volume->PlaneWidgets.Widgets[i]->GetSliceIndex());
    post_coordinates(plane->GetCenter());
  }
}

// Steps one slice in the view the wheel turned in. The coronal slice index
// counts the other way from the coronal view's slices, as the coronal slider
// does. Returns whether the event was a wheel step of a slice view.
bool fvkResliceCursorCallback::OnWheel(vtkObject* caller, unsigned long event) {
  const int axis = orientation_of(static_cast<vtkRenderWindowInteractor*>(caller));
  fvkSliceWindow* view = SliceViews->GetView(axis);
  if (!view)
    return false;
  const bool forward = event == vtkCommand::MouseWheelForwardEvent;
  if (!forward && event != vtkCommand::MouseWheelBackwardEvent)
    return false;
  fvkResliceImageViewer* viewer = view->Viewer;
  const bool oblique = viewer->GetResliceMode() == vtkResliceImageViewer::RESLICE_OBLIQUE;
  const int step = forward ? 1 : -1;
  // An oblique view moves its cursor along its plane's normal, which points
  // toward the camera: the cursor steps the way the slice index does.
  const int index_step = axis == 1 ? -step : step;
  const double* normal = viewer->GetResliceCursor()->GetPlane(axis)->GetNormal();
  {
    // The viewer draws its new slice at once; the views are drawn together
    // after the step, so this view would draw twice.
    const RenderingPause held({viewer->GetRenderWindow()});
    viewer->IncrementSlice(oblique ? (normal[axis] < 0 ? -index_step : index_step) : step);
  }
  wheel_volume_slice(Volume, axis, forward);

  if (oblique) {
    update_cursor_planes(SliceViews);
    for (int i = 0; i < 3; ++i)
      if (fvkSliceWindow* other = SliceViews->GetView(i))
        Volume->SetSlicePlane(i, other->Viewer->GetCursorRepresentation()->GetPlaneSource());
  } else {
    Volume->PlaneWidgets.Widgets[axis]->SetSliceIndex(Volume->SliceIndex[axis]);
    Volume->UpdateAxisPlane(axis);
  }
  return true;
}

void fvkResliceCursorCallback::OnStyleWindowLevel(vtkObject* caller) {
  auto* style = static_cast<vtkInteractorStyleImage*>(caller);
  fvkSliceWindow* view = SliceViews->GetView(orientation_of(style->GetInteractor()));
  if (!view)
    return;
  const double window = view->Viewer->GetColorWindow();
  const double level = view->Viewer->GetColorLevel();
  for (int i = 0; i < 3; ++i) {
    if (fvkSliceWindow* other = SliceViews->GetView(i)) {
      other->Viewer->SetColorWindow(window);
      other->Viewer->SetColorLevel(level);
    }
  }
  Volume->SetWindowLevel(window, level);
  post_own_window_level(*Volume, window, level);
}

} // namespace TVX
