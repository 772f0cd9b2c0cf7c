/*
 * Turns FLTK events into hook calls: handle() passes each event to process_events(), which runs
 * the matching hook and, unless the event is used up there, hands it on to FLTK and so to the
 * child widgets. Both constructors share build(), which makes the background box and ties the
 * close callback, timer and idle callback to this window. Closing stops the timer and idle
 * callback and hides the window without deleting it.
 */
#include "Fle_Window.h"

#include "Fle_ApplicationIcon.h"
#include "Fle_Box.h"
#include "Fle_Colors.h"

#include <FL/Fl.H>

namespace TVX {

const char* const product_title = "Talvex Ombrelis";

Fle_Window::Fle_Window(int x, int y, int w, int h)
    : Fl_Double_Window(x, y, w, h, product_title),
      max_w(Fl::w() + 100000),
      max_h(Fl::h() + 100000) {
  build();
}

// The (w, h, title) form of FLTK's constructor never joins the current group,
// so this window is always top-level whatever a builder left current.
Fle_Window::Fle_Window(int w, int h, const char* title)
    : Fl_Double_Window(w, h, title), max_w(Fl::w() + 100000), max_h(Fl::h() + 100000) {
  // Runs resize() before build() has made the background, which is why resize() must accept a null
  // one.
  position(0, 0);
  build();
  center_on_work_area(*this);
}

void Fle_Window::build() {
  if (const Fl_RGB_Image* icon_image = application_icon())
    icon(icon_image);

  // The base constructor left this window as the current group, so the box becomes its child;
  // end() below then makes the window's parent current, or null for a top-level window.
  background = new Fle_Box(0, 0, w(), h(), label());
  background->box(FL_FLAT_BOX);
  background->color(colors::window_background());
  end();

  align(240);
  Fl_Double_Window::color(colors::window_background());
  box(FL_FLAT_BOX);
  resizable(this);
  size_range(10, 10, 0, 0);
  callback(close_callback, this);

  // The hooks are virtual and looked up at each call, so a subclass's override runs although the
  // function is set here.
  timer.function = [this] { on_timer(); };
  idle.function = [this] { on_idle(); };
}

Fle_Window::~Fle_Window() {
  // Must come before the base destructor takes the children apart, since the search climbs through
  // their parents.
  forget_current_group_inside(this);
}

void Fle_Window::draw() {
  if (!visible())
    return;
  // Paints the box and the children first, so what on_draw() paints lies over them.
  Fl_Window::draw();
  on_draw();
}

int Fle_Window::handle(int event) {
  return process_events(event);
}

void Fle_Window::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  // Without a region of interest there is no picture shape to keep, and the box stays where the
  // group's own resize put it.
  if (!background || background->roi.width == 0 || background->roi.height == 0 ||
      !background->parent())
    return;
  const Fl_Group* parent = background->parent();
  const cv::Size fitted = background->fit_size(background->roi.size(),
                                               cv::Size(parent->w(), parent->h()));
  // Sized first, then centred from the size it really has: a box 400 wide in a parent 800 wide
  // goes to x 200.
  background->resize(background->x(), background->y(), fitted.width, fitted.height);
  background->resize((parent->w() - background->w()) / 2, (parent->h() - background->h()) / 2,
                     background->w(), background->h());
}

void Fle_Window::size(int w, int h) {
  resize(x(), y(), w, h);
}

void Fle_Window::redraw() {
  Fl_Widget::redraw();
}

void Fle_Window::update() {
  redraw();
}

void Fle_Window::color(Fl_Color c) {
  if (background)
    background->color(c);
  Fl_Double_Window::color(c);
}

void Fle_Window::color(uchar r, uchar g, uchar b) {
  color(fl_rgb_color(r, g, b));
}

void Fle_Window::on_drop(const std::string& text) {
  // Text climbs only while the direct parent is a Fle_Window too; otherwise it is dropped.
  if (auto* parent_window = dynamic_cast<Fle_Window*>(parent()))
    parent_window->on_drop(text);
}

int Fle_Window::on_keyboard(int) {
  // Zero means the key was not used, so process_events() passes it on to FLTK.
  return 0;
}

void Fle_Window::dispatch_mouse_press(int button, int x, int y) {
  switch (button) {
  case FL_LEFT_MOUSE: on_left_mouse_pressed(x, y); break;
  case FL_MIDDLE_MOUSE: on_middle_mouse_pressed(x, y); break;
  case FL_RIGHT_MOUSE: on_right_mouse_pressed(x, y); break;
  default: break;
  }
}

void Fle_Window::dispatch_mouse_release(int button) {
  switch (button) {
  case FL_LEFT_MOUSE: on_left_mouse_released(); break;
  case FL_MIDDLE_MOUSE: on_middle_mouse_released(); break;
  case FL_RIGHT_MOUSE: on_right_mouse_released(); break;
  default: break;
  }
}

void Fle_Window::dispatch_mouse_drag(int button, int x, int y) {
  switch (button) {
  case FL_LEFT_MOUSE: on_left_mouse_dragged(x, y); break;
  case FL_MIDDLE_MOUSE: on_middle_mouse_dragged(x, y); break;
  case FL_RIGHT_MOUSE: on_right_mouse_dragged(x, y); break;
  default: break;
  }
}

int Fle_Window::process_events(int event) {
  const int x = Fl::event_x(), y = Fl::event_y();
  switch (event) {
  case FL_PUSH:
    // Focus is taken before FLTK sees the click, so a child that wants the focus can still take it
    // afterwards.
    take_focus();
    dispatch_mouse_press(Fl::event_button(), x, y);
    break;
  case FL_RELEASE:
    dispatch_mouse_release(Fl::event_button());
    break;
  case FL_DRAG:
    dispatch_mouse_drag(Fl::event_button(), x, y);
    break;
  case FL_MOVE:
    on_mouse_moved(x, y);
    break;
  case FL_MOUSEWHEEL:
    if (Fl::event_dy() == -1)
      on_mouse_wheel_forward();
    else if (Fl::event_dy() == 1)
      on_mouse_wheel_backward();
    break;
  case FL_KEYDOWN:
    // Used up here, before on_keyboard(), because FLTK closes a window on an Escape that nobody
    // used.
    if (Fl::event_key() == FL_Escape)
      return 1;
    if (on_keyboard(Fl::event_key()))
      return 1;
    break;
  case FL_PASTE:
    // FLTK delivers dropped text as a paste. The text may be null, from which no std::string can
    // be made.
    on_drop(std::string(Fl::event_text() ? Fl::event_text() : ""));
    return 1;
  case FL_DND_DRAG:
  case FL_DND_LEAVE:
  case FL_DND_RELEASE:
    return accept_drops ? 1 : 0;
  default:
    break;
  }
  return Fl_Double_Window::handle(event);
}

void Fle_Window::on_close() {
  // FLTK finds a timeout by its function and data together, so both must match those it was added
  // with.
  if (timer.is_registered())
    Fl::remove_timeout(Fle_Timer::timeout_callback, &timer);
  if (idle.is_registered())
    Fl::remove_idle(Fle_Idle::idle_callback, &idle);
  hide();
}

void Fle_Window::close_callback(Fl_Widget*, void* data) {
  if (data)
    static_cast<Fle_Window*>(data)->on_close();
}

int escape_key_handler(int event) {
  return (event == FL_SHORTCUT && Fl::event_key(FL_Escape)) ? 1 : 0;
}

void center_on_work_area(Fl_Window& window) {
  int X, Y, W, H;
  Fl::screen_work_area(X, Y, W, H);
  // In a work area of 1920 by 1040 at (0, 0), a window of 800 by 600 goes to (560, 220).
  window.resize(X + W / 2 - window.w() / 2, Y + H / 2 - window.h() / 2, window.w(), window.h());
}

void forget_current_group_inside(Fl_Group* group) {
  for (Fl_Widget* w = Fl_Group::current(); w; w = w->parent()) {
    if (w == group) {
      // Null rather than the group's parent: widgets made next join no group until one is opened.
      Fl_Group::current(nullptr);
      return;
    }
  }
}

} // namespace TVX
