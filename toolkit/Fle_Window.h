#pragma once

#include "Fle_Idle.h"
#include "Fle_Timer.h"

#include <FL/Fl_Double_Window.H>

#include <string>

namespace TVX {

class Fle_Box;

// The double-buffered window every window of the program is built on. It
// turns FLTK's single handle() into virtual hooks, keeps a full-window
// background box, a timer and an idle callback (both started by their owner),
// and routes every close request to on_close().
class Fle_Window : public Fl_Double_Window {
public:
  // A window at (x, y) labelled with the product title. Joins the current
  // group, like FLTK's own four-argument constructor.
  Fle_Window(int x, int y, int w, int h);
  // A top-level window centred on the work area of the screen under the mouse.
  Fle_Window(int w, int h, const char* title);
  ~Fle_Window() override;

  void draw() override;
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;

  using Fl_Double_Window::color;
  virtual void size(int w, int h);
  virtual void redraw();
  virtual void update();
  virtual void color(Fl_Color c);
  virtual void color(uchar r, uchar g, uchar b);
  virtual void on_draw() {}
  virtual void on_timer() {}
  virtual void on_idle() {}
  virtual void on_left_mouse_pressed(int, int) {}
  virtual void on_right_mouse_pressed(int, int) {}
  virtual void on_middle_mouse_pressed(int, int) {}
  virtual void on_left_mouse_released() {}
  virtual void on_right_mouse_released() {}
  virtual void on_middle_mouse_released() {}
  virtual void on_mouse_wheel_forward() {}
  virtual void on_mouse_wheel_backward() {}
  virtual void on_left_mouse_dragged(int, int) {}
  virtual void on_right_mouse_dragged(int, int) {}
  virtual void on_middle_mouse_dragged(int, int) {}
  virtual void on_mouse_moved(int, int) {}
  virtual void on_drop(const std::string& text);
  virtual int on_keyboard(int key);
  virtual int process_events(int event);
  virtual void on_close();

  static void close_callback(Fl_Widget* widget, void* data);

  Fle_Timer timer;
  Fle_Idle idle;
  int min_w = 10, min_h = 10;
  int max_w, max_h;
  Fle_Box* background = nullptr;
  bool accept_drops = false;

private:
  void build();
  void dispatch_mouse_press(int button, int x, int y);
  void dispatch_mouse_release(int button);
  void dispatch_mouse_drag(int button, int x, int y);
};

// The product title that labels windows built without a title of their own.
extern const char* const product_title;

// Keeps the Escape key from closing windows when installed with Fl::add_handler.
int escape_key_handler(int event);

// Moves a window so that it is centred on the work area of the screen under
// the mouse pointer, keeping its size.
void center_on_work_area(Fl_Window& window);

// Clears FLTK's current group when it lies inside the given group, so that a
// deleted window never leaves it dangling.
void forget_current_group_inside(Fl_Group* group);

} // namespace TVX
