#pragma once

#include <vtkCellPicker.h>

#include <array>
#include <vector>

class vtkRenderWindowInteractor;

namespace TVX {

// The index of the candidate nearest to the eye, the earlier one on a tie;
// -1 when there is none.
int nearest_candidate(const std::vector<std::array<double, 3>>& candidates, const double eye[3]);

// A cell picker whose pick position is the hit nearest to the camera among
// every prop of the scene the pick ray met, not the one the cell picker
// settled on: a markup put on a volume seen through a surface lands on what
// the user sees first. Widgets (markups, their handles) are not picked.
class fvkCellPicker : public vtkCellPicker {
public:
  static fvkCellPicker* New();
  vtkTypeMacro(fvkCellPicker, vtkCellPicker);

  // 1 on a hit; the pick position is then the candidate nearest the camera.
  int Pick(double selectionX, double selectionY, double selectionZ,
           vtkRenderer* renderer) override;
  // Picks at the interactor's last event position in the renderer there;
  // 0 without an interactor, without a renderer or on a miss.
  virtual int Pick(vtkRenderWindowInteractor* interactor);

  using vtkCellPicker::Pick;

protected:
  fvkCellPicker();
  ~fvkCellPicker() override = default;

private:
  void PickFromSceneOf(vtkRenderer* renderer);
  fvkCellPicker(const fvkCellPicker&) = delete;
  void operator=(const fvkCellPicker&) = delete;
};

} // namespace TVX
