#pragma once

// A shown main window for driving the MARKUPS commands as the user does:
// through the menu bar's entries and the tree's popup tables, answering
// their dialogs with real clicks.

#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Dialog.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "fvkMainWindow.h"
#include "fvkObjectTree.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkTreePopupMenus.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ScratchHome.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <gtest/gtest.h>

// Last: the tree header brings in Xlib.
#include "Fle_Tree.h"

#include <functional>
#include <memory>
#include <string>

namespace TVX::testing {

// The first widget of type T inside a widget, or null.
template <typename T> T* first_widget_of(Fl_Widget* root) {
  const std::vector<T*> found = all_of<T>(root);
  return found.empty() ? nullptr : found.front();
}

inline void click_centre(Fl_Widget& widget) {
  send_click(widget, widget.x() + widget.w() / 2, widget.y() + widget.h() / 2);
}

enum class Answer { ok, cancel };

class MarkupCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fl_Group::current(nullptr);
    main = std::make_unique<fvkMainWindow>(0, nullptr, 1400, 900);
    main->show();
    ASSERT_TRUE(run_until(
        [&] {
          return main->SliceViews->Axial->Interactor->shown() &&
                 main->VolumeWindow->Interactor->visible();
        },
        5));
  }
  void TearDown() override {
    if (main)
      main->hide();
  }

  // The status bar's message.
  std::string message() const { return main->status_bar->message_box->text; }
  void clear_message() { main->status_bar->show_message("", 100); }

  // Picks the menu bar's first entry with this callback, toggling a check
  // entry as FLTK does.
  void pick(Fl_Callback* callback) {
    const int index = main->menu_bar->find_index(callback);
    ASSERT_GE(index, 0) << "no menu bar entry runs this command";
    main->menu_bar->picked(&main->menu_bar->menu()[index]);
  }
  bool mark(Fl_Callback* callback) const {
    const int index = main->menu_bar->find_index(callback);
    return index >= 0 && main->menu_bar->menu()[index].value();
  }
  // Picks the entry of the text in a tree popup table of the category,
  // through a popup menu as the tree shows it.
  void pick_popup(fvkTreeCategory category, bool category_table, const char* text) {
    Fl_Menu_Item* table = tree_popup_menu(category, category_table, main.get());
    // The tables live as long as the program and keep the main window they
    // were built with; an earlier test's window is gone.
    for (Fl_Menu_Item* item = table; item->text; ++item)
      item->user_data(main.get());
    Fl_Menu_Item* entry = tree_popup_entry(table, text);
    ASSERT_NE(entry, nullptr) << text;
    Fl_Group::current(nullptr);
    Fl_Menu_Button popup(0, 0, 0, 0);
    popup.menu(table);
    popup.picked(entry);
  }

  // A left click on the label of the tree item of the category, or on the
  // category itself when label is empty, as the user gives it.
  void click_tree_item(const char* category, const std::string& label = "") {
    Fle_Tree& tree = *main->ObjectTree;
    Fl_Tree_Item* item = find_tree_category(tree, category);
    for (int i = 0; item && !label.empty() && i <= item->children(); ++i) {
      ASSERT_LT(i, item->children()) << "no item " << label << " under " << category;
      if (item->child(i)->label() && label == item->child(i)->label()) {
        item = item->child(i);
        break;
      }
    }
    ASSERT_NE(item, nullptr) << "no category " << category;
    tree.show_item(item); // the right bar's tree is short: scroll the item into view
    tree.redraw();
    // Before its first draw an item has no place, and a click would miss it.
    ASSERT_TRUE(run_until([&] { return !tree.damage() && item->label_w() > 0; }, 20))
        << "the tree was not drawn";
    send_click(tree, item->label_x() + 3, item->label_y() + item->label_h() / 2);
  }
  // The labels of the tree items of a category; empty without the category.
  std::vector<std::string> tree_labels(const char* category) const {
    std::vector<std::string> labels;
    if (Fl_Tree_Item* item = find_tree_category(*main->ObjectTree, category))
      for (int i = 0; i < item->children(); ++i)
        labels.push_back(item->child(i)->label());
    return labels;
  }

  // Answers the next dialog of the application: edit sees it laid out,
  // then OK (Yes) or Cancel (No) is clicked. Returns whether one came.
  bool answered() const { return answered_; }
  void answer_next(Answer answer, std::function<void(Fle_Dialog&)> edit = {}) {
    answer_ = answer;
    edit_ = std::move(edit);
    answered_ = false;
    tries_ = 0;
    poll_later();
  }

  ScratchHome home;
  std::unique_ptr<fvkMainWindow> main;

private:
  // The wait may outlive the test that started it: it stops when the
  // fixture is gone.
  void poll_later() {
    run_later(0.02, [this, alive = std::weak_ptr<char>(alive_)] {
      if (!alive.expired())
        try_answer();
    });
  }
  void try_answer() {
    auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
    if (!dialog || dialog->ok_button->x() == 0) {
      if (++tries_ <= 1500) // 30 s, then no dialog came
        poll_later();
      return;
    }
    if (edit_)
      edit_(*dialog);
    answered_ = true;
    click_centre(answer_ == Answer::ok ? *dialog->ok_button : *dialog->cancel_button);
  }

  Answer answer_ = Answer::ok;
  std::function<void(Fle_Dialog&)> edit_;
  bool answered_ = false;
  int tries_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace TVX::testing
