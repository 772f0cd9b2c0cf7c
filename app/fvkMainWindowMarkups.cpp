// The main window's side of the markups: it builds the four managers over
// the markup views and answers what their observers ask of it.
#include "fvkMainWindow.h"

#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

namespace TVX {

namespace {

// The readout and the object tree arrive with the status readouts and the
// object tree; these overloads pick the call when fvkMainWindow has it and
// do nothing before.
template <class Window>
auto show_coordinates(Window& window, const double p[3], int)
    -> decltype(window.ShowCoordinates(p[0], p[1], p[2]), void()) {
  window.ShowCoordinates(p[0], p[1], p[2]);
}
template <class Window>
void show_coordinates(Window&, const double*, long) {}

#define OMBRELIS_TREE_UPDATE(helper, Name)                                                    \
  template <class Window>                                                                     \
  auto helper(Window& window, int)->decltype(window.Name(), void()) {                         \
    window.Name();                                                                            \
  }                                                                                           \
  template <class Window>                                                                     \
  void helper(Window&, long) {}
OMBRELIS_TREE_UPDATE(update_tree_fiducials, UpdateTreeFiducials)
OMBRELIS_TREE_UPDATE(update_tree_rulers, UpdateTreeRulers)
OMBRELIS_TREE_UPDATE(update_tree_angles, UpdateTreeAngles)
OMBRELIS_TREE_UPDATE(update_tree_lines, UpdateTreeLines)
#undef OMBRELIS_TREE_UPDATE

template <class Manager>
Manager* make_manager(fvkMarkupHost* host, const std::vector<fvkMarkupView>& views) {
  auto* manager = new Manager(host);
  for (const fvkMarkupView& view : views)
    manager->AddView(view.Interactor, view.Priority);
  return manager;
}

} // namespace

void fvkMainWindow::CreateMarkupManagers() {
  const std::vector<fvkMarkupView> views = MarkupViews();
  FiducialManager = make_manager<fvkFiducialWidgetManager>(this, views);
  RulerManager = make_manager<fvkDistanceWidget3DManager>(this, views);
  AngleManager = make_manager<fvkAngleWidget3DManager>(this, views);
  LineManager = make_manager<fvkLineWidgetManager>(this, views);
}

void fvkMainWindow::DeleteMarkupManagers() {
  delete FiducialManager;
  delete RulerManager;
  delete AngleManager;
  delete LineManager;
  FiducialManager = nullptr;
  RulerManager = nullptr;
  AngleManager = nullptr;
  LineManager = nullptr;
}

void fvkMainWindow::ShowMarkupCoordinates(const double point[3]) {
  show_coordinates(*this, point, 0);
}

void fvkMainWindow::UpdateMarkupTree(fvkMarkupKind kind) {
  switch (kind) {
  case fvkMarkupKind::Fiducial:
    update_tree_fiducials(*this, 0);
    break;
  case fvkMarkupKind::Ruler:
    update_tree_rulers(*this, 0);
    break;
  case fvkMarkupKind::Angle:
    update_tree_angles(*this, 0);
    break;
  case fvkMarkupKind::Line:
    update_tree_lines(*this, 0);
    break;
  }
}

vtkRenderer* fvkMainWindow::GetMarkupCrosshairRenderer() const {
  return VolumeWindow ? VolumeWindow->Renderer : nullptr;
}

bool fvkMainWindow::GetSelectedVolumeBoundsSize(double size[3]) const {
  const fvkVolume* volume = VolumeWindow ? VolumeWindow->Volumes.GetFirstSelected() : nullptr;
  if (!volume)
    return false;
  volume->GetBoundsSize(size);
  return true;
}

} // namespace TVX
