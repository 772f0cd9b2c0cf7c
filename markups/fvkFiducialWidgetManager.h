#pragma once

#include "fvkFiducialWidget.h"
#include "fvkFiducialWidgetManagerCallback.h"
#include "fvkMarkupManager.h"

#include <string>

namespace TVX {

// The fiducials: single points placed by a click or at a given point.
class fvkFiducialWidgetManager
    : public fvkMarkupManager<fvkFiducialWidget, fvkFiducialWidgetManagerCallback> {
public:
  explicit fvkFiducialWidgetManager(fvkMarkupHost* host = nullptr);

  // A fiducial waiting in every view for the click that places it, labelled
  // with its number and " F"; none while no view is registered.
  fvkMarkupGroup* CreateMarkup();
  // A fiducial placed at the point, labelled with its bare number.
  fvkMarkupGroup* CreateMarkupAt(const double point[3]);

  // A fiducial shown again stays placed and takes no second seed; one still
  // waiting for its click can still be placed.
  void SetVisibility(int on);
  // Moves the seeds of the widget's other views to its seed.
  void SyncMarkup(fvkFiducialWidget* widget);
  void SetLabelVisibility(int on);
  void SetMarkupLabel(fvkMarkupGroup* group, const std::string& label);
  void DisableMarkup(fvkMarkupGroup* group);

protected:
  void ForgetMarkup(fvkMarkupGroup* group) override;
};

} // namespace TVX
