/*
 * Works out each layout as plain data: which piece goes into which row, column or central window,
 * how large it is and which views and sliders are shown. No widget is touched here; the caller
 * applies the result. layout_plan builds a whole arrangement for an id, while layout_refit gives
 * only new sizes for the three layouts built from rows. Both compute from the metrics passed in,
 * so these must be current at the time of the call.
 */
#include "fvkLayoutPlan.h"

namespace TVX {

namespace {

using P = fvkLayoutPiece;

// In reading order, each view directly followed by its own slider. These lists are filled at
// program start, so a static object in another file must not ask for a plan from its constructor.
const std::vector<P> slice_row_contents = {P::AxialView,   P::AxialSlider,   P::CoronalView,
                                           P::CoronalSlider, P::SagittalView, P::SagittalSlider};
const std::vector<P> slice_views = {P::AxialView, P::CoronalView, P::SagittalView};
const std::vector<P> slice_sliders = {P::AxialSlider, P::CoronalSlider, P::SagittalSlider};

// Leaves the position unset, for pieces whose place follows from the row or column that holds
// them; placed is for views put straight into the central window.
fvkLayoutSize sized(P piece, int w, int h) { return {piece, w, h, std::nullopt, std::nullopt}; }
fvkLayoutSize placed(P piece, int x, int y, int w, int h) { return {piece, w, h, x, y}; }

void add_slice_view_sizes(std::vector<fvkLayoutSize>& sizes, int w, int h) {
  for (P view : slice_views)
    sizes.push_back(sized(view, w, h));
}

void append(std::vector<P>& to, const std::vector<P>& pieces) {
  to.insert(to.end(), pieces.begin(), pieces.end());
}

// Column, rows, the views of the upper row and the slice views of layouts 0
// and 2: the column fills the central window, each row takes half of it and
// each slice view a third of the slice row less its slider.
void add_column_sizes(std::vector<fvkLayoutSize>& sizes, const fvkLayoutMetrics& m) {
  // Integer halves: a central height of 701 gives two rows of 350, and one pixel is left over.
  const int column_w = m.CentralW, column_h = m.CentralH;
  sizes.push_back(sized(P::ViewColumn, column_w, column_h));
  sizes.push_back(sized(P::UpperRow, column_w, column_h / 2));
  sizes.push_back(sized(P::SliceRow, column_w, column_h / 2));
}

// The slider and the spacing are taken off after the division, once for each view. A row 1200 wide
// with a slider of 20 and a spacing of 5 gives 1200 / 3 - 20 - 5 = 375.
int third_of_row(const fvkLayoutMetrics& m, int row_w) {
  return row_w / 3 - m.SliderW - m.SliceSpacing;
}

// The volume view has the upper row to itself and so takes the full width, above the three slices.
fvkLayoutPlan conventional(const fvkLayoutMetrics& m) {
  fvkLayoutPlan plan;
  plan.UpperRow = {P::VolumeView};
  plan.SliceRow = slice_row_contents;
  plan.ViewColumn = {P::UpperRow, P::SliceRow};
  plan.Central = {P::ViewColumn};
  add_column_sizes(plan.Sizes, m);
  plan.Sizes.push_back(sized(P::VolumeView, m.CentralW, m.CentralH / 2));
  add_slice_view_sizes(plan.Sizes, third_of_row(m, m.CentralW), m.CentralH / 2);
  plan.Shown = {P::VolumeView};
  append(plan.Shown, slice_views);
  append(plan.Shown, slice_sliders);
  return plan;
}

// A two by two grid, so widths come from half the window, not a third. With a central width of
// 1200, a slider of 20 and a spacing of 5, the volume view is 600 wide and each slice view 600 -
// 20 - 5 - 22 = 553.
fvkLayoutPlan four_up(const fvkLayoutMetrics& m) {
  fvkLayoutPlan plan;
  plan.UpperRow = {P::AxialView, P::AxialSlider, P::VolumeView};
  plan.SliceRow = {P::SagittalView, P::SagittalSlider, P::CoronalView, P::CoronalSlider};
  plan.ViewColumn = {P::UpperRow, P::SliceRow};
  plan.Central = {P::ViewColumn};
  add_column_sizes(plan.Sizes, m);
  const int row_h = m.CentralH / 2;
  plan.Sizes.push_back(sized(P::VolumeView, m.CentralW / 2, row_h));
  // The axial view sits in the upper row but is sized like the two below.
  add_slice_view_sizes(plan.Sizes, m.CentralW / 2 - m.SliderW - m.SliceSpacing - 22, row_h);
  plan.Shown = {P::VolumeView};
  append(plan.Shown, slice_views);
  append(plan.Shown, slice_sliders);
  return plan;
}

// Same slice row as the conventional layout, but surface and volume share the upper row, half the
// width each.
fvkLayoutPlan surface_volume_slices(const fvkLayoutMetrics& m) {
  fvkLayoutPlan plan;
  plan.UpperRow = {P::SurfaceView, P::VolumeView};
  plan.SliceRow = slice_row_contents;
  plan.ViewColumn = {P::UpperRow, P::SliceRow};
  plan.Central = {P::ViewColumn};
  add_column_sizes(plan.Sizes, m);
  const int row_h = m.CentralH / 2;
  plan.Sizes.push_back(sized(P::SurfaceView, m.CentralW / 2, row_h));
  plan.Sizes.push_back(sized(P::VolumeView, m.CentralW / 2, row_h));
  add_slice_view_sizes(plan.Sizes, third_of_row(m, m.CentralW), row_h);
  plan.Shown = {P::SurfaceView, P::VolumeView};
  append(plan.Shown, slice_views);
  append(plan.Shown, slice_sliders);
  return plan;
}

// The views go straight into the central window without rows or column, so they need positions.
// The second starts exactly where the first ends: side by side in a width of 1000, the surface
// view covers 0 to 499 and the volume view starts at 500.
fvkLayoutPlan surface_and_volume(bool side_by_side, const fvkLayoutMetrics& m) {
  fvkLayoutPlan plan;
  plan.Central = {P::SurfaceView, P::VolumeView};
  if (side_by_side) {
    plan.Sizes.push_back(placed(P::SurfaceView, 0, 0, m.CentralW / 2, m.CentralH));
    plan.Sizes.push_back(placed(P::VolumeView, m.CentralW / 2, 0, m.CentralW / 2, m.CentralH));
  } else {
    plan.Sizes.push_back(placed(P::SurfaceView, 0, 0, m.CentralW, m.CentralH / 2));
    plan.Sizes.push_back(placed(P::VolumeView, 0, m.CentralH / 2, m.CentralW, m.CentralH / 2));
  }
  plan.Shown = {P::SurfaceView, P::VolumeView};
  return plan;
}

// Only the view itself is listed as shown, so a slice view appears here without its slider.
fvkLayoutPlan single_view(P view, const fvkLayoutMetrics& m) {
  fvkLayoutPlan plan;
  plan.Central = {view};
  plan.Sizes.push_back(placed(view, 0, 0, m.CentralW, m.CentralH));
  plan.Shown = {view};
  return plan;
}

// Has to give the same sizes as conventional does, or the views would jump at the first resize;
// change the two together.
std::vector<fvkLayoutSize> refit_conventional(const fvkLayoutMetrics& m) {
  std::vector<fvkLayoutSize> sizes;
  add_column_sizes(sizes, m);
  sizes.push_back(sized(P::VolumeView, m.CentralW, m.CentralH / 2));
  add_slice_view_sizes(sizes, third_of_row(m, m.CentralW), m.CentralH / 2);
  return sizes;
}

// Unlike the arrangement, the re-fit leaves out the extra 22 pixels, so a
// resize widens each slice view of this layout.
std::vector<fvkLayoutSize> refit_four_up(const fvkLayoutMetrics& m) {
  std::vector<fvkLayoutSize> sizes;
  add_column_sizes(sizes, m);
  sizes.push_back(sized(P::VolumeView, m.CentralW / 2, m.CentralH / 2));
  add_slice_view_sizes(sizes, m.CentralW / 2 - m.SliceSpacing - m.SliderW, m.CentralH / 2);
  return sizes;
}

// The rows follow the column as it is before the column itself is fitted,
// last, to the central window.
std::vector<fvkLayoutSize> refit_surface_volume_slices(const fvkLayoutMetrics& m) {
  // With a column of 1000 by 800, the rows become 1000 by 400, surface and volume 500 by 400 each,
  // and a slice view 333 wide less slider and spacing. These numbers hold even if the central
  // window already has another size; just the last entry uses that one.
  std::vector<fvkLayoutSize> sizes;
  const int row_w = m.ColumnW, row_h = m.ColumnH / 2;
  sizes.push_back(sized(P::UpperRow, row_w, row_h));
  sizes.push_back(sized(P::SliceRow, row_w, row_h));
  sizes.push_back(sized(P::SurfaceView, row_w / 2, row_h));
  sizes.push_back(sized(P::VolumeView, row_w / 2, row_h));
  add_slice_view_sizes(sizes, third_of_row(m, row_w), row_h);
  sizes.push_back(sized(P::ViewColumn, m.CentralW, m.CentralH));
  return sizes;
}

} // namespace

// Relies on the ids being consecutive from the first to the last named here. A new layout needs an
// id inside that range as well as a case in layout_plan.
bool is_known_layout(int id) { return id >= LayoutConventional && id <= LayoutSagittalOnly; }

// The Horizontal layout passes false because its views lie one above the other, with a horizontal
// border between them; Vertical puts them side by side. An unknown id gives no plan, which the
// caller has to check before using the result.
std::optional<fvkLayoutPlan> layout_plan(int id, const fvkLayoutMetrics& metrics) {
  switch (id) {
  case LayoutConventional: return conventional(metrics);
  case LayoutFourUp: return four_up(metrics);
  case LayoutSurfaceVolumeSlices: return surface_volume_slices(metrics);
  case LayoutSurfaceVolumeHorizontal: return surface_and_volume(false, metrics);
  case LayoutSurfaceVolumeVertical: return surface_and_volume(true, metrics);
  case LayoutSurfaceOnly: return single_view(P::SurfaceView, metrics);
  case LayoutVolumeOnly: return single_view(P::VolumeView, metrics);
  case LayoutAxialOnly: return single_view(P::AxialView, metrics);
  case LayoutCoronalOnly: return single_view(P::CoronalView, metrics);
  case LayoutSagittalOnly: return single_view(P::SagittalView, metrics);
  default: return std::nullopt;
  }
}

// An empty list means there are no sizes to apply. It is returned for the layouts without rows and
// for unknown ids alike, so it cannot serve as a test for a valid id.
std::vector<fvkLayoutSize> layout_refit(int id, const fvkLayoutMetrics& metrics) {
  switch (id) {
  case LayoutConventional: return refit_conventional(metrics);
  case LayoutFourUp: return refit_four_up(metrics);
  case LayoutSurfaceVolumeSlices: return refit_surface_volume_slices(metrics);
  default: return {};
  }
}

// Returns string literals, which stay valid for the whole run and must not be freed, or null when
// there is no text for the id.
const char* layout_status_message(int id) {
  switch (id) {
  case LayoutConventional: return "Layout has been updated to conventional.";
  case LayoutFourUp: return "Layout has been updated to four-up.";
  case LayoutSurfaceVolumeSlices:
    return "Layout has been updated to three slices over 3D surface and volume views.";
  case LayoutSurfaceVolumeHorizontal:
  case LayoutSurfaceVolumeVertical: return "Layout has been updated to 3D surface and volume views.";
  case LayoutSurfaceOnly: return "Layout has been updated to 3D surface only.";
  case LayoutVolumeOnly: return "Layout has been updated 3D volume only.";
  case LayoutCoronalOnly: return "Layout has been updated to coronal slice only.";
  case LayoutSagittalOnly: return "Layout has been updated to sagittal slice only.";
  default: return nullptr;
  }
}

} // namespace TVX
