#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

class Fle_VLayout;
class Fle_VLayoutT;

// A two-part column: the bottom part keeps its natural height at the bottom,
// the top part takes the rest. Built at (x, 0).
class Fle_VLayoutTB : public Fl_Group {
public:
  Fle_VLayoutTB(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_VLayoutTB() override;

  void resize(int x, int y, int w, int h) override;

  void begin_top();
  void begin_bottom();
  void end();
  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  Fle_VLayout* pack;
  Fle_VLayoutT* top;
  Fle_VLayoutT* bottom;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
};

} // namespace TVX
