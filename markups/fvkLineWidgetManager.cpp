/*
 * Makes line markups, relabels them, and moves them to and from XML. Both the two-fiducial pick
 * and ReadXml go through CreateMarkupAt, so each line gets its number, its observers and one
 * widget per view in the same way. The pick is a small state machine kept in PickFiducials and
 * PickCount.
 */
#include "fvkLineWidgetManager.h"

#include "fvkMarkupText.h"
#include "fvkMarkupXml.h"

#include <vtkFollower.h>
#include <vtkLineRepresentation.h>

namespace TVX {

fvkLineWidgetManager::fvkLineWidgetManager(fvkMarkupHost* host) : fvkMarkupManager(host) {
  // The observer's Execute does nothing until it has its manager.
  Observer->Manager = this;
}

fvkMarkupGroup* fvkLineWidgetManager::CreateMarkupAt(const double point1[3],
                                                     const double point2[3]) {
  // Label and number are both read before AddMarkup raises Count: the first line is number 0,
  // labelled "0 L ". All its widgets share the number, by which FindGroupOf finds the group.
  const std::string label = NextLabel(" L ");
  const int id = Count;
  // With false, no placing click is observed and the priority comes from the shared ladder,
  // starting at the view's own priority plus 0.
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float priority) {
        return new fvkLineWidget(id, label, point1, point2, interactor, priority);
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
    const std::string format = line_label_format(value_label_text(label));
    widget->Representation->SetDistanceAnnotationFormat(format.c_str());
  }
}

void fvkLineWidgetManager::AddPickedPoint(const double point[3]) {
  if (Interactors.empty() || !PickFiducials)
    return;
  // The first point is only stored, since the caller's array need not outlive this call.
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

// Run by RemoveAll: a pick with one point taken is dropped with the lines.
void fvkLineWidgetManager::ForgetAll() {
  PickCount = 0;
  PickFiducials = false;
}


bool fvkLineWidgetManager::WriteXml(pugi::xml_node node) const {
  return write_markups_xml(
      *this, fvkMarkupKind::Line, node, [](fvkLineWidget* widget) -> std::optional<fvkMarkupRecord> {
        vtkLineRepresentation* representation = widget->Representation;
        fvkMarkupRecord record = record_of_parts(widget);
        representation->GetPoint1WorldPosition(record.Point1);
        representation->GetPoint2WorldPosition(record.Point2);
        // The scale is read from the text actor for each axis, and ReadXml puts it back there.
        std::copy_n(representation->GetTextActor()->GetScale(), 3, record.TextScale);
        return record;
      });
}

bool fvkLineWidgetManager::ReadXml(pugi::xml_node node) {
  // Each line is first made with a creation label and default looks, then the second function
  // applies the stored looks to its widgets.
  return read_markups_xml(
      *this, fvkMarkupKind::Line, node,
      [this](const fvkMarkupRecord& record) {
        return CreateMarkupAt(record.Point1, record.Point2);
      },
      [](fvkLineWidget* widget, const fvkMarkupRecord& record) {
        set_parts_looks(widget, record);
        const double* scale = record.TextScale;
        widget->Representation->GetTextActor()->SetScale(scale[0], scale[1], scale[2]);
      });
}

} // namespace TVX
