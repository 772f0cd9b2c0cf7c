#pragma once

#include "fvkAxesPlanes.h"
#include "fvkFixedPointVolumeRayCastMapper.h"
#include "fvkBoundingBox.h"
#include "fvkCornerBoundingBox.h"
#include "fvkImagePlaneWidgets.h"
#include "fvkIsoSurfacePreview.h"
#include "fvkVolumeData.h"

#include <vtkSmartPointer.h>

#include <string>

class vtkColorTransferFunction;
class vtkGPUVolumeRayCastMapper;
class vtkImageData;
class vtkLODProp3D;
class vtkLookupTable;
class vtkPiecewiseFunction;
class vtkPlane;
class vtkPlaneSource;
class vtkRenderer;
class vtkResliceImageViewer;
class vtkVolumeMapper;
class vtkVolumeProperty;

namespace TVX {

class fvkBoxWidget;

// One loaded volume as the volume view shows it: three kinds of ray-cast
// mapper behind one level-of-detail prop, transfer functions and colour
// maps, clip planes, outline boxes, axis planes, image-plane widgets, the
// clipping box, the iso-surface preview and the selection flag on which the
// volume commands act.
class fvkVolume : public fvkVolumeData {
public:
  enum MapperModes { CpuFixedPoint = 0, Gpu = 1, HRFixedPoint = 2 };

  fvkVolume(const std::string& name, const std::string& path);
  ~fvkVolume() override;
  fvkVolume(const fvkVolume&) = delete;
  fvkVolume& operator=(const fvkVolume&) = delete;

  // Frees every rendering object and empties the image; running it again
  // finds nothing left to free.
  void Release();
  void RemoveLods();
  void SetDefaultTransferFunctions();
  void SetMapperToFixedPoint(vtkImageData* image);
  void SetMapperToGPU(vtkImageData* image);
  void SetMapperToHRFixedPoint(vtkImageData* image);
  void SetWindowLevel(double window, double level);
  void SetBlendPreset(int preset);
  void SetBlendMode(int blend);
  void SetOpacityPoints(double a, double b, double c, double d);
  // Lower and upper in the image's own units (HU for CT), as the panel
  // shows them.
  void SetOpacityThreshold(double lower, double upper);
  void SetColorMap(int index, vtkResliceImageViewer* viewer = nullptr);
  void SetClipPlanes(double p0, double p1, double p2, double p3, double p4, double p5);
  void UpdateBoundingBoxes();
  void SetupSlicePlanes();
  void SetSlicePlane(int axis, vtkPlaneSource* plane);
  void UpdateAxisPlane(int axis);
  // Whether the volume view shows where this volume's slices are (its slice
  // planes or its axis planes), so that a new slice changes its picture.
  bool ShowsSlicePositions() const;
  void SetSlicePlanes(vtkPlane* x, vtkPlane* y, vtkPlane* z);
  void SetSlicePlanesOpacity(double opacity);
  void RemoveClippingBox();
  static void RemoveFromRenderer(vtkRenderer* renderer, fvkVolume* volume);

  // Applies a VTK blend mode to every mapper that still exists.
  void SetVtkBlendMode(int vtk_blend_mode);
  // The number of mapper entries in the prop (0 once released).
  int GetNumberOfLods() const;

  int ColorMapIndex = 0;
  vtkSmartPointer<vtkLookupTable> LookupTable;
  vtkSmartPointer<vtkColorTransferFunction> ColorFunction;
  vtkSmartPointer<vtkPiecewiseFunction> OpacityFunction;
  vtkSmartPointer<vtkPiecewiseFunction> GradientOpacityFunction;
  vtkSmartPointer<vtkVolumeProperty> VolumeProperty;
  vtkSmartPointer<fvkFixedPointVolumeRayCastMapper> LodMappers[3];
  vtkSmartPointer<fvkFixedPointVolumeRayCastMapper> FixedPointMapper;
  vtkSmartPointer<vtkGPUVolumeRayCastMapper> GpuMapper;
  vtkSmartPointer<vtkLODProp3D> LodProp;
  int LodIds[3] = {-1, -1, -1};
  int MapperLodId = -1;
  int MapperMode = CpuFixedPoint;
  double ResampleFactors[3] = {1, 1, 1};
  fvkBoundingBox BoundingBox;
  fvkCornerBoundingBox CornerBoundingBox;
  fvkAxesPlanes AxesPlanes;
  fvkImagePlaneWidgets PlaneWidgets;
  vtkSmartPointer<fvkBoxWidget> ClippingBox;
  vtkSmartPointer<vtkPlane> ClipPlanes[6];
  double ClipPercent[3][2] = {{0, 100}, {0, 100}, {0, 100}};
  fvkIsoSurfacePreview IsoSurfacePreview;
  bool Selected = true;

private:
  void AddSingleLod(vtkVolumeMapper* mapper, int mode);
  void ReleaseMappers();
};

} // namespace TVX
