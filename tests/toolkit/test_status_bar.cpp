#include "Fle_Box.h"
#include "Fle_HLayoutLR.h"
#include "Fle_StatusBar.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include <FL/fl_draw.H> // with x.H: it brings X11's macros too
#include <FL/x.H> // last: its X11 macros break other headers

using namespace TVX;
using namespace TVX::testing;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// How long a message stays, from the given moment (taken just before it was
// posted) until the bar shows something else; a negative number when it is
// still there after the bound. A loaded machine can only lengthen what is
// measured, so a lower limit on it never fails by load alone.
double seconds_shown(const std::string& shown_text, const std::string& message,
                     Clock::time_point posted, double bound) {
  if (!run_until([&] { return shown_text != message; }, bound))
    return -1;
  return seconds_since(posted);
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

// A widget that counts how often FLTK draws it.
template <class Widget> struct Counted : Widget {
  using Widget::Widget;
  void draw() override {
    ++draws;
    Widget::draw();
  }
  int draws = 0;
};

// The bar as the main window fills it: the message box on the left of a row,
// a readout on its right, and a view parked in the bar by the layout (a
// child window, 1 by 1, at the window's corner).
struct FilledBar {
  FilledBar() {
    window = std::make_unique<Fl_Double_Window>(400, 100);
    bar = new Fle_StatusBar(0, 78, 400, 22);
    Fle_HLayoutLR* row = bar->add_hlayout_lr(22);
    row->begin_left();
    message = new Counted<Fle_Box>(0, 0, 250, 22);
    row->begin_right();
    readout = new Fle_Box(0, 0, 120, 22);
    readout->text = "x 12 y 34";
    row->end();
    bar->end();
    parked = new Counted<Fl_Window>(0, 0, 1, 1);
    parked->end();
    bar->add(parked);
    window->end();
    Fl_Group::current(nullptr);
    bar->resize(bar->x(), bar->y(), bar->w(), bar->h()); // lays the row out, as the frame does
    bar->message_box = message;
    bar->default_text = "Ready";
  }
  bool show() {
    window->show();
    if (!run_until([&] { return window->shown() && window->visible() && parked->draws > 0; }, 5))
      return false;
    // The exposures that follow the first draws come in for a while.
    for (int still = 0; still < 20; ++still) {
      const int draws = message->draws + parked->draws;
      run_for(0.3 * wait_scale());
      if (message->draws + parked->draws == draws)
        break;
    }
    message->draws = parked->draws = 0;
    return true;
  }

  std::unique_ptr<Fl_Double_Window> window;
  Fle_StatusBar* bar;
  Counted<Fle_Box>* message;
  Fle_Box* readout;
  Counted<Fl_Window>* parked;
};

// What the screen shows of a window's area (the window must not be covered).
cv::Mat read_screen(Fl_Window& window, int x, int y, int w, int h) {
  XSync(fl_display, False);
  XImage* image = XGetImage(fl_display, fl_xid(&window), x, y, w, h, AllPlanes, ZPixmap);
  cv::Mat rgb(h, w, CV_8UC3);
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) {
      const unsigned long value = XGetPixel(image, column, row);
      rgb.at<cv::Vec3b>(row, column) = cv::Vec3b((value >> 16) & 255, (value >> 8) & 255, value & 255);
    }
  XDestroyImage(image);
  return rgb;
}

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
  EXPECT_GE(seconds_shown(box->text, "done", posted, 5.0), 1.95)
      << "expired early, counted from before the busy work";
  EXPECT_EQ(shown(), "Ready");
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
  EXPECT_GE(seconds_shown(box->text, "done", posted, 5.0), 0.95)
      << "expired at once, shortened by the other timeout's lateness";
  EXPECT_EQ(shown(), "Ready");
}

// The first message's time is long, so that keeping its expiry by mistake
// shows however late a loaded machine posts the second.
TEST_F(StatusBarFixture, ALaterMessageReplacesTheFirstAndKeepsItsOwnTime) {
  bar->show_message("first", 20);
  run_for(0.5); // the first message's time runs meanwhile
  const auto posted = Clock::now();
  bar->show_message("second", 1);
  EXPECT_EQ(shown(), "second");
  const double lasted = seconds_shown(box->text, "second", posted, 5.0);
  EXPECT_EQ(shown(), "Ready");
  EXPECT_GE(lasted, 0.95) << "counted from the first message, or still shown";
  EXPECT_LT(lasted, 10) << "the first message's expiry should have been replaced";
  EXPECT_FALSE(bar->timer.is_registered()) << "an expiry is still pending";
}

TEST_F(StatusBarFixture, ZeroSecondsIsReplacedAtTheNextPass) {
  bar->show_message("gone", 0);
  EXPECT_TRUE(run_until([&] { return shown() == "Ready"; }, 1.0));
}

// Measured from the repost: however late a loaded machine reposts, the text
// must last its full time from there.
TEST_F(StatusBarFixture, RepostingTheSameTextRestartsItsTime) {
  const int time = static_cast<int>(std::ceil(2 * wait_scale()));
  bar->show_message("same", time);
  run_for(0.6); // part of the first time runs
  ASSERT_EQ(shown(), "same") << "the pause outlasted the message: a larger OMBRELIS_TEST_WAIT_SCALE";
  const auto reposted = Clock::now();
  bar->show_message("same", time);
  EXPECT_GE(seconds_shown(box->text, "same", reposted, time + 5), time - 0.05);
  EXPECT_EQ(shown(), "Ready");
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
  EXPECT_TRUE(run_timeouts_due_within(1.2)); // would run the expiry on the freed bar
}

// Where a box's text left ink: the rows and columns of pixels that are not
// the box's background.
struct Ink {
  int top = -1, bottom = -1, right = -1;
};
Ink ink_of(const cv::Mat& rgb, const Pixel& background) {
  Ink ink;
  for (int y = 0; y < rgb.rows; ++y)
    for (int x = 0; x < rgb.cols; ++x)
      if (pixel_at(rgb, x, y) != background) {
        if (ink.top < 0)
          ink.top = y;
        ink.bottom = y;
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

// The status bar's message box holds one line: a message too long for it
// ends in "..." on that line, never on a second line the bar cuts off, and
// shows whole in the box's tooltip; a file name's '@' is drawn as text.
TEST_F(StatusBarFixture, ALongMessageStaysOnOneLineAndShowsWholeInTheTooltip) {
  box->box(FL_FLAT_BOX);
  box->color(fl_rgb_color(0, 122, 204));
  box->text_color = FL_WHITE;
  box->text_size = 11;
  box->text_align = FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP | FL_ALIGN_WRAP;
  box->shorten_to_fit = true;
  fl_font(box->text_font, box->text_size);
  const int line_height = fl_height();
  const std::string long_text =
      "The raw file /home/user/scans/head_0001.raw is shorter than its size: 12345678 of "
      "98765432 bytes, so the volume was not imported; check the dimensions and the type";
  const std::string at_text = "Importing user@host.vti";
  struct Case {
    std::string text;
    bool cut;
    int min_right; // the ink reaches at least this far
  } cases[] = {
      {"Ready", false, 10},
      {long_text, true, box->w() - 20},
      {"First line\nSecond line", false, static_cast<int>(fl_width("First line Second"))},
      {at_text, false, static_cast<int>(fl_width("Importing user@host"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bar->show_message(c.text, 10);
    const Ink ink = ink_of(capture_widget(*box), pixel_of(box->color()));
    ASSERT_GE(ink.top, 0) << "nothing drawn";
    EXPECT_LE(ink.bottom - ink.top, line_height) << "more than one line";
    EXPECT_GE(ink.right, c.min_right);
    EXPECT_LT(ink.right, box->w());
    if (c.cut)
      EXPECT_STREQ(box->tooltip(), c.text.c_str());
    else
      EXPECT_EQ(box->tooltip(), nullptr);
    // FLTK shows the tooltip of the widget that takes the pointer's entering.
    EXPECT_EQ(send_event(*box, FL_ENTER), c.cut ? 1 : 0);
  }
}

// Draws are counted, so no other window may come and go over this one: the
// exposures would draw it again.
//
// A message is drawn before show_message returns, so that it is seen while
// long work goes on; neither it nor its expiry draws the views parked in the
// bar, which still draw when they are themselves damaged.
TEST(OnScreenStatusBar, AMessageIsDrawnAtOnceAndDrawsNoParkedView) {
  FilledBar filled;
  ASSERT_TRUE(filled.show());

  filled.bar->show_message("Importing! please wait...", 1);
  EXPECT_GE(filled.message->draws, 1) << "not drawn before the work goes on";
  ASSERT_TRUE(run_until([&] { return filled.message->text == "Ready"; }, 5));
  Fl::flush();
  EXPECT_GE(filled.message->draws, 2) << "the default text was not drawn back";
  EXPECT_EQ(filled.parked->draws, 0);

  filled.parked->redraw();
  EXPECT_TRUE(run_until([&] { return filled.parked->draws >= 1; }, 2));
  const int draws = filled.parked->draws;
  filled.parked->resize(0, 0, 2, 2);
  EXPECT_TRUE(run_until([&] { return filled.parked->draws > draws; }, 2));
}

// When show_message returns, the screen shows the bar as drawing it whole
// does: the new text, no trace of the longer one before it, the readout.
TEST(OnScreenStatusBar, TheScreenShowsTheMessageWhenShowMessageReturns) {
  FilledBar filled;
  ASSERT_TRUE(filled.show());
  Fle_StatusBar& bar = *filled.bar;
  bar.show_message("A first message, much longer than the next one", 5);
  bar.show_message("Short", 5);
  const cv::Mat screen = read_screen(*filled.window, 0, bar.y(), bar.w(), bar.h());
  const cv::Mat whole = read_window(*filled.window)(cv::Rect(0, bar.y(), bar.w(), bar.h()));
  const cv::Mat text_area = whole(cv::Rect(0, 0, filled.message->w(), bar.h()));
  EXPECT_GT(count_pixels_near(text_area, {0, 0, 0}, 80), 10) << "the message box shows no text";
  cv::Mat difference;
  cv::absdiff(whole, screen, difference);
  EXPECT_EQ(cv::countNonZero(difference.reshape(1)), 0);
}
