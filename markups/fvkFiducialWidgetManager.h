#pragma once

#include "fvkFiducialWidget.h"
#include "fvkFiducialWidgetManagerCallback.h"
#include "fvkMarkupManager.h"

#include <string>

namespace pugi {
class xml_node;
}

namespace TVX {

// The fiducials: single points placed by a click or at a given point.
class fvkFiducialWidgetManager
    : public fvkMarkupManager<fvkFiducialWidget, fvkFiducialWidgetManagerCallback> {
public:
  explicit fvkFiducialWidgetManager(fvkMarkupHost* host = nullptr);

  // A fiducial waiting in every view for the click that places it, labelled
  // with its number and " F"; none while no view is registered. It replaces
  // the fiducial still waiting from an earlier request, if any.
  fvkMarkupGroup* CreateMarkup();
  // Removes the fiducials still waiting for their click.
  void RemovePendingMarkups();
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

  // Appends the "Fiducials" element with one child per placed fiducial to node (the
  // markups file's document); false, with nothing appended, without fiducials.
  bool WriteXml(pugi::xml_node node) const;
  // Replaces the fiducials by those of node's "Fiducials" element, numbered from 0,
  // with their stored looks and labels; false, with the fiducials as they were,
  // without registered views or without that element.
  bool ReadXml(pugi::xml_node node);

protected:
  void ForgetMarkup(fvkMarkupGroup* group) override;
};

} // namespace TVX
