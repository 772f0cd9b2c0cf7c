#pragma once

#include <FL/Fl_Button.H>

class Fl_Shared_Image;

namespace TVX {

// A 22-pixel gleam button with margins, size limits, an optional fixed
// position and two pictures that follow its on/off state. x, y and h of the
// constructor are ignored.
class Fle_Button : public Fl_Button {
public:
  Fle_Button(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_Button() override;

  int handle(int event) override;

  // Draws the picture of the current state, or else the label, in the rectangle.
  void draw_label_image(int X, int Y, int W, int H);

  Fl_Shared_Image* image_on = nullptr;
  Fl_Shared_Image* image_off = nullptr;
  bool state = true;
  bool toggle = true;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  int min_w = 1, min_h = 1;
  int max_w, max_h;
  int fixed_x = 0, fixed_y = 0;
  bool fix_x = false, fix_y = false;

protected:
  void draw() override;
};

} // namespace TVX
