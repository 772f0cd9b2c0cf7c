#pragma once

#include "Fle_Window.h"

namespace TVX {

class Fle_Button;
class Fle_VHLayout;
class Fle_VLayout;

// The frame of the program's own dialogs: a content area over a one-pixel
// separator and a 58-pixel button bar, centred on the screen. The frame only
// builds and colours this structure; each dialog adds its rows and buttons
// and runs its own modal loop (see run_dialog).
class Fle_Dialog : public Fle_Window {
public:
  Fle_Dialog(int w, int h, const char* title);

  using Fle_Window::color;
  void color(Fl_Color c) override;
  void color(uchar r, uchar g, uchar b) override;
  // Opens the top part of the content column, so new widgets go into the
  // content area.
  virtual void begin();
  // Closes the content area, then the window's group.
  virtual void end();

  // The window callback of the application's dialogs: hides the dialog
  // given as data and hands it to FLTK for deferred deletion.
  static void close_callback(Fl_Widget* widget, void* data);

  Fle_VLayout* main_layout;
  Fle_VHLayout* content;
  Fle_VHLayout* button_bar;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  Fle_Button* ok_button = nullptr;
  Fle_Button* cancel_button = nullptr;
};

// Gives the column of a content area or button bar its left, right and top
// margins and places the column's pack inside them.
void place_column(Fle_VHLayout& area, int left, int right, int top);

// Left, right and top margins of a dialog area's column.
struct ColumnMargins {
  int left, right, top;
};

// Places the content and button-bar columns within their margins, then
// fits both areas to the window's main layout: the button bar keeps its
// height at the bottom, the content takes the rest.
void fit_dialog_areas(Fle_Dialog& dialog, ColumnMargins content, ColumnMargins bar);

// Runs a shown dialog's modal loop until the user answers: 1 when its
// ok_button was pressed, 0 for its cancel_button, the window itself, the
// close box, or any other way the window stopped being shown. However it
// ends, the dialog has been hidden and handed to Fl::delete_widget exactly
// once: its widgets may be read until FLTK's next event-loop pass, and the
// caller must never delete it.
int run_dialog(Fle_Dialog* dialog);

} // namespace TVX
