#pragma once

#include "fvkLayoutPlan.h"

#include <array>
#include <vector>

class Fl_Group;
class Fl_Widget;

namespace TVX {

class Fle_Layout;

// The widgets a layout moves, and the two groups it moves them between: the
// central window that shows them and the parking group that keeps the views
// a layout does not show. Views are never hidden or destroyed: a hidden GL
// window loses its context, so a view that is not shown is parked, 1 by 1.
// A missing view (null) is skipped.
class fvkLayoutWidgets {
public:
  Fl_Group* Central = nullptr;
  Fl_Group* Parking = nullptr;
  Fle_Layout* ViewColumn = nullptr;
  Fle_Layout* UpperRow = nullptr;
  Fle_Layout* SliceRow = nullptr;
  // Surface, volume, axial, coronal, sagittal.
  std::array<Fl_Widget*, 5> Views{};
  // Axial, coronal, sagittal.
  std::array<Fl_Widget*, 3> Sliders{};

  Fl_Widget* Get(fvkLayoutPiece piece) const;
  // Whether the widget is a view this layout keeps parked, off screen.
  bool IsParked(const Fl_Widget* view) const;

  // Empties the rows, the column and the central window, parks the views
  // and leaves the sliders without a group.
  void Clear() const;
  // Clear, then fill, size and show as the plan says.
  void Apply(const fvkLayoutPlan& plan) const;
  // Sizes the pieces, then places the column's rows and views where its
  // next draw would, so that each view draws once, in its place.
  void Resize(const std::vector<fvkLayoutSize>& sizes) const;

  // What a layout is computed from, read from the widgets as they are now.
  fvkLayoutMetrics Metrics() const;

private:
  void AddAll(Fl_Group* group, const std::vector<fvkLayoutPiece>& pieces) const;
  void ArrangeColumn() const;
  void KeepNativeWindowsInTheirParents() const;
};

} // namespace TVX
