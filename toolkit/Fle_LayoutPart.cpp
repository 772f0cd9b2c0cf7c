/*
 * Builds a group around one pack and measures that pack's children. The template bodies live here,
 * so each pack type needs an explicit instantiation at the end to link.
 */
#include "Fle_LayoutPart.h"

#include "Fle_HLayout.h"
#include "Fle_VLayout.h"

namespace TVX {

template <class Pack>
Fle_LayoutPart<Pack>::Fle_LayoutPart(int w, int h, const char* label)
    : Fl_Group(0, 0, w, h, label) {
  // Created while this group is still current, so the pack becomes its child and is deleted with
  // it.
  pack = new Pack(0, 0, w, h);
  align(240);
  box(FL_FLAT_BOX);
  resizable(this);
  user_data(this);
  end();
}

template <class Pack>
Fle_LayoutPart<Pack>::~Fle_LayoutPart() = default;

template <class Pack>
int Fle_LayoutPart<Pack>::natural_extent() const {
  int extent = 0;
  for (int i = 0; i < pack->children(); ++i) {
    const Fl_Widget* child = pack->child(i);
    // Children of 50 and 30 with spacing 8 give 96.
    extent += (pack->horizontal() ? child->w() : child->h()) + pack->spacing();
  }
  return extent;
}

template <class Pack>
void Fle_LayoutPart<Pack>::color(uchar r, uchar g, uchar b) {
  pack->color(fl_rgb_color(r, g, b));
  Fl_Group::color(fl_rgb_color(r, g, b));
}

template class Fle_LayoutPart<Fle_HLayout>;
template class Fle_LayoutPart<Fle_VLayout>;

} // namespace TVX
