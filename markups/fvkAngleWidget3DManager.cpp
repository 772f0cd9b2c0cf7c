/*
 * Creates angle markups as groups of widgets, one per view, and keeps each group's points, labels
 * and stored form in step. Both creation methods hand AddMarkup a function that builds one view's
 * widget, with the label and id fixed beforehand so that the whole group shares them. ReadXml
 * creates its angles through CreateMarkupAt, and SyncMarkup carries a change in one view to the
 * others.
 */
#include "fvkAngleWidget3DManager.h"

#include "fvkMarkupText.h"
#include "fvkMarkupXml.h"

#include <vtkAngleRepresentation3D.h>

namespace TVX {

// The observer calls back into this manager and ignores every event while its Manager is null.
fvkAngleWidget3DManager::fvkAngleWidget3DManager(fvkMarkupHost* host) : fvkMarkupManager(host) {
  Observer->Manager = this;
}

fvkMarkupGroup* fvkAngleWidget3DManager::CreateMarkup() {
  const std::string label = NextLabel(" A ");
  const int id = Count;
  // The offered priority is left unused: the constructor for click placement works out its own
  // from the interactor.
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float) {
        return new fvkAngleWidget3D(id, label, interactor);
      },
      true, 0.01);
}

fvkMarkupGroup* fvkAngleWidget3DManager::CreateMarkupAt(const double point1[3],
                                                        const double point2[3],
                                                        const double centre[3]) {
  const std::string label = NextLabel(" A ");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float priority) {
        return new fvkAngleWidget3D(id, label, point1, point2, centre, interactor, priority);
      },
      false, 0);
}

// Copies world positions, which mean the same in every view whatever its camera. A widget that
// belongs to no group is ignored, and drawing is left to the caller.
void fvkAngleWidget3DManager::SyncMarkup(fvkAngleWidget3D* widget) {
  fvkMarkupGroup* group = FindGroupOf(widget);
  if (!group)
    return;
  widget->CreateDefaultRepresentation();
  vtkAngleRepresentation* source = widget->GetAngleRepresentation();
  double p1[3], p2[3], centre[3];
  source->GetPoint1WorldPosition(p1);
  source->GetPoint2WorldPosition(p2);
  source->GetCenterWorldPosition(centre);
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* other = group->Get<fvkAngleWidget3D>(i);
    if (other == widget)
      continue;
    // Makes sure a representation exists before it is fetched and written to.
    other->CreateDefaultRepresentation();
    if (auto* target = vtkAngleRepresentation3D::SafeDownCast(other->GetAngleRepresentation())) {
      target->SetPoint1WorldPosition(p1);
      target->SetPoint2WorldPosition(p2);
      target->SetCenterWorldPosition(centre);
    }
  }
}

void fvkAngleWidget3DManager::SetLabelVisibility(int on) {
  ForSelectedWidgets([on](fvkAngleWidget3D* widget) {
    // Only the format is emptied; the widget keeps its Label, from which the text is built again
    // when labels are switched on.
    const std::string format = on ? angle_label_format(value_label_text(widget->Label)) : "";
    widget->GetAngleRepresentation()->SetLabelFormat(format.c_str());
  });
}

void fvkAngleWidget3DManager::SetMarkupLabel(fvkMarkupGroup* group, const std::string& label) {
  // Every widget of the group is changed, selected or not, so that the views agree.
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* widget = group->Get<fvkAngleWidget3D>(i);
    widget->Label = label;
    const std::string format = angle_label_format(value_label_text(label));
    widget->GetAngleRepresentation()->SetLabelFormat(format.c_str());
  }
}


bool fvkAngleWidget3DManager::WriteXml(pugi::xml_node node) const {
  return write_markups_xml(
      *this, fvkMarkupKind::Angle, node,
      [](fvkAngleWidget3D* widget) -> std::optional<fvkMarkupRecord> {
        // Points are read from the representation, so a dragged angle is written where it now
        // stands.
        vtkAngleRepresentation3D* representation = widget->Representation;
        fvkMarkupRecord record = record_of_parts(widget);
        representation->GetPoint1WorldPosition(record.Point1);
        representation->GetPoint2WorldPosition(record.Point2);
        representation->GetCenterWorldPosition(record.Centre);
        std::copy_n(representation->GetTextActorScale(), 3, record.TextScale);
        return record;
      });
}

bool fvkAngleWidget3DManager::ReadXml(pugi::xml_node node) {
  return read_markups_xml(
      *this, fvkMarkupKind::Angle, node,
      [this](const fvkMarkupRecord& record) {
        // Only the geometry is used at creation; the looks and the text scale are applied to the
        // widgets by the second function.
        return CreateMarkupAt(record.Point1, record.Point2, record.Centre);
      },
      [](fvkAngleWidget3D* widget, const fvkMarkupRecord& record) {
        set_parts_looks(widget, record);
        // Copied because the setter takes a non-const array, while the record is const.
        double scale[3] = {record.TextScale[0], record.TextScale[1], record.TextScale[2]};
        widget->Representation->SetTextActorScale(scale);
      });
}

} // namespace TVX
