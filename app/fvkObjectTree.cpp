/*
 * Keeps the object tree in step with the lists of volumes, surfaces and markups. The UpdateTree
 * methods go from list to tree: they read the names and rebuild one category. object_tree_cb goes
 * the other way: it finds the category of the clicked item, looks the object up by the item's
 * label, sets the selected flags and readies the popup menu, whose marks are read from the object
 * at a right click. The label text is the link between the two, so a renamed object needs its
 * category rebuilt before a click can find it.
 */
#include "fvkObjectTree.h"

#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMenuMarks.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkSliceViews.h"
#include "fvkSurface.h"
#include "fvkTreePopupMenus.h"
#include "fvkImportRules.h"
#include "SceneChangeTime.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkActor.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkLineRepresentation.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkFollower.h>
#include <vtkHandleWidget.h>
#include <vtkImagePlaneWidget.h>
#include <vtkLODActor.h>
#include <vtkLODProp3D.h>
#include <vtkProperty.h>
#include <vtkVolumeProperty.h>

#include "fvkBoxWidget.h"

#include <FL/Fl.H>

#include <vector>

#include "Fle_Tree.h" // last: it brings in Xlib, whose macros break VTK headers

namespace TVX {

namespace {

// An item lies within itself, so a category's own row counts too; a null item gives false.
// rebuild_tree_category relies on both.
bool lies_within(Fl_Tree_Item* item, Fl_Tree_Item* ancestor) {
  for (; item; item = item->parent())
    if (item == ancestor)
      return true;
  return false;
}

// A null prop counts as hidden, so the mark for a missing actor is simply off.
bool visible(vtkProp* prop) { return prop && prop->GetVisibility(); }

void set_volume_item_marks(Fl_Menu_Item* table, const fvkVolume& volume) {
  set_tree_popup_mark(table, "Visibility", visible(volume.LodProp));
  set_tree_popup_mark(table, "Shading", volume.VolumeProperty && volume.VolumeProperty->GetShade(0));
  set_tree_popup_mark(table, "Bounding Box", visible(volume.BoundingBox.Actor));
  set_tree_popup_mark(table, "Corner Bounding Box", visible(volume.CornerBoundingBox.Actor));
  // Without a clipping box the mark says what it said last.
  if (volume.ClippingBox)
    set_tree_popup_mark(table, "Clip Planes", volume.ClippingBox->GetEnabled());
  // The first plane widget, and below it the first axes plane and the first face label, speaks for
  // its whole set.
  set_tree_popup_mark(table, "Slice Planes", volume.PlaneWidgets.Widgets[0]->GetEnabled());
  set_tree_popup_mark(table, "Axes Planes", visible(volume.AxesPlanes.Actors[0]));
  const auto& labels = volume.CornerBoundingBox.FaceLabels.Followers;
  set_tree_popup_mark(table, "Axes Labels", !labels.empty() && visible(labels[0]));
}

void set_surface_item_marks(Fl_Menu_Item* table, const fvkSurface& surface) {
  // Wireframe and Points are two values of one setting, so at most one of the two marks is on;
  // without a property the surface counts as solid and both are off.
  const int representation = surface.Property ? surface.Property->GetRepresentation() : VTK_SURFACE;
  set_tree_popup_mark(table, "Visibility", visible(surface.LodActor));
  set_tree_popup_mark(table, "Wireframe", representation == VTK_WIREFRAME);
  set_tree_popup_mark(table, "Points", representation == VTK_POINTS);
  set_tree_popup_mark(table, "Bounding Box", visible(surface.BoundingBox.Actor));
  set_tree_popup_mark(table, "Corner Bounding Box", visible(surface.CornerBoundingBox.Actor));
}

// The popup opens only for a category or object that was found.
void enable_popup(fvkMainWindow& window, fvkTreeCategory category, bool category_table,
                  bool right_button, Fl_Menu_Item* item_table = nullptr) {
  Fle_Tree& tree = *window.ObjectTree;
  tree.context_menu_enabled = true;
  if (right_button)
    tree.context_menu = item_table ? item_table : tree_popup_menu(category, category_table, &window);
}

// A category's check marks: on where every object of the category has it
// on, since its commands act on them all. Each object's marks are read
// into a copy of the table, its toggles starting off.
template <class Objects, class ReadMarks>
void mark_where_all_on(Fl_Menu_Item* table, const Objects& objects, ReadMarks read_marks) {
  // size() counts the closing empty entry and the entries of submenus, so each copy is a complete
  // menu that can be searched to its end.
  const int size = table->size();
  // Starts from true and is cut down object by object, so an empty list would mark every toggle.
  // The tree does not lead there: rebuild_tree_category leaves out a category without objects.
  std::vector<bool> all_on(static_cast<std::size_t>(size), true);
  for (auto* object : objects) {
    std::vector<Fl_Menu_Item> copy(table, table + size);
    // The table still holds the marks of an earlier click. Cleared toggles make an entry the
    // reader skips count as off: with two volumes of which one has no clipping box, Clip Planes
    // ends unmarked even if the other's box is on.
    for (Fl_Menu_Item& entry : copy)
      if (entry.text && (entry.flags & FL_MENU_TOGGLE))
        entry.clear();
    read_marks(copy.data(), *object);
    for (int i = 0; i < size; ++i)
      all_on[static_cast<std::size_t>(i)] = all_on[static_cast<std::size_t>(i)] && copy[i].value();
  }
  for (int i = 0; i < size; ++i) {
    if (!table[i].text || !(table[i].flags & FL_MENU_TOGGLE))
      continue;
    if (all_on[static_cast<std::size_t>(i)])
      table[i].set();
    else
      table[i].clear();
  }
}

// Declared early because the markup helpers its body uses are defined further down.
void set_category_marks(fvkMainWindow& window, fvkTreeCategory category, Fl_Menu_Item* table);

// A click on a category's row selects every object under it, both in the tree and in the list, and
// leaves the slice views alone. Marks are read for a right click, the one that also sets the popup
// menu.
void select_category(fvkMainWindow& window, fvkTreeCategory category, Fl_Tree_Item* item,
                     bool right_button) {
  item->select_all();
  switch (category) {
  case fvkTreeCategory::Volume: window.VolumeWindow->Volumes.SetAllSelected(true); break;
  case fvkTreeCategory::Surface: window.PolyWindow->Surfaces.SetAllSelected(true); break;
  case fvkTreeCategory::Fiducials: window.FiducialManager->SetAllSelected(1); break;
  case fvkTreeCategory::Rulers: window.RulerManager->SetAllSelected(1); break;
  case fvkTreeCategory::Angles: window.AngleManager->SetAllSelected(1); break;
  case fvkTreeCategory::Lines: window.LineManager->SetAllSelected(1); break;
  }
  Fl_Menu_Item* table = tree_popup_menu(category, true, &window);
  if (right_button)
    set_category_marks(window, category, table);
  enable_popup(window, category, true, right_button, table);
}

// Shows the clicked volume in the slice views with the views' zoom and the
// panel's opacity thresholds kept as the user had them, and with the window
// and level this volume was last shown with: another volume's would hide its
// values. The volume view is drawn again only where its picture may have
// changed: a click between volumes often leaves it as it was, and its frame
// is the click's dearest by far.
void show_in_slice_views(fvkMainWindow& window, fvkVolume& volume) {
  const int otf1 = window.Otf1Slider ? window.Otf1Slider->value() : 0;
  const int otf2 = window.Otf2Slider ? window.Otf2Slider->value() : 0;
  // Taken now, since the updates below may change the volume's current values. With own values 400
  // and 40 and defaults 2000 and 500, the defaults read 400 and 40 during the update, go back to
  // 2000 and 500, and 400 and 40 are then set for the views.
  const double own_window = volume.ColorWindow, own_level = volume.ColorLevel;
  vtkRenderer* volume_scene = window.VolumeWindow->Renderer;
  // Has to be read before the first update, or a change made by that update would go unseen and
  // the volume view would keep an old frame.
  const vtkMTimeType scene_before = scene_change_time(volume_scene);
  window.SliceViews->SaveViewState();
  window.UpdateSliceSliders(&volume);
  // The views are reset to the volume's default window and level on the
  // way, then given its own: with its own as the defaults meanwhile, its
  // ray caster is not set to another window and level and back.
  const double default_window = volume.DefaultWindow, default_level = volume.DefaultLevel;
  volume.DefaultWindow = own_window;
  volume.DefaultLevel = own_level;
  window.UpdateSliceViewsAndPanel(&volume);
  volume.DefaultWindow = default_window;
  volume.DefaultLevel = default_level;
  window.SliceViews->RestoreViewState();
  window.SliceViews->SetWindowLevel(&volume, own_window, own_level);
  // Without both sliders there is no user setting to put back, and the zeros read above must not
  // reach the volume.
  if (window.Otf1Slider && window.Otf2Slider) {
    window.Otf1Slider->value(otf1);
    window.Otf2Slider->value(otf2);
    volume.SetOpacityThreshold(otf1, otf2);
  }
  if (scene_change_time(volume_scene) != scene_before)
    window.VolumeWindow->Interactor->redraw();
  window.SliceViews->Redraw();
}

// When no volume has the row's label, nothing is changed and the popup stays off, as
// object_tree_cb turned it off first. Otherwise all flags are cleared before this volume gets its
// own, which leaves one volume selected.
void select_volume(fvkMainWindow& window, Fl_Tree_Item* item, bool right_button) {
  fvkVolumeList& volumes = window.VolumeWindow->Volumes;
  fvkVolume* volume = volumes.FindByName(item->label());
  if (!volume)
    return;
  volumes.SetAllSelected(false);
  item->select();
  volume->Selected = true;
  // With a single volume there is none to switch from, so the slice views are left alone.
  if (volumes.size() > 1)
    show_in_slice_views(window, *volume);
  Fl_Menu_Item* table = tree_popup_menu(fvkTreeCategory::Volume, false, &window);
  if (right_button)
    set_volume_item_marks(table, *volume);
  enable_popup(window, fvkTreeCategory::Volume, false, right_button, table);
}

void select_surface(fvkMainWindow& window, Fl_Tree_Item* item, bool right_button) {
  fvkSurfaceList& surfaces = window.PolyWindow->Surfaces;
  fvkSurface* surface = surfaces.FindByName(item->label());
  if (!surface)
    return;
  surfaces.SetAllSelected(false);
  item->select();
  surface->Selected = true;
  Fl_Menu_Item* table = tree_popup_menu(fvkTreeCategory::Surface, false, &window);
  if (right_button)
    set_surface_item_marks(table, *surface);
  enable_popup(window, fvkTreeCategory::Surface, false, right_button, table);
}

// Whether a markup's label shows, by kind.
bool label_shown(fvkFiducialWidget* widget) {
  vtkOrientedPolygonalHandleRepresentation3D* handle = widget->GetHandleRepresentation();
  return handle && handle->GetLabelVisibility();
}
bool label_shown(fvkDistanceWidget3D* widget) { return widget->HasLabel(); }
bool label_shown(fvkAngleWidget3D* widget) { return widget->HasLabel(); }
bool label_shown(fvkLineWidget* widget) {
  return widget->Representation && widget->Representation->GetDistanceAnnotationVisibility();
}

// Whether a markup's handles follow the mouse. A new line's own
// process-events flag is on while its end points take no events, so its
// mark is read from an end point.
template <class Widget>
bool dragable(Widget* widget) { return widget->GetProcessEvents(); }
bool dragable(fvkLineWidget* widget) {
  vtkHandleWidget* end = widget->GetPoint1HandleWidget();
  return end ? end->GetProcessEvents() : widget->GetProcessEvents();
}

// One body for the four markup kinds: the overloads of label_shown and dragable are chosen by the
// widget's type, so a new kind needs a label_shown of its own.
template <class Widget>
void set_markup_item_marks(Fl_Menu_Item* table, Widget* widget) {
  set_tree_popup_mark(table, "Visibility", widget->GetEnabled());
  set_tree_popup_mark(table, "Label Text Visibility", label_shown(widget));
  set_tree_popup_mark(table, "Dragable", dragable(widget));
}

// The clicked markup becomes the only selected one of its kind.
template <class Manager>
fvkMarkupGroup* select_markup(fvkMainWindow& window, Manager& manager, fvkTreeCategory category,
                              Fl_Tree_Item* item, bool right_button) {
  if (manager.Markups.empty())
    return nullptr;
  // The lookup comes before any change, so a label that is not found leaves the old selection as
  // it was. The returned group lets the caller go on with it; null means that nothing was
  // selected.
  fvkMarkupGroup* group = manager.FindMarkup(item->label());
  if (!group)
    return nullptr;
  manager.SetAllSelected(0);
  item->select();
  manager.SelectMarkup(group);
  Fl_Menu_Item* table = tree_popup_menu(category, false, &window);
  if (right_button)
    set_markup_item_marks(table, manager.GetFirstWidget(group));
  enable_popup(window, category, false, right_button, table);
  return group;
}

template <class Manager>
void set_markup_category_marks(Fl_Menu_Item* table, Manager& manager) {
  // The element type is the pointer this manager's GetFirstWidget returns; the call inside
  // decltype is not run, so its null argument is never used.
  std::vector<decltype(manager.GetFirstWidget(nullptr))> widgets;
  for (fvkMarkupGroup* group : manager.Markups)
    widgets.push_back(manager.GetFirstWidget(group));
  mark_where_all_on(table, widgets, [](Fl_Menu_Item* copy, auto& widget) {
    set_markup_item_marks(copy, &widget);
  });
}

// The same readers serve one object and a whole category, so a mark added to set_volume_item_marks
// counts in both menus.
void set_category_marks(fvkMainWindow& window, fvkTreeCategory category, Fl_Menu_Item* table) {
  switch (category) {
  case fvkTreeCategory::Volume:
    mark_where_all_on(table, window.VolumeWindow->Volumes, set_volume_item_marks);
    break;
  case fvkTreeCategory::Surface:
    mark_where_all_on(table, window.PolyWindow->Surfaces, set_surface_item_marks);
    break;
  case fvkTreeCategory::Fiducials: set_markup_category_marks(table, *window.FiducialManager); break;
  case fvkTreeCategory::Rulers: set_markup_category_marks(table, *window.RulerManager); break;
  case fvkTreeCategory::Angles: set_markup_category_marks(table, *window.AngleManager); break;
  case fvkTreeCategory::Lines: set_markup_category_marks(table, *window.LineManager); break;
  }
}

// While a line between two fiducials is being made, a left click on a
// fiducial hands its position to the line manager.
void pick_fiducial_for_line(fvkMainWindow& window, fvkMarkupGroup& group, const std::string& label) {
  fvkLineWidgetManager& lines = *window.LineManager;
  vtkOrientedPolygonalHandleRepresentation3D* handle =
      window.FiducialManager->GetFirstWidget(&group)->GetHandleRepresentation();
  if (!handle)
    return;
  double position[3];
  handle->GetWorldPosition(position);
  // PickCount tells which click this is: 0 before the first. A count back at 0 after
  // AddPickedPoint means that the second point came in and the line is complete, so the first
  // message has to be chosen before that call.
  if (lines.PickCount == 0)
    window.status_bar->show_message(label + " is picked as a first point. Now pick the second one!", 15);
  lines.AddPickedPoint(position);
  if (lines.PickCount != 0)
    return;
  window.UpdateTreeLines();
  // The menu bar follows the new line: it is shown, but its end points take no events yet, hence
  // the cleared Dragable mark.
  set_menu_mark(*window.menu_bar, menu_path::line_visibility, true);
  set_menu_mark(*window.menu_bar, menu_path::line_dragable, false);
  window.status_bar->show_message(label + " is picked as a second point!", 15);
}

template <class List>
std::vector<std::string> object_names(const List& list) {
  std::vector<std::string> names;
  for (const auto* object : list)
    names.push_back(object->Name);
  return names;
}

template <class Manager>
std::vector<std::string> markup_labels(const Manager* manager) {
  std::vector<std::string> labels;
  // A null manager yields no labels, and the rebuild then just removes the category.
  if (manager)
    for (fvkMarkupGroup* group : manager->Markups)
      labels.push_back(manager->GetFirstWidget(group)->Label);
  return labels;
}

} // namespace

// Looks at the root's direct children and compares the whole label, so an object named like a
// category is not taken for one.
Fl_Tree_Item* find_tree_category(Fl_Tree& tree, const std::string& label) {
  Fl_Tree_Item* root = tree.root();
  for (int i = 0; root && i < root->children(); ++i)
    if (Fl_Tree_Item* child = root->child(i); child->label() && label == child->label())
      return child;
  return nullptr;
}

// Climbs until the parent is the root: a volume's row gives the Volume row, and a category gives
// itself. The root and a null item belong to no category and give null.
Fl_Tree_Item* tree_category_of(Fl_Tree& tree, Fl_Tree_Item* item) {
  while (item && item->parent() && item->parent() != tree.root())
    item = item->parent();
  return item == tree.root() ? nullptr : item;
}

// Removes the category with its rows and, when there are labels, adds it again, so item pointers
// held from before are no longer valid. An empty list leaves the category out and returns null.
Fl_Tree_Item* rebuild_tree_category(Fle_Tree& tree, const std::string& category,
                                    const std::vector<std::string>& labels, bool select_last) {
  if (Fl_Tree_Item* old = find_tree_category(tree, category)) {
    // remove() deletes the items, and the tree would go on pointing at a deleted one as its focus
    // or callback item; both are cleared first if they lie in the old category.
    if (lies_within(tree.get_item_focus(), old))
      tree.set_item_focus(nullptr);
    if (lies_within(tree.callback_item(), old))
      tree.callback_item(nullptr);
    tree.remove(old);
  }
  Fl_Tree_Item* added = nullptr;
  if (!labels.empty()) {
    added = tree.add(tree.root(), category.c_str());
    Fl_Tree_Item* last = nullptr;
    for (const std::string& label : labels) {
      // The text is taken as one label: with a parent given, FLTK does not split it at slashes.
      last = tree.add(added, label.c_str());
      if (select_last)
        last->deselect();
    }
    if (select_last) {
      // Selecting on the item, not through the tree, runs no callback, so object_tree_cb does not
      // take this for a click.
      last->select();
      tree.show_item_when_drawn(last);
    }
    Fle_Tree::set_item_icons(&tree);
  }
  tree.redraw();
  return added;
}

void object_tree_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window || !window->ObjectTree)
    return;
  Fle_Tree& tree = *window->ObjectTree;
  Fl_Tree_Item* item = tree.callback_item();
  // Opening, closing and deselecting a row reach the callback too and are passed over here.
  if (!item || tree.callback_reason() != FL_TREE_REASON_SELECTED)
    return;
  // Switched off first, so that a click that finds nothing leaves no popup; enable_popup turns it
  // on again.
  tree.context_menu_enabled = false;

  Fl_Tree_Item* category_item = tree_category_of(tree, item);
  fvkTreeCategory category;
  if (!category_item || !category_item->label() ||
      !tree_category_from_label(category_item->label(), category))
    return;
  const bool category_click = item == category_item;
  window->ClickedCategory = category_item->label();
  // An empty label stands for a click on the category's own row.
  window->ClickedLabel = category_click || !item->label() ? "" : item->label();

  const bool right_button = Fl::event_button() == FL_RIGHT_MOUSE;
  if (category_click) {
    select_category(*window, category, item, right_button);
    return;
  }
  switch (category) {
  case fvkTreeCategory::Volume: select_volume(*window, item, right_button); break;
  case fvkTreeCategory::Surface: select_surface(*window, item, right_button); break;
  case fvkTreeCategory::Fiducials: {
    const std::string label = item->label();
    fvkMarkupGroup* group = select_markup(*window, *window->FiducialManager, category, item, right_button);
    // Picking takes a left click on a fiducial that was found; a right click is left to the menu.
    if (group && !right_button && window->LineManager->PickFiducials)
      pick_fiducial_for_line(*window, *group, label);
    break;
  }
  case fvkTreeCategory::Rulers:
    select_markup(*window, *window->RulerManager, category, item, right_button);
    break;
  case fvkTreeCategory::Angles:
    select_markup(*window, *window->AngleManager, category, item, right_button);
    break;
  case fvkTreeCategory::Lines:
    select_markup(*window, *window->LineManager, category, item, right_button);
    break;
  }
}

// Volumes and surfaces pass true, so the last row ends up selected in the tree; the objects' own
// Selected flags are not touched here.
void fvkMainWindow::UpdateTreeVolumes() {
  if (ObjectTree)
    rebuild_tree_category(*ObjectTree, "Volume", object_names(VolumeWindow->Volumes), true);
}

std::string fvkMainWindow::ObjectTreeTooltip(const Fl_Tree_Item* item) {
  // The tree gets mouse events while the window is built and taken down,
  // without the volume view.
  if (!ObjectTree || !VolumeWindow || !item || !item->label() || item->parent() == ObjectTree->root())
    return {};
  // Rows directly under Volume can have a tooltip. The root has no parent and ends at the next
  // test.
  const Fl_Tree_Item* category = item->parent();
  if (!category || !category->label() || std::string(category->label()) != "Volume")
    return {};
  const fvkVolume* volume = VolumeWindow->Volumes.FindByName(item->label());
  return volume ? volume_notes_tooltip(volume->Notes) : std::string();
}

void fvkMainWindow::UpdateTreeSurfaces() {
  if (ObjectTree)
    rebuild_tree_category(*ObjectTree, "Surface", object_names(PolyWindow->Surfaces), true);
}

// The markup rebuilds leave the new items' selection as the tree has it.
void fvkMainWindow::UpdateTreeFiducials() {
  if (ObjectTree)
    rebuild_tree_category(*ObjectTree, "Fiducials", markup_labels(FiducialManager.get()), false);
}
void fvkMainWindow::UpdateTreeRulers() {
  if (ObjectTree)
    rebuild_tree_category(*ObjectTree, "Rulers", markup_labels(RulerManager.get()), false);
}
void fvkMainWindow::UpdateTreeAngles() {
  if (ObjectTree)
    rebuild_tree_category(*ObjectTree, "Angles", markup_labels(AngleManager.get()), false);
}
void fvkMainWindow::UpdateTreeLines() {
  if (ObjectTree)
    rebuild_tree_category(*ObjectTree, "Lines", markup_labels(LineManager.get()), false);
}

} // namespace TVX
