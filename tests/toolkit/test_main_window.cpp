/*
 * Checks the main window's frame, which arranges a menu, top, left, right and status bar around a
 * central area, and the menu bar that can show and hide those bars. Layout tests change bar
 * visibility or margins, resize the window to trigger the layout, then compare rectangles. Menu
 * tests send real presses and keys; a popup runs its own event loop, so the keys that answer it
 * have to be arranged before the press that opens it. The table behind the bar menu is shared, so
 * a test that changes a mark there must put it back.
 */
#include "Fle_Box.h"
#include "Fle_MainWindow.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_ToolBar.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>

#include <gtest/gtest.h>

#include <array>

using namespace TVX;
using namespace TVX::testing;

namespace {

void set_shown(Fl_Widget& bar, bool shown) {
  if (shown)
    bar.show();
  else
    bar.hide();
}

} // namespace

TEST(FleMainWindow, ConstructionBuildsTheFrameWithEveryBarHidden) {
  Fle_MainWindow window(800, 600);
  // Children are drawn in this order, so the background comes first and the bars lie over the
  // central area. Adding a widget to the frame shifts these indexes.
  ASSERT_EQ(window.children(), 7);
  EXPECT_EQ(window.child(0), window.background);
  EXPECT_EQ(window.child(1), window.central_window);
  EXPECT_EQ(window.child(2), window.top_bar);
  EXPECT_EQ(window.child(3), window.left_bar);
  EXPECT_EQ(window.child(4), window.right_bar);
  EXPECT_EQ(window.child(5), window.status_bar);
  EXPECT_EQ(window.child(6), window.menu_bar);
  for (Fl_Widget* bar : {static_cast<Fl_Widget*>(window.menu_bar),
                         static_cast<Fl_Widget*>(window.top_bar),
                         static_cast<Fl_Widget*>(window.left_bar),
                         static_cast<Fl_Widget*>(window.right_bar),
                         static_cast<Fl_Widget*>(window.status_bar)})
    EXPECT_FALSE(bar->visible());
  EXPECT_EQ(window.color(), fl_rgb_color(41, 57, 85));
  EXPECT_EQ(window.background->color(), fl_rgb_color(41, 57, 85));
  EXPECT_EQ(window.resizable(), window.central_window);
  EXPECT_EQ(window.user_data(), &window);
  EXPECT_EQ(window.top_bar->box(), FL_BORDER_FRAME);
  EXPECT_EQ(window.top_bar->color(), fl_rgb_color(214, 219, 233));
  // The menu bar reaches one pixel past the window on either side: from -1, a width of 802 ends at
  // 801.
  EXPECT_EQ(geometry(*window.menu_bar), (Geometry{-1, 0, 802, 25}));
  EXPECT_EQ(window.menu_bar->context_menu, Fle_MainWindow::bar_toggle_menu);
  EXPECT_EQ(Fl_Group::current(), nullptr);

  int X, Y, W, H;
  Fl::screen_work_area(X, Y, W, H);
  // Half the window's own 800 by 600 is taken off the middle of the work area, which centres it.
  EXPECT_EQ(window.x(), X + W / 2 - 400);
  EXPECT_EQ(window.y(), Y + H / 2 - 300);
}

TEST(FleMainWindow, RelayoutPlacesTheCentralAreaFromTheShownBars) {
  struct Case {
    bool menu, top, left, right, status;
    std::array<int, 4> margins; // left, right, top, bottom
    Geometry central;
  };
  const int W = 800, H = 600;
  // In the third case the left margin gives x = 3, the menu bar and top margin give y = 25 + 7 =
  // 32, and the height is 600 - 25 - 7 - 11 - 22 = 535. With every bar shown, the menu and top
  // bars take 25 each and each side bar takes 25 of the width.
  const Case cases[] = {
      {false, false, false, false, false, {0, 0, 0, 0}, {0, 0, W, H}},
      {true, false, false, false, true, {0, 0, 0, 0}, {0, 25, W, H - 25 - 22}},
      {true, false, false, false, true, {3, 5, 7, 11}, {3, 32, W - 8, H - 25 - 7 - 11 - 22}},
      {true, true, true, true, true, {0, 0, 0, 0}, {25, 50, W - 50, H - 50 - 22}},
      {true, true, false, true, true, {0, 0, 0, 0}, {0, 50, W - 25, H - 50 - 22}},
  };
  for (const Case& c : cases) {
    // A new window per case starts with its bars hidden, so nothing carries over from the case
    // before.
    Fle_MainWindow window(W, H);
    set_shown(*window.menu_bar, c.menu);
    set_shown(*window.top_bar, c.top);
    set_shown(*window.left_bar, c.left);
    set_shown(*window.right_bar, c.right);
    set_shown(*window.status_bar, c.status);
    window.margin_left = c.margins[0];
    window.margin_right = c.margins[1];
    window.margin_top = c.margins[2];
    window.margin_bottom = c.margins[3];
    // Showing a bar or setting a margin is followed by this call to run the layout; the size
    // itself does not change.
    window.size(W, H);
    const Geometry central = geometry(*window.central_window);
    EXPECT_EQ(central, c.central);
    // Hidden side bars still follow the central area's y and height.
    EXPECT_EQ(window.left_bar->y(), central.y);
    EXPECT_EQ(window.left_bar->h(), central.h);
    // The right margin lies between the central area and the right bar, so the bar starts after
    // both.
    EXPECT_EQ(window.right_bar->x(), central.x + central.w + c.margins[1]);
    EXPECT_EQ(window.top_bar->y(), c.menu ? 25 : 0);
    if (c.status) {
      EXPECT_EQ(window.status_bar->y(), H - 22);
    }
  }
}

TEST(FleMainWindow, TogglingTheLeftBarMovesAndWidensTheCentralArea) {
  Fle_MainWindow window(800, 600);
  // Shown directly, the bar still needs the resize below to take its 25 pixels; the toggle further
  // down lays the window out by itself.
  window.left_bar->show();
  window.size(800, 600);
  const Geometry before = geometry(*window.central_window);
  window.toggle_left_bar();
  EXPECT_FALSE(window.left_bar->visible());
  const Geometry after = geometry(*window.central_window);
  EXPECT_EQ(after.x, before.x - 25);
  EXPECT_EQ(after.w, before.w + 25);
  window.toggle_left_bar();
  EXPECT_EQ(geometry(*window.central_window), before);
}

TEST(FleMainWindow, CtrlShiftMTogglesTheMenuBar) {
  Fle_MainWindow window(400, 300);
  EXPECT_EQ(send_key(window, 'm', FL_CTRL | FL_SHIFT, "m"), 1);
  EXPECT_TRUE(window.menu_bar->visible());
  EXPECT_EQ(window.central_window->y(), 25);
  // Extra modifiers do not matter: with Alt held as well, the shortcut still works and hides the
  // bar again.
  EXPECT_EQ(send_key(window, 'm', FL_CTRL | FL_SHIFT | FL_ALT, "m"), 1);
  EXPECT_FALSE(window.menu_bar->visible());

  // Calling the handler directly reads the modifiers from FLTK's event state. Neither Ctrl nor
  // Shift alone is enough, and a result of 0 leaves the key to others.
  Fl::e_state = 0;
  EXPECT_EQ(window.on_keyboard('m'), 0);
  Fl::e_state = FL_CTRL;
  EXPECT_EQ(window.on_keyboard('m'), 0);
  Fl::e_state = FL_SHIFT;
  EXPECT_EQ(window.on_keyboard('m'), 0);
  EXPECT_FALSE(window.menu_bar->visible());
}

TEST(FleMainWindow, BarMenuCallbackMatchesWholeLabelsOnly) {
  Fle_MainWindow window(400, 300);
  // The tabs are part of the label that is compared, so the second entry looks alike on screen but
  // matches no bar. The null label ends the table, as FLTK requires.
  Fl_Menu_Item items[] = {{"\tTopBar\t"}, {"TopBar"}, {"\tStatusBar\t"}, {nullptr}};
  Fl_Menu_Button menu(0, 0, 0, 0);
  // The menu has no items yet, so nothing is picked; neither this nor a null menu may change a
  // bar.
  Fle_MainWindow::bar_menu_callback(&menu, &window);
  Fle_MainWindow::bar_menu_callback(nullptr, &window);
  EXPECT_FALSE(window.top_bar->visible()) << "no item picked";

  menu.menu(items);

  menu.value(0);
  Fle_MainWindow::bar_menu_callback(&menu, &window);
  EXPECT_TRUE(window.top_bar->visible());
  menu.value(1);
  Fle_MainWindow::bar_menu_callback(&menu, &window);
  EXPECT_TRUE(window.top_bar->visible()) << "a label without its tabs changes nothing";
  menu.value(2);
  // Without a window the pick must be ignored, and the same pick then works once the window is
  // passed.
  Fle_MainWindow::bar_menu_callback(&menu, nullptr);
  EXPECT_FALSE(window.status_bar->visible());
  Fle_MainWindow::bar_menu_callback(&menu, &window);
  EXPECT_TRUE(window.status_bar->visible());
}

TEST(FleMainWindow, BeginAndEndFillTheCentralArea) {
  Fle_MainWindow window(400, 300);
  // On this window begin() opens the central area, not the window itself; begin_window() is the
  // way to add a widget to the frame.
  window.begin();
  auto* in_central = new Fle_Box(0, 0, 10, 10);
  window.end();
  EXPECT_EQ(in_central->parent(), window.central_window);
  EXPECT_EQ(Fl_Group::current(), nullptr);
  window.begin_window();
  auto* in_window = new Fle_Box(0, 0, 10, 10);
  window.end_window();
  EXPECT_EQ(in_window->parent(), &window);
}

TEST(FleMainWindow, ColourGoesToTheCentralAreaToo) {
  Fle_MainWindow window(400, 300);
  window.color(0, 0, 0);
  EXPECT_EQ(window.color(), FL_BLACK);
  EXPECT_EQ(window.central_window->color(), FL_BLACK);
  EXPECT_EQ(window.central_window->background->color(), FL_BLACK);
  // The overload taking an FLTK colour must reach the background and central area just as the one
  // with three components does.
  window.color(FL_RED);
  EXPECT_EQ(window.background->color(), FL_RED);
  EXPECT_EQ(window.central_window->color(), FL_RED);
}

TEST(FleMenuBar, RightPressOpensNothingWithoutAnEnabledMenuAndIsTaken) {
  Fle_MainWindow window(400, 300);
  Fle_MenuBar& bar = *window.menu_bar;
  bar.show();
  window.show();
  bar.context_menu_enabled = false;
  // The press returns 1 although no menu opens, so it does not travel on to another widget. Were a
  // popup opened here, its loop would hold the test.
  EXPECT_EQ(send_mouse(bar, FL_PUSH, 10, 10, FL_RIGHT_MOUSE), 1);
  EXPECT_EQ(send_mouse(bar, FL_RELEASE, 10, 10, FL_RIGHT_MOUSE), 1);
  bar.context_menu_enabled = true;
  bar.context_menu = nullptr;
  EXPECT_EQ(send_mouse(bar, FL_PUSH, 10, 10, FL_RIGHT_MOUSE), 1);
  EXPECT_TRUE(window.top_bar->visible() == false);
}

TEST(FleMenuBar, RightClickMenuTogglesTheBarPicked) {
  Fle_MainWindow window(400, 300);
  window.menu_bar->show();
  window.size(400, 300);
  window.show();
  ASSERT_TRUE(run_until([&] { return window.visible() && !window.damage(); }, 5)) << "not drawn";

  // Pick the second entry ("TopBar") with the keyboard once the popup is up.
  auto key_to_menu = [](int key) {
    // While a popup is up it holds the grab, so keys go there; without one they go to the first
    // window.
    Fl::e_keysym = key;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, Fl::grab() ? Fl::grab() : Fl::first_window());
  };
  // This has to exist before the press below, which does not return until the menu has closed. The
  // first Down reaches the first entry, the second reaches TopBar.
  WhenPopupUp pick([&] {
    key_to_menu(FL_Down);
    key_to_menu(FL_Down);
    key_to_menu(FL_Enter);
  });
  auto escape = [](void*) {
    Fl::e_keysym = FL_Escape;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, Fl::grab() ? Fl::grab() : Fl::first_window());
  };
  Fl::add_timeout(5.0 * wait_scale(), escape); // bound, should the pick fail
  send_mouse(*window.menu_bar, FL_PUSH, 20, 10, FL_RIGHT_MOUSE);
  // Left pending, the timeout would send Escape into whichever test runs five seconds later.
  Fl::remove_timeout(escape);
  EXPECT_TRUE(pick.ran()) << "no popup";

  EXPECT_TRUE(window.top_bar->visible());
  EXPECT_FALSE(Fle_MainWindow::bar_toggle_menu[1].value()) << "FLTK flips the picked mark";
  Fle_MainWindow::bar_toggle_menu[1].set(); // the table is shared by the program
}

// A command picked from the bar runs once the view the menu covered has been
// drawn again: a long command no longer leaves the closed menu frozen on
// screen.
TEST(FleMenuBar, APickedCommandRunsAfterTheCoveredViewIsDrawnAgain) {
  struct CountingView : Fl_Window {
    CountingView() : Fl_Window(0, 25, 400, 275) { end(); }
    void draw() override {
      ++draws;
      Fl_Window::draw();
    }
    int draws = 0;
  };
  // Clearing the current group keeps the window from becoming a child of a group left open
  // earlier.
  Fl_Group::current(nullptr);
  Fl_Double_Window window(400, 300, "menu bar");
  Fle_MenuBar bar(0, 0, 400, 25);
  auto* view = new CountingView;
  window.end();
  struct Run {
    CountingView* view;
    // Starting at -1 tells a command that never ran from one that ran before any draw.
    int draws_when_run = -1;
  } run{view};
  bar.add("FILE/Long Command", 0,
          [](Fl_Widget*, void* data) {
            auto* r = static_cast<Run*>(data);
            r->draws_when_run = r->view->draws;
          },
          &run);
  window.position(Fl::w() - 420, 500);
  window.show();
  ASSERT_TRUE(run_until([&] { return view->visible() && !view->damage() && view->draws > 0; }, 5));
  int draws_with_menu_up = -1;
  WhenPopupUp pick([&] {
    // Taken while the menu is open, this count excludes the draws made before it; only a draw
    // after this moment can satisfy the last check.
    draws_with_menu_up = view->draws;
    for (int key : {FL_Down, FL_Enter}) {
      Fl::e_keysym = key;
      Fl::e_state = 0;
      Fl::handle(FL_KEYBOARD, Fl::grab());
    }
  });
  send_mouse(bar, FL_PUSH, 15, 10);
  ASSERT_TRUE(pick.ran()) << "no menu";
  // No wait stands between the press and this check, so the command must have run by the time
  // send_mouse returns.
  ASSERT_GE(run.draws_when_run, 0) << "the command did not run";
  EXPECT_GT(run.draws_when_run, draws_with_menu_up);
}

TEST(FleMenuBar, DrawsItsBarColourAndTheDividerLines) {
  Fle_MainWindow window(400, 300);
  Fle_MenuBar& bar = *window.menu_bar;
  bar.show();
  bar.add("FILE", 0, nullptr, nullptr, FL_MENU_DIVIDER);
  bar.add("VIEW", 0, nullptr, nullptr, 0);
  // The width is measured after both entries are added, because adding may move the menu's array
  // and leave an earlier pointer dangling.
  const int item_w = bar.menu()->measure(nullptr, &bar);
  const cv::Mat drawn = capture_widget(bar);
  // Near the right end there are no labels, so the plain bar colour shows.
  EXPECT_EQ(pixel_at(drawn, 398, 3), pixel_of(fl_rgb_color(214, 219, 233)));
  // The divider is a dark line with a light one right beside it, placed from the measured width of
  // the first entry, so the probes hold for other fonts.
  EXPECT_EQ(pixel_at(drawn, 6 + item_w + 10, 12), pixel_of(FL_DARK3));
  EXPECT_EQ(pixel_at(drawn, 6 + item_w + 11, 12), pixel_of(FL_LIGHT3));
}
