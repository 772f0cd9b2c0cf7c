#pragma once

#include "SliceOrientation.h"

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

class vtkCallbackCommand;
class vtkImageData;
class vtkRenderer;

namespace TVX {

class fvkResliceCursorCallback;
class fvkSliceWindow;
class fvkVolume;
class fvkVolumeWindow;

// The three slice views (Sagittal, Coronal, Axial, visited in that order)
// with their shared reslice cursor and the observer that keeps them, the
// shown volume and the volume view in step.
class fvkSliceViews {
public:
  // With a new observer and axis-aligned reslicing.
  fvkSliceViews();
  ~fvkSliceViews();
  fvkSliceViews(const fvkSliceViews&) = delete;
  fvkSliceViews& operator=(const fvkSliceViews&) = delete;

  // Each builds its view in the current FLTK group (x and y are ignored).
  void CreateAxialView(int x, int y, int w, int h);
  void CreateCoronalView(int x, int y, int w, int h);
  void CreateSagittalView(int x, int y, int w, int h);

  // Shows a volume in the three views with one shared cursor and lookup
  // table, and points the observer at it and the volume view. The views are
  // in step afterwards, however often they were cleared before. ResetViews
  // follows, which fits the cameras (in axis-aligned mode nothing is drawn
  // before).
  void SetVolume(fvkVolume* volume, fvkVolumeWindow* volumeWindow);
  void SetAnnotations(const int dimensions[3], const std::string& modality,
                      const std::string& vendor);
  // Puts the cursor back at the volume's centre and fits each camera to its
  // slice. In axis-aligned mode nothing is drawn: each view is drawn next,
  // fitted (in oblique mode each view is drawn once to place its camera).
  void ResetViews(fvkVolume* volume);
  // Empties the views; the observer forgets the volume, which may be
  // deleted next.
  void Clear(vtkRenderer* renderer);
  void Render();
  void Redraw();
  // Shows the volume with this window and level in the three views, their
  // cursors and the volume view.
  void SetWindowLevel(fvkVolume* volume, double window, double level);
  // Window, level and zoom of each view, kept across operations that reset
  // the views.
  void SaveViewState();
  void RestoreViewState();

  // 0 Sagittal, 1 Coronal, 2 Axial; null before the view is built.
  fvkSliceWindow* GetView(int orientation) const;

  // Slice rotation of one volume: an untouched copy of its image is kept,
  // and dragging the circle of any view resamples the volume from it. The
  // rotation stays with this volume whatever is selected later; it goes off
  // when the shown volume changes or the views are cleared.
  void StartRotation(fvkVolume* volume, fvkVolumeWindow* volumeWindow);
  // Rotation widgets off, the copy released, no volume rotating; then
  // RotationStopped runs (also when rotation was already off).
  void StopRotation();
  bool IsRotating() const { return RotationVolume != nullptr; }

  std::unique_ptr<fvkSliceWindow> Sagittal;
  std::unique_ptr<fvkSliceWindow> Coronal;
  std::unique_ptr<fvkSliceWindow> Axial;
  vtkSmartPointer<vtkImageData> SourceImage;
  // The volume whose image rotation drags resample, while rotation is on.
  fvkVolume* RotationVolume = nullptr;
  // Told whenever rotation goes off, so that the switch showing it follows.
  std::function<void()> RotationStopped;
  // Runs the resampling of the whole volume after a rotation drag (seconds
  // on a big CT), showing its progress under the text; without it the work
  // just runs.
  std::function<void(const std::string& text, const std::function<void()>& work)> RunRotation;
  vtkSmartPointer<fvkResliceCursorCallback> Callback;
  int Oblique = 0;

private:
  // What SaveViewState keeps of one view.
  struct ViewState {
    double ColorWindow = 0, ColorLevel = 0;
    double CursorWindow = 0, CursorLevel = 0;
    double ParallelScale = 0;
  };

  std::unique_ptr<fvkSliceWindow> CreateView(int x, int y, int w, int h, int orientation);
  void ObserveCursorWidget(fvkSliceWindow* view);

  // Sagittal, coronal, axial.
  std::array<ViewState, 3> SavedViewState{};
  // Names the patient's sides at the edges of each view as it is drawn.
  vtkSmartPointer<vtkCallbackCommand> PatientSides;
};

// What a slice view says when the volume is a single image in another
// plane (orientation 0 sagittal, 1 coronal, 2 axial); empty for any other
// orientation.
std::string empty_plane_note(int image_orientation);

// The upper-left corner text of a slice view: its name, the modality and
// vendor lines when either is known, and its two dimensions.
std::string slice_annotation(int orientation, const int dimensions[3],
                             const std::string& modality, const std::string& vendor);

// Sets the volume's slice on one axis, held within the volume, and posts it
// to the slice slider of that axis through the view readouts.
void set_volume_slice(fvkVolume* volume, int axis, int index);
// The same, one wheel notch forward or back in the slice view of the axis
// (see wheel_slice_index).
void wheel_volume_slice(fvkVolume* volume, int axis, bool forward);

} // namespace TVX
