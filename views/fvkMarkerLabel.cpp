/*
 * Shows a text that faces the camera beside a point, sized in proportion to the visible scene.
 * Place works the size out anew at each call, but does not add the follower to the renderer.
 */
#include "fvkMarkerLabel.h"

#include "fvkBoundingBox.h"

#include <vtkBoundingBox.h>
#include <vtkFollower.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>

#include <algorithm>

namespace TVX {

fvkMarkerLabel::fvkMarkerLabel() {
  Text = vtkSmartPointer<vtkVectorText>::New();
  Mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  Mapper->SetInputConnection(Text->GetOutputPort());
  Follower = vtkSmartPointer<vtkFollower>::New();
  Follower->SetMapper(Mapper);
}

void fvkMarkerLabel::Place(const std::string& text, double x, double y, double z,
                           vtkRenderer* renderer) {
  if (!renderer)
    return;
  double bounds[6];
  renderer->ComputeVisiblePropBounds(bounds);
  // With nothing visible, VTK returns bounds whose minimum exceeds the maximum.
  if (bounds[1] < bounds[0])
    std::copy(empty_scene_bounds, empty_scene_bounds + 6, bounds);
  // A scene of 30 x 40 x 0 has a diagonal of 50, so a Scale of 0.02 would give 1.
  const double size = vtkBoundingBox(bounds).GetDiagonalLength() * Scale;
  Text->SetText(text.c_str());
  Text->Update();
  Follower->SetPosition(x + Offset + size, y, z);
  Follower->SetScale(size, size, size);
  Follower->SetCamera(renderer->GetActiveCamera());
}

} // namespace TVX
