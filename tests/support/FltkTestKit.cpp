/*
 * Feeds events to FLTK widgets by filling FLTK's static event fields and calling the widget's
 * handle() directly, then runs the event loop and reads back what was drawn. The send functions
 * share those fields, so what one leaves unset keeps its value from the event before. Waits go
 * through one polling loop, and delayed actions, popup answers and the watchdog hang on FLTK
 * timeouts, which run only while some loop is turning. Captures draw into an offscreen surface and
 * copy the result into an RGB matrix that the pixel helpers count over.
 */
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

namespace TVX::testing {

// Many test processes start at once under one X server; a connection may be
// refused for a moment while the server works through its queue, so retry
// for a bounded time before giving up.
void ensure_display() {
  if (fl_display)
    return;
  Display* display = nullptr;
  // A hundred tries with 100 ms between them bound the wait to about ten seconds plus the time of
  // the calls.
  for (int attempt = 0; attempt < 100 && !display; ++attempt) {
    display = XOpenDisplay(nullptr);
    if (!display)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!display)
    throw std::runtime_error("no X display: run the tests under Xvfb");
  // FLTK takes over the connection opened here, so it does not make an attempt of its own that
  // would not be retried.
  fl_open_display(display);
}

static int button_state_bit(int button) {
  switch (button) {
  case FL_LEFT_MOUSE: return FL_BUTTON1;
  case FL_MIDDLE_MOUSE: return FL_BUTTON2;
  case FL_RIGHT_MOUSE: return FL_BUTTON3;
  default: return 0;
  }
}

// Root coordinates are the window's origin on the screen plus the given point: x 30 in a window at
// 200 gives 230. A widget that is itself a window is measured from itself, since window() would
// give its parent.
static void place_pointer(Fl_Widget& widget, int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
  const Fl_Window* window = widget.as_window() ? widget.as_window() : widget.window();
  Fl::e_x_root = x + (window ? window->x_root() : 0);
  Fl::e_y_root = y + (window ? window->y_root() : 0);
}

int send_mouse(Fl_Widget& widget, int event, int x, int y, int button, int modifiers) {
  place_pointer(widget, x, y);
  Fl::e_keysym = FL_Button + button;
  // A release or a plain move reports no button held, while a push or drag carries the bit of its
  // button.
  const int held = (event == FL_RELEASE || event == FL_MOVE) ? 0 : button_state_bit(button);
  Fl::e_state = modifiers | held;
  // With both click fields at zero, two clicks sent in a row do not count as a double click.
  Fl::e_is_click = 0;
  Fl::e_clicks = 0;
  return widget.handle(event);
}

// The result is the release's; what the widget returned for the push is dropped.
int send_click(Fl_Widget& widget, int x, int y, int button, int modifiers) {
  send_mouse(widget, FL_PUSH, x, y, button, modifiers);
  return send_mouse(widget, FL_RELEASE, x, y, button, modifiers);
}

int send_pointed_click(Fl_Widget& widget, int x, int y, int button) {
  send_mouse(widget, FL_MOVE, x, y, button);
  return send_click(widget, x, y, button);
}

int send_drag(Fl_Widget& widget, int x0, int y0, int x1, int y1, int button,
              const std::function<void()>& after_move) {
  send_mouse(widget, FL_MOVE, x0, y0, button);
  send_mouse(widget, FL_PUSH, x0, y0, button);
  for (int i = 1; i <= 4; ++i) {
    // Multiplying before dividing keeps the last step exactly on the end point: from 10 to 21 the
    // steps are 12, 15, 18 and 21.
    send_mouse(widget, FL_DRAG, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4, button);
    if (after_move)
      after_move();
  }
  return send_mouse(widget, FL_RELEASE, x1, y1, button);
}

int send_wheel(Fl_Widget& widget, int x, int y, int dy, int modifiers) {
  place_pointer(widget, x, y);
  Fl::e_dx = 0;
  Fl::e_dy = dy;
  Fl::e_state = modifiers;
  return widget.handle(FL_MOUSEWHEEL);
}

// FLTK is given the caller's pointer, not a copy, so the text must outlive the handling of the
// event. It must not be null, since its length is measured here.
static int send_keyboard(Fl_Widget& widget, int event, int key, int modifiers, const char* text) {
  Fl::e_keysym = key;
  Fl::e_original_keysym = key;
  Fl::e_state = modifiers;
  Fl::e_text = const_cast<char*>(text);
  Fl::e_length = static_cast<int>(std::char_traits<char>::length(text));
  return widget.handle(event);
}

int send_key(Fl_Widget& widget, int key, int modifiers, const char* text) {
  return send_keyboard(widget, FL_KEYDOWN, key, modifiers, text);
}

int send_shortcut(Fl_Widget& widget, int key, int modifiers, const char* text) {
  return send_keyboard(widget, FL_SHORTCUT, key, modifiers, text);
}

int send_paste(Fl_Widget& widget, const char* text) {
  Fl::e_text = const_cast<char*>(text);
  Fl::e_length = static_cast<int>(std::char_traits<char>::length(text));
  return widget.handle(FL_PASTE);
}

int send_event(Fl_Widget& widget, int event) {
  return widget.handle(event);
}

static double machine_slowdown() {
  const char* setting = std::getenv("OMBRELIS_TEST_WAIT_SCALE");
  if (!setting || !*setting)
    return 1;
  char* end = nullptr;
  const double scale = std::strtod(setting, &end);
  // Text after the number, as in "2x", leaves end short of the terminator. Writing the test as
  // !(scale >= 1) also turns away NaN, which a plain scale < 1 would let through.
  if (*end || !(scale >= 1) || scale > 1000)
    throw std::runtime_error(std::string("OMBRELIS_TEST_WAIT_SCALE must be a number from 1 to 1000, not \"") +
                             setting + "\"");
  return scale;
}

double wait_scale() {
  // Worked out once per process, so a later change of the environment variable has no effect. The
  // two factors multiply: a build factor of 3 with a setting of 2 gives 6.
  static const double scale = OMBRELIS_BUILD_SLOWDOWN * machine_slowdown();
  return scale;
}

static bool run_loop_until(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    // At the deadline the condition is asked once more, as it may have come true since the last
    // check.
    if (std::chrono::steady_clock::now() >= deadline)
      return condition();
    // The short wait lets a condition that no FLTK event announces be noticed within about 10 ms.
    Fl::wait(0.01);
  }
  return true;
}

bool run_until(const std::function<bool()>& condition, double timeout_seconds) {
  return run_loop_until(condition, timeout_seconds * wait_scale());
}

void run_for(double seconds) {
  run_loop_until([] { return false; }, seconds);
}

static void mark_run(void* data) {
  *static_cast<bool*>(data) = true;
}

bool run_timeouts_due_within(double seconds) {
  bool last_ran = false;
  Fl::add_timeout(seconds, mark_run, &last_ran);
  // The marker falls due after the timeouts already queued for that span, so its running shows
  // that they ran. On failure it is removed, because it points at a local variable.
  if (!run_until([&] { return last_ran; }, seconds + 5))
    Fl::remove_timeout(mark_run, &last_ran);
  return last_ran;
}

namespace {
struct LaterAction {
  std::function<void()> action;
};
void run_later_callback(void* data) {
  // Ownership is taken before the action runs, so the holder is freed even if the action throws.
  std::unique_ptr<LaterAction> later(static_cast<LaterAction*>(data));
  later->action();
}
} // namespace

void run_later(double delay_seconds, std::function<void()> action) {
  Fl::add_timeout(delay_seconds, run_later_callback, new LaterAction{std::move(action)});
}

constexpr double PopupPollSeconds = 0.02;

WhenPopupUp::WhenPopupUp(std::function<void()> action) : action_(std::move(action)) {
  Fl::add_timeout(PopupPollSeconds, poll, this);
}

WhenPopupUp::~WhenPopupUp() {
  Fl::remove_timeout(poll, this);
}

void WhenPopupUp::poll(void* data) {
  auto* self = static_cast<WhenPopupUp*>(data);
  // Polling stops once a grab is seen, so the action runs at most once.
  if (!Fl::grab())
    return Fl::repeat_timeout(PopupPollSeconds, poll, data);
  self->ran_ = true;
  self->action_();
}

// A guard against a hang only: a dialog still being worked on on a slow
// machine must not be closed.
ModalWatchdog::ModalWatchdog(double seconds) {
  Fl::add_timeout(seconds * wait_scale(), fire, this);
}

ModalWatchdog::~ModalWatchdog() {
  Fl::remove_timeout(fire, this);
}

void ModalWatchdog::fire(void* data) {
  auto* watchdog = static_cast<ModalWatchdog*>(data);
  watchdog->fired_ = true;
  // The windows are gathered first because hiding one takes it out of the list that next_window()
  // walks.
  std::vector<Fl_Window*> shown;
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
    shown.push_back(window);
  for (Fl_Window* window : shown)
    window->hide();
}

static cv::Mat to_mat(const unsigned char* data, int w, int h, int depth, int line_size) {
  // A line size of zero means rows are packed: 5 pixels of depth 3 take 15 bytes. Images with
  // fewer than three channels repeat the first as grey, and a fourth channel is ignored.
  const int stride = line_size ? line_size : w * depth;
  cv::Mat rgb(h, w, CV_8UC3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + y * stride + x * depth;
      rgb.at<cv::Vec3b>(y, x) = depth >= 3 ? cv::Vec3b(p[0], p[1], p[2]) : cv::Vec3b(p[0], p[0], p[0]);
    }
  return rgb;
}

cv::Mat capture_widget(Fl_Widget& widget) {
  Fl_Image_Surface surface(widget.w(), widget.h());
  surface.set_current();
  // Magenta laid down first shows wherever the widget leaves its area undrawn.
  fl_color(FL_MAGENTA);
  fl_rectf(0, 0, widget.w(), widget.h());
  surface.draw(&widget);
  std::unique_ptr<Fl_RGB_Image> image(surface.image());
  // Drawing must go back to the display before the surface is destroyed on return.
  Fl_Display_Device::display_device()->set_current();
  const auto* data = reinterpret_cast<const unsigned char*>(image->data()[0]);
  return to_mat(data, image->w(), image->h(), image->d(), image->ld());
}

// Drawn offscreen rather than read from the screen: tests run in parallel
// under one X server, and another test's window may cover this one.
cv::Mat read_window(Fl_Window& window) {
  Fl::flush();
  return capture_widget(window);
}

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << "(" << g.x << ", " << g.y << ", " << g.w << ", " << g.h << ")";
}

Geometry geometry(const Fl_Widget& widget) {
  return {widget.x(), widget.y(), widget.w(), widget.h()};
}

namespace {

// Another test process may close its window between the listing and the
// reading of its name: that window is simply not the one looked for.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

} // namespace

bool top_level_window_named(const char* name) {
  XSync(fl_display, False);
  const XErrorHandler previous = XSetErrorHandler(ignore_x_error);
  ::Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(fl_display, DefaultRootWindow(fl_display), &root, &parent, &children, &count);
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* window_name = nullptr;
    if (XFetchName(fl_display, children[i], &window_name) && window_name) {
      found = std::string(window_name) == name;
      XFree(window_name);
    }
  }
  if (children)
    XFree(children);
  // Errors arrive asynchronously, so this sync brings in those of the requests above while they
  // are still ignored. The sync at the start likewise leaves earlier errors to the previous
  // handler.
  XSync(fl_display, False);
  XSetErrorHandler(previous);
  return found;
}

Pixel pixel_at(const cv::Mat& rgb, int x, int y) {
  // OpenCV indexes by row, then column, hence y first; the point must lie inside the image.
  const cv::Vec3b value = rgb.at<cv::Vec3b>(y, x);
  return {value[0], value[1], value[2]};
}

std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
  return out << "rgb(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

Pixel pixel_of(Fl_Color color) {
  uchar r, g, b;
  Fl::get_color(color, r, g, b);
  return {r, g, b};
}

int count_pixels(const cv::Mat& rgb, const Pixel& color) {
  int count = 0;
  for (int y = 0; y < rgb.rows; ++y)
    for (int x = 0; x < rgb.cols; ++x)
      if (pixel_at(rgb, x, y) == color)
        ++count;
  return count;
}

int count_pixels_near(const cv::Mat& rgb, const Pixel& color, int tolerance) {
  int count = 0;
  for (int y = 0; y < rgb.rows; ++y)
    for (int x = 0; x < rgb.cols; ++x) {
      const Pixel p = pixel_at(rgb, x, y);
      // The tolerance is inclusive on both sides: 10 around 200 accepts 190 to 210.
      count += std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
               std::abs(p.b - color.b) <= tolerance;
    }
  return count;
}

// Visits a parent before its children, depth first; the widget must not be null.
void collect_widgets(Fl_Widget* widget, const std::function<void(Fl_Widget*)>& visit) {
  visit(widget);
  if (Fl_Group* group = widget->as_group())
    for (int i = 0; i < group->children(); ++i)
      collect_widgets(group->child(i), visit);
}

} // namespace TVX::testing
