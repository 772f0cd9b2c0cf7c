#include "fvkLineWidgetManager.h"

#include "fvkMarkupText.h"

#include <vtkLineRepresentation.h>

namespace TVX {

fvkLineWidgetManager::fvkLineWidgetManager(fvkMarkupHost* host) : fvkMarkupManager(host) {
  Observer->Manager = this;
}

fvkMarkupGroup* fvkLineWidgetManager::CreateMarkupAt(const double point1[3],
                                                     const double point2[3]) {
  const std::string label = NextLabel(" L ");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor) {
        return new fvkLineWidget(id, label, point1, point2, interactor);
      },
      false, 0);
}

void fvkLineWidgetManager::SetLabelVisibility(int on) {
  ForSelectedWidgets([on](fvkLineWidget* widget) {
    widget->Representation->SetDistanceAnnotationVisibility(on);
  });
}

void fvkLineWidgetManager::SetMarkupLabel(fvkMarkupGroup* group, const std::string& label) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* widget = group->Get<fvkLineWidget>(i);
    widget->Label = label;
    widget->Representation->SetDistanceAnnotationFormat(line_label_format(label).c_str());
  }
}

void fvkLineWidgetManager::AddPickedPoint(const double point[3]) {
  if (Interactors.empty() || !PickFiducials)
    return;
  if (PickCount == 0) {
    std::copy(point, point + 3, Point1);
    PickCount = 1;
    return;
  }
  std::copy(point, point + 3, Point2);
  CreateMarkupAt(Point1, Point2);
  Render();
  PickFiducials = false;
  PickCount = 0;
}

void fvkLineWidgetManager::ForgetAll() {
  PickCount = 0;
  PickFiducials = false;
}

} // namespace TVX
