#pragma once

#include "fvkLineWidget.h"
#include "fvkLineWidgetManagerCallback.h"
#include "fvkMarkupManager.h"

#include <string>

namespace TVX {

// The lines: made from two given points, or from two fiducials picked one
// after the other in the object tree.
class fvkLineWidgetManager : public fvkMarkupManager<fvkLineWidget, fvkLineWidgetManagerCallback> {
public:
  explicit fvkLineWidgetManager(fvkMarkupHost* host = nullptr);

  fvkMarkupGroup* CreateMarkupAt(const double point1[3], const double point2[3]);

  void SetLabelVisibility(int on);
  void SetMarkupLabel(fvkMarkupGroup* group, const std::string& label);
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
