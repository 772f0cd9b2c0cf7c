/*
 * Keeps an outline box and its six labels fitted to changing bounds. The outline runs from its
 * source through a transform filter to the mapper and actor, while the labels are placed straight
 * from the fitted box and do not pass through the transform. Update hands a rebuild step to Fit,
 * which adjusts the bounds, compares them with LastBounds and rebuilds only on a change. Showing
 * the labels is a separate step that needs a renderer.
 */
#include "fvkBoundingBox.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkOutlineSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <utility>

namespace TVX {

namespace {

const double ten_bounds[6] = {10, 10, 10, 10, 10, 10};

vtkSmartPointer<vtkPolyDataAlgorithm> make_outline_source() {
  auto outline = vtkSmartPointer<vtkOutlineSource>::New();
  outline->SetBounds(ten_bounds);
  return outline;
}

} // namespace

fvkBoundingBox::fvkBoundingBox(double r, double g, double b)
    : fvkBoundingBox(make_outline_source(), ten_bounds, r, g, b) {}

// initialBounds only seeds LastBounds and builds nothing here, so the first Fit to a different box
// does the first rebuild.
fvkBoundingBox::fvkBoundingBox(vtkSmartPointer<vtkPolyDataAlgorithm> outline, const double initialBounds[6],
                               double r, double g, double b)
    : OutlineSource(std::move(outline)), LastBounds(initialBounds), FaceLabels(1, 1, 1) {
  Transform = vtkSmartPointer<vtkTransform>::New();
  TransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  TransformFilter->SetInputConnection(OutlineSource->GetOutputPort());
  TransformFilter->SetTransform(Transform);
  Mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  Mapper->SetInputConnection(TransformFilter->GetOutputPort());
  Actor = vtkSmartPointer<vtkActor>::New();
  Actor->SetMapper(Mapper);
  Actor->SetScale(1, 1, 1);
  Actor->GetProperty()->SetColor(r, g, b);
  Actor->PickableOff();
  Actor->VisibilityOff();
}

fvkBoundingBox::~fvkBoundingBox() = default;

vtkBoundingBox fvkBoundingBox::FitBox(const double bounds[6]) {
  // VTK marks empty bounds as (1, -1, 1, -1, 1, -1), so a negative x extent, -2 in that case,
  // means there is nothing to enclose.
  if (bounds[1] - bounds[0] < 0)
    return vtkBoundingBox(empty_scene_bounds);
  double box[6];
  for (int i = 0; i < 6; ++i)
    box[i] = bounds[i];
  // Bounds of (0, 30, 0, 40, 5, 5) have a diagonal of 50, so the widening is 2.5 and z becomes 2.5
  // to 7.5. The diagonal is taken from the bounds as given, so widening one axis does not affect
  // the next. A single point has no diagonal and stays flat.
  const double widening = 0.05 * vtkBoundingBox(bounds).GetDiagonalLength();
  for (int axis = 0; axis < 3; ++axis) {
    if (box[2 * axis + 1] - box[2 * axis] == 0) {
      box[2 * axis] -= widening;
      box[2 * axis + 1] += widening;
    }
  }
  return vtkBoundingBox(box);
}

void fvkBoundingBox::Fit(const double bounds[6],
                         const std::function<void(const double box[6])>& buildOutline) {
  // Both exits below must restore this value, or a fit would leave a visible outline hidden.
  const int visibility = Actor->GetVisibility();
  Actor->VisibilityOff();
  const vtkBoundingBox box = FitBox(bounds);
  if (box == LastBounds) {
    Actor->SetVisibility(visibility);
    return;
  }
  LastBounds = box;
  double fitted[6];
  LastBounds.GetBounds(fitted);
  buildOutline(fitted);
  TransformFilter->Update();
  FaceLabels.Place(LastBounds);
  Actor->SetVisibility(visibility);
}

void fvkBoundingBox::Update(const double bounds[6]) {
  auto* outline = vtkOutlineSource::SafeDownCast(OutlineSource);
  if (!outline)
    return; // a corner box is fitted to its data set
  Fit(bounds, [outline](const double box[6]) {
    outline->SetBounds(box);
    outline->Update();
  });
}

void fvkBoundingBox::SetLabelsCamera(vtkCamera* camera) {
  for (vtkFollower* follower : FaceLabels.Followers)
    follower->SetCamera(camera);
}

void fvkBoundingBox::TakeOutOf(vtkRenderer* renderer) {
  renderer->RemoveActor(Actor);
  Actor->VisibilityOff();
  ShowLabels(renderer, 0);
}

void fvkBoundingBox::ShowLabels(vtkRenderer* renderer, int flag) {
  if (flag == 1) {
    // Asking for the active camera would make the renderer create one.
    vtkCamera* camera = renderer->IsActiveCameraCreated() ? renderer->GetActiveCamera() : nullptr;
    for (vtkFollower* follower : FaceLabels.Followers) {
      // Without a camera the labels do not turn to the viewer; SetLabelsCamera can supply one
      // later.
      follower->SetCamera(camera);
      renderer->AddActor(follower);
      follower->VisibilityOn();
    }
  } else if (flag == 0) {
    for (vtkFollower* follower : FaceLabels.Followers) {
      // Clearing the camera drops the label's reference to it, so a hidden label does not keep the
      // camera alive.
      follower->SetCamera(nullptr);
      renderer->RemoveActor(follower);
      follower->VisibilityOff();
    }
  }
}

} // namespace TVX
