/*
 * Draws an image as a ray-cast volume and keeps its colours, clip planes, outline boxes and slice
 * planes in step with it. Each SetMapperTo method removes the previous levels of detail, connects
 * the image, resampled or thickened where needed, and enters its mappers in LodProp with the
 * shared VolumeProperty. MapperMode records the choice, and SetWindowLevel uses it to find the
 * mapper to adjust. The transfer functions and window scaling read ScalarRange, so it has to be
 * set before them. Taking the volume out of a renderer must come before Release, which drops the
 * pointers needed for that.
 */
#include "fvkVolume.h"

#include "ClipPlanes.h"
#include "fvkBoxWidget.h"
#include "fvkColorMaps.h"
#include "fvkProgressWatch.h"
#include "fvkRenderingPresets.h"
#include "fvkThinImageSlab.h"

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageMapToColors.h>
#include <vtkImagePlaneWidget.h>
#include <vtkImageResample.h>
#include <vtkLODProp3D.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkResliceImageViewer.h>
#include <vtkSmartPointer.h>
#include <vtkVectorText.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

namespace TVX {

namespace {

// Transparent up to b, opaque from c, a ramp between.
void add_opacity_ramp(vtkPiecewiseFunction* function, double a, double b, double c, double d) {
  // With 0, 100, 200 and 255, a value of 150 gets opacity 0.5. Where two positions are equal, VTK
  // keeps the later point only.
  function->AddPoint(a, 0);
  function->AddPoint(b, 0);
  function->AddPoint(c, 1);
  function->AddPoint(d, 1);
}

bool same_opacity_nodes(vtkPiecewiseFunction* first, vtkPiecewiseFunction* second) {
  if (first->GetSize() != second->GetSize())
    return false;
  for (int i = 0; i < first->GetSize(); ++i) {
    // A node is its position, value, midpoint and sharpness. They are compared exactly, which
    // works because equal inputs give identical numbers.
    double a[4], b[4];
    first->GetNodeValue(i, a);
    second->GetNodeValue(i, b);
    if (!std::equal(a, a + 4, b))
      return false;
  }
  return true;
}

double smallest_spacing(vtkImageData* image) {
  const double* spacing = image->GetSpacing();
  return std::min({spacing[0], spacing[1], spacing[2]});
}

bool is_identity(const double factors[3]) {
  return factors[0] == 1.0 && factors[1] == 1.0 && factors[2] == 1.0;
}

vtkSmartPointer<vtkImageResample> resampler(vtkImageData* image, double f0, double f1,
                                            double f2) {
  // A factor of 0.25 turns an axis of 512 voxels into about 128, each four times as long. The
  // update runs here, inside the life of the progress watch, so connect_mapper can examine a
  // finished output.
  auto resample = vtkSmartPointer<vtkImageResample>::New();
  resample->SetInputData(image);
  resample->SetAxisMagnificationFactor(0, f0);
  resample->SetAxisMagnificationFactor(1, f1);
  resample->SetAxisMagnificationFactor(2, f2);
  fvkProgressWatch watch(resample);
  resample->Update();
  return resample;
}

// An image one voxel thick reaches a mapper as a slab around its plane,
// which the ray casters draw; others reach it as they are.
void connect_mapper(vtkVolumeMapper* mapper, vtkImageData* image, vtkAlgorithmOutput* port) {
  // A negative axis means the image is not thin. The port is null for an image that comes from no
  // filter.
  if (thin_image_axis(image) < 0) {
    if (port)
      mapper->SetInputConnection(port);
    else
      mapper->SetInputData(image);
    return;
  }
  // The slab outlives this function because the mapper's input connection holds a reference to it.
  vtkNew<fvkThinImageSlab> slab;
  if (port)
    slab->SetInputConnection(port);
  else
    slab->SetInputData(image);
  mapper->SetInputConnection(slab->GetOutputPort());
}

void connect_mapper(vtkVolumeMapper* mapper, vtkImageResample* resample) {
  connect_mapper(mapper, resample->GetOutput(), resample->GetOutputPort());
}

// The mapper reads the image itself, or a resampled copy when the factors
// scale it.
void set_mapper_input(vtkVolumeMapper* mapper, vtkImageData* image, const double factors[3]) {
  // Factors of exactly 1 skip the resampling and the second copy of the voxels it would make.
  if (is_identity(factors))
    connect_mapper(mapper, image, nullptr);
  else
    connect_mapper(mapper, resampler(image, factors[0], factors[1], factors[2]));
}

// Each mapper slot of the volume, released ones as null.
std::array<vtkVolumeMapper*, 5> every_mapper(const fvkVolume& volume) {
  return {volume.LodMappers[0], volume.LodMappers[1], volume.LodMappers[2],
          volume.FixedPointMapper, volume.GpuMapper};
}

} // namespace

fvkVolume::fvkVolume(const std::string& name, const std::string& path)
    : fvkVolumeData(name, path), BoundingBox(1, 0, 1), CornerBoundingBox(1, 0, 1) {
  LodProp = vtkSmartPointer<vtkLODProp3D>::New();
  LodProp->PickableOn();
  LodProp->DragableOff();
  VolumeProperty = vtkSmartPointer<vtkVolumeProperty>::New();
  ColorFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
  OpacityFunction = vtkSmartPointer<vtkPiecewiseFunction>::New();
  GradientOpacityFunction = vtkSmartPointer<vtkPiecewiseFunction>::New();
  LookupTable = vtkSmartPointer<vtkLookupTable>::New();
  GpuMapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
  FixedPointMapper = vtkSmartPointer<fvkFixedPointVolumeRayCastMapper>::New();
  // One mapper for each level of detail, because each has its own input and sample distance.
  for (auto& mapper : LodMappers)
    mapper = vtkSmartPointer<fvkFixedPointVolumeRayCastMapper>::New();
  for (auto& plane : ClipPlanes)
    plane = vtkSmartPointer<vtkPlane>::New();
  CornerBoundingBox.Actor->GetProperty()->SetColor(0, 0.9, 0.9);
  CornerBoundingBox.FaceLabels.NamePatientSides();
}

fvkVolume::~fvkVolume() {
  Release();
}

void fvkVolume::Release() {
  if (LodProp) {
    // Needs LodProp, so it comes before the pointer is dropped.
    RemoveLods();
    LodProp = nullptr;
  }
  ColorFunction = nullptr;
  OpacityFunction = nullptr;
  GradientOpacityFunction = nullptr;
  VolumeProperty = nullptr;
  ReleaseMappers();
  LookupTable = nullptr;
  RemoveClippingBox();
  IsoSurfacePreview.Clear();
  ResetInfo();
  // Frees the voxels even when someone else still holds the image object.
  if (ImageData)
    ImageData->ReleaseData();
}

void fvkVolume::ReleaseMappers() {
  // Taken by reference, so the slot itself becomes null, and as auto because the slots have
  // different pointer types.
  auto release_mapper = [](auto& mapper) {
    if (mapper)
      mapper->RemoveAllClippingPlanes();
    mapper = nullptr;
  };
  for (auto& mapper : LodMappers)
    release_mapper(mapper);
  release_mapper(FixedPointMapper);
  release_mapper(GpuMapper);
}

void fvkVolume::RemoveLods() {
  // -1 marks an unused id. Ids are reset even without a LodProp, so none is left pointing at a
  // level that is gone.
  for (int* id : {&LodIds[0], &LodIds[1], &LodIds[2], &MapperLodId}) {
    if (*id != -1 && LodProp)
      LodProp->RemoveLOD(*id);
    *id = -1;
  }
}

int fvkVolume::GetNumberOfLods() const {
  return LodProp ? LodProp->GetNumberOfLODs() : 0;
}

void fvkVolume::SetDefaultTransferFunctions() {
  // Release drops the property and the functions together, so this one test covers them all.
  if (!VolumeProperty)
    return;
  // For a range of -1000 to 3000, r is 4000: blue at -1000, yellow at 1000 and orange-brown at
  // 3000.
  const double min = ScalarRange[0], max = ScalarRange[1], r = max - min;
  ColorFunction->RemoveAllPoints();
  ColorFunction->AddRGBPoint(min, 0, 0, 1);
  ColorFunction->AddRGBPoint(min + r / 2, 1, 1, 0);
  ColorFunction->AddRGBPoint(max, 0.8, 0.6, 0);
  ColorFunction->ClampingOn();
  OpacityFunction->RemoveAllPoints();
  OpacityFunction->AddPoint(min, 0);
  OpacityFunction->AddPoint(max, 1);
  OpacityFunction->ClampingOn();
  GradientOpacityFunction->RemoveAllPoints();
  // Positions here are gradient magnitudes, not image values: even regions are drawn fainter than
  // sharp boundaries.
  GradientOpacityFunction->AddPoint(min, 0.5);
  GradientOpacityFunction->AddPoint(max, 1);
  GradientOpacityFunction->ClampingOn();

  VolumeProperty->SetColor(0, ColorFunction);
  VolumeProperty->SetScalarOpacity(0, OpacityFunction);
  VolumeProperty->SetGradientOpacity(0, GradientOpacityFunction);
  double range[2] = {min, max};
  VolumeProperty->GetRGBTransferFunction(0)->AdjustRange(range);
  VolumeProperty->GetScalarOpacity(0)->AdjustRange(range);
  VolumeProperty->GetGradientOpacity(0)->AdjustRange(range);
  VolumeProperty->SetAmbient(0.3);
  VolumeProperty->SetDiffuse(0.9);
  VolumeProperty->SetSpecular(0.5);
  VolumeProperty->SetSpecularPower(40);
  VolumeProperty->ShadeOn();
  VolumeProperty->SetInterpolationTypeToLinear();
  VolumeProperty->SetScalarOpacityUnitDistance(2);
}

void fvkVolume::AddSingleLod(vtkVolumeMapper* mapper, int mode) {
  // Callers have checked LodProp and connected the mapper's input. The selected id counts only
  // while automatic selection is off, hence the switch off and on around it.
  mapper->Update();
  MapperLodId = LodProp->AddLOD(mapper, VolumeProperty, 0.0);
  LodProp->AutomaticLODSelectionOff();
  LodProp->SetSelectedLODID(MapperLodId);
  LodProp->AutomaticLODSelectionOn();
  MapperMode = mode;
}

void fvkVolume::SetMapperToFixedPoint(vtkImageData* image) {
  // Comes before the checks, so a null image leaves the volume with no level of detail.
  RemoveLods();
  if (!image || !LodProp)
    return;
  // One sample per smallest voxel side: spacing 0.7, 0.7, 1.5 gives 0.7. It is measured on the
  // image before resampling, so ResampleFactors do not change it.
  const float s = static_cast<float>(smallest_spacing(image));
  // Lets meshes and planes inside the volume be hidden at the right depth.
  FixedPointMapper->IntermixIntersectingGeometryOn();
  FixedPointMapper->SetSampleDistance(s);
  // The same step while interacting, so the picture does not coarsen as the volume is turned.
  FixedPointMapper->SetInteractiveSampleDistance(s);
  set_mapper_input(FixedPointMapper, image, ResampleFactors);
  AddSingleLod(FixedPointMapper, CpuFixedPoint);
}

void fvkVolume::SetMapperToGPU(vtkImageData* image) {
  RemoveLods();
  if (!image || !LodProp)
    return;
  // Half the smallest voxel side, twice as fine as the CPU mapper's step.
  GpuMapper->SetSampleDistance(static_cast<float>(smallest_spacing(image) / 2));
  set_mapper_input(GpuMapper, image, ResampleFactors);
  AddSingleLod(GpuMapper, Gpu);
}

void fvkVolume::SetMapperToHRFixedPoint(vtkImageData* image) {
  RemoveLods();
  if (!image || !LodProp)
    return;
  // Three levels, from coarse to fine: with s = 0.8, the quarter-size image is sampled every 1.6,
  // the half-size one every 0.8 and the full one every 0.4. ResampleFactors play no part here.
  const double s = smallest_spacing(image);
  vtkSmartPointer<vtkImageResample> quarter = resampler(image, 0.25, 0.25, 0.25);
  vtkSmartPointer<vtkImageResample> half = resampler(image, 0.5, 0.5, 0.5);
  connect_mapper(LodMappers[0], quarter);
  connect_mapper(LodMappers[1], half);
  connect_mapper(LodMappers[2], image, nullptr);
  const double distances[3] = {2 * s, s, s / 2};
  for (int k = 0; k < 3; ++k) {
    LodMappers[k]->SetSampleDistance(static_cast<float>(distances[k]));
    LodMappers[k]->SetInteractiveSampleDistance(static_cast<float>(distances[k]));
    LodMappers[k]->Update();
  }
  // An estimated time of 0.0 means not yet timed; VTK measures the levels as it draws them and
  // picks by the time it is allowed.
  for (int k = 0; k < 3; ++k)
    LodIds[k] = LodProp->AddLOD(LodMappers[k], VolumeProperty, 0.0);
  LodProp->AutomaticLODSelectionOff();
  // Counts down so that the coarsest level is the one left selected.
  for (int k = 2; k >= 0; --k)
    LodProp->SetSelectedLODID(LodIds[k]);
  LodProp->AutomaticLODSelectionOn();
  MapperMode = HRFixedPoint;
}

void fvkVolume::SetWindowLevel(double window, double level) {
  ColorWindow = window;
  ColorLevel = level;
  const double r = ScalarRange[1] - ScalarRange[0];
  // VTK wants both as fractions of the scalar range: for -1000 to 3000, a window of 400 at level
  // 40 becomes 0.1 and 0.26. The absolute value keeps a negative, inverted window usable.
  const auto final_level = static_cast<float>((level - ScalarRange[0]) / r);
  const auto final_window = static_cast<float>(std::fabs(window / r));
  // Only the two single-mapper modes pass the values on; in the three-level mode they are just
  // remembered.
  if (MapperMode == CpuFixedPoint && FixedPointMapper) {
    FixedPointMapper->SetFinalColorLevel(final_level);
    FixedPointMapper->SetFinalColorWindow(final_window);
  } else if (MapperMode == Gpu && GpuMapper) {
    GpuMapper->SetFinalColorLevel(final_level);
    GpuMapper->SetFinalColorWindow(final_window);
  }
}

void fvkVolume::SetVtkBlendMode(int vtk_blend_mode) {
  // Sets the mappers that are not in use as well, so changing mapper later keeps the blend mode.
  for (vtkVolumeMapper* mapper : every_mapper(*this))
    if (mapper)
      mapper->SetBlendMode(vtk_blend_mode);
}

void fvkVolume::SetBlendMode(int blend) {
  const int mode = vtk_blend_mode_of(blend);
  if (mode < 0) {
    std::cout << "Unknown blend type.\n";
    return;
  }
  SetVtkBlendMode(mode);
}

void fvkVolume::SetBlendPreset(int preset) {
  if (!VolumeProperty)
    return;
  // Uses the default window and level, not the current ones, so a preset looks the same whatever
  // the user has set. The functions are edited in place; SetDefaultTransferFunctions is what
  // attaches them to the property.
  const int mode = apply_rendering_preset(preset, DefaultWindow, DefaultLevel, ColorFunction,
                                          OpacityFunction, VolumeProperty, Units);
  if (mode < 0) {
    std::cout << "Unknown blend type.\n";
    return;
  }
  SetVtkBlendMode(mode);
}

// A function given the points it has already is left as it is: its time
// tells the volume view whether its picture changed (a click on the volume
// in the object tree sets the panel's thresholds again).
void fvkVolume::SetOpacityPoints(double a, double b, double c, double d) {
  if (!OpacityFunction)
    return;
  // Building the wanted ramp in a scratch function lets VTK sort and merge its points first, so
  // the comparison is between finished node lists.
  vtkNew<vtkPiecewiseFunction> wanted;
  add_opacity_ramp(wanted, a, b, c, d);
  if (same_opacity_nodes(wanted, OpacityFunction))
    return;
  OpacityFunction->RemoveAllPoints();
  add_opacity_ramp(OpacityFunction, a, b, c, d);
}

void fvkVolume::SetOpacityThreshold(double lower, double upper) {
  // The thresholds arrive in display units and are converted; the ends of the range are stored
  // values already.
  SetOpacityPoints(ScalarRange[0], Units.ToStored(lower), Units.ToStored(upper), ScalarRange[1]);
}

void fvkVolume::SetColorMap(int index, vtkResliceImageViewer* viewer) {
  if (!LookupTable)
    return;
  build_color_map_table(index, LookupTable);
  // Made from the table just filled, so the volume and the slices use the same colours.
  color_function_from_table(LookupTable, ScalarRange, ColorFunction);
  vtkScalarsToColors* table = LookupTable;
  if (viewer) {
    viewer->SetLookupTable(LookupTable);
    // Another colour map leaves the window and level as the user set them.
    viewer->SetColorWindow(ColorWindow);
    viewer->SetColorLevel(ColorLevel);
    // Read back from the viewer, so that the plane widgets share the table it really holds.
    table = viewer->GetLookupTable();
  }
  for (vtkImagePlaneWidget* widget : PlaneWidgets.Widgets)
    widget->GetColorMap()->SetLookupTable(table);
  ColorMapIndex = index;
}

void fvkVolume::SetClipPlanes(double p0, double p1, double p2, double p3, double p4,
                              double p5) {
  if (!ImageData)
    return;
  const double percent[6] = {p0, p1, p2, p3, p4, p5};
  double bounds[6];
  drawn_image_bounds(ImageData, bounds);
  place_clip_planes(bounds, percent, ClipPlanes);
}

void fvkVolume::UpdateBoundingBoxes() {
  if (!ImageData)
    return;
  double bounds[6];
  ImageData->GetBounds(bounds);
  // Both boxes follow the image's own bounds; the clip planes above take theirs from
  // drawn_image_bounds.
  BoundingBox.Update(bounds);
  CornerBoundingBox.Update(ImageData, bounds);
}

void fvkVolume::SetupSlicePlanes() {
  if (!ImageData)
    return;
  double b[6], c[3];
  ImageData->GetBounds(b);
  for (int i = 0; i < 3; ++i)
    c[i] = (b[2 * i] + b[2 * i + 1]) / 2;
  // Each plane is an origin and two corner points, at the middle of its own axis and spanning the
  // full bounds of the other two. With x from 0 to 100, the x plane stands at 50.
  const double x_plane[3][3] = {{c[0], b[2], b[4]}, {c[0], b[2], b[5]}, {c[0], b[3], b[4]}};
  const double y_plane[3][3] = {{b[0], c[1], b[5]}, {b[1], c[1], b[5]}, {b[0], c[1], b[4]}};
  const double z_plane[3][3] = {{b[0], b[2], c[2]}, {b[1], b[2], c[2]}, {b[0], b[3], c[2]}};
  AxesPlanes.SetPoints(0, x_plane[0], x_plane[1], x_plane[2]);
  AxesPlanes.SetPoints(1, y_plane[0], y_plane[1], y_plane[2]);
  AxesPlanes.SetPoints(2, z_plane[0], z_plane[1], z_plane[2]);
  for (int k = 0; k < 3; ++k) {
    vtkImagePlaneWidget* widget = PlaneWidgets.Widgets[k];
    // The input has to come first, because the widget places its plane from the image's geometry.
    widget->SetInputData(ImageData);
    widget->SetWindowLevel(DefaultWindow, DefaultLevel, 0);
    widget->SetPlaneOrientation(k);
  }
}

void fvkVolume::SetSlicePlane(int axis, vtkPlaneSource* plane) {
  if (!ImageData || !plane || axis < 0 || axis > 2)
    return;
  double b[6];
  ImageData->GetBounds(b);
  // These point into the plane source's own arrays, so the clamping below changes the caller's
  // plane too: with x bounds of 0 to 200, a corner at 230 moves to 200. Writing past the setters
  // is why Modified has to be called by hand.
  double* points[3] = {plane->GetOrigin(), plane->GetPoint1(), plane->GetPoint2()};
  for (double* point : points)
    for (int i = 0; i < 3; ++i)
      point[i] = std::clamp(point[i], b[2 * i], b[2 * i + 1]);
  plane->Modified();
  AxesPlanes.SetPoints(axis, points[0], points[1], points[2]);
  vtkImagePlaneWidget* widget = PlaneWidgets.Widgets[axis];
  widget->SetOrigin(points[0]);
  widget->SetPoint1(points[1]);
  widget->SetPoint2(points[2]);
  // Makes the widget rebuild itself from the three points just set.
  widget->UpdatePlacement();
}

void fvkVolume::UpdateAxisPlane(int axis) {
  if (axis < 0 || axis > 2)
    return;
  vtkImagePlaneWidget* widget = PlaneWidgets.Widgets[axis];
  // The opposite direction to SetSlicePlane: here the widget leads and the flat plane follows.
  AxesPlanes.SetPoints(axis, widget->GetOrigin(), widget->GetPoint1(), widget->GetPoint2());
}

bool fvkVolume::ShowsSlicePositions() const {
  for (int k = 0; k < 3; ++k)
    if (PlaneWidgets.Widgets[k]->GetEnabled() || AxesPlanes.Actors[k]->GetVisibility())
      return true;
  return false;
}

void fvkVolume::SetSlicePlanes(vtkPlane* x, vtkPlane* y, vtkPlane* z) {
  vtkPlane* planes[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    // A null plane leaves its axis where it is.
    if (!planes[k])
      continue;
    vtkImagePlaneWidget* widget = PlaneWidgets.Widgets[k];
    auto* source = vtkPlaneSource::SafeDownCast(widget->GetPolyDataAlgorithm());
    // SetNormal turns the plane about its centre and SetCenter shifts it, so its size is kept.
    source->SetNormal(planes[k]->GetNormal());
    source->SetCenter(planes[k]->GetOrigin());
    widget->UpdatePlacement();
    // Copies the result to the flat plane, which does not follow the widget by itself.
    UpdateAxisPlane(k);
  }
}

void fvkVolume::SetSlicePlanesOpacity(double opacity) {
  for (int k = 0; k < 3; ++k) {
    // The widget's image, its outline and the flat plane each have a property of their own, so
    // each is set.
    PlaneWidgets.Widgets[k]->GetTexturePlaneProperty()->SetOpacity(opacity);
    PlaneWidgets.Widgets[k]->GetPlaneProperty()->SetOpacity(opacity);
    AxesPlanes.Actors[k]->GetProperty()->SetOpacity(opacity);
  }
}

void fvkVolume::RemoveClippingBox() {
  if (!ClippingBox)
    return;
  // Clears the planes of each mapper still present, not just those of the one in use. Without a
  // box this is not reached and existing clipping stays.
  for (vtkVolumeMapper* mapper : every_mapper(*this))
    if (mapper)
      mapper->RemoveAllClippingPlanes();
  // Observers go before the box is switched off, so that doing so calls none of them.
  ClippingBox->RemoveObservers(vtkCommand::InteractionEvent);
  ClippingBox->RemoveAllObservers();
  // VTK reports an error when a widget without an interactor is switched on or off.
  if (ClippingBox->GetInteractor())
    ClippingBox->Off();
  ClippingBox = nullptr;
}

void fvkVolume::RemoveFromRenderer(vtkRenderer* renderer, fvkVolume* volume) {
  if (!renderer || !volume)
    return;
  // The prop has to leave while the pointer still exists; after Release the renderer would go on
  // holding and drawing it.
  if (volume->LodProp) {
    volume->LodProp->VisibilityOff();
    renderer->RemoveViewProp(volume->LodProp);
  }
  volume->BoundingBox.TakeOutOf(renderer);
  volume->CornerBoundingBox.TakeOutOf(renderer);
  for (vtkImagePlaneWidget* widget : volume->PlaneWidgets.Widgets) {
    if (widget->GetInteractor())
      widget->Off();
    widget->TextureVisibilityOff();
  }
  for (vtkActor* actor : volume->AxesPlanes.Actors) {
    renderer->RemoveActor(actor);
    actor->VisibilityOff();
  }
  // The preview would otherwise stay drawn after its volume is gone.
  fvkIsoSurfacePreview& preview = volume->IsoSurfacePreview;
  if (preview.LodProp)
    renderer->RemoveViewProp(preview.LodProp);
  // Only hidden and taken out here; Release then clears what the preview has built.
  preview.Shown = false;
  // Runs while the mappers still exist. The call inside Release comes after they are dropped, and
  // here finds the box already gone.
  volume->RemoveClippingBox();
  volume->Release();
}

} // namespace TVX
