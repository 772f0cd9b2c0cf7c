#pragma once

#include "fvkAngleWidget3D.h"
#include "fvkAngleWidget3DManagerCallback.h"
#include "fvkMarkupManager.h"

#include <string>

namespace pugi {
class xml_node;
}

namespace TVX {

// The angles: at a centre point between two rays, placed by three clicks
// or given.
class fvkAngleWidget3DManager
    : public fvkMarkupManager<fvkAngleWidget3D, fvkAngleWidget3DManagerCallback> {
public:
  explicit fvkAngleWidget3DManager(fvkMarkupHost* host = nullptr);

  // An angle waiting in every view for its three clicks; none while no view is
  // registered.
  fvkMarkupGroup* CreateMarkup();
  fvkMarkupGroup* CreateMarkupAt(const double point1[3], const double point2[3],
                                 const double centre[3]);

  // Copies the widget's points to the other widgets of its markup.
  void SyncMarkup(fvkAngleWidget3D* widget);
  void SetLabelVisibility(int on);
  // Also shows a value label that was hidden.
  void SetMarkupLabel(fvkMarkupGroup* group, const std::string& label);

  // Appends the "Angles" element with one child per angle to node (the
  // markups file's document); false, with nothing appended, without angles.
  bool WriteXml(pugi::xml_node node) const;
  // Replaces the angles by those of node's "Angles" element, numbered from 0,
  // with their stored looks and labels; false, with the angles as they were,
  // without registered views or without that element.
  bool ReadXml(pugi::xml_node node);
};

} // namespace TVX
