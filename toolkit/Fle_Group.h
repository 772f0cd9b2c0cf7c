#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

// A titled frame: its label sits in a gap of the top border.
class Fle_Group : public Fl_Group {
public:
  Fle_Group(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_Group() override;

protected:
  void draw() override;
};

} // namespace TVX
