#pragma once

#include "fvkDistanceWidget3D.h"
#include "fvkDistanceWidget3DManagerCallback.h"
#include "fvkMarkupManager.h"

#include <string>

namespace pugi {
class xml_node;
}

namespace TVX {

// The rulers: distances between two points placed by clicks or given.
class fvkDistanceWidget3DManager
    : public fvkMarkupManager<fvkDistanceWidget3D, fvkDistanceWidget3DManagerCallback> {
public:
  explicit fvkDistanceWidget3DManager(fvkMarkupHost* host = nullptr);

  // A ruler waiting in every view for its two clicks; none while no view is
  // registered.
  fvkMarkupGroup* CreateMarkup();
  fvkMarkupGroup* CreateMarkupAt(const double point1[3], const double point2[3]);

  // Copies the widget's points to the other widgets of its markup.
  void SyncMarkup(fvkDistanceWidget3D* widget);
  void SetLabelVisibility(int on);
  // Also shows a value label that was hidden.
  void SetMarkupLabel(fvkMarkupGroup* group, const std::string& label);

  // Appends the "Rulers" element with one child per ruler to node (the
  // markups file's document); false, with nothing appended, without rulers.
  bool WriteXml(pugi::xml_node node) const;
  // Replaces the rulers by those of node's "Rulers" element, numbered from 0,
  // with their stored looks and labels; false, with the rulers as they were,
  // without registered views or without that element.
  bool ReadXml(pugi::xml_node node);
};

} // namespace TVX
