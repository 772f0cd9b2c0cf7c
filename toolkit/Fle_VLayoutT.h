#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

class Fle_VLayout;

// A group holding one column, which can tell the height its children need.
class Fle_VLayoutT : public Fl_Group {
public:
  Fle_VLayoutT(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_VLayoutT() override;

  // The heights of all children of the column, shown or not, each with one spacing.
  int natural_height() const;
  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  Fle_VLayout* pack;
};

} // namespace TVX
