/*
 * Creates the rulers, keeps the widgets that show one ruler in several views alike, and stores and
 * restores them as XML. A ruler is a group of widgets sharing one number and label; the base class
 * makes the group by calling the factory given to AddMarkup. Points are copied from the widget
 * that changed to the rest of its group, while label changes go to the selected widgets or to a
 * whole group.
 */
#include "fvkDistanceWidget3DManager.h"

#include "fvkMarkupText.h"
#include "fvkMarkupXml.h"

#include <vtkDistanceRepresentation3D.h>

namespace TVX {

fvkDistanceWidget3DManager::fvkDistanceWidget3DManager(fvkMarkupHost* host)
    : fvkMarkupManager(host) {
  // The observer ignores every event until it knows its manager.
  Observer->Manager = this;
}

fvkMarkupGroup* fvkDistanceWidget3DManager::CreateMarkup() {
  // Label and number are taken once, before the factory runs, so the ruler's widgets have the same
  // ones in all views. The factory captures them by reference and is good only during this call.
  const std::string label = NextLabel(" R ");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float) {
        // The priority offered is left unused: this constructor works out its own, above the
        // interactor's style.
        return new fvkDistanceWidget3D(id, label, interactor);
      },
      true, 0.01);
}

fvkMarkupGroup* fvkDistanceWidget3DManager::CreateMarkupAt(const double point1[3],
                                                           const double point2[3]) {
  const std::string label = NextLabel(" R ");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float priority) {
        return new fvkDistanceWidget3D(id, label, point1, point2, interactor, priority);
      },
      false, 0);
}

void fvkDistanceWidget3DManager::SyncMarkup(fvkDistanceWidget3D* widget) {
  fvkMarkupGroup* group = FindGroupOf(widget);
  if (!group)
    return;
  // Makes sure there is a representation, so its points can be read without a null check.
  widget->CreateDefaultRepresentation();
  vtkDistanceRepresentation* source = widget->GetDistanceRepresentation();
  double p1[3], p2[3];
  source->GetPoint1WorldPosition(p1);
  source->GetPoint2WorldPosition(p2);
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* other = group->Get<fvkDistanceWidget3D>(i);
    // The widget that moved is the source and already has these points. Nothing is drawn here;
    // rendering is left to the caller.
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
    // Hiding only empties the format. The label text stays in the widget, so showing it again can
    // rebuild the format from it.
    const std::string format = on ? ruler_label_format(value_label_text(widget->Label)) : "";
    widget->GetDistanceRepresentation()->SetLabelFormat(format.c_str());
  });
}

void fvkDistanceWidget3DManager::SetMarkupLabel(fvkMarkupGroup* group, const std::string& label) {
  // Covers the whole group whether selected or not, so its views cannot show different labels.
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* widget = group->Get<fvkDistanceWidget3D>(i);
    widget->Label = label;
    const std::string format = ruler_label_format(value_label_text(label));
    widget->GetDistanceRepresentation()->SetLabelFormat(format.c_str());
  }
}


bool fvkDistanceWidget3DManager::WriteXml(pugi::xml_node node) const {
  return write_markups_xml(
      *this, fvkMarkupKind::Ruler, node,
      [](fvkDistanceWidget3D* widget) -> std::optional<fvkMarkupRecord> {
        vtkDistanceRepresentation3D* representation = widget->Representation;
        fvkMarkupRecord record = record_of_parts(widget);
        representation->GetPoint1WorldPosition(record.Point1);
        representation->GetPoint2WorldPosition(record.Point2);
        // The scale has one value per axis; all three are stored, as they are put back one by one
        // on reading.
        std::copy_n(representation->GetLabelScale(), 3, record.TextScale);
        return record;
      });
}

bool fvkDistanceWidget3DManager::ReadXml(pugi::xml_node node) {
  return read_markups_xml(
      *this, fvkMarkupKind::Ruler, node,
      [this](const fvkMarkupRecord& record) {
        // The ruler is created at its stored points; the second function then only adds looks and
        // label scale to widgets that are already placed.
        return CreateMarkupAt(record.Point1, record.Point2);
      },
      [](fvkDistanceWidget3D* widget, const fvkMarkupRecord& record) {
        set_parts_looks(widget, record);
        double scale[3] = {record.TextScale[0], record.TextScale[1], record.TextScale[2]};
        widget->Representation->SetLabelScale(scale);
      });
}

} // namespace TVX
