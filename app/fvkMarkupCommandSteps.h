#pragma once

// The steps the fiducial, ruler, angle and line commands take the same way,
// written once over a description of the kind. Only the command sources
// include this header.

#include "ApplicationDialogs.h"
#include "LiveRedrawPause.h"
#include "fvkMainWindow.h"
#include "fvkMarkupCommandRules.h"
#include "fvkMarkupGroup.h"
#include "fvkMarkupParts.h"

#include <vtkProperty.h>

#include <FL/Fl_Widget.H>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TVX {

// What tells one kind's commands from another's.
template <class Manager, class Widget> struct MarkupKind {
  std::unique_ptr<Manager> fvkMainWindow::*manager;
  void (fvkMainWindow::*update_tree)();
  // "Fiducial", as in "Couldn't find any Fiducial!".
  const char* name;
  // The object tree's category label, "Fiducials".
  const char* category;
  const char* all_selected_message;
  const char* all_deleted_message;
  // How long " has been deleted successfully." stays.
  int deleted_seconds;
  // The markup the dialogs start from; null when there is none to read.
  Widget* (*first_widget)(Manager& manager);

  // The parts of a markup that one colour command colours together; the
  // dialog starts from the first. Empty for a markup that has none yet.
  using ColorParts = std::vector<vtkProperty*> (*)(Widget* widget);
};

// The first markup's widget: the one the value and colour dialogs start from.
template <class Manager>
auto first_group_widget(Manager& manager) -> decltype(manager.GetFirstWidget(nullptr)) {
  return manager.Markups.empty() ? nullptr : manager.GetFirstWidget(manager.Markups.front());
}

// Every widget of every selected markup, so that a markup looks the same in
// the four views.
template <class Widget, class Manager, class Action>
void for_selected_widgets(Manager& manager, Action action) {
  for (fvkMarkupGroup* group : manager.Markups)
    if (manager.GetFirstWidget(group)->Selected)
      for (std::size_t i = 0; i < group->Size(); ++i)
        action(group->template Get<Widget>(i));
}

template <class Manager, class Widget>
Manager* markup_manager(fvkMainWindow& window, const MarkupKind<Manager, Widget>& kind) {
  return (window.*kind.manager).get();
}

template <class Manager, class Widget>
void post_no_markup(fvkMainWindow& window, const MarkupKind<Manager, Widget>& kind) {
  post_message(window, std::string("Couldn't find any ") + kind.name + "!", 8);
}

// Nothing to act on: the message, and false.
template <class Manager, class Widget>
bool has_markups(fvkMainWindow& window, const MarkupKind<Manager, Widget>& kind) {
  Manager* manager = markup_manager(window, kind);
  if (manager && !manager->Markups.empty())
    return true;
  post_no_markup(window, kind);
  return false;
}

// What a toggle does to its picked entry when the kind has no markup.
enum class EmptyListMark {
  NotChecked, // the toggle runs on the empty list
  MarkOn,     // the mark goes back on, the state a new markup starts in
  MarkOff,
  AsToggled,
};

template <class Manager, class Widget, class On, class Off>
void run_markup_toggle(Fl_Widget* widget, void* data, const MarkupKind<Manager, Widget>& kind,
                       EmptyListMark empty, On on_action, Off off_action) {
  fvkMainWindow* window = command_window(data);
  bool on = false;
  if (!window || !picked_mark(widget, on))
    return;
  Manager* manager = markup_manager(*window, kind);
  if (!manager)
    return;
  if (empty != EmptyListMark::NotChecked && manager->Markups.empty()) {
    if (empty != EmptyListMark::AsToggled)
      set_picked_mark(widget, empty == EmptyListMark::MarkOn);
    post_no_markup(*window, kind);
    return;
  }
  if (on)
    on_action(*window, *manager);
  else
    off_action(*window, *manager);
  manager->Render();
}

// The usual toggle: a manager setter given the new mark, a message for each
// state, and optionally a menu bar entry whose mark follows.
template <class Manager, class Widget> struct MarkupSwitch {
  void (Manager::*set)(int on);
  const char* on_message;
  const char* off_message;
  Fl_Callback* follow_mark = nullptr;
  int on_seconds = 8;
};

template <class Manager, class Widget>
void run_markup_switch(Fl_Widget* widget, void* data, const MarkupKind<Manager, Widget>& kind,
                       EmptyListMark empty, const MarkupSwitch<Manager, Widget>& toggle) {
  const auto apply = [&toggle](bool on) {
    return [&toggle, on](fvkMainWindow& window, Manager& manager) {
      (manager.*toggle.set)(on);
      if (toggle.follow_mark)
        set_command_mark(window, toggle.follow_mark, on);
      post_message(window, on ? toggle.on_message : toggle.off_message, on ? toggle.on_seconds : 8);
    };
  };
  run_markup_toggle(widget, data, kind, empty, apply(true), apply(false));
}

// One value a value dialog edits on a markup: how it is read from a widget
// and set on one.
template <class Widget> struct MarkupValue {
  double (*read)(Widget* widget);
  void (*apply)(Widget* widget, double value);
};

// The opacity of a markup whose points, line and label fade together, as
// its dialog shows it: the points' opacity (1 opaque); every part takes the
// value.
template <class Widget>
const MarkupValue<Widget> parts_opacity{
    [](Widget* widget) {
      const std::vector<vtkProperty*> points = point_parts(widget);
      return points.empty() ? 1.0 : points.front()->GetOpacity();
    },
    [](Widget* widget, double value) {
      for (const std::vector<vtkProperty*>& parts :
           {point_parts(widget), line_parts(widget), label_parts(widget)})
        for (vtkProperty* part : parts)
          part->SetOpacity(value);
    }};

// A value dialog's live change: applied to the selected markups, rendered,
// then the pause.
template <class Manager, class Widget>
void apply_live_value(void* data, const MarkupKind<Manager, Widget>& kind,
                      const MarkupValue<Widget>& edited, double value) {
  fvkMainWindow* window = command_window(data);
  Manager* manager = window ? markup_manager(*window, kind) : nullptr;
  if (!manager)
    return;
  for_selected_widgets<Widget>(*manager, [&](Widget* widget) { edited.apply(widget, value); });
  manager->Render();
  pause_after_live_redraw();
}

// The markup a dialog starts from, after the list was checked; null, with
// the message posted, when there is none to read.
template <class Manager, class Widget>
Widget* markup_to_start_from(fvkMainWindow* window, const MarkupKind<Manager, Widget>& kind) {
  if (!window || !has_markups(*window, kind))
    return nullptr;
  Widget* first = kind.first_widget(*markup_manager(*window, kind));
  if (!first)
    post_no_markup(*window, kind);
  return first;
}

// Checks the list, reads the start value from the first markup and runs the
// value dialog, whose slider reports to changed. Cancel gives each selected
// markup back the value it had.
template <class Manager, class Widget>
void run_markup_value_command(void* data, const MarkupKind<Manager, Widget>& kind,
                              const char* title, const MarkupValueRange& range,
                              const MarkupValue<Widget>& edited, MarkupValueChanged changed,
                              const char* message) {
  fvkMainWindow* window = command_window(data);
  Widget* first = markup_to_start_from(window, kind);
  if (!first)
    return;
  Manager* manager = markup_manager(*window, kind);
  std::map<Widget*, double> before;
  for_selected_widgets<Widget>(*manager,
                               [&](Widget* widget) { before[widget] = edited.read(widget); });
  if (run_markup_value_dialog(*window, title, range.label, edited.read(first), range.minimum,
                              range.maximum, range.step, changed, message))
    return;
  for_selected_widgets<Widget>(*manager, [&](Widget* widget) {
    if (auto kept = before.find(widget); kept != before.end())
      edited.apply(widget, kept->second);
  });
  manager->Render();
}

// Checks the list, starts the colour dialog from the first markup's colour
// and on OK sets the chosen colour on the selected markups.
template <class Manager, class Widget>
void run_markup_color_command(void* data, const MarkupKind<Manager, Widget>& kind,
                              const char* title,
                              typename MarkupKind<Manager, Widget>::ColorParts parts,
                              const char* message) {
  fvkMainWindow* window = command_window(data);
  Widget* first = markup_to_start_from(window, kind);
  if (!first)
    return;
  double rgb[3] = {1, 1, 1};
  if (const std::vector<vtkProperty*> start = parts(first); !start.empty())
    start.front()->GetColor(rgb);
  if (!run_markup_color_dialog(title, rgb))
    return;
  Manager* manager = markup_manager(*window, kind);
  for_selected_widgets<Widget>(*manager, [&](Widget* widget) {
    for (vtkProperty* part : parts(widget))
      part->SetColor(rgb);
  });
  manager->Render();
  post_message(*window, message, 8);
}

// Change Label Text...: on the markup clicked last in the tree; the first
// word of its label stays, the rest is edited. after_render runs once the
// manager has rendered (the angle's views redraw there).
template <class Manager, class Widget>
void change_markup_label(void* data, const MarkupKind<Manager, Widget>& kind,
                         void (*after_render)(fvkMainWindow&) = nullptr) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  const std::string label = clicked_markup_label(*window, kind.category);
  if (label.empty() || !has_markups(*window, kind))
    return;
  Manager* manager = markup_manager(*window, kind);
  fvkMarkupGroup* group = manager->FindMarkup(label);
  if (!group)
    return;
  std::string text = editable_label_text(label);
  if (label_dialog(text) != 1)
    return;
  // The dialog's loop may have run other commands: find the markup again.
  group = manager->FindMarkup(label);
  if (!group)
    return;
  const std::string new_label = changed_markup_label(label, text);
  manager->SetMarkupLabel(group, new_label);
  relabel_tree_item(*window, kind.category, label, new_label);
  rename_clicked_markup(*window, kind.category, new_label);
  manager->Render();
  if (after_render)
    after_render(*window);
  post_message(*window, new_label + " has been updated successfully.", 8);
}

template <class Manager, class Widget>
void select_all_markups(void* data, const MarkupKind<Manager, Widget>& kind) {
  fvkMainWindow* window = command_window(data);
  if (!window || !has_markups(*window, kind))
    return;
  markup_manager(*window, kind)->SetAllSelected(1);
  select_tree_category(*window, kind.category);
  post_message(*window, kind.all_selected_message, 8);
}

// Takes a markup out of its list and all four views, destroys it, and
// rebuilds the kind's tree category; the tree's last click no longer
// names it.
template <class Manager, class Widget>
void remove_markup(fvkMainWindow& window, const MarkupKind<Manager, Widget>& kind,
                   fvkMarkupGroup* group) {
  Manager* manager = markup_manager(window, kind);
  const std::string label = manager->GetFirstWidget(group)->Label;
  manager->DisableMarkup(group);
  manager->RemoveMarkup(group);
  delete group;
  manager->Render();
  (window.*kind.update_tree)();
  forget_clicked_markup(window, kind.category, label);
  post_message(window, label + " has been deleted successfully.", kind.deleted_seconds);
}

// Delete, from the popup of a markup's tree item: that markup, after asking.
template <class Manager, class Widget>
void delete_clicked_markup(void* data, const MarkupKind<Manager, Widget>& kind) {
  fvkMainWindow* window = command_window(data);
  if (!window)
    return;
  const std::string label = clicked_markup_label(*window, kind.category);
  if (label.empty() || !has_markups(*window, kind) || !confirm_markup_delete())
    return;
  if (fvkMarkupGroup* group = markup_manager(*window, kind)->FindMarkup(label))
    remove_markup(*window, kind, group);
}

template <class Manager, class Widget>
void delete_last_markup(void* data, const MarkupKind<Manager, Widget>& kind) {
  fvkMainWindow* window = command_window(data);
  if (!window || !has_markups(*window, kind) || !confirm_markup_delete())
    return;
  // The question's loop may have emptied the list meanwhile.
  Manager* manager = markup_manager(*window, kind);
  if (!manager->Markups.empty())
    remove_markup(*window, kind, manager->Markups.back());
}

template <class Manager, class Widget>
void delete_all_markups(void* data, const MarkupKind<Manager, Widget>& kind) {
  fvkMainWindow* window = command_window(data);
  if (!window || !has_markups(*window, kind) || !confirm_markup_delete())
    return;
  Manager* manager = markup_manager(*window, kind);
  manager->RemoveAll();
  manager->Render();
  (window->*kind.update_tree)();
  forget_clicked_markups(*window, kind.category);
  post_message(*window, kind.all_deleted_message, 8);
}

} // namespace TVX
