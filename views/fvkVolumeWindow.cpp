/*
 * Loads volumes into the 3-D scene and keeps the scene's box, labels and camera in step with them.
 * Each add method reserves an entry in the list, fills it with an image, and ends in FinishAdd,
 * which puts it in the scene and refits the view, or in FailAdd, which takes the entry out again.
 * Both copy the volume's notes to LastAddNotes, so messages must be on the volume before either
 * runs. Adding may leave shading work running on other threads, which FinishGradientEncodings
 * waits for.
 */
#include "fvkVolumeWindow.h"

#include "CoarseFrameAfterResize.h"
#include "MotionFrameSamples.h"
#include "ThinImageCamera.h"
#include "fvkAxes3D.h"
#include "fvkDicomHelperClient.h"
#include "fvkDicomLoader.h"
#include "fvkVolume.h"

#include <vtkBoundingBox.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODProp3D.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>
#include <vtkVolumeMapper.h>
#include <vtkVolumeProperty.h>

#include "vtkFlRenderWindowInteractor.h"

#include <exception>
#include <iostream>


namespace TVX {

fvkVolumeWindow::fvkVolumeWindow(int width, int height)
    : fvkRenderingWindow(0, 0, width, height, "VolWin") {
  vtkOrientationMarkerWidget* marker = AxesMarker->MarkerWidget;
  marker->SetInteractor(Interactor);
  marker->EnabledOn();
  marker->InteractiveOff();

  // An empty scene shows this box with its labels; FinishAdd hides both once a volume is in.
  SceneBox.Update(empty_scene_bounds);
  SceneBox.FaceLabels.NamePatientSides();
  Renderer->AddActor(SceneBox.Actor);
  SceneBox.Actor->VisibilityOn();
  SceneBox.ShowLabels(Renderer, 1);

  Crosshair = vtkSmartPointer<fvkAxes3D>::New();
  ResizedFrames = std::make_unique<CoarseFrameAfterResize>(Interactor);
  MotionSamples = std::make_unique<MotionFrameSamples>(Interactor);
}

// Empties both lists, surfaces first, while the other members and the base window's renderer and
// interactor still exist.
fvkVolumeWindow::~fvkVolumeWindow() {
  VolumeViewSurfaces.clear();
  Volumes.clear();
}

void fvkVolumeWindow::AddVolumeToScene(fvkVolume* volume) {
  if (!volume)
    return;
  volume->SetDefaultTransferFunctions();
  volume->SetColorMap(ColorMapSetting, nullptr);
  for (int i = 0; i < 3; ++i) {
    // Copied by value: changing the window's factors later does not by itself reach volumes added
    // before.
    volume->ResampleFactors[i] = MagnificationFactors[i];
    volume->IsoSurfacePreview.ResampleFactors[i] = MagnificationFactors[i];
  }
  // A prop already in the scene is taken out while its mapper is replaced, then added again below.
  if (Renderer->HasViewProp(volume->LodProp))
    Renderer->RemoveViewProp(volume->LodProp);
  if (MapperModeSetting != 0)
    volume->SetMapperToGPU(volume->ImageData);
  else
    volume->SetMapperToFixedPoint(volume->ImageData);
  Renderer->AddViewProp(volume->LodProp);
  volume->SetVtkBlendMode(BlendModeSetting != 0 ? vtkVolumeMapper::COMPOSITE_BLEND
                                                : vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
  // A VTK 3-D widget needs an interactor before it can be switched on or off, so this precedes the
  // Off calls below.
  for (vtkImagePlaneWidget* widget : volume->PlaneWidgets.Widgets)
    widget->SetInteractor(Interactor);
  Renderer->RemoveActor(volume->BoundingBox.Actor);
  volume->BoundingBox.Actor->VisibilityOff();
  Renderer->AddActor(volume->CornerBoundingBox.Actor);
  volume->CornerBoundingBox.Actor->VisibilityOn();
  volume->UpdateBoundingBoxes();
  volume->SetupSlicePlanes();
  volume->SetSlicePlanesOpacity(SlicePlaneOpacity);
  for (vtkActor* actor : volume->AxesPlanes.Actors) {
    Renderer->RemoveActor(actor);
    actor->VisibilityOff();
  }
  for (vtkImagePlaneWidget* widget : volume->PlaneWidgets.Widgets) {
    widget->Off();
    widget->TextureVisibilityOff();
  }
  // The first frame's shading pass is the longest step of an import: let it
  // run beside the slice views' setup and first draws.
  if (volume->MapperMode == fvkVolume::CpuFixedPoint)
    volume->FixedPointMapper->StartGradientEncoding(volume->VolumeProperty);
}

// Goes through the whole list, so one call after several adds waits for all of them.
void fvkVolumeWindow::FinishGradientEncodings() {
  for (fvkVolume* volume : Volumes)
    if (volume->FixedPointMapper)
      volume->FixedPointMapper->FinishGradientEncoding();
}

fvkVolume* fvkVolumeWindow::FinishAdd(fvkVolume* volume) {
  LastAddNotes = volume->Notes;
  AddVolumeToScene(volume);
  FitBoundingBoxToVolumes();
  Renderer->RemoveActor(SceneBox.Actor);
  SceneBox.Actor->VisibilityOff();
  SceneBox.ShowLabels(Renderer, 0);
  // The camera is turned before ResetCamera, which keeps the viewing direction and fits only the
  // position and distance to the visible props.
  face_thin_image(Renderer->GetActiveCamera(), volume->ImageData);
  Renderer->ResetCamera();
  ResetClippingRange(1000);
  Interactor->redraw();
  return volume;
}

// The notes are copied first because the list owns the volume and Remove ends its use. The null
// result lets callers return this call directly.
fvkVolume* fvkVolumeWindow::FailAdd(fvkVolume* volume) {
  LastAddNotes = volume->Notes;
  Volumes.Remove(volume);
  return nullptr;
}

fvkVolume* fvkVolumeWindow::AddRawVolume(const std::string& name, const std::string& path,
                                         const std::string& voxel_type, const double size[3],
                                         const double spacing[3], const double origin[3]) {
  LastAddNotes.clear();
  fvkVolume* volume = Volumes.Add(name, path);
  // True only when Add refused and the list holds that name: with "head" loaded, a second "head"
  // sets it. A refusal for another reason, or a successful add, leaves it false.
  LastAddNameTaken = !volume && Volumes.FindByName(name);
  if (!volume)
    return nullptr;
  // Read in the helper like the other volume files: a volume too large for
  // memory ends the helper, not this program.
  std::string problem;
  vtkSmartPointer<vtkImageData> image =
      read_raw_volume_through_helper(volume->Path, voxel_type, size, spacing, origin, problem);
  // Copying a large image can throw for lack of memory. Clearing the image then sends this case
  // through the same failure branch as an unreadable file.
  try {
    if (image)
      volume->KeepImageCopy(image, image->GetScalarType());
  } catch (const std::exception& error) {
    problem = std::string("the volume does not fit in memory (") + error.what() + ")";
    image = nullptr;
  }
  if (!image) {
    std::cerr << "Cannot read " << volume->Path << ": " << problem << ".\n";
    volume->Notes = {problem};
    return FailAdd(volume);
  }
  // The image came through the helper, so the volume's own reader is given up, and the null marks
  // it as gone.
  volume->RawReader->Delete();
  volume->RawReader = nullptr;
  return FinishAdd(volume);
}

fvkVolume* fvkVolumeWindow::AddImageFileVolume(const std::string& name, const std::string& path,
                                               const std::string& extension) {
  LastAddNotes.clear();
  fvkVolume* volume = Volumes.Add(name, path);
  LastAddNameTaken = !volume && Volumes.FindByName(name);
  if (!volume)
    return nullptr;
  if (!volume->ReadImageFile(extension))
    return FailAdd(volume);
  return FinishAdd(volume);
}

fvkVolume* fvkVolumeWindow::AddDicomVolume(const std::string& name, const std::string& folder) {
  LastAddNotes.clear();
  fvkVolume* volume = Volumes.Add(name, folder);
  LastAddNameTaken = !volume && Volumes.FindByName(name);
  if (!volume)
    return nullptr;
  const bool loaded = volume->DicomLoader.Load(volume->Path);
  // Taken before the result is tested, so a failed load reports its reason and a successful one
  // keeps its remarks.
  volume->Notes = volume->DicomLoader.Notes;
  if (!loaded)
    return FailAdd(volume);
  if (!volume->TakeDicomImage())
    return FailAdd(volume);
  return FinishAdd(volume);
}

// Takes the union of the bounds of volumes that have an image: spans of 0 to 100 and 50 to 200 on
// one axis give 0 to 200.
void fvkVolumeWindow::FitBoundingBoxToVolumes() {
  vtkBoundingBox all;
  for (fvkVolume* volume : Volumes)
    if (volume->ImageData)
      all.AddBounds(volume->ImageData->GetBounds());
  double bounds[6];
  all.GetBounds(bounds);
  SceneBox.Update(bounds);
}

// Passes on the camera active at the time of the call, so it has to run again after volumes are
// added or the renderer gets another camera.
void fvkVolumeWindow::UpdateLabelCameras() {
  vtkCamera* camera = Renderer->GetActiveCamera();
  SceneBox.SetLabelsCamera(camera);
  for (fvkVolume* volume : Volumes) {
    volume->BoundingBox.SetLabelsCamera(camera);
    volume->CornerBoundingBox.SetLabelsCamera(camera);
  }
}

} // namespace TVX
