/*
 * Creates the fiducials, copies a moved seed to the other views of its group, and stores and
 * restores them as XML. A fiducial is a group of widgets, one seed each, and may still be waiting
 * for its click, so most methods first ask whether there is a seed and otherwise skip the widget
 * or change its prototype. At most one fiducial made for clicking waits at a time: creating the
 * next removes the one before.
 */
#include "fvkFiducialWidgetManager.h"

#include "fvkMarkupLook.h"
#include "fvkMarkupXml.h"

#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkSeedRepresentation.h>

#include <vector>

namespace TVX {

fvkFiducialWidgetManager::fvkFiducialWidgetManager(fvkMarkupHost* host) : fvkMarkupManager(host) {
  Observer->Manager = this;
}

fvkMarkupGroup* fvkFiducialWidgetManager::CreateMarkup() {
  // Must come before label and number are taken, since it can lower Count. With Count at 3 and
  // fiducial 2 still waiting, that one is removed, Count drops to 2 and the new fiducial becomes
  // number 2 again.
  RemovePendingMarkups();
  const std::string name = NextLabel("");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float) {
        return new fvkFiducialWidget(id, name, interactor);
      },
      true, 0);
}

fvkMarkupGroup* fvkFiducialWidgetManager::CreateMarkupAt(const double point[3]) {
  // Unlike the waiting fiducial, whose widget adds " F" to the name, this one shows the label
  // exactly as it is passed on.
  const std::string label = NextLabel("");
  const int id = Count;
  return AddMarkup(
      [&](vtkRenderWindowInteractor* interactor, float priority) {
        return new fvkFiducialWidget(id, label, point, interactor, priority);
      },
      false, 0);
}

// Enabling puts a seed widget back in its start state, where it would take
// another seed; only a fiducial that has its seed is put back to placed.
void fvkFiducialWidgetManager::SetVisibility(int on) {
  ForSelectedWidgets([on](fvkFiducialWidget* widget) {
    widget->SetEnabled(on);
    if (widget->GetHandleRepresentation())
      widget->CompleteInteraction();
  });
}

// Every view's widget of a waiting fiducial takes the next click: two
// waiting fiducials would both be placed by it, on one spot.
void fvkFiducialWidgetManager::RemovePendingMarkups() {
  // The groups are collected first, because removing them changes the list being walked.
  std::vector<fvkMarkupGroup*> pending;
  for (fvkMarkupGroup* group : Markups)
    if (!GetFirstWidget(group)->GetHandleRepresentation())
      pending.push_back(group);
  for (fvkMarkupGroup* group : pending) {
    // The newest markup's number is given again; an older one's stays unused.
    const bool newest = GetFirstWidget(group)->Id == Count - 1;
    // The base version is called on purpose of the state: the override would also put these
    // waiting widgets in the placed state. Once removed from the list, the group is deleted here,
    // so no pointer to it may be used afterwards.
    fvkMarkupManager::DisableMarkup(group);
    RemoveMarkup(group);
    delete group;
    if (newest)
      --Count;
  }
}

void fvkFiducialWidgetManager::SyncMarkup(fvkFiducialWidget* widget) {
  vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation();
  fvkMarkupGroup* group = FindGroupOf(widget);
  // A widget without a seed has no position to pass on, and one outside any group has no other
  // views.
  if (!seed || !group)
    return;
  double p[3];
  seed->GetWorldPosition(p);
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* other = group->Get<fvkFiducialWidget>(i);
    if (other == widget)
      continue;
    // A view whose widget has no seed yet is passed over; syncing moves seeds but never creates
    // them.
    if (vtkOrientedPolygonalHandleRepresentation3D* otherSeed = other->GetHandleRepresentation())
      otherSeed->SetWorldPosition(p);
  }
}

void fvkFiducialWidgetManager::SetLabelVisibility(int on) {
  ForSelectedWidgets([on](fvkFiducialWidget* widget) {
    // Reaches placed seeds only. The prototype keeps its label switched on, so a fiducial still
    // waiting shows its label when it is placed.
    if (vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation())
      seed->SetLabelVisibility(on);
  });
}

void fvkFiducialWidgetManager::SetMarkupLabel(fvkMarkupGroup* group, const std::string& label) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* widget = group->Get<fvkFiducialWidget>(i);
    widget->Label = label;
    if (vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation())
      seed->SetLabelText(label.c_str());
    // A fiducial still waiting for its click shows the new label once placed.
    else if (auto* prototype = vtkOrientedPolygonalHandleRepresentation3D::SafeDownCast(
                 widget->GetSeedRepresentation()->GetHandleRepresentation()))
      prototype->SetLabelText(label.c_str());
  }
}

void fvkFiducialWidgetManager::DisableMarkup(fvkMarkupGroup* group) {
  fvkMarkupManager::DisableMarkup(group);
  // Leaves each widget in the placed state, so a disabled fiducial is no longer one that waits for
  // a click.
  for (std::size_t i = 0; i < group->Size(); ++i)
    group->Get<fvkFiducialWidget>(i)->CompleteInteraction();
}

void fvkFiducialWidgetManager::ForgetMarkup(fvkMarkupGroup* group) {
  for (std::size_t i = 0; i < group->Size(); ++i) {
    auto* widget = group->Get<fvkFiducialWidget>(i);
    // Goes from the last seed to the first, so deleting one does not shift the indexes of those
    // still to be deleted. A fiducial without a seed skips the loop.
    for (int seed = widget->GetSeedRepresentation()->GetNumberOfSeeds() - 1; seed >= 0; --seed)
      widget->DeleteSeed(seed);
  }
}


bool fvkFiducialWidgetManager::WriteXml(pugi::xml_node node) const {
  return write_markups_xml(
      *this, fvkMarkupKind::Fiducial, node,
      [](fvkFiducialWidget* widget) -> std::optional<fvkMarkupRecord> {
        vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation();
        if (!seed) // still waiting for its click: nothing to keep
          return std::nullopt;
        fvkMarkupRecord record = record_of_parts(widget);
        seed->GetWorldPosition(record.Point1);
        // The radius is read from the widget's own sphere, while position and label scale come
        // from the seed.
        record.PointSize = widget->Sphere->GetRadius();
        std::copy_n(seed->GetLabelTextScale(), 3, record.TextScale);
        return record;
      });
}

bool fvkFiducialWidgetManager::ReadXml(pugi::xml_node node) {
  return read_markups_xml(
      *this, fvkMarkupKind::Fiducial, node,
      [this](const fvkMarkupRecord& record) { return CreateMarkupAt(record.Point1); },
      [](fvkFiducialWidget* widget, const fvkMarkupRecord& record) {
        vtkOrientedPolygonalHandleRepresentation3D* seed = widget->GetHandleRepresentation();
        if (!seed)
          return;
        set_parts_looks(widget, record);
        // Sets the size through the widget's sphere, the same one WriteXml reads, so a restored
        // fiducial is written again with the size it was read with.
        set_sphere_handle(*seed, *widget->Sphere, record.PointSize);
        double scale[3] = {record.TextScale[0], record.TextScale[1], record.TextScale[2]};
        seed->SetLabelTextScale(scale);
      });
}

} // namespace TVX
