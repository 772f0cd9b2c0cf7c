#pragma once

#include "fvkBoxFaceLabels.h"

#include <vtkBoundingBox.h>
#include <vtkSmartPointer.h>

#include <functional>

class vtkActor;
class vtkCamera;
class vtkPolyDataAlgorithm;
class vtkPolyDataMapper;
class vtkRenderer;
class vtkTransform;
class vtkTransformPolyDataFilter;

namespace TVX {

// What stands for the scene's bounds while it shows nothing: a 200-unit
// cube about the origin.
inline constexpr double empty_scene_bounds[6] = {-100, 100, -100, 100, -100, 100};

// An outline box with six face labels, fitted to bounds: drawn around the
// scene, each volume and each surface. Users show or hide the outline on
// Actor; fitting never changes its visibility.
class fvkBoundingBox {
public:
  fvkBoundingBox(double r, double g, double b);
  virtual ~fvkBoundingBox();
  fvkBoundingBox(const fvkBoundingBox&) = delete;
  fvkBoundingBox& operator=(const fvkBoundingBox&) = delete;

  // Fits the outline to (xmin, xmax, ymin, ymax, zmin, zmax).
  void Update(const double bounds[6]);
  void SetLabelsCamera(vtkCamera* camera);
  // 1 shows the labels in the renderer, 0 takes them out; other flags do
  // nothing.
  void ShowLabels(vtkRenderer* renderer, int flag);
  // Takes the outline and its labels out of the renderer, hidden.
  void TakeOutOf(vtkRenderer* renderer);

  vtkSmartPointer<vtkTransform> Transform;
  vtkSmartPointer<vtkTransformPolyDataFilter> TransformFilter;
  vtkSmartPointer<vtkActor> Actor;
  vtkSmartPointer<vtkPolyDataMapper> Mapper;
  // The outline's source: a vtkOutlineSource here, a vtkOutlineCornerFilter
  // in the corner box.
  vtkSmartPointer<vtkPolyDataAlgorithm> OutlineSource;
  vtkBoundingBox LastBounds;
  fvkBoxFaceLabels FaceLabels;

protected:
  fvkBoundingBox(vtkSmartPointer<vtkPolyDataAlgorithm> outline, const double initialBounds[6], double r, double g,
                 double b);

  // The box for the given bounds: a 200-unit cube about the origin for empty
  // bounds, and a flat axis widened by 5 % of the diagonal on both sides.
  static vtkBoundingBox FitBox(const double bounds[6]);
  // Rebuilds the outline through `buildOutline` only when the fitted box
  // differs from the last one, leaving the actor's visibility as it was.
  void Fit(const double bounds[6], const std::function<void(const double box[6])>& buildOutline);
};

} // namespace TVX
