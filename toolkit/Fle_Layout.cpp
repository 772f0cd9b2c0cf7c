/*
 * Sizes a pack and places its children along one axis. Both draw and arrange call fit first; draw
 * then leaves the placing to Fl_Pack, while arrange does it in place_children and descends into
 * directly nested layouts.
 */
#include "Fle_Layout.h"

#include <FL/Fl.H>

namespace TVX {

Fle_Layout::Fle_Layout(int x, int y, int w, int h, int pack_type, int spacing_pixels,
                       const char* label)
    : Fl_Pack(x, y, w, h) {
  if (label)
    copy_label(label);
  type(pack_type);
  spacing(spacing_pixels);
  box(FL_NO_BOX);
  end();
}

Fle_Layout::~Fle_Layout() = default;

void Fle_Layout::fit() {
  if (!fit_to_children)
    return;
  // One spacing per child plus one pixel: children of 50 and 30 with spacing 8 give 97. Hidden
  // children count as well.
  int extent = children() * spacing() + 1;
  for (int i = 0; i < children(); ++i)
    extent += horizontal() ? child(i)->w() : child(i)->h();
  if (horizontal())
    resize(x(), y(), extent, h());
  else
    resize(x(), y(), w(), extent);
}

void Fle_Layout::arrange() {
  fit();
  place_children();
}

// The same arithmetic as Fl_Pack::draw, so that its next draw finds every
// child in place: the resizable child, if last, takes the room left, and the
// pack ends as long as its children.
void Fle_Layout::place_children() {
  const int tx = x() + Fl::box_dx(box()), ty = y() + Fl::box_dy(box());
  const int tw = w() - Fl::box_dw(box()), th = h() - Fl::box_dh(box());
  // Starting at minus one spacing leaves gaps only between children. In a row 200 wide with
  // spacing 8, shown children of 50 and 30 and a resizable last one make taken 96, leaving the
  // last 104.
  int taken = -spacing();
  for (int i = 0; i < children(); ++i)
    if (child(i)->visible()) {
      if (child(i) != resizable())
        taken += horizontal() ? child(i)->w() : child(i)->h();
      taken += spacing();
    }
  int position = horizontal() ? tx : ty;
  int furthest = position;
  for (int i = 0; i < children(); ++i) {
    Fl_Widget* o = child(i);
    if (!o->visible())
      continue;
    int X = tx, Y = ty, W = tw, H = th;
    if (horizontal()) {
      X = position;
      W = o->w();
    } else {
      Y = position;
      H = o->h();
    }
    if (i == children() - 1 && o == resizable())
      (horizontal() ? W : H) = (horizontal() ? tw : th) - taken;
    if (X != o->x() || Y != o->y() || W != o->w() || H != o->h()) {
      o->resize(X, Y, W, H);
      if (!o->as_window())
        o->redraw();
    }
    // Arranged before position moves on, because a nested layout may change its own length here.
    if (auto* layout = dynamic_cast<Fle_Layout*>(o))
      layout->arrange();
    position += horizontal() ? o->w() : o->h();
    if (position > furthest)
      furthest = position;
    position += spacing();
  }
  int new_w = (horizontal() ? furthest - tx : tw) + Fl::box_dw(box());
  int new_h = (horizontal() ? th : furthest - ty) + Fl::box_dh(box());
  if (new_w <= 0)
    new_w = 1;
  if (new_h <= 0)
    new_h = 1;
  if (new_w != w() || new_h != h()) {
    // Fl_Widget::resize sets the pack's own rectangle without touching the children just placed.
    Fl_Widget::resize(x(), y(), new_w, new_h);
    redraw();
  }
}

void Fle_Layout::draw() {
  fit();
  Fl_Pack::draw();
}

} // namespace TVX
