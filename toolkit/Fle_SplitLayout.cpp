/*
 * Lays out two part holders inside one pack, for a row or a column according to the pack's own
 * direction. The constructor nests group, pack and parts; resize then gives the second part its
 * natural extent and the first what remains. The begin and end methods steer FLTK's current group,
 * which decides where newly created widgets land.
 */
#include "Fle_SplitLayout.h"

#include "Fle_HLayout.h"
#include "Fle_HLayoutL.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"

namespace TVX {

template <class Pack, class Part>
Fle_SplitLayout<Pack, Part>::Fle_SplitLayout(int x, int w, int h, const char* label)
    : Fl_Group(x, 0, w, h, label) {
  pack = new Pack(0, 0, w, h);
  pack->color(fl_rgb_color(0, 122, 204));
  pack->begin();
  // The first part takes all but one pixel along the pack, the second that one.
  const bool row = pack->horizontal();
  first = row ? new Part(0, 0, pack->w() - 1, pack->h()) : new Part(0, 0, pack->w(), pack->h() - 1);
  first->color(0, 122, 204);
  second = row ? new Part(0, 0, 1, pack->h()) : new Part(0, 0, pack->w(), 1);
  second->color(0, 122, 204);
  pack->end();
  pack->resizable(first);
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  Fl_Group::end();
}

template <class Pack, class Part>
Fle_SplitLayout<Pack, Part>::~Fle_SplitLayout() = default;

template <class Pack, class Part>
void Fle_SplitLayout<Pack, Part>::resize(int x, int y, int w, int h) {
  // The base call must come first: it lays out the children its own way, and the part sizes set
  // below replace that result. In a row 300 wide whose second part has a natural extent of 80, the
  // first part gets 220.
  Fl_Group::resize(x, y, w, h);
  const int natural = second->natural_extent();
  if (pack->horizontal()) {
    const int height = h - margin_top - margin_bottom;
    first->resize(first->x(), first->y(), w - natural, height);
    second->resize(second->x(), second->y(), natural, height);
  } else {
    const int width = w - margin_left - margin_right;
    first->resize(first->x(), first->y(), width, h - natural);
    second->resize(second->x(), second->y(), width, natural);
  }
}

template <class Pack, class Part>
void Fle_SplitLayout<Pack, Part>::end() {
  first->pack->end();
  first->end();
  second->pack->end();
  second->end();
  // Ending a group makes its parent current, so this last call decides the outcome: new widgets
  // then go to whatever holds this group, not to a part.
  Fl_Group::end();
}

template <class Pack, class Part>
void Fle_SplitLayout<Pack, Part>::begin_first() {
  end();
  first->pack->begin();
}

template <class Pack, class Part>
void Fle_SplitLayout<Pack, Part>::begin_second() {
  end();
  second->pack->begin();
}

template <class Pack, class Part>
void Fle_SplitLayout<Pack, Part>::color(uchar r, uchar g, uchar b) {
  pack->color(fl_rgb_color(r, g, b));
  first->color(r, g, b);
  second->color(r, g, b);
  Fl_Group::color(fl_rgb_color(r, g, b));
}

// The member bodies exist only in this source file, so each further pairing of pack and part needs
// its own instantiation here.
template class Fle_SplitLayout<Fle_HLayout, Fle_HLayoutL>;
template class Fle_SplitLayout<Fle_VLayout, Fle_VLayoutT>;

} // namespace TVX
