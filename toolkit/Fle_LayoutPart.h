#pragma once

#include <FL/Fl_Group.H>

namespace TVX {

// A group holding one pack, which can tell the room its children need along
// the pack. One implementation for the row part (Fle_HLayoutL) and the
// column part (Fle_VLayoutT).
template <class Pack>
class Fle_LayoutPart : public Fl_Group {
public:
  ~Fle_LayoutPart() override;

  void color(uchar r, uchar g, uchar b);
  using Fl_Group::color;

  // The widths (of a row) or heights (of a column) of all the pack's
  // children, shown or not, each with one spacing.
  int natural_extent() const;

  Pack* pack;

protected:
  Fle_LayoutPart(int w, int h, const char* label);
};

} // namespace TVX
