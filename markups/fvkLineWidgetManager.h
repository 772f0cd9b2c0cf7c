#pragma once

#include "fvkLineWidget.h"
#include "fvkLineWidgetManagerCallback.h"
#include "fvkMarkupManager.h"

#include <string>

namespace pugi {
class xml_node;
}

namespace TVX {

// The lines: made from two given points, or from two fiducials picked one
// after the other in the object tree.
class fvkLineWidgetManager : public fvkMarkupManager<fvkLineWidget, fvkLineWidgetManagerCallback> {
public:
  explicit fvkLineWidgetManager(fvkMarkupHost* host = nullptr);

  fvkMarkupGroup* CreateMarkupAt(const double point1[3], const double point2[3]);

  void SetLabelVisibility(int on);
  void SetMarkupLabel(fvkMarkupGroup* group, const std::string& label);

  // Appends the "Lines" element with one child per line to node (the
  // markups file's document); false, with nothing appended, without lines.
  bool WriteXml(pugi::xml_node node) const;
  // Replaces the lines by those of node's "Lines" element, numbered from 0,
  // with their stored looks and labels; false, with the lines as they were,
  // without registered views or without that element.
  bool ReadXml(pugi::xml_node node);
  // A fiducial's position while PickFiducials is on: the second makes the
  // line and ends the pick.
  void AddPickedPoint(const double point[3]);

  bool PickFiducials = false;
  int PickCount = 0;
  double Point1[3] = {0, 0, 0};
  double Point2[3] = {0, 0, 0};

protected:
  void ForgetAll() override;
};

} // namespace TVX
