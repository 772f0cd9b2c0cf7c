#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

// A two-part pack: the second part keeps its natural size at the far end,
// the first part takes the rest. One implementation for the two-part row
// (Fle_HLayoutLR: left and right) and the two-part column (Fle_VLayoutTB:
// top and bottom); Pack is the row or column, Part its part holder.
template <class Pack, class Part>
class Fle_SplitLayout : public Fl_Group {
public:
  ~Fle_SplitLayout() override;

  // The parts fill the group less its margins across the pack.
  void resize(int x, int y, int w, int h) override;

  void end();
  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  Pack* pack;
  int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;

protected:
  Fle_SplitLayout(int x, int w, int h, const char* label);

  // Ends whatever part is open and opens one for new children.
  void begin_first();
  void begin_second();

  Part* first;
  Part* second;
};

} // namespace TVX
