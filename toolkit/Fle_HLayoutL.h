#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

class Fle_HLayout;

// A group holding one row, which can tell the width its children need.
class Fle_HLayoutL : public Fl_Group {
public:
  Fle_HLayoutL(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_HLayoutL() override;

  // The widths of all children of the row, shown or not, each with one spacing.
  int natural_width() const;
  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  Fle_HLayout* pack;
};

} // namespace TVX
