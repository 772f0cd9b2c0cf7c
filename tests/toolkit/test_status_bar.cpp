#include "Fle_Box.h"
#include "Fle_StatusBar.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace TVX;
using namespace TVX::testing;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct StatusBarFixture : ::testing::Test {
  StatusBarFixture() {
    window = std::make_unique<Fl_Double_Window>(400, 100);
    bar = new Fle_StatusBar(50, 78, 400, 999);
    bar->column->begin_top();
    box = new Fle_Box(0, 0, 300, 22);
    bar->end();
    window->end();
    bar->message_box = box;
  }
  const std::string& shown() const { return box->text; }

  std::unique_ptr<Fl_Double_Window> window;
  Fle_StatusBar* bar;
  Fle_Box* box;
};

} // namespace

TEST(FleStatusBar, GeometryColourAndDefaults) {
  Fl_Double_Window window(400, 100);
  auto* bar = new Fle_StatusBar(50, 78, 400, 999);
  window.end();
  EXPECT_EQ(bar->x(), 0);
  EXPECT_EQ(bar->y(), 78);
  EXPECT_EQ(bar->h(), 22);
  EXPECT_EQ(bar->color(), fl_rgb_color(0, 122, 204));
  EXPECT_EQ(bar->column->top->color(), fl_rgb_color(0, 122, 204));
  EXPECT_EQ(bar->default_text, "Ready");
  EXPECT_TRUE(bar->timer.single_shot);
}

TEST(FleStatusBar, WithoutAMessageBoxNothingHappens) {
  Fl_Double_Window window(400, 100);
  auto* bar = new Fle_StatusBar(0, 78, 400, 22);
  window.end();
  bar->show_message("hello", 5);
  EXPECT_FALSE(bar->timer.is_registered());
}

TEST_F(StatusBarFixture, MessageShowsForItsTimeThenTheDefaultReturns) {
  const auto start = Clock::now();
  bar->show_message("Importing! please wait...", 1);
  EXPECT_EQ(shown(), "Importing! please wait...");
  ASSERT_TRUE(run_until([&] { return shown() == "Ready"; }, 5.0));
  EXPECT_GE(seconds_since(start), 0.95);
  EXPECT_FALSE(bar->timer.is_registered());
}

TEST_F(StatusBarFixture, MessageLastsItsFullTimeAfterBusyWork) {
  auto nothing = [](void*) {};
  Fl::add_timeout(100.0, nothing); // FLTK reads its clock here ...
  std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // ... then long work runs
  const auto posted = Clock::now();
  bar->show_message("done", 2);
  run_for(1.0);
  EXPECT_EQ(shown(), "done") << "expired early, counted from before the busy work";
  ASSERT_TRUE(run_until([&] { return shown() == "Ready"; }, 5.0));
  EXPECT_GE(seconds_since(posted), 1.95);
  Fl::remove_timeout(nothing);
}

// A timeout that fell due during the busy work runs late; FLTK would take
// its lateness off the message's time.
TEST_F(StatusBarFixture, MessageLastsItsFullTimeAfterATimeoutRanLate) {
  auto nothing = [](void*) {};
  Fl::add_timeout(0.01, nothing);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Fl::wait(0.001); // runs 1.5 s late
  const auto posted = Clock::now();
  bar->show_message("done", 1);
  run_for(0.5);
  EXPECT_EQ(shown(), "done") << "expired at once, shortened by the other timeout's lateness";
  ASSERT_TRUE(run_until([&] { return shown() == "Ready"; }, 5.0));
  EXPECT_GE(seconds_since(posted), 0.95);
}

TEST_F(StatusBarFixture, ALaterMessageReplacesTheFirstAndKeepsItsOwnTime) {
  const auto start = Clock::now();
  bar->show_message("first", 3);
  run_for(0.5);
  bar->show_message("second", 1);
  EXPECT_EQ(shown(), "second");
  ASSERT_TRUE(run_until([&] { return shown() != "second"; }, 5.0));
  EXPECT_EQ(shown(), "Ready");
  const double expired_after = seconds_since(start);
  EXPECT_GE(expired_after, 1.45);
  EXPECT_LT(expired_after, 2.9) << "the first message's expiry should have been cancelled";
  run_for(3.2 - seconds_since(start));
  EXPECT_EQ(shown(), "Ready");
}

TEST_F(StatusBarFixture, ZeroSecondsIsReplacedAtTheNextPass) {
  bar->show_message("gone", 0);
  EXPECT_TRUE(run_until([&] { return shown() == "Ready"; }, 1.0));
}

TEST_F(StatusBarFixture, RepostingTheSameTextRestartsItsTime) {
  const auto start = Clock::now();
  bar->show_message("same", 1);
  run_for(0.6);
  bar->show_message("same", 1);
  ASSERT_TRUE(run_until([&] { return shown() == "Ready"; }, 5.0));
  EXPECT_GE(seconds_since(start), 1.55);
}

TEST_F(StatusBarFixture, DefaultTextCanBeReplaced) {
  bar->default_text = "";
  bar->show_message("x", 0);
  EXPECT_TRUE(run_until([&] { return shown().empty(); }, 1.0));
}

TEST(FleStatusBar, DestroyingTheBarCancelsThePendingExpiry) {
  auto window = std::make_unique<Fl_Double_Window>(400, 100);
  auto* bar = new Fle_StatusBar(0, 78, 400, 22);
  bar->column->begin_top();
  bar->message_box = new Fle_Box(0, 0, 300, 22);
  bar->end();
  window->end();
  bar->show_message("bye", 1);
  Fle_Timer* timer = &bar->timer;
  window.reset();
  EXPECT_FALSE(Fl::has_timeout(Fle_Timer::timeout_callback, timer));
  run_for(1.2); // would run the expiry on the freed bar
}
