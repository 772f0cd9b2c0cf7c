// The test helpers themselves: a broken helper would make other tests pass
// for the wrong reason or hang.
#include "Fle_Box.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <chrono>

using namespace TVX;
using namespace TVX::testing;

// The bound is stretched for slow builds and machines, never shortened.
TEST(TestKit, RunUntilIsBoundedByTheStretchedTimeAndReportsTheCondition) {
  ASSERT_GE(wait_scale(), 1.0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run_until([] { return false; }, 0.2));
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(elapsed, 0.2 * wait_scale());
  // One second of slack covers the last round of the event loop: at scale 1 the wait must take
  // from 0.2 to under 1.2 seconds.
  EXPECT_LT(elapsed, 0.2 * wait_scale() + 1.0);
  // Even with no time to wait, the condition must be looked at once.
  EXPECT_TRUE(run_until([] { return true; }, 0.0));
}

TEST(TestKit, ModalLoopIsAnsweredFromATimeout) {
  Fl_Double_Window dialog(200, 100, "modal");
  auto* ok = new Fl_Button(10, 10, 80, 25, "OK");
  dialog.end();
  dialog.set_modal();
  bool pressed = false;
  ok->callback([](Fl_Widget* w, void* data) {
    *static_cast<bool*>(data) = true;
    w->window()->hide();
  }, &pressed);

  ModalWatchdog watchdog(5.0);
  // Runs from inside Fl::wait in the loop below, well ahead of the five-second watchdog. The
  // button's callback hides the dialog, which ends the loop.
  run_later(0.2, [&] { ok->do_callback(); });
  dialog.show();
  while (dialog.shown())
    Fl::wait();
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(watchdog.fired());
}

TEST(TestKit, WatchdogEndsAModalLoopNobodyAnswers) {
  Fl_Double_Window dialog(200, 100, "unanswered");
  dialog.end();
  dialog.set_modal();
  ModalWatchdog watchdog(0.3);
  dialog.show();
  // Nothing in this test hides the dialog, so the loop can end only through the watchdog.
  while (dialog.shown())
    Fl::wait();
  EXPECT_TRUE(watchdog.fired());
}

TEST(TestKit, ReadsBackWhatAShownWindowDrew) {
  Fl_Double_Window window(120, 80, "pixels");
  // The box covers the left 60 of 120 pixels, so x = 10 shows its red and x = 100 the window's
  // blue.
  auto* box = new Fle_Box(0, 0, 60, 80);
  box->box(FL_FLAT_BOX);
  box->color(FL_RED);
  window.color(FL_BLUE);
  window.end();
  window.show();
  // Damage falls to zero once the window has been drawn; reading earlier could return pixels from
  // before the drawing.
  ASSERT_TRUE(run_until([&] { return window.visible() && window.damage() == 0; }, 2.0));
  const cv::Mat drawn = read_window(window);
  EXPECT_EQ(pixel_at(drawn, 10, 40), pixel_of(FL_RED));
  EXPECT_EQ(pixel_at(drawn, 100, 40), pixel_of(FL_BLUE));
}
