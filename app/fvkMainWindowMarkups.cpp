// The main window's side of the markups: it builds the four managers over
// the markup views and answers what their observers ask of it.
#include "fvkMainWindow.h"

#include "Fle_StatusBar.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupPriorityLadder.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkRenderWindowInteractor.h>

#include <FL/Fl.H>

#include <memory>

namespace TVX {

namespace {

template <class Manager>
std::unique_ptr<Manager> make_manager(fvkMarkupHost* host, const std::vector<fvkMarkupView>& views,
                                      const std::shared_ptr<fvkMarkupPriorityLadder>& ladder) {
  auto manager = std::make_unique<Manager>(host);
  for (const fvkMarkupView& view : views)
    manager->AddView(view.Interactor, view.Priority);
  manager->SharePriorityLadder(ladder);
  return manager;
}

} // namespace

void fvkMainWindow::CreateMarkupManagers() {
  const std::vector<fvkMarkupView> views = MarkupViews();
  const auto ladder = std::make_shared<fvkMarkupPriorityLadder>();
  FiducialManager = make_manager<fvkFiducialWidgetManager>(this, views, ladder);
  RulerManager = make_manager<fvkDistanceWidget3DManager>(this, views, ladder);
  AngleManager = make_manager<fvkAngleWidget3DManager>(this, views, ladder);
  LineManager = make_manager<fvkLineWidgetManager>(this, views, ladder);
}

void fvkMainWindow::DeleteMarkupManagers() {
  Fl::remove_timeout(ShowPendingMarkupMessage, this);
  // The views go next: nothing is to reach their interactors any more. VTK
  // takes a widget off its interactor by a walk over the interactor's whole
  // observer list, every markup's observers included, whatever the order:
  // emptied in one pass first, closing with a thousand markups of each kind
  // takes seconds, not more than ten minutes.
  for (const fvkMarkupView& view : MarkupViews())
    view.Interactor->RemoveAllObservers();
  FiducialManager.reset();
  RulerManager.reset();
  AngleManager.reset();
  LineManager.reset();
}

void fvkMainWindow::ShowMarkupCoordinates(const double point[3]) {
  ShowCoordinates(point[0], point[1], point[2]);
}

void fvkMainWindow::UpdateMarkupTree(fvkMarkupKind kind) {
  switch (kind) {
  case fvkMarkupKind::Fiducial:
    UpdateTreeFiducials();
    break;
  case fvkMarkupKind::Ruler:
    UpdateTreeRulers();
    break;
  case fvkMarkupKind::Angle:
    UpdateTreeAngles();
    break;
  case fvkMarkupKind::Line:
    UpdateTreeLines();
    break;
  }
}

vtkRenderer* fvkMainWindow::GetMarkupCrosshairRenderer() const {
  return VolumeWindow ? VolumeWindow->Renderer : nullptr;
}

void fvkMainWindow::ShowMarkupMessage(const std::string& text) {
  PendingMarkupMessage = text;
  Fl::remove_timeout(ShowPendingMarkupMessage, this);
  Fl::add_timeout(0, ShowPendingMarkupMessage, this);
}

void fvkMainWindow::ShowPendingMarkupMessage(void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  window->status_bar->show_message(window->PendingMarkupMessage, 60);
}

bool fvkMainWindow::GetSelectedVolumeBoundsSize(double size[3]) const {
  const fvkVolume* volume = VolumeWindow ? VolumeWindow->Volumes.GetFirstSelected() : nullptr;
  if (!volume)
    return false;
  volume->GetBoundsSize(size);
  return true;
}

} // namespace TVX
