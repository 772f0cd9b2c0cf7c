/*
 * Picks the scene point nearest to the camera under a display position. Each pick rebuilds the
 * pick list from the renderer's props, lets the VTK cell picker cast its ray through them, then
 * goes over the positions it collected and keeps the one closest to the camera. The overload for
 * an interactor only finds the position and the renderer, and ends in the same path.
 */
#include "fvkCellPicker.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWidgetRepresentation.h>

namespace TVX {

vtkStandardNewMacro(fvkCellPicker);

// Squared distances are enough for comparing. With the eye at the origin and candidates at z = 5,
// 3 and 3 they are 25, 9 and 9: index 1 wins, as an equal distance does not replace the best so
// far.
int nearest_candidate(const std::vector<std::array<double, 3>>& candidates, const double eye[3]) {
  int best = -1;
  double best_distance = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const double distance = vtkMath::Distance2BetweenPoints(candidates[i].data(), eye);
    if (best < 0 || distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}

fvkCellPicker::fvkCellPicker() { SetTolerance(1e-6); }

// What the user sees of the scene; not the widgets drawn over it: the
// handle of a point being placed sits under the mouse and would otherwise
// be what the click lands on.
void fvkCellPicker::PickFromSceneOf(vtkRenderer* renderer) {
  // The list starts empty on each pick, so it follows props added to or removed from the renderer
  // since the last one. Without a renderer it stays empty and nothing can be hit.
  InitializePickList();
  PickFromListOn();
  vtkPropCollection* props = renderer ? renderer->GetViewProps() : nullptr;
  if (!props)
    return;
  // The traversal state is kept here and not in the collection, so another walk over the same
  // props does not disturb this one.
  vtkCollectionSimpleIterator it;
  props->InitTraversal(it);
  while (vtkProp* prop = props->GetNextProp(it))
    if (!vtkWidgetRepresentation::SafeDownCast(prop))
      AddPickList(prop);
}

int fvkCellPicker::Pick(double selectionX, double selectionY, double selectionZ,
                        vtkRenderer* renderer) {
  PickFromSceneOf(renderer);
  if (!vtkCellPicker::Pick(selectionX, selectionY, selectionZ, renderer))
    return 0;
  vtkPoints* positions = GetPickedPositions();
  const vtkIdType count = positions ? positions->GetNumberOfPoints() : 0;
  // Past this check there is at least one candidate, so nearest_candidate cannot give -1, which
  // the cast to size_t below would turn into a huge index.
  if (count == 0 || !renderer || !renderer->GetActiveCamera())
    return 0;
  std::vector<std::array<double, 3>> candidates(static_cast<size_t>(count));
  for (vtkIdType i = 0; i < count; ++i)
    positions->GetPoint(i, candidates[static_cast<size_t>(i)].data());
  double eye[3];
  renderer->GetActiveCamera()->GetPosition(eye);
  const auto& best = candidates[static_cast<size_t>(nearest_candidate(candidates, eye))];
  // Only the position is replaced; the cell, the prop and the rest of the result stay those the
  // base class settled on.
  for (int i = 0; i < 3; ++i)
    PickPosition[i] = best[i];
  return 1;
}

int fvkCellPicker::Pick(vtkRenderWindowInteractor* interactor) {
  if (!interactor)
    return 0;
  const int* position = interactor->GetEventPosition();
  vtkRenderer* renderer = interactor->FindPokedRenderer(position[0], position[1]);
  if (!renderer)
    return 0;
  return Pick(position[0], position[1], 0, renderer);
}

} // namespace TVX
