#pragma once

#include "Fle_ImageWidget.h"

#include <FL/Enumerations.H>

#include <string>

namespace TVX {

// A text box over an image: labels, the status-bar message, window
// backgrounds and dialog separators. x and y of the constructor are ignored;
// layouts place the box. The label is not drawn; `text` is.
class Fle_Box : public Fle_ImageWidget {
public:
  Fle_Box(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_Box() override;

  int text_size = 12;
  int text_font = FL_HELVETICA;
  Fl_Color text_color = FL_FOREGROUND_COLOR;
  int text_align = 240;
  bool show_text = true;
  std::string text;
  bool fit_to_text = false;
  // One line only, for a box whose height holds one (the status bar's): a
  // text wider than the box ends in "..." where it is cut, and the box's
  // tooltip shows it whole. Drawn as it is: an '@' of a file name is no
  // symbol.
  bool shorten_to_fit = false;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  int min_w = 1, min_h = 1;
  int max_w, max_h;
  int fixed_x = 0, fixed_y = 0;
  bool fix_x = false, fix_y = false;
  bool show_border = false;
  int border_x = 0, border_y = 0, border_w = 0, border_h = 0;
  Fl_Color border_color;

  // Takes the pointer's entering and leaving while it has a tooltip, as
  // Fl_Box does: FLTK shows a tooltip only for the widget that takes them.
  int handle(int event) override;

protected:
  void draw() override;

private:
  void draw_shortened(int x, int y, int w, int h);
};

} // namespace TVX
