/*
 * Sends made-up events to windows and checks which hooks run, then works timers, idle callbacks,
 * the Escape shortcut and the current group through FLTK itself. RecordingWindow turns each mouse,
 * wheel, drop or key hook call into a string in one vector, so a test compares order and arguments
 * at once. Timers and idles are registered straight with Fl, with the object's own address as the
 * callback data, and run_until turns the event loop until a condition holds or time is up. The
 * current group, the key vector and the registered callbacks are global to FLTK, so what one test
 * leaves there reaches the next.
 */
#include "Fle_Box.h"
#include "Fle_MainWindow.h"
#include "Fle_Window.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <FL/x.H> // last: its X11 macros break other headers

using namespace TVX;
using namespace TVX::testing;

extern char fl_key_vector[32]; // FLTK's record of the keys held down

namespace {

class RecordingWindow : public Fle_Window {
public:
  RecordingWindow() : Fle_Window(300, 200, "recording") {}
  RecordingWindow(int x, int y, int w, int h) : Fle_Window(x, y, w, h) {}

  void on_left_mouse_pressed(int x, int y) override { log("left pressed", x, y); }
  void on_middle_mouse_pressed(int x, int y) override { log("middle pressed", x, y); }
  void on_right_mouse_pressed(int x, int y) override { log("right pressed", x, y); }
  void on_left_mouse_released() override { hooks.push_back("left released"); }
  void on_middle_mouse_released() override { hooks.push_back("middle released"); }
  void on_right_mouse_released() override { hooks.push_back("right released"); }
  void on_left_mouse_dragged(int x, int y) override { log("left dragged", x, y); }
  void on_middle_mouse_dragged(int x, int y) override { log("middle dragged", x, y); }
  void on_right_mouse_dragged(int x, int y) override { log("right dragged", x, y); }
  void on_mouse_moved(int x, int y) override { log("moved", x, y); }
  void on_mouse_wheel_forward() override { hooks.push_back("wheel forward"); }
  void on_mouse_wheel_backward() override { hooks.push_back("wheel backward"); }
  void on_drop(const std::string& text) override { hooks.push_back("drop " + text); }
  // Answers 1 for 'u' and 0 for other keys; the key test expects that 1 to come back out of the
  // window's own event handling.
  int on_keyboard(int key) override {
    hooks.push_back("key " + std::to_string(key));
    return key == 'u';
  }
  void on_timer() override { ++timer_runs; }

  std::vector<std::string> hooks;
  int timer_runs = 0;

private:
  void log(const std::string& what, int x, int y) {
    hooks.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

using Hooks = std::vector<std::string>;

} // namespace

TEST(FleWindow, MouseEventsCallTheirHooksWithWindowCoordinates) {
  // Buttons 4 and 5 stand for those that are neither left, middle nor right: pressing or releasing
  // them must leave the list of hooks empty.
  const struct {
    int event, button;
    Hooks expected;
  } cases[] = {
      {FL_PUSH, FL_LEFT_MOUSE, {"left pressed 12,34"}},
      {FL_PUSH, FL_MIDDLE_MOUSE, {"middle pressed 12,34"}},
      {FL_PUSH, FL_RIGHT_MOUSE, {"right pressed 12,34"}},
      {FL_PUSH, 4, {}},
      {FL_RELEASE, FL_LEFT_MOUSE, {"left released"}},
      {FL_RELEASE, FL_MIDDLE_MOUSE, {"middle released"}},
      {FL_RELEASE, FL_RIGHT_MOUSE, {"right released"}},
      {FL_RELEASE, 5, {}},
      {FL_DRAG, FL_LEFT_MOUSE, {"left dragged 12,34"}},
      {FL_DRAG, FL_MIDDLE_MOUSE, {"middle dragged 12,34"}},
      {FL_DRAG, FL_RIGHT_MOUSE, {"right dragged 12,34"}},
      {FL_MOVE, FL_LEFT_MOUSE, {"moved 12,34"}},
  };
  for (const auto& c : cases) {
    // A new window for each case, so that hooks holds the calls of that case alone.
    RecordingWindow window;
    send_mouse(window, c.event, 12, 34, c.button);
    EXPECT_EQ(window.hooks, c.expected) << "event " << c.event << " button " << c.button;
  }
}

TEST(FleWindow, OnlyWheelStepsOfOneCallTheWheelHooks) {
  const struct {
    int dy;
    // The sign gives the direction, -1 being forward, but a step of 2 or -3 calls neither hook.
    Hooks expected;
  } cases[] = {{-1, {"wheel forward"}}, {1, {"wheel backward"}}, {2, {}}, {-3, {}}, {0, {}}};
  for (const auto& c : cases) {
    RecordingWindow window;
    send_wheel(window, 1, 1, c.dy);
    EXPECT_EQ(window.hooks, c.expected) << "dy " << c.dy;
  }
}

TEST(FleWindow, EscapeIsSwallowedAndOtherKeysGoToOnKeyboard) {
  RecordingWindow window;
  window.show();
  // An Escape nobody handles makes FLTK run the window's callback, which normally hides the
  // window. The answer 1 with no hook recorded shows that it was taken before on_keyboard, and the
  // window stays shown.
  EXPECT_EQ(send_key(window, FL_Escape), 1);
  EXPECT_TRUE(window.hooks.empty());
  EXPECT_TRUE(window.shown());

  EXPECT_EQ(send_key(window, 'u', 0, "u"), 1);
  // 'u' is character 117, and the hook writes the key as a number.
  EXPECT_EQ(window.hooks, (Hooks{"key 117"}));
}

TEST(FleWindow, DragAndDropAnswersFollowAcceptDrops) {
  RecordingWindow window;
  for (int event : {FL_DND_DRAG, FL_DND_LEAVE, FL_DND_RELEASE})
    EXPECT_EQ(send_event(window, event), 0) << event;
  window.accept_drops = true;
  for (int event : {FL_DND_DRAG, FL_DND_LEAVE, FL_DND_RELEASE})
    EXPECT_EQ(send_event(window, event), 1) << event;
}

TEST(FleWindow, PasteIsADropPassedUpToAnFleWindowParent) {
  auto outer = std::make_unique<RecordingWindow>();
  outer->begin();
  // Built between begin() and end(), so it becomes a child of outer, which also deletes it. It is
  // a plain Fle_Window, so the drop can be recorded only by the parent.
  auto* inner = new Fle_Window(10, 10, 100, 100);
  outer->end();

  EXPECT_EQ(send_paste(*inner, "/data/scan.vti"), 1);
  EXPECT_EQ(outer->hooks, (Hooks{"drop /data/scan.vti"}));

  Fle_Window top_level(100, 100, "alone");
  EXPECT_EQ(send_paste(top_level, "text"), 1);
}

TEST(FleWindow, BlackIsFltkBlackForWindowAndBackground) {
  Fle_Window window(100, 100, "black");
  window.color(0, 0, 0);
  // FLTK packs red, green and blue into the upper three bytes of a colour, so a packed 0, 0, 0
  // would be 0, the index of the foreground colour. Black therefore has to be the palette entry
  // FL_BLACK.
  EXPECT_EQ(window.color(), FL_BLACK);
  EXPECT_EQ(window.background->color(), FL_BLACK);
  window.color(10, 20, 30);
  EXPECT_EQ(window.color(), fl_rgb_color(10, 20, 30));
  EXPECT_EQ(window.background->color(), fl_rgb_color(10, 20, 30));
}

TEST(FleWindow, ConstructionState) {
  Fle_Window window(200, 100, "state");
  EXPECT_STREQ(window.label(), "state");
  EXPECT_EQ(window.children(), 1);
  EXPECT_EQ(window.child(0), window.background);
  EXPECT_EQ(window.background->w(), 200);
  EXPECT_EQ(window.background->h(), 100);
  EXPECT_EQ(window.min_w, 10);
  EXPECT_EQ(window.max_w, Fl::w() + 100000);
  EXPECT_FALSE(window.accept_drops);
  EXPECT_DOUBLE_EQ(window.timer.interval, 1.0 / 30.0);
  EXPECT_FALSE(window.timer.single_shot);
  EXPECT_EQ(window.parent(), nullptr);
  // Were the new window still the current group, the next widget built would become its child.
  EXPECT_EQ(Fl_Group::current(), nullptr);

  int X, Y, W, H;
  Fl::screen_work_area(X, Y, W, H);
  // Centred in the work area, less half of the 200 by 100 size: in an area of 1920 by 1080 at 0, 0
  // that is x = 860, y = 490.
  EXPECT_EQ(window.x(), X + W / 2 - 100);
  EXPECT_EQ(window.y(), Y + H / 2 - 50);

  Fle_Window titled(10, 20, 30, 40);
  EXPECT_STREQ(titled.label(), "Talvex Ombrelis");
  EXPECT_EQ(titled.x(), 10);
}

TEST(FleWindow, CloseCallbackHidesThroughOnCloseAndIgnoresNullData) {
  RecordingWindow window;
  window.show();
  Fle_Window::close_callback(&window, nullptr);
  EXPECT_TRUE(window.shown());

  // Far longer than the test takes, so the timeout cannot end by firing: only closing the window
  // can take it away.
  Fl::add_timeout(10.0, Fle_Timer::timeout_callback, &window.timer);
  Fl::add_idle(Fle_Idle::idle_callback, &window.idle);
  window.do_callback();
  EXPECT_FALSE(window.shown());
  EXPECT_FALSE(window.timer.is_registered());
  EXPECT_FALSE(window.idle.is_registered());
}

TEST(FleWindow, BackgroundWithARegionKeepsItsAspectCentred) {
  Fle_Window window(400, 400, "roi");
  window.background->image = cv::Mat(100, 200, CV_8UC1, cv::Scalar(9));
  // The region is 2 to 1, so across the full width of 400 it is 200 high, and the 200 left over is
  // split into 100 above and 100 below.
  window.background->roi = cv::Rect(0, 0, 200, 100);
  // The size is the same as before; the call is there to have the background laid out again now
  // that it has an image and a region.
  window.size(400, 400);
  EXPECT_EQ(window.background->w(), 400);
  EXPECT_EQ(window.background->h(), 200);
  EXPECT_EQ(window.background->x(), 0);
  EXPECT_EQ(window.background->y(), 100);
}

TEST(FleTimer, RepeatingTimerPausedWhenItFiresStopsForGood) {
  RecordingWindow window;
  window.timer.interval = 0.01;
  Fl::add_timeout(window.timer.interval, Fle_Timer::timeout_callback, &window.timer);
  ASSERT_TRUE(run_until([&] { return window.timer_runs >= 3; }, 5.0));
  // Pausing does not unregister the timer at once: it goes when it next fires and is not added
  // again, which is what the wait below is for.
  window.timer.paused = true;
  EXPECT_TRUE(run_until([&] { return !window.timer.is_registered(); }, 2.0))
      << "still registered after it fired paused";
  const int runs = window.timer_runs;
  // Clearing the flag does not bring the timer back; that would take another add_timeout, so the
  // count must stand still.
  window.timer.paused = false;
  EXPECT_TRUE(run_timeouts_due_within(10 * window.timer.interval));
  EXPECT_EQ(window.timer_runs, runs);
}

TEST(FleTimer, SingleShotRunsOncePerRegistration) {
  Fle_Timer timer;
  int runs = 0;
  timer.function = [&] { ++runs; };
  timer.single_shot = true;
  timer.interval = 0.01;
  for (int registration = 1; registration <= 2; ++registration) {
    Fl::add_timeout(timer.interval, Fle_Timer::timeout_callback, &timer);
    // Ten intervals leave room for a timer that wrongly repeats to show itself as extra runs.
    EXPECT_TRUE(run_timeouts_due_within(10 * timer.interval));
    EXPECT_EQ(runs, registration);
    EXPECT_FALSE(timer.is_registered());
  }
}

TEST(FleTimer, DestroyingARegisteredTimerRemovesIt) {
  auto timer = std::make_unique<Fle_Timer>();
  // Kept only to ask FLTK about it after the timer is gone: timeouts are looked up by callback and
  // data pointer. One left behind would fire on freed memory.
  Fle_Timer* address = timer.get();
  Fl::add_timeout(0.01, Fle_Timer::timeout_callback, address);
  timer.reset();
  EXPECT_FALSE(Fl::has_timeout(Fle_Timer::timeout_callback, address));
  Fle_Idle* idle = new Fle_Idle;
  Fl::add_idle(Fle_Idle::idle_callback, idle);
  delete idle;
  EXPECT_FALSE(Fl::has_idle(Fle_Idle::idle_callback, idle));
}

TEST(FleIdle, RunsWhileRegisteredAndNotPaused) {
  Fle_Idle idle;
  int runs = 0;
  idle.function = [&] { ++runs; };
  Fl::add_idle(Fle_Idle::idle_callback, &idle);
  ASSERT_TRUE(run_until([&] { return runs > 0; }, 2.0));
  idle.paused = true;
  const int paused_at = runs;
  int turns = 0; // each turn of the loop runs the idle callbacks once
  // The condition counts its own calls and holds at the sixth, so run_until serves here to turn
  // the loop a few times.
  run_until([&] { return ++turns > 5; }, 2.0);
  EXPECT_EQ(runs, paused_at);
  Fl::remove_idle(Fle_Idle::idle_callback, &idle);
}

TEST(EscapeKeyHandler, TakesOnlyAnEscapeShortcut) {
  const int keycode = XKeysymToKeycode(fl_display, FL_Escape);
  ASSERT_NE(keycode, 0);
  // The vector has one bit for each X keycode, 32 bytes for 256 codes: keycode 9 is bit 1 of byte
  // 1.
  fl_key_vector[keycode / 8] |= static_cast<char>(1 << (keycode % 8));
  Fl::e_keysym = FL_Escape;
  EXPECT_EQ(escape_key_handler(FL_SHORTCUT), 1);
  EXPECT_EQ(escape_key_handler(FL_KEYDOWN), 0);
  // The keysym is still Escape, so the 0 that follows comes from the key no longer being held.
  // Clearing the bit also keeps later tests from seeing Escape down.
  fl_key_vector[keycode / 8] &= static_cast<char>(~(1 << (keycode % 8)));
  EXPECT_EQ(escape_key_handler(FL_SHORTCUT), 0);
}

TEST(CurrentGroup, DeletingAWindowNeverLeavesTheCurrentGroupDangling) {
  auto* window = new Fle_Window(100, 100, "builder");
  window->begin();
  auto* box = new Fle_Box(0, 0, 10, 10);
  box->text = "inside";
  // The window is still the current group here, and it deletes the box with it. If the pointer
  // stayed, the next widget built would be added to a freed group.
  delete window; // a builder that forgot to close its window
  EXPECT_EQ(Fl_Group::current(), nullptr);

  Fle_Window next(50, 50, "next");
  EXPECT_EQ(next.parent(), nullptr);
}

TEST(CurrentGroup, TopLevelWindowsNeverJoinAGroupLeftOpen) {
  Fle_Window open_window(100, 100, "left open");
  open_window.begin();
  Fle_Window dialog(50, 50, "dialog");
  Fle_MainWindow main_window(300, 200);
  open_window.end();
  EXPECT_EQ(dialog.parent(), nullptr);
  EXPECT_EQ(main_window.parent(), nullptr);
  // The one child is the window's own background; neither the dialog nor the main window was
  // added, though both were built while the group was open.
  EXPECT_EQ(open_window.children(), 1);
}
