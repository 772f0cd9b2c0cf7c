#pragma once

#include <optional>
#include <vector>

namespace TVX {

// The widgets that the main window's layouts place: the five views, the
// slider beside each slice view and the three packs that hold them.
enum class fvkLayoutPiece {
  SurfaceView,
  VolumeView,
  AxialView,
  CoronalView,
  SagittalView,
  AxialSlider,
  CoronalSlider,
  SagittalSlider,
  UpperRow,
  SliceRow,
  ViewColumn,
};

// The layout ids, in the order of the VIEW/Layout menu.
enum fvkLayoutId {
  LayoutConventional = 0,
  LayoutFourUp = 1,
  LayoutSurfaceVolumeSlices = 2,
  LayoutSurfaceVolumeHorizontal = 3,
  LayoutSurfaceVolumeVertical = 4,
  LayoutSurfaceOnly = 5,
  LayoutVolumeOnly = 6,
  LayoutAxialOnly = 7,
  LayoutCoronalOnly = 8,
  LayoutSagittalOnly = 9,
};

// The sizes a layout is computed from.
struct fvkLayoutMetrics {
  int CentralW = 0, CentralH = 0; // the frame's central window
  int SliderW = 22;               // a slice slider as built
  int SliceSpacing = 0;           // the slice row's spacing between children
  int ColumnW = 0, ColumnH = 0;   // the view column as it is now (re-fits)
};

// One resize: the piece gets w by h and keeps its own x and y unless a
// position is given. Packs then place their children.
struct fvkLayoutSize {
  fvkLayoutPiece Piece;
  int W, H;
  std::optional<int> X, Y;
};

// How a layout arranges the widgets, applied after every widget was taken
// out of the previous one: the contents of each container in the order they
// are added, the resizes in order, then the pieces shown in order.
struct fvkLayoutPlan {
  std::vector<fvkLayoutPiece> UpperRow, SliceRow, ViewColumn, Central;
  std::vector<fvkLayoutSize> Sizes;
  std::vector<fvkLayoutPiece> Shown;
};

bool is_known_layout(int id);

// The arrangement of layout id; none for an id outside 0 to 9.
std::optional<fvkLayoutPlan> layout_plan(int id, const fvkLayoutMetrics& metrics);

// The resizes that fit layouts 0 to 2 to a new window size, the widgets
// staying in their containers; empty for the other layouts, which leave their
// views to the central window's own proportional resizing.
std::vector<fvkLayoutSize> layout_refit(int id, const fvkLayoutMetrics& metrics);

// The status text of the VIEW/Layout command of the id; null where the
// command posts none (the axial layout and unknown ids).
const char* layout_status_message(int id);

} // namespace TVX
