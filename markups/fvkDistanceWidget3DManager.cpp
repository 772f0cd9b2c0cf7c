#include "fvkDistanceWidget3DManager.h"

#include "fvkMarkupText.h"

#include <vtkDistanceRepresentation3D.h>

namespace TVX {

fvkDistanceWidget3DManager::fvkDistanceWidget3DManager(fvkMarkupHost* host)
    : fvkMarkupManager(host) {
  Observer->Manager = this;
}

fvkMarkupGroup* fvkDistanceWidget3DManager::CreateMarkup() {
  const std::string label = NextLabel(" R ");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor) {
        return new fvkDistanceWidget3D(id, label, interactor);
      },
      true, 0.01);
}

fvkMarkupGroup* fvkDistanceWidget3DManager::CreateMarkupAt(const double point1[3],
                                                           const double point2[3]) {
  const std::string label = NextLabel(" R ");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor) {
        return new fvkDistanceWidget3D(id, label, point1, point2, interactor);
      },
      false, 0);
}

void fvkDistanceWidget3DManager::SyncMarkup(fvkDistanceWidget3D* widget) {
  fvkMarkupGroup* group = FindGroupOf(widget);
  if (!group)
    return;
  widget->CreateDefaultRepresentation();
  vtkDistanceRepresentation* source = widget->GetDistanceRepresentation();
  double p1[3], p2[3];
  source->GetPoint1WorldPosition(p1);
  source->GetPoint2WorldPosition(p2);
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* other = group->Get<fvkDistanceWidget3D>(i);
    if (other == widget)
      continue;
    other->CreateDefaultRepresentation();
    if (vtkDistanceRepresentation* target = other->GetDistanceRepresentation()) {
      target->SetPoint1WorldPosition(p1);
      target->SetPoint2WorldPosition(p2);
    }
  }
}

void fvkDistanceWidget3DManager::SetLabelVisibility(int on) {
  ForSelectedWidgets([on](fvkDistanceWidget3D* widget) {
    const std::string format = on ? ruler_label_format(widget->Label) : "";
    widget->GetDistanceRepresentation()->SetLabelFormat(format.c_str());
  });
}

void fvkDistanceWidget3DManager::SetMarkupLabel(fvkMarkupGroup* group, const std::string& label) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* widget = group->Get<fvkDistanceWidget3D>(i);
    widget->Label = label;
    widget->GetDistanceRepresentation()->SetLabelFormat(ruler_label_format(label).c_str());
  }
}

} // namespace TVX
