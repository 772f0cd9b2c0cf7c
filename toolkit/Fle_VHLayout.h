#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

class Fle_HLayout;
class Fle_HLayoutLR;
class Fle_VLayoutTB;

// A margin group around one two-part column; rows are added to the column's
// top part on request and stack downwards 4 pixels apart.
class Fle_VHLayout : public Fl_Group {
public:
  Fle_VHLayout(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_VHLayout() override;

  void resize(int x, int y, int w, int h) override;

  void end();
  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  // Add a row of height h to the column's top part. Afterwards this group is
  // FLTK's current group; the caller opens the row to fill it.
  Fle_HLayoutLR* add_hlayout_lr(int h);
  Fle_HLayout* add_hlayout(int h);

  Fle_VLayoutTB* column;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
};

} // namespace TVX
