#include "fvkSliceViews.h"

#include "fvkAffineSliceRotationCallback.h"
#include "fvkAffineWidget.h"
#include "RenderingPause.h"
#include "SliceSideLabels.h"
#include "SliceSteps.h"
#include "fvkInteractorStyleImage.h"
#include "fvkResliceCursorCallback.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceDecorations.h"
#include "fvkSliceWindow.h"
#include "fvkThinImageSlab.h"
#include "fvkUnitsScalarBarActor.h"
#include "fvkViewReadouts.h"
#include "fvkVolume.h"
#include "vtkAffineRotationRepresentation2D.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkAbstractPicker.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCornerAnnotation.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorActor.h>
#include <vtkResliceCursorPolyDataAlgorithm.h>
#include <vtkResliceCursorWidget.h>

#include <cctype>
#include <vector>

namespace TVX {

namespace {

std::string tag_value(const fvkVolume* volume, const char* key) {
  const auto& tags = volume->DicomLoader.Tags;
  const auto found = tags.find(key);
  return found == tags.end() ? std::string() : found->second;
}

// Fits the view's camera to its image with a little zoom. The viewer's
// Render comes first for what it does besides the frame: the point placer
// follows the shown slice, and a viewer's first render with an image places
// its camera once. An axis-aligned fit needs nothing of the frame itself
// (the image actor's bounds come from the pipeline information, the aspect
// from the window's size), so that frame is held back and the view is drawn
// once, fitted. In oblique mode the cursor widget places the camera while it
// is drawn: that frame stays.
void fit_camera(fvkResliceImageViewer* viewer) {
  {
    std::vector<vtkRenderWindow*> held;
    if (viewer->GetResliceMode() != vtkResliceImageViewer::RESLICE_OBLIQUE)
      held.push_back(viewer->GetRenderWindow());
    const RenderingPause pause(held);
    viewer->Render();
  }
  viewer->GetRenderer()->ResetCamera();
  viewer->GetRenderer()->GetActiveCamera()->Zoom(1.2);
}

// The corner annotation's edge texts of the view drawn by the renderer: 6
// left, 5 right, 7 top, 4 bottom; empty while the views show no volume.
void show_patient_sides(vtkObject* caller, unsigned long, void* data, void*) {
  auto* views = static_cast<fvkSliceViews*>(data);
  fvkSliceWindow* view = nullptr;
  for (int i = 0; i < 3; ++i)
    if (fvkSliceWindow* candidate = views->GetView(i); candidate && candidate->Viewer->GetRenderer() == caller)
      view = candidate;
  vtkCornerAnnotation* annotation = view ? view->CornerAnnotation.Get() : nullptr;
  if (!annotation)
    return;
  SliceSideLabels sides;
  if (views->Callback && views->Callback->Volume && !view->ShowsEmptyPlaneNote()) {
    vtkCamera* camera = view->Viewer->GetRenderer()->GetActiveCamera();
    double direction[3], up[3];
    camera->GetDirectionOfProjection(direction);
    camera->GetViewUp(up);
    sides = slice_side_labels(direction, up);
  }
  const std::pair<int, const std::string*> edges[4] = {
      {6, &sides.Left}, {5, &sides.Right}, {7, &sides.Top}, {4, &sides.Bottom}};
  for (const auto& [edge, text] : edges) {
    const char* shown = annotation->GetText(edge);
    if (*text != (shown ? shown : ""))
      annotation->SetText(edge, text->c_str());
  }
}

// The reslice cursor fits the plane it cuts to its image's bounds; those of
// a single image are flat along its normal, and the cut of a flat box by a
// plane lying in it is left to rounding: a coronal image at y = 0 gave its
// own oblique view a plane of no height, and nothing to draw. The slab the
// ray casters draw has depth there, and cut through its middle it is the
// image itself.
vtkSmartPointer<vtkImageData> thin_image_slab(vtkImageData* image) {
  vtkNew<fvkThinImageSlab> slab;
  slab->SetInputData(image);
  slab->Update();
  auto detached = vtkSmartPointer<vtkImageData>::New();
  detached->ShallowCopy(slab->GetOutput());
  return detached;
}

} // namespace

std::string empty_plane_note(int image_orientation) {
  const char* name = slice_view_name(image_orientation);
  if (!name)
    return std::string();
  std::string plane = name;
  plane[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(plane[0])));
  return "Nothing in this plane:\na single " + plane + " image";
}

std::string slice_annotation(int orientation, const int d[3], const std::string& modality,
                             const std::string& vendor) {
  if (orientation < 0 || orientation > 2)
    return std::string();
  static constexpr int shown_axes[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  std::string text = std::string(slice_view_name(orientation)) + "\n";
  if (!modality.empty() || !vendor.empty())
    text += "Mod: " + modality + "\n" + "Ven: " + vendor + "\n";
  text += "Dim: " + std::to_string(d[shown_axes[orientation][0]]) + " x " +
          std::to_string(d[shown_axes[orientation][1]]);
  return text;
}

void set_volume_slice(fvkVolume* volume, int axis, int index) {
  if (!volume || axis < 0 || axis > 2)
    return;
  volume->SliceIndex[axis] = clamp_slice_index(index, volume->Dimensions[axis]);
  set_slice_slider(axis, volume->SliceIndex[axis]);
}

void wheel_volume_slice(fvkVolume* volume, int axis, bool forward) {
  if (!volume || axis < 0 || axis > 2)
    return;
  set_volume_slice(volume, axis,
                   wheel_slice_index(axis, volume->SliceIndex[axis], volume->Dimensions[axis],
                                     forward));
}

fvkSliceViews::fvkSliceViews() : Callback(vtkSmartPointer<fvkResliceCursorCallback>::New()) {
  Callback->SliceViews = this;
}

fvkSliceViews::~fvkSliceViews() {
  if (Callback) {
    Callback->SliceViews = nullptr;
    Callback->Volume = nullptr;
  }
  // A view drawn while the others go must not ask for them.
  for (int i = 0; i < 3; ++i)
    if (fvkSliceWindow* view = GetView(i))
      view->Viewer->GetRenderer()->RemoveObserver(PatientSides);
  Sagittal.reset();
  Coronal.reset();
  Axial.reset();
}

fvkSliceWindow* fvkSliceViews::GetView(int orientation) const {
  switch (orientation) {
  case 0: return Sagittal.get();
  case 1: return Coronal.get();
  case 2: return Axial.get();
  default: return nullptr;
  }
}

void fvkSliceViews::CreateAxialView(int x, int y, int w, int h) {
  Axial = CreateView(x, y, w, h, 2);
}

void fvkSliceViews::CreateCoronalView(int x, int y, int w, int h) {
  Coronal = CreateView(x, y, w, h, 1);
}

void fvkSliceViews::CreateSagittalView(int x, int y, int w, int h) {
  Sagittal = CreateView(x, y, w, h, 0);
}

std::unique_ptr<fvkSliceWindow> fvkSliceViews::CreateView(int x, int y, int w, int h, int orientation) {
  const char* viewName = slice_view_name(orientation);
  auto view = std::make_unique<fvkSliceWindow>(x, y, w, h, viewName);
  view->Interactor->Initialize();
  fvkResliceImageViewer* viewer = view->Viewer;
  vtkRenderer* renderer = viewer->GetRenderer();

  view->CornerAnnotation = create_corner_annotation(viewName);
  renderer->AddViewProp(view->CornerAnnotation);
  // The edges name the patient's sides as each frame's camera shows them,
  // flipped or turned.
  if (!PatientSides) {
    PatientSides = vtkSmartPointer<vtkCallbackCommand>::New();
    PatientSides->SetCallback(show_patient_sides);
    PatientSides->SetClientData(this);
  }
  renderer->AddObserver(vtkCommand::StartEvent, PatientSides);
  view->GreyBar = create_gray_bar(0.25, 0.15, 0.735, 0.91, viewer->GetLookupTable());
  renderer->AddViewProp(view->GreyBar);

  auto* rotation =
      vtkAffineRotationRepresentation2D::SafeDownCast(view->AffineWidget->GetRepresentation());
  static constexpr double rotation_colours[3][3] = {{0.2, 0.8, 0}, {0, 0.2, 0.8}, {0.8, 0.2, 0}};
  rotation->GetProperty()->SetColor(rotation_colours[orientation]);

  // The synchronising observer joins the style before the viewer's own
  // window/level callback: among observers of equal priority VTK calls the
  // later one first, so the viewer has its new window and level before they
  // are handed to the other views.
  vtkNew<fvkInteractorStyleImage> style;
  style->AddObserver(vtkCommand::WindowLevelEvent, Callback, 0);
  viewer->SetInteractorStyle(style);

  if (orientation == 2) {
    vtkAbstractPicker* picker = view->Interactor->GetPicker();
    picker->PickFromListOn();
    picker->AddPickList(viewer->GetImageActor());
  }

  ObserveCursorWidget(view.get());
  vtkResliceCursorWidget* cursorWidget = viewer->GetResliceCursorWidget();
  cursorWidget->GetInteractor()->AddObserver(vtkCommand::MouseWheelForwardEvent, Callback, 0.55f);
  cursorWidget->GetInteractor()->AddObserver(vtkCommand::MouseWheelBackwardEvent, Callback, 0.55f);
  return view;
}

// Puts the observer on the view's cursor widget exactly once, however often
// the views were cleared before.
void fvkSliceViews::ObserveCursorWidget(fvkSliceWindow* view) {
  vtkResliceCursorWidget* cursorWidget = view->Viewer->GetResliceCursorWidget();
  cursorWidget->RemoveObserver(Callback);
  cursorWidget->AddObserver(vtkResliceCursorWidget::WindowLevelEvent, Callback, 0);
  cursorWidget->AddObserver(vtkResliceCursorWidget::ResliceAxesChangedEvent, Callback, 0);
}

void fvkSliceViews::SetAnnotations(const int dimensions[3], const std::string& modality,
                                   const std::string& vendor) {
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    if (view && view->CornerAnnotation)
      view->CornerAnnotation->SetText(2, slice_annotation(i, dimensions, modality, vendor).c_str());
  }
}

void fvkSliceViews::SetVolume(fvkVolume* volume, fvkVolumeWindow* volumeWindow) {
  if (!volume || !volume->ImageData || !Sagittal || !Coronal || !Axial)
    return;
  if (RotationVolume && RotationVolume != volume)
    StopRotation();
  int dimensions[3];
  volume->ImageData->GetDimensions(dimensions);
  SetAnnotations(dimensions, tag_value(volume, "Modality"), tag_value(volume, "Vendor"));
  // A single image shows in its own plane's view; the other two would cut
  // it edge-on, along a line.
  const int image_plane = thin_image_axis(volume->ImageData);
  for (int i = 0; i < 3; ++i)
    GetView(i)->SetEmptyPlaneNote(image_plane >= 0 && image_plane != i ? empty_plane_note(image_plane)
                                                                         : std::string());

  Coronal->Viewer->SetResliceCursor(Sagittal->Viewer->GetResliceCursor());
  Axial->Viewer->SetResliceCursor(Sagittal->Viewer->GetResliceCursor());
  Sagittal->Viewer->SetLookupTable(volume->LookupTable);
  Coronal->Viewer->SetLookupTable(Sagittal->Viewer->GetLookupTable());
  Axial->Viewer->SetLookupTable(Sagittal->Viewer->GetLookupTable());

  // Each viewer would draw a frame for its new slice and orientation, none
  // of them the picture: ResetViews fits the cameras, and each view is then
  // drawn once. Only in oblique mode do these frames matter, as the cursor
  // widget places the cameras while it is drawn.
  const bool oblique = Oblique == 1;
  std::vector<vtkRenderWindow*> held;
  if (!oblique)
    held = {Sagittal->Viewer->GetRenderWindow(), Coronal->Viewer->GetRenderWindow(),
            Axial->Viewer->GetRenderWindow()};
  const RenderingPause pause(held);
  const vtkSmartPointer<vtkImageData> cursorImage =
      image_plane >= 0 ? thin_image_slab(volume->ImageData) : nullptr;
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    fvkResliceImageViewer* viewer = view->Viewer;
    viewer->SetInputData(volume->ImageData);
    if (cursorImage)
      viewer->GetResliceCursor()->SetImage(cursorImage);
    viewer->SetColorWindow(volume->DefaultWindow);
    viewer->SetColorLevel(volume->DefaultLevel);

    fvkResliceCursorLineRepresentation* representation = viewer->GetCursorRepresentation();
    representation->GetResliceCursorActor()->GetCursorAlgorithm()->SetReslicePlaneNormal(i);
    representation->SetWindowLevel(volume->DefaultWindow, volume->DefaultLevel, 0);

    viewer->SetSliceOrientation(i);
    viewer->SetResliceMode(Oblique == 1 ? vtkResliceImageViewer::RESLICE_OBLIQUE
                                        : vtkResliceImageViewer::RESLICE_AXIS_ALIGNED);
    viewer->SetSlice(volume->SliceIndex[i]);

    view->GreyBar->SetLookupTable(volume->LookupTable);
    view->GreyBar->SetUnits(volume->Units);
    view->GreyBar->SetMaximumNumberOfLabels(11);
    volume->PlaneWidgets.Widgets[i]->SetColorMap(representation->GetColorMap());

    if (oblique)
      fit_camera(viewer);
  }

  Callback->VolumeWindow = volumeWindow;
  Callback->Volume = volume;
  for (int i = 0; i < 3; ++i)
    ObserveCursorWidget(GetView(i));
  Redraw();
}

void fvkSliceViews::ResetViews(fvkVolume* volume) {
  if (!volume || !Sagittal || !Coronal || !Axial)
    return;
  for (int i = 0; i < 3; ++i) {
    fvkResliceImageViewer* viewer = GetView(i)->Viewer;
    viewer->Reset();
    viewer->SetColorWindow(volume->DefaultWindow);
    viewer->SetColorLevel(volume->DefaultLevel);
    fit_camera(viewer);
  }
  vtkResliceCursor* cursor = Sagittal->Viewer->GetResliceCursor();
  volume->SetSlicePlanes(cursor->GetPlane(0), cursor->GetPlane(1), cursor->GetPlane(2));
  volume->SetWindowLevel(Sagittal->Viewer->GetColorWindow(), Sagittal->Viewer->GetColorLevel());
  Redraw();
}

void fvkSliceViews::Clear(vtkRenderer* renderer) {
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    if (!view)
      continue;
    view->Viewer->Reset();
    vtkResliceCursorWidget* cursorWidget = view->Viewer->GetResliceCursorWidget();
    cursorWidget->RemoveObservers(vtkResliceCursorWidget::WindowLevelEvent);
    cursorWidget->RemoveObservers(vtkResliceCursorWidget::ResliceAxesChangedEvent);
    view->Reset(renderer);
  }
  StopRotation();
  // The volume may be deleted next; an event delivered before the next
  // SetVolume must not reach it.
  Callback->Volume = nullptr;
}

void fvkSliceViews::StartRotation(fvkVolume* volume, fvkVolumeWindow* volumeWindow) {
  if (!volume || !volume->ImageData || !Sagittal || !Coronal || !Axial)
    return;
  SourceImage = vtkSmartPointer<vtkImageData>::New();
  SourceImage->DeepCopy(volume->ImageData);
  RotationVolume = volume;
  for (int i = 0; i < 3; ++i) {
    auto callback = vtkSmartPointer<fvkAffineSliceRotationCallback>::New();
    callback->SliceViews = this;
    callback->VolumeWindow = volumeWindow;
    fvkAffineWidget* widget = GetView(i)->AffineWidget;
    widget->RemoveObservers(vtkCommand::InteractionEvent);
    widget->RemoveObservers(vtkCommand::EndInteractionEvent);
    widget->AddObserver(vtkCommand::InteractionEvent, callback, 0);
    widget->AddObserver(vtkCommand::EndInteractionEvent, callback, 0);
  }
  double bounds[6];
  volume->ImageData->GetBounds(bounds);
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    view->AffineWidget->SetCurrentRenderer(view->Viewer->GetRenderer());
    view->AffineWidget->GetRepresentation()->PlaceWidget(bounds);
    view->AffineWidget->SetEnabled(1);
  }
}

void fvkSliceViews::StopRotation() {
  for (int i = 0; i < 3; ++i)
    if (fvkSliceWindow* view = GetView(i))
      view->AffineWidget->SetEnabled(0);
  SourceImage = nullptr;
  RotationVolume = nullptr;
  if (RotationStopped)
    RotationStopped();
}

void fvkSliceViews::Render() {
  for (int i = 0; i < 3; ++i)
    if (fvkSliceWindow* view = GetView(i))
      view->Viewer->Render();
}

void fvkSliceViews::Redraw() {
  for (int i = 0; i < 3; ++i)
    if (fvkSliceWindow* view = GetView(i))
      view->Interactor->redraw();
}

void fvkSliceViews::SetWindowLevel(fvkVolume* volume, double window, double level) {
  if (!volume)
    return;
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    if (!view)
      continue;
    view->Viewer->SetColorWindow(window);
    view->Viewer->SetColorLevel(level);
    view->Viewer->GetCursorRepresentation()->SetWindowLevel(window, level, 0);
  }
  volume->SetWindowLevel(window, level);
}

void fvkSliceViews::SaveViewState() {
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    if (!view)
      continue;
    fvkResliceImageViewer* viewer = view->Viewer;
    fvkResliceCursorLineRepresentation* representation = viewer->GetCursorRepresentation();
    SavedViewState[i] = {viewer->GetColorWindow(), viewer->GetColorLevel(),
                         representation->GetWindow(), representation->GetLevel(),
                         viewer->GetRenderer()->GetActiveCamera()->GetParallelScale()};
  }
}

void fvkSliceViews::RestoreViewState() {
  for (int i = 0; i < 3; ++i) {
    fvkSliceWindow* view = GetView(i);
    if (!view)
      continue;
    fvkResliceImageViewer* viewer = view->Viewer;
    const ViewState& state = SavedViewState[i];
    viewer->GetRenderer()->GetActiveCamera()->SetParallelScale(state.ParallelScale);
    viewer->SetColorWindow(state.ColorWindow);
    viewer->SetColorLevel(state.ColorLevel);
    viewer->GetCursorRepresentation()->SetWindowLevel(state.CursorWindow, state.CursorLevel, 0);
  }
}

} // namespace TVX
