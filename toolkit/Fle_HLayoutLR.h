#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

class Fle_HLayout;
class Fle_HLayoutL;

// A two-part row: the right part keeps its natural width at the row's right
// edge, the left part takes the rest.
class Fle_HLayoutLR : public Fl_Group {
public:
  Fle_HLayoutLR(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_HLayoutLR() override;

  void resize(int x, int y, int w, int h) override;

  void begin_left();
  void begin_right();
  void end();
  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  Fle_HLayout* pack;
  Fle_HLayoutL* left;
  Fle_HLayoutL* right;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
};

} // namespace TVX
