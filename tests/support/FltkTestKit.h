#pragma once

#include <FL/Enumerations.H>

#include <opencv2/core.hpp>

#include <functional>
#include <ostream>
#include <vector>

class Fl_Widget;
class Fl_Window;

namespace TVX::testing {

// Opens the X display (Xvfb under the test command) once per process.
void ensure_display();

// Events injected straight into a widget's handle(), as FLTK would deliver
// them. Coordinates are window-relative, like FLTK's event coordinates.
int send_mouse(Fl_Widget& widget, int event, int x, int y, int button = FL_LEFT_MOUSE,
               int modifiers = 0);
int send_click(Fl_Widget& widget, int x, int y, int button = FL_LEFT_MOUSE, int modifiers = 0);
// A click as a hand gives it: the pointer moves there first, which views
// that pick what lies under the pointer need.
int send_pointed_click(Fl_Widget& widget, int x, int y, int button = FL_LEFT_MOUSE);
// A drag as a hand gives it: the pointer moves to the start, presses, moves
// there in four steps and releases; after_move runs after each step.
int send_drag(Fl_Widget& widget, int x0, int y0, int x1, int y1, int button = FL_LEFT_MOUSE,
              const std::function<void()>& after_move = {});
int send_wheel(Fl_Widget& widget, int x, int y, int dy, int modifiers = 0);
int send_key(Fl_Widget& widget, int key, int modifiers = 0, const char* text = "");
int send_shortcut(Fl_Widget& widget, int key, int modifiers = 0, const char* text = "");
int send_paste(Fl_Widget& widget, const char* text);
int send_event(Fl_Widget& widget, int event);

// How many times longer than on an idle machine with the plain build every
// bounded wait may last: the sanitizer build runs about three times slower,
// and OMBRELIS_TEST_WAIT_SCALE (a number, 1 by default) stretches every
// bound further on a slow or loaded machine.
double wait_scale();

// Runs FLTK's event loop until the condition holds or the time is up;
// returns the condition's last value. Every wait in a test goes through here.
// The bound is for an idle machine with the plain build: it is stretched by
// wait_scale(), so a test that fails only on a slow machine can be run again
// with a larger scale.
bool run_until(const std::function<bool()>& condition, double timeout_seconds);
// Runs FLTK's event loop for the given time, as it is: only for a test that
// shows that something does not happen meanwhile, never to wait for a state.
void run_for(double seconds);
// Runs FLTK's event loop until every timeout due within the given time from
// now has run, however late a loaded machine runs them (FLTK runs timeouts
// in the order they fall due); false if that did not happen within a
// stretched bound. For a test that shows a timeout does nothing.
bool run_timeouts_due_within(double seconds);

// Runs an action from the event loop after a delay: the way to answer a
// modal dialog, whose own loop runs inside the call under test.
void run_later(double delay_seconds, std::function<void()> action);

// Runs an action from the event loop once a popup menu holds the grab, if
// that happens while it lives: the way to answer a popup, whose own loop
// runs inside the call under test, once it is up.
class WhenPopupUp {
public:
  explicit WhenPopupUp(std::function<void()> action);
  ~WhenPopupUp();
  WhenPopupUp(const WhenPopupUp&) = delete;
  WhenPopupUp& operator=(const WhenPopupUp&) = delete;
  bool ran() const { return ran_; }

private:
  static void poll(void* data);
  std::function<void()> action_;
  bool ran_ = false;
};

// Hides every window still shown after the given time (stretched by
// wait_scale()), so a modal dialog nobody answered ends its loop and the test
// fails instead of hanging.
class ModalWatchdog {
public:
  explicit ModalWatchdog(double seconds);
  ~ModalWatchdog();
  bool fired() const { return fired_; }

private:
  static void fire(void* data);
  bool fired_ = false;
};

// Every widget of type T inside a widget (itself included), in building order.
void collect_widgets(Fl_Widget* widget, const std::function<void(Fl_Widget*)>& visit);
template <typename T> std::vector<T*> all_of(Fl_Widget* root) {
  std::vector<T*> found;
  collect_widgets(root, [&](Fl_Widget* widget) {
    if (auto* match = dynamic_cast<T*>(widget))
      found.push_back(match);
  });
  return found;
}

// A widget's place and size, comparable and printable in test messages.
struct Geometry {
  int x, y, w, h;
  bool operator==(const Geometry& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  bool operator!=(const Geometry& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Geometry& g);
Geometry geometry(const Fl_Widget& widget);

// Whether a top-level X window of this name exists: a render window that
// opened a window of its own shows up here under its window name. (Other
// test processes share the display, so windows are not simply counted.)
bool top_level_window_named(const char* name);

// What a widget draws, as an RGB image (rows top to bottom), drawn offscreen.
cv::Mat capture_widget(Fl_Widget& widget);
// What a shown window draws, children and subwindows included, as an RGB
// image, after pending redraws are flushed.
cv::Mat read_window(Fl_Window& window);

// The pixel at (x, y) of a captured RGB image, as FLTK's colour triple.
struct Pixel {
  int r, g, b;
  bool operator==(const Pixel& other) const {
    return r == other.r && g == other.g && b == other.b;
  }
  bool operator!=(const Pixel& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Pixel& pixel);
Pixel pixel_at(const cv::Mat& rgb, int x, int y);
Pixel pixel_of(Fl_Color color);
// How many pixels of the image have exactly this colour.
int count_pixels(const cv::Mat& rgb, const Pixel& color);
// How many pixels of the image are within the tolerance of this colour in
// every channel: a colour as a view draws it, shaded and blended at edges.
int count_pixels_near(const cv::Mat& rgb, const Pixel& color, int tolerance);

} // namespace TVX::testing
