/*
 * Collects, for each widget kind, the vtkProperty objects behind its points, line and label, with
 * one overload per kind so that templates such as record_of_parts work on all four. The lists are
 * built anew on each call and hold plain pointers into the widget's representations, so they own
 * nothing. read_parts_look samples the front of such a list and set_parts_look writes to its whole
 * length.
 */
#include "fvkMarkupParts.h"

#include "fvkAngleWidget3D.h"
#include "fvkDistanceWidget3D.h"
#include "fvkFiducialWidget.h"
#include "fvkLineWidget.h"

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>

namespace TVX {

std::vector<vtkProperty*> point_parts(fvkFiducialWidget* widget) {
  if (vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation())
    return {seed->GetProperty()};
  return {};
}

std::vector<vtkProperty*> point_parts(fvkDistanceWidget3D* widget) {
  return {widget->HandleRepresentation->GetProperty()};
}

std::vector<vtkProperty*> point_parts(fvkAngleWidget3D* widget) {
  return {widget->HandleRepresentation->GetProperty()};
}

std::vector<vtkProperty*> point_parts(fvkLineWidget* widget) {
  // End point 1 comes first, so its look is the one recorded; setting that record gives both end
  // points the same look.
  return {widget->Representation->GetEndPointProperty(),
          widget->Representation->GetEndPoint2Property()};
}

std::vector<vtkProperty*> line_parts(fvkFiducialWidget*) {
  // An empty list lets record_of_parts and set_parts_looks treat a fiducial like the other kinds.
  return {};
}

std::vector<vtkProperty*> line_parts(fvkDistanceWidget3D* widget) {
  // The line leads, so its look is reported rather than the tick marks'.
  return {widget->Representation->GetLineProperty(),
          widget->Representation->GetGlyphActor()->GetProperty()};
}

std::vector<vtkProperty*> line_parts(fvkAngleWidget3D* widget) {
  vtkAngleRepresentation3D* representation = widget->Representation;
  return {representation->GetRay1()->GetProperty(), representation->GetRay2()->GetProperty(),
          representation->GetArc()->GetProperty()};
}

std::vector<vtkProperty*> line_parts(fvkLineWidget* widget) {
  return {widget->Representation->GetLineProperty()};
}

std::vector<vtkProperty*> label_parts(fvkFiducialWidget* widget) {
  if (vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation())
    return {seed->GetLabelTextActor()->GetProperty()};
  return {};
}

std::vector<vtkProperty*> label_parts(fvkDistanceWidget3D* widget) {
  return {widget->Representation->GetLabelActor()->GetProperty()};
}

std::vector<vtkProperty*> label_parts(fvkAngleWidget3D* widget) {
  return {widget->Representation->GetTextActor()->GetProperty()};
}

std::vector<vtkProperty*> label_parts(fvkLineWidget* widget) {
  return {widget->Representation->GetTextActor()->GetProperty()};
}

void read_parts_look(const std::vector<vtkProperty*>& parts, double color[3], double& opacity) {
  // Calling front() on an empty vector is undefined; a fiducial's line is therefore recorded as
  // colour 0, 0, 0 with opacity 0.
  if (parts.empty()) {
    color[0] = color[1] = color[2] = 0;
    opacity = 0;
    return;
  }
  parts.front()->GetColor(color);
  opacity = parts.front()->GetOpacity();
}

void set_parts_look(const std::vector<vtkProperty*>& parts, const double color[3], double opacity) {
  // An empty list makes this a no-op, so a fiducial ignores its record's line colour.
  for (vtkProperty* part : parts) {
    part->SetColor(color[0], color[1], color[2]);
    part->SetOpacity(opacity);
  }
}

} // namespace TVX
