#include "FltkTestKit.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros

#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// Where on an item's row a click lands.
enum class Spot { Label, Icon, OpenBox, RowStart, BelowLast };
// The popup's items as the click finds them.
enum class Menu { Set, Null, Disabled, SetByCallback };

const char* spot_name(Spot spot) {
  switch (spot) {
  case Spot::Label: return "label";
  case Spot::Icon: return "icon";
  case Spot::OpenBox: return "open box";
  case Spot::RowStart: return "row left of the indentation";
  case Spot::BelowLast: return "below the last item";
  }
  return "?";
}

Fl_Menu_Item popup_items[] = {{"Pick"}, {nullptr}};

// A shown tree with two categories of two and one leaf, item icons set, in
// the object tree's selection mode.
struct TreeFixture {
  Fl_Double_Window window{300, 300};
  Fle_Tree* tree;
  // Each callback's item label and reason, in order.
  std::vector<std::pair<std::string, int>> calls;
  bool menu_by_callback = false;

  TreeFixture() {
    ensure_display();
    tree = new Fle_Tree(0, 0, 250, 270);
    window.end();
    tree->showroot(0);
    tree->selectmode(FL_TREE_SELECT_SINGLE);
    tree->when(FL_WHEN_CHANGED);
    for (const char* path : {"Volume/v1", "Volume/v2", "Surface/s1", "Surface/s2", "leaf"})
      tree->add(path);
    Fle_Tree::set_item_icons(tree);
    tree->callback(record, this);
    window.show();
    // Items learn their place on the screen when the tree draws them.
    run_until([&] { return item("leaf")->y() > 0; }, 5);
  }

  static void record(Fl_Widget* widget, void* data) {
    auto* self = static_cast<TreeFixture*>(data);
    auto* tree = static_cast<Fle_Tree*>(widget);
    self->calls.emplace_back(tree->callback_item()->label(), tree->callback_reason());
    if (self->menu_by_callback && tree->callback_reason() == FL_TREE_REASON_SELECTED)
      tree->set_context_menu(popup_items);
  }

  Fl_Tree_Item* item(const char* path) { return tree->find_item(path); }

  // A point of the spot on the item's row, checked against FLTK's own idea
  // of labels and open boxes.
  std::pair<int, int> point(Fl_Tree_Item* it, Spot spot) {
    const int row_y = it->y() + it->h() / 2;
    auto on = [&](int x, bool label, bool open_box) {
      Fl::e_x = x;
      Fl::e_y = row_y;
      return !it->event_on_label(tree->prefs()) == !label &&
             !it->event_on_collapse_icon(tree->prefs()) == !open_box;
    };
    switch (spot) {
    case Spot::Label:
      return {it->label_x() + 5, row_y};
    case Spot::Icon: {
      const int x = it->label_x() - tree->prefs().labelmarginleft() - 3;
      EXPECT_TRUE(on(x, false, false));
      return {x, row_y};
    }
    case Spot::OpenBox:
      for (int x = it->x(); x < it->label_x(); ++x)
        if (on(x, false, true))
          return {x, row_y};
      ADD_FAILURE() << "no open box on " << it->label();
      return {0, row_y};
    case Spot::RowStart:
      EXPECT_GT(it->x(), tree->x() + 4) << "the item must be indented";
      EXPECT_TRUE(on(tree->x() + 3, false, false));
      return {tree->x() + 3, row_y};
    case Spot::BelowLast: {
      Fl_Tree_Item* last = tree->last_visible_item();
      return {it->label_x() + 5, last->y() + last->h() + 20};
    }
    }
    return {0, 0};
  }
};

struct ClickCase {
  int button;
  Spot spot;
  const char* path;
  bool preselected;
  Menu menu;
  // The clicked item's callback reason, or -1 for no callback on it.
  int reason;
  bool selected_after;
  bool popup;
};

std::ostream& operator<<(std::ostream& out, const ClickCase& c) {
  return out << (c.button == FL_LEFT_MOUSE ? "left" : "right") << " on the "
             << spot_name(c.spot) << " of " << c.path
             << (c.preselected ? " (selected)" : " (not selected)") << ", menu "
             << static_cast<int>(c.menu);
}

class FleTreeClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(FleTreeClicks, SelectionCallbackAndPopup) {
  const ClickCase& c = GetParam();
  TreeFixture f;
  Fl_Tree_Item* target = f.item(c.path);
  ASSERT_NE(target, nullptr);
  f.tree->deselect_all(nullptr, 0);
  if (c.preselected)
    f.tree->select(target, 0);
  f.tree->set_context_menu(c.menu == Menu::Set || c.menu == Menu::Disabled ? popup_items
                                                                           : nullptr);
  f.tree->enable_context_menu(c.menu != Menu::Disabled);
  f.menu_by_callback = c.menu == Menu::SetByCallback;
  const auto [x, y] = f.point(target, c.spot);

  bool popup = false, looked = false;
  run_later(0.15, [&] {
    looked = true;
    popup = Fl::grab() != nullptr;
    if (popup) {
      Fl::e_keysym = FL_Escape;
      Fl::e_state = 0;
      Fl::handle(FL_KEYBOARD, Fl::grab());
    }
  });
  const int result = send_mouse(*f.tree, FL_PUSH, x, y, c.button);
  send_mouse(*f.tree, FL_RELEASE, x, y, c.button);
  ASSERT_TRUE(run_until([&] { return looked; }, 5.0));

  EXPECT_EQ(popup, c.popup);
  EXPECT_EQ(target->is_selected() != 0, c.selected_after);
  int reason = -1;
  for (const auto& [label, call_reason] : f.calls)
    if (label == target->label())
      reason = call_reason;
  EXPECT_EQ(reason, c.reason);
  if (c.button == FL_RIGHT_MOUSE && c.spot != Spot::BelowLast) {
    EXPECT_EQ(f.tree->get_item_focus(), target);
  }
  if (c.button == FL_RIGHT_MOUSE && c.spot == Spot::Label) {
    EXPECT_EQ(result, 1);
  }
}

constexpr int L = FL_LEFT_MOUSE, R = FL_RIGHT_MOUSE;
constexpr int SEL = FL_TREE_REASON_SELECTED, DESEL = FL_TREE_REASON_DESELECTED, NONE = -1;

INSTANTIATE_TEST_SUITE_P(
    Table, FleTreeClicks,
    ::testing::Values(
        ClickCase{L, Spot::Label, "Volume/v1", false, Menu::Set, SEL, true, false},
        // Reported again, so that the object tree re-selects what it names.
        ClickCase{L, Spot::Label, "Volume/v1", true, Menu::Set, SEL, true, false},
        // Clicks on the item beside its label select nothing and must
        // deselect nothing; left of the item FLTK finds no item and
        // deselects, telling the callback.
        ClickCase{L, Spot::Icon, "Volume/v1", true, Menu::Set, NONE, true, false},
        ClickCase{L, Spot::RowStart, "Volume/v1", true, Menu::Set, DESEL, false, false},
        ClickCase{L, Spot::OpenBox, "Volume", true, Menu::Set, FL_TREE_REASON_CLOSED, true,
                  false},
        ClickCase{L, Spot::BelowLast, "Volume/v1", true, Menu::Set, DESEL, false, false},
        ClickCase{R, Spot::Label, "Volume/v1", false, Menu::Set, SEL, true, true},
        ClickCase{R, Spot::Label, "Volume/v1", true, Menu::Set, SEL, true, true},
        ClickCase{R, Spot::Label, "Volume/v2", false, Menu::Null, SEL, true, false},
        ClickCase{R, Spot::Label, "Volume/v2", false, Menu::Disabled, SEL, true, false},
        ClickCase{R, Spot::Label, "Surface/s1", false, Menu::SetByCallback, SEL, true, true},
        ClickCase{R, Spot::Icon, "Volume/v1", true, Menu::Set, NONE, true, false},
        ClickCase{R, Spot::RowStart, "Volume/v1", true, Menu::Set, DESEL, false, false},
        ClickCase{R, Spot::OpenBox, "Surface", true, Menu::Set, NONE, true, false},
        ClickCase{R, Spot::BelowLast, "leaf", true, Menu::Set, DESEL, false, false}));

TEST(FleTree, RightClickOnALabelSelectsThatItemAlone) {
  TreeFixture f;
  f.tree->select(f.item("Volume/v1"), 0);
  f.tree->set_context_menu(nullptr);
  const auto [x, y] = f.point(f.item("Surface/s2"), Spot::Label);
  send_mouse(*f.tree, FL_PUSH, x, y, FL_RIGHT_MOUSE);
  EXPECT_FALSE(f.item("Volume/v1")->is_selected());
  EXPECT_TRUE(f.item("Surface/s2")->is_selected());
}

// Folder pixels: a tab of 4 and 6 over 8 full rows of 11; a square: 5 by 5.
constexpr int folder_pixels = 4 + 6 + 8 * 11, square_pixels = 25;

TEST(FleTree, ItemIconsAreFoldersForParentsAndSquaresForLeaves) {
  TreeFixture f;
  const Pixel teal{0x4e, 0xc4, 0xcb};
  EXPECT_EQ(count_pixels(capture_widget(*f.tree), teal), 2 * folder_pixels + 5 * square_pixels);
  EXPECT_EQ(f.item("Volume")->usericon()->h(), 11);
  EXPECT_EQ(f.item("leaf")->usericon()->h(), 5);

  // A leaf that gets a child keeps its square until the icons are set again.
  f.tree->add("leaf/child");
  EXPECT_EQ(f.item("leaf")->usericon()->h(), 5);
  EXPECT_EQ(f.item("leaf/child")->usericon(), nullptr);
  EXPECT_EQ(Fle_Tree::set_item_icons(f.tree), nullptr);
  EXPECT_EQ(f.item("leaf")->usericon(), f.item("Volume")->usericon());
  EXPECT_EQ(f.item("leaf/child")->usericon(), f.item("Volume/v1")->usericon());
}

} // namespace
