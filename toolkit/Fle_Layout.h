#pragma once

#include <FL/Fl_Pack.H>

namespace TVX {

// A pack that stacks its shown children along one axis; optionally it first
// grows or shrinks to fit all its children. The one implementation of the
// row (Fle_HLayout) and the column (Fle_VLayout), as Fl_Pack is of both.
class Fle_Layout : public Fl_Pack {
public:
  Fle_Layout(int x, int y, int w, int h, int pack_type, int spacing,
             const char* label = nullptr);
  ~Fle_Layout() override;

  bool fit_to_children = false;

  // Places the children, and the layouts among them, where the next draw
  // would, without drawing. Fl_Pack moves children while it draws and marks
  // each one it moves for a full redraw: a child window (an OpenGL view)
  // drawn before its parent would then draw twice. A child window only
  // moved keeps its picture; other moved children are redrawn.
  void arrange();

protected:
  void draw() override;

private:
  void fit();
  void place_children();
};

} // namespace TVX
