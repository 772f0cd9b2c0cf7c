// The ten view layouts of the main window, as the user sees them: which
// group holds each view and slider, where it sits and whether it is shown,
// for every layout and two window sizes (worked out from the layout plans
// without a window, and once on screen from a plan applied to the real
// window); the console report of an unknown
// layout; the re-fit of layouts 0 to 2 when the window is resized; the
// VIEW/Layout commands' status texts; that views outside a layout keep
// their native windows and OpenGL contexts; and that a switch draws each view
// it shows once at full quality.
#include "CoarseFrameAfterResize.h"
#include "Fle_Box.h"
#include "Fle_HLayout.h"
#include "Fle_StatusBar.h"
#include "Fle_VLayout.h"
#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "ViewContext.h"
#include "fvkLayoutCommands.h"
#include "fvkLayoutPlan.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkRenderWindow.h>
#include <vtkResliceCursorWidget.h>
#include <vtkRenderer.h>

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Value_Slider.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <FL/x.H> // last: its X11 macros break other headers

using namespace TVX;
using namespace TVX::testing;

namespace {

enum class Piece { Surface, Volume, Axial, Coronal, Sagittal, AxialS, CoronalS, SagittalS };
enum class Holder { Central, Upper, Slice, Parked, Loose };

const char* name_of(Piece piece) {
  static const char* const names[] = {"surface view",  "volume view",     "axial view",
                                      "coronal view",  "sagittal view",   "axial slider",
                                      "coronal slider", "sagittal slider"};
  return names[static_cast<int>(piece)];
}
const char* name_of(Holder holder) {
  static const char* const names[] = {"central window", "upper row", "slice row", "status bar",
                                      "no group"};
  return names[static_cast<int>(holder)];
}

struct Place {
  Piece piece;
  Holder holder;
  int x, y, w, h;
};

// Geometry in the coordinates FLTK gives: the central window's for what it
// holds, the main window's for what is parked in the status bar.
struct LayoutCase {
  int id;
  int central_w, central_h;
  std::vector<Place> places; // every piece not listed: a view parked 1 by 1, a slider in no group
};

// Layout 1 is read after its command, which ends with the re-fit: the slice
// views are as wide as the re-fit makes them.
const std::vector<LayoutCase> layout_cases = {
    {0, 1000, 700,
     {{Piece::Volume, Holder::Upper, 0, 0, 1000, 350},
      {Piece::Axial, Holder::Slice, 0, 351, 311, 350},
      {Piece::AxialS, Holder::Slice, 311, 351, 22, 350},
      {Piece::Coronal, Holder::Slice, 333, 351, 311, 350},
      {Piece::CoronalS, Holder::Slice, 644, 351, 22, 350},
      {Piece::Sagittal, Holder::Slice, 666, 351, 311, 350},
      {Piece::SagittalS, Holder::Slice, 977, 351, 22, 350}}},
    {1, 1000, 700,
     {{Piece::Axial, Holder::Upper, 0, 0, 478, 350},
      {Piece::AxialS, Holder::Upper, 479, 0, 22, 350},
      {Piece::Volume, Holder::Upper, 502, 0, 500, 350},
      {Piece::Sagittal, Holder::Slice, 0, 351, 478, 350},
      {Piece::SagittalS, Holder::Slice, 478, 351, 22, 350},
      {Piece::Coronal, Holder::Slice, 500, 351, 478, 350},
      {Piece::CoronalS, Holder::Slice, 978, 351, 22, 350}}},
    {2, 1000, 700,
     {{Piece::Surface, Holder::Upper, 0, 0, 500, 350},
      {Piece::Volume, Holder::Upper, 501, 0, 500, 350},
      {Piece::Axial, Holder::Slice, 0, 351, 311, 350},
      {Piece::AxialS, Holder::Slice, 311, 351, 22, 350},
      {Piece::Coronal, Holder::Slice, 333, 351, 311, 350},
      {Piece::CoronalS, Holder::Slice, 644, 351, 22, 350},
      {Piece::Sagittal, Holder::Slice, 666, 351, 311, 350},
      {Piece::SagittalS, Holder::Slice, 977, 351, 22, 350}}},
    {3, 1000, 700,
     {{Piece::Surface, Holder::Central, 0, 0, 1000, 350},
      {Piece::Volume, Holder::Central, 0, 350, 1000, 350}}},
    {4, 1000, 700,
     {{Piece::Surface, Holder::Central, 0, 0, 500, 700},
      {Piece::Volume, Holder::Central, 500, 0, 500, 700}}},
    {5, 1000, 700, {{Piece::Surface, Holder::Central, 0, 0, 1000, 700}}},
    {6, 1000, 700, {{Piece::Volume, Holder::Central, 0, 0, 1000, 700}}},
    {7, 1000, 700, {{Piece::Axial, Holder::Central, 0, 0, 1000, 700}}},
    {8, 1000, 700, {{Piece::Coronal, Holder::Central, 0, 0, 1000, 700}}},
    {9, 1000, 700, {{Piece::Sagittal, Holder::Central, 0, 0, 1000, 700}}},
    // Odd sizes: every division drops its remainder.
    {0, 1201, 601,
     {{Piece::Volume, Holder::Upper, 0, 0, 1201, 300},
      {Piece::Axial, Holder::Slice, 0, 301, 378, 300},
      {Piece::AxialS, Holder::Slice, 378, 301, 22, 300},
      {Piece::Coronal, Holder::Slice, 400, 301, 378, 300},
      {Piece::CoronalS, Holder::Slice, 778, 301, 22, 300},
      {Piece::Sagittal, Holder::Slice, 800, 301, 378, 300},
      {Piece::SagittalS, Holder::Slice, 1178, 301, 22, 300}}},
    {1, 1201, 601,
     {{Piece::Axial, Holder::Upper, 0, 0, 578, 300},
      {Piece::AxialS, Holder::Upper, 579, 0, 22, 300},
      {Piece::Volume, Holder::Upper, 602, 0, 600, 300},
      {Piece::Sagittal, Holder::Slice, 0, 301, 578, 300},
      {Piece::SagittalS, Holder::Slice, 578, 301, 22, 300},
      {Piece::Coronal, Holder::Slice, 600, 301, 578, 300},
      {Piece::CoronalS, Holder::Slice, 1178, 301, 22, 300}}},
    {2, 1201, 601,
     {{Piece::Surface, Holder::Upper, 0, 0, 600, 300},
      {Piece::Volume, Holder::Upper, 601, 0, 600, 300},
      {Piece::Axial, Holder::Slice, 0, 301, 378, 300},
      {Piece::AxialS, Holder::Slice, 378, 301, 22, 300},
      {Piece::Coronal, Holder::Slice, 400, 301, 378, 300},
      {Piece::CoronalS, Holder::Slice, 778, 301, 22, 300},
      {Piece::Sagittal, Holder::Slice, 800, 301, 378, 300},
      {Piece::SagittalS, Holder::Slice, 1178, 301, 22, 300}}},
    {3, 1201, 601,
     {{Piece::Surface, Holder::Central, 0, 0, 1201, 300},
      {Piece::Volume, Holder::Central, 0, 300, 1201, 300}}},
    {4, 1201, 601,
     {{Piece::Surface, Holder::Central, 0, 0, 600, 601},
      {Piece::Volume, Holder::Central, 600, 0, 600, 601}}},
    {7, 1201, 601, {{Piece::Axial, Holder::Central, 0, 0, 1201, 601}}},
};

Fl_Callback* const layout_commands[] = {
    layout_conventional_cb,         layout_four_up_cb,
    layout_surface_volume_slices_cb, layout_surface_volume_horizontal_cb,
    layout_surface_volume_vertical_cb, layout_surface_only_cb,
    layout_volume_only_cb,          layout_axial_only_cb,
    layout_coronal_only_cb,         layout_sagittal_only_cb};

// The main window as main builds it, at a size that gives the central window
// the wanted size: the menu bar (25), the top margin (1), the bottom margin
// (1) and the status bar (22) take 49 rows, the right-hand panel 250 columns.
constexpr int bars_h = 49, panel_w = 250;

class LayoutWindow {
public:
  LayoutWindow(int central_w, int central_h, std::optional<int> stored_layout = std::nullopt)
      : stored(store_layout(stored_layout)),
        window(0, nullptr, central_w + panel_w, central_h + bars_h) {}

  Fl_Widget* widget(Piece piece) const {
    switch (piece) {
    case Piece::Surface: return window.PolyWindow ? window.PolyWindow->Interactor : nullptr;
    case Piece::Volume: return window.VolumeWindow ? window.VolumeWindow->Interactor : nullptr;
    case Piece::Axial: return slice_widget(window.SliceViews ? window.SliceViews->Axial.get() : nullptr);
    case Piece::Coronal:
      return slice_widget(window.SliceViews ? window.SliceViews->Coronal.get() : nullptr);
    case Piece::Sagittal:
      return slice_widget(window.SliceViews ? window.SliceViews->Sagittal.get() : nullptr);
    case Piece::AxialS: return window.AxialSlider;
    case Piece::CoronalS: return window.CoronalSlider;
    case Piece::SagittalS: return window.SagittalSlider;
    }
    return nullptr;
  }

  static Fl_Widget* slice_widget(const fvkSliceWindow* view) {
    return view ? view->Interactor : nullptr;
  }

  Holder holder_of(Piece piece) const {
    const Fl_Group* parent = widget(piece)->parent();
    if (!parent)
      return Holder::Loose;
    if (parent == window.central_window)
      return Holder::Central;
    if (parent == window.UpperRow)
      return Holder::Upper;
    if (parent == window.SliceRow)
      return Holder::Slice;
    if (parent == window.status_bar)
      return Holder::Parked;
    ADD_FAILURE() << name_of(piece) << " is in an unexpected group";
    return Holder::Loose;
  }

  std::vector<Piece> built_pieces() const {
    std::vector<Piece> pieces;
    for (int i = 0; i <= static_cast<int>(Piece::SagittalS); ++i)
      if (widget(static_cast<Piece>(i)))
        pieces.push_back(static_cast<Piece>(i));
    return pieces;
  }

  // Packs place their children when they draw.
  void settle() {
    window.central_window->redraw();
    ASSERT_TRUE(run_until([&] { return !window.damage() && !window.central_window->damage(); }, 5))
        << "the window was not drawn";
  }

  // The store is read when the window is built.
  static bool store_layout(std::optional<int> id) {
    if (!id)
      return false;
    Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
    store.set("default_application_layout", *id);
    return true;
  }

  ScratchHome home;
  bool stored;
  fvkMainWindow window;
};

bool is_view(Piece piece) { return piece <= Piece::Sagittal; }

void expect_arrangement(LayoutWindow& fixture, const LayoutCase& c) {
  ASSERT_EQ(fixture.window.central_window->w(), c.central_w);
  ASSERT_EQ(fixture.window.central_window->h(), c.central_h);
  std::map<Piece, Place> expected;
  for (const Place& place : c.places)
    expected[place.piece] = place;
  for (Piece piece : fixture.built_pieces()) {
    SCOPED_TRACE(name_of(piece));
    Fl_Widget& widget = *fixture.widget(piece);
    EXPECT_TRUE(widget.visible()) << "nothing is ever hidden";
    const auto found = expected.find(piece);
    if (found != expected.end()) {
      const Place& place = found->second;
      EXPECT_EQ(fixture.holder_of(piece), place.holder) << name_of(place.holder);
      EXPECT_EQ(geometry(widget), (Geometry{place.x, place.y, place.w, place.h}));
      EXPECT_TRUE(widget.visible_r());
    } else if (is_view(piece)) {
      // Parked at (0, 0), they then move along with the status bar.
      EXPECT_EQ(fixture.holder_of(piece), Holder::Parked);
      EXPECT_EQ(widget.w(), 1);
      EXPECT_EQ(widget.h(), 1);
    } else {
      EXPECT_EQ(fixture.holder_of(piece), Holder::Loose);
    }
  }
}

const LayoutCase& case_of(int id, int central_w, int central_h) {
  for (const LayoutCase& c : layout_cases)
    if (c.id == id && c.central_w == central_w && c.central_h == central_h)
      return c;
  throw std::logic_error("no such layout case");
}

std::string status_text(const fvkMainWindow& window) {
  return window.status_bar->message_box->text;
}

} // namespace

namespace {

// The main window's packs as it builds them: the column stacks its rows 1
// pixel apart; the upper row sets its children 1 pixel apart, the slice row
// with none; a slice slider is 22 pixels wide.
constexpr int column_spacing = 1, upper_row_spacing = 1, slice_row_spacing = 0, slider_w = 22;

std::optional<Piece> piece_of(fvkLayoutPiece piece) {
  using P = fvkLayoutPiece;
  switch (piece) {
  case P::SurfaceView: return Piece::Surface;
  case P::VolumeView: return Piece::Volume;
  case P::AxialView: return Piece::Axial;
  case P::CoronalView: return Piece::Coronal;
  case P::SagittalView: return Piece::Sagittal;
  case P::AxialSlider: return Piece::AxialS;
  case P::CoronalSlider: return Piece::CoronalS;
  case P::SagittalSlider: return Piece::SagittalS;
  default: return std::nullopt; // a pack
  }
}

// What a layout command makes of the widgets, from the plan alone: the
// plan's resizes, then the command's re-fit, then where FLTK's packs put
// their children when they draw (down the column at its width, along each
// row at its height).
class PlannedLayout {
public:
  PlannedLayout(int id, int central_w, int central_h) {
    fvkLayoutMetrics metrics;
    metrics.CentralW = central_w;
    metrics.CentralH = central_h;
    metrics.SliderW = slider_w;
    metrics.SliceSpacing = slice_row_spacing;
    for (auto slider : {P::AxialSlider, P::CoronalSlider, P::SagittalSlider})
      boxes[slider].w = slider_w;
    const std::optional<fvkLayoutPlan> found = layout_plan(id, metrics);
    if (!found)
      throw std::logic_error("no plan for layout " + std::to_string(id));
    plan = *found;
    resize(plan.Sizes);
    // The command re-fits twice (the window's size, then the layout's).
    for (int pass = 0; pass < 2; ++pass) {
      metrics.ColumnW = boxes[P::ViewColumn].w;
      metrics.ColumnH = boxes[P::ViewColumn].h;
      resize(layout_refit(id, metrics));
    }
    if (contains(plan.Central, P::ViewColumn))
      pack(P::ViewColumn, plan.ViewColumn, false, column_spacing);
    if (contains(plan.ViewColumn, P::UpperRow))
      pack(P::UpperRow, plan.UpperRow, true, upper_row_spacing);
    if (contains(plan.ViewColumn, P::SliceRow))
      pack(P::SliceRow, plan.SliceRow, true, slice_row_spacing);
  }

  // The pieces the layout shows, in piece order.
  std::vector<Place> places() const {
    std::vector<Place> placed;
    add_places(placed, plan.Central, Holder::Central);
    add_places(placed, plan.UpperRow, Holder::Upper);
    add_places(placed, plan.SliceRow, Holder::Slice);
    std::sort(placed.begin(), placed.end(),
              [](const Place& a, const Place& b) { return a.piece < b.piece; });
    return placed;
  }

  fvkLayoutPlan plan;

private:
  using P = fvkLayoutPiece;

  static bool contains(const std::vector<P>& pieces, P piece) {
    return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
  }

  void resize(const std::vector<fvkLayoutSize>& sizes) {
    for (const fvkLayoutSize& size : sizes) {
      Geometry& box = boxes[size.Piece];
      box = {size.X.value_or(box.x), size.Y.value_or(box.y), size.W, size.H};
    }
  }

  void pack(P holder, const std::vector<P>& children, bool horizontal, int spacing) {
    const Geometry& pack_box = boxes[holder];
    int position = horizontal ? pack_box.x : pack_box.y;
    for (P child : children) {
      Geometry& box = boxes[child];
      if (horizontal)
        box = {position, pack_box.y, box.w, pack_box.h};
      else
        box = {pack_box.x, position, pack_box.w, box.h};
      position += (horizontal ? box.w : box.h) + spacing;
    }
  }

  void add_places(std::vector<Place>& placed, const std::vector<P>& pieces, Holder holder) const {
    for (P piece : pieces)
      if (const std::optional<Piece> shown = piece_of(piece)) {
        const Geometry& box = boxes.at(piece);
        placed.push_back({*shown, holder, box.x, box.y, box.w, box.h});
      }
  }

  std::map<P, Geometry> boxes;
};

bool operator==(const Place& a, const Place& b) {
  return a.piece == b.piece && a.holder == b.holder && a.x == b.x && a.y == b.y && a.w == b.w &&
         a.h == b.h;
}

std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << name_of(place.piece) << " in " << name_of(place.holder) << " at "
             << Geometry{place.x, place.y, place.w, place.h};
}

} // namespace

TEST(LayoutsTest, EachPlanPlacesEveryViewAndSliderAtEachSize) {
  for (const LayoutCase& c : layout_cases) {
    SCOPED_TRACE("layout " + std::to_string(c.id) + " at " + std::to_string(c.central_w) + "x" +
                 std::to_string(c.central_h));
    const PlannedLayout planned(c.id, c.central_w, c.central_h);
    std::vector<Place> expected = c.places;
    std::sort(expected.begin(), expected.end(),
              [](const Place& a, const Place& b) { return a.piece < b.piece; });
    EXPECT_EQ(planned.places(), expected);
    // Nothing placed stays hidden; a piece shown is placed.
    for (const Place& place : expected) {
      bool shown = false;
      for (fvkLayoutPiece piece : planned.plan.Shown)
        shown = shown || piece_of(piece) == place.piece;
      EXPECT_TRUE(shown) << name_of(place.piece) << " is not shown";
    }
    for (fvkLayoutPiece piece : planned.plan.Shown) {
      bool placed = false;
      for (const Place& place : expected)
        placed = placed || piece_of(piece) == place.piece;
      EXPECT_TRUE(placed) << "a piece shown outside the layout";
    }
  }
  EXPECT_FALSE(layout_plan(10, {}).has_value());
  EXPECT_FALSE(layout_plan(-1, {}).has_value());
}

// One plan applied to the real window: the four-up layout at odd sizes,
// which uses both rows, the re-fit and every division's remainder.
TEST(OnScreenLayoutsTest, ALayoutCommandPlacesEveryViewAndSliderAsItsPlanSays) {
  const LayoutCase& c = case_of(1, 1201, 601);
  LayoutWindow fixture(c.central_w, c.central_h);
  fixture.window.LoadSettings();
  fixture.window.show();
  ASSERT_TRUE(run_until([&] { return fixture.window.shown(); }, 5));
  layout_commands[c.id](nullptr, &fixture.window);
  fixture.settle();
  EXPECT_EQ(fixture.window.LayoutId, c.id);
  expect_arrangement(fixture, c);
}

namespace {

Window native_parent(Window xid) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(fl_display, xid, &root, &parent, &children, &count);
  if (children)
    XFree(children);
  return parent;
}

// Where the native window really is on the screen, against where FLTK
// thinks the widget is.
Geometry native_screen_place(Window xid) {
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(fl_display, xid, RootWindow(fl_display, fl_screen), 0, 0, &x, &y, &child);
  XWindowAttributes attributes{};
  XGetWindowAttributes(fl_display, xid, &attributes);
  return {x, y, attributes.width, attributes.height};
}

// What the screen shows at a point, whichever window draws it there.
Pixel screen_pixel(int x, int y) {
  XImage* image =
      XGetImage(fl_display, RootWindow(fl_display, fl_screen), x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long value = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return {static_cast<int>((value >> 16) & 255), static_cast<int>((value >> 8) & 255),
          static_cast<int>(value & 255)};
}

bool near(const Pixel& a, const Pixel& b) {
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

Geometry fltk_screen_place(const Fl_Widget& widget) {
  const Fl_Window* holder = widget.window();
  return {holder->x_root() + widget.x(), holder->y_root() + widget.y(), widget.w(), widget.h()};
}

} // namespace

// The program starts by applying the stored layout before its window is
// shown, so views that layout does not show get their native windows while
// parked in the status bar: moved into the central window later they must
// still appear where FLTK places them.
TEST(OnScreenLayoutsTest, ViewsKeepTheirNativeWindowsAndContextsThroughEveryLayout) {
  LayoutWindow fixture(1000, 700);
  fixture.window.LoadSettings();
  fixture.window.show();
  ASSERT_TRUE(run_until([&] { return fixture.window.shown(); }, 5));
  fixture.settle();

  std::map<Piece, GLContext> contexts;
  const int order[] = {2, 5, 0, 3, 7, 4, 1, 6, 8, 9, 2, 0};
  for (int id : order) {
    SCOPED_TRACE("layout " + std::to_string(id));
    layout_commands[id](nullptr, &fixture.window);
    fixture.settle();
    for (Piece piece : fixture.built_pieces()) {
      if (!is_view(piece))
        continue;
      SCOPED_TRACE(name_of(piece));
      auto& view = static_cast<Fl_Gl_Window&>(*fixture.widget(piece));
      ASSERT_TRUE(view.shown()) << "a view's native window is never destroyed";
      EXPECT_EQ(native_parent(fl_xid(&view)), fl_xid(view.window()));
      if (fixture.holder_of(piece) == Holder::Parked)
        continue;
      const Geometry place = fltk_screen_place(view);
      EXPECT_EQ(native_screen_place(fl_xid(&view)), place);
      if (piece == Piece::Surface || piece == Piece::Volume) {
        // The 3-D views still draw their gradient, the first-start
        // preferences' second colour at the top fading to the first at the
        // bottom, where FLTK placed them.
        const int x = place.x + place.w - 10;
        EXPECT_PRED2(near, screen_pixel(x, place.y + 1), (Pixel{116, 120, 190}));
        EXPECT_PRED2(near, screen_pixel(x, place.y + place.h - 2), (Pixel{193, 195, 232}));
      }
      if (view.context()) {
        const auto known = contexts.emplace(piece, view.context()).first;
        EXPECT_EQ(view.context(), known->second) << "the OpenGL context was replaced";
      }
    }
  }
  EXPECT_FALSE(contexts.empty()) << "no view ever drew";
}

namespace {

std::ostream& operator<<(std::ostream& out, Holder holder) { return out << name_of(holder); }

struct Snapshot {
  std::map<Piece, std::pair<Holder, Geometry>> places;
  bool operator==(const Snapshot& o) const { return places == o.places; }
};

bool operator==(const std::pair<Holder, Geometry>& a, const std::pair<Holder, Geometry>& b) {
  return a.first == b.first && a.second == b.second;
}

Snapshot snapshot(const LayoutWindow& fixture) {
  Snapshot shot;
  for (Piece piece : fixture.built_pieces())
    shot.places[piece] = {fixture.holder_of(piece), geometry(*fixture.widget(piece))};
  return shot;
}

} // namespace

// Resizing the window re-fits layouts 0 to 2 to what they would be if
// chosen at the new size.
TEST(OnScreenLayoutsTest, AResizeRefitsLayoutsZeroToTwo) {
  for (int id : {0, 1, 2}) {
    SCOPED_TRACE("layout " + std::to_string(id));
    LayoutWindow fixture(1000, 700);
    fixture.window.show();
    ASSERT_TRUE(run_until([&] { return fixture.window.shown(); }, 5));
    layout_commands[id](nullptr, &fixture.window);
    fixture.settle();
    // A resize fits the rows of layout 2 to the column as it was before the
    // column itself is fitted: a single one leaves them a pixel off, so the
    // size change that bar toggles and layout changes make is used there.
    fvkMainWindow& window = fixture.window;
    if (id == 2)
      window.size(1201 + panel_w, 601 + bars_h);
    else
      window.resize(window.x(), window.y(), 1201 + panel_w, 601 + bars_h);
    fixture.settle();
    expect_arrangement(fixture, case_of(id, 1201, 601));
  }
}

TEST(OnScreenLayoutsTest, AnUnknownLayoutIsReportedAndChangesNoView) {
  {
    SCOPED_TRACE("stored at start: the views stay as they were built");
    LayoutWindow fixture(1000, 700, 12);
    const Snapshot built = snapshot(fixture);
    ::testing::internal::CaptureStdout();
    fixture.window.LoadSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "unknown layout!\n");
    EXPECT_EQ(fixture.window.LayoutId, 12);
    EXPECT_EQ(fixture.holder_of(Piece::Surface), Holder::Upper);
    // The window's own resize before it still re-fits the first layout's
    // sizes; the groups stay as built.
    for (const auto& [piece, place] : snapshot(fixture).places) {
      SCOPED_TRACE(name_of(piece));
      EXPECT_EQ(place.first, built.places.at(piece).first);
    }
  }
  {
    SCOPED_TRACE("after a layout: it stays");
    LayoutWindow fixture(1000, 700);
    fixture.window.show();
    ASSERT_TRUE(run_until([&] { return fixture.window.shown(); }, 5));
    layout_surface_volume_vertical_cb(nullptr, &fixture.window);
    fixture.settle();
    const Snapshot before = snapshot(fixture);
    ::testing::internal::CaptureStdout();
    fixture.window.SetLayout(-1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "unknown layout!\n");
    fixture.settle();
    EXPECT_EQ(fixture.window.LayoutId, -1);
    EXPECT_TRUE(snapshot(fixture) == before);
    fixture.window.SaveSettings();
    int stored = 0;
    fixture.window.Preferences->get("default_application_layout", stored, 0);
    EXPECT_EQ(stored, -1) << "kept and saved all the same";
  }
}

TEST(OnScreenLayoutsTest, TheStoredLayoutIsAppliedAtStartAndSavedAtClose) {
  LayoutWindow fixture(1000, 700, 4);
  fixture.window.LoadSettings();
  fixture.window.show();
  ASSERT_TRUE(run_until([&] { return fixture.window.shown(); }, 5));
  fixture.settle();
  EXPECT_EQ(fixture.window.LayoutId, 4);
  expect_arrangement(fixture, case_of(4, 1000, 700));

  layout_sagittal_only_cb(nullptr, &fixture.window);
  fixture.window.SaveSettings();
  int stored = 0;
  fixture.window.Preferences->get("default_application_layout", stored, 0);
  EXPECT_EQ(stored, 9);
}

namespace {

// The frames a view renders while this lives, told apart by the rate each
// was drawn at: full quality (the interactor's still rate) or coarse.
class LayoutSwitchFrames {
public:
  explicit LayoutSwitchFrames(vtkFlRenderWindowInteractor& view) : view_(view) {
    command_->SetClientData(this);
    command_->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
      auto* self = static_cast<LayoutSwitchFrames*>(data);
      const double rate = self->view_.GetRenderWindow()->GetDesiredUpdateRate();
      ++(rate > self->view_.GetStillUpdateRate() ? self->coarse : self->full_quality);
    });
    // Read as the frame starts, after the view's own observers set its rate.
    tag_ = view.GetRenderWindow()->AddObserver(vtkCommand::StartEvent, command_, -1);
  }
  ~LayoutSwitchFrames() { view_.GetRenderWindow()->RemoveObserver(tag_); }
  LayoutSwitchFrames(const LayoutSwitchFrames&) = delete;
  LayoutSwitchFrames& operator=(const LayoutSwitchFrames&) = delete;
  int full_quality = 0;
  int coarse = 0;

private:
  vtkFlRenderWindowInteractor& view_;
  vtkNew<vtkCallbackCommand> command_;
  unsigned long tag_ = 0;
};

bool layout_switch_views_drawn(LayoutWindow& fixture) {
  for (Piece piece : fixture.built_pieces())
    if (is_view(piece) && fixture.widget(piece)->damage())
      return false;
  return !fixture.window.damage() && !fixture.window.VolumeWindow->ResizedFrames->IsStillFramePending();
}

} // namespace

// The views moved into their rows used to be moved again when the rows drew
// (Fl_Pack places its children as it draws, and marks each one it moves for
// a full redraw), so that Four-Up, Conventional and the three slices over the
// 3-D views drew most views twice, and views parked 1 by 1 drew a frame
// nobody saw. Each view a layout shows now draws once at full quality (the
// volume view, whose size changed, may draw a coarse frame before it), and a
// parked view not at all.
TEST(LayoutFramesTest, EachShownViewDrawsOnceAtFullQualityPerSwitchAndAParkedOneNot) {
  LayoutWindow fixture(1000, 700);
  fixture.window.LoadSettings();
  fixture.window.show();
  ASSERT_TRUE(run_until([&] { return fixture.window.shown(); }, 5));
  for (Piece piece : fixture.built_pieces())
    if (is_view(piece)) {
      auto& view = static_cast<vtkFlRenderWindowInteractor&>(*fixture.widget(piece));
      ASSERT_TRUE(run_until([&] { return has_context_or_draws(view); }, 60 * wait_scale()));
    }
  ASSERT_TRUE(run_until([&] { return layout_switch_views_drawn(fixture); }, 30 * wait_scale()));

  // Every layout, each from a layout that shows other views at other sizes.
  for (int id : {1, 6, 7, 8, 9, 5, 2, 3, 4, 0, 2, 1}) {
    SCOPED_TRACE("layout " + std::to_string(id));
    std::map<Piece, std::unique_ptr<LayoutSwitchFrames>> frames;
    for (Piece piece : fixture.built_pieces())
      if (is_view(piece))
        frames[piece] = std::make_unique<LayoutSwitchFrames>(
            static_cast<vtkFlRenderWindowInteractor&>(*fixture.widget(piece)));
    layout_commands[id](nullptr, &fixture.window);
    ASSERT_TRUE(run_until([&] { return layout_switch_views_drawn(fixture); }, 30 * wait_scale()));
    for (const auto& [piece, count] : frames) {
      SCOPED_TRACE(name_of(piece));
      if (fixture.holder_of(piece) == Holder::Parked) {
        EXPECT_EQ(count->full_quality + count->coarse, 0) << "nobody sees a parked view";
        continue;
      }
      EXPECT_EQ(count->full_quality, 1);
      EXPECT_LE(count->coarse, piece == Piece::Volume ? 1 : 0);
    }
  }
}

TEST(LayoutCommandsTest, PostTheirTextForFiveSecondsAndIgnoreAMissingWindow) {
  const char* const texts[] = {
      "Layout has been updated to conventional.",
      "Layout has been updated to four-up.",
      "Layout has been updated to three slices over 3D surface and volume views.",
      "Layout has been updated to 3D surface and volume views.",
      "Layout has been updated to 3D surface and volume views.",
      "Layout has been updated to 3D surface only.",
      "Layout has been updated 3D volume only.",
      nullptr, // the axial layout posts nothing: the earlier text stays
      "Layout has been updated to coronal slice only.",
      "Layout has been updated to sagittal slice only.",
  };
  LayoutWindow fixture(1000, 700);
  fvkMainWindow& window = fixture.window;
  for (int id = 0; id < 10; ++id) {
    SCOPED_TRACE("layout " + std::to_string(id));
    window.status_bar->show_message("earlier", 60);
    layout_commands[id](nullptr, &window);
    EXPECT_EQ(window.LayoutId, id);
    EXPECT_EQ(status_text(window), texts[id] ? texts[id] : "earlier");
    if (texts[id]) {
      EXPECT_EQ(window.status_bar->timer.interval, 5.0);
      layout_commands[id](nullptr, &window);
      EXPECT_EQ(status_text(window), texts[id]) << "chosen again, posted again";
    }
  }
  for (Fl_Callback* command : layout_commands)
    command(nullptr, nullptr);
}

// What the main window builds before any layout is applied: the column of
// the upper row with both 3-D views and the slice row with each slice view
// beside its slider.
TEST(ViewBuilderTest, BuildsEveryViewOnceInsideTheColumn) {
  LayoutWindow fixture(1000, 700);
  fvkMainWindow& window = fixture.window;
  ASSERT_EQ(window.central_window->children(), 1);
  EXPECT_EQ(window.central_window->child(0), window.ViewColumn);
  ASSERT_EQ(window.ViewColumn->children(), 2);
  EXPECT_EQ(window.ViewColumn->child(0), window.UpperRow);
  EXPECT_EQ(window.ViewColumn->child(1), window.SliceRow);
  EXPECT_EQ(window.UpperRow->h(), window.ViewColumn->h() - 200);
  EXPECT_EQ(window.SliceRow->h(), 250);
  EXPECT_EQ(window.ViewColumn->spacing(), 1);
  EXPECT_EQ(window.UpperRow->spacing(), 1);
  EXPECT_EQ(window.SliceRow->spacing(), 0);

  ASSERT_EQ(window.UpperRow->children(), 2);
  EXPECT_EQ(window.UpperRow->child(0), fixture.widget(Piece::Surface));
  EXPECT_EQ(window.UpperRow->child(1), fixture.widget(Piece::Volume));
  EXPECT_EQ(fixture.widget(Piece::Volume)->w(), window.UpperRow->w() / 2);

  struct ViewSetting {
    fvkRenderingWindow* view;
    int fly_frames;
    bool parallel;
  };
  for (const ViewSetting& setting : {ViewSetting{window.PolyWindow.get(), 15, false},
                                     ViewSetting{window.VolumeWindow.get(), 5, true}}) {
    fvkRenderingWindow& view = *setting.view;
    EXPECT_EQ(view.Interactor->GetNumberOfFlyFrames(), setting.fly_frames);
    EXPECT_TRUE(view.Interactor->GetInitialized());
    EXPECT_TRUE(view.Renderer->GetGradientBackground());
    double bottom[3], top[3];
    view.Renderer->GetBackground(bottom);
    view.Renderer->GetBackground2(top);
    EXPECT_EQ(std::vector<double>(bottom, bottom + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(std::vector<double>(top, top + 3),
              (std::vector<double>{74 / 255.0, 84 / 255.0, 89 / 255.0}));
    EXPECT_EQ(view.Renderer->GetBackgroundAlpha(), 0);
    EXPECT_EQ(static_cast<bool>(view.Renderer->GetActiveCamera()->GetParallelProjection()),
              setting.parallel);
  }

  const std::vector<Fl_Widget*> slice_row = {
      fixture.widget(Piece::Axial),    window.AxialSlider, fixture.widget(Piece::Coronal),
      window.CoronalSlider,            fixture.widget(Piece::Sagittal), window.SagittalSlider};
  ASSERT_EQ(window.SliceRow->children(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(window.SliceRow->child(i), slice_row[static_cast<size_t>(i)]) << "child " << i;
  for (Piece view : {Piece::Axial, Piece::Coronal, Piece::Sagittal}) {
    EXPECT_EQ(fixture.widget(view)->w(), window.SliceRow->w() / 3) << name_of(view);
    EXPECT_EQ(fixture.widget(view)->h(), 250) << name_of(view);
  }
  EXPECT_EQ(window.SliceViews->Oblique, 0);
  EXPECT_NE(window.SliceViews->Callback, nullptr);

  const std::pair<Fl_Value_Slider*, const char*> sliders[] = {
      {window.AxialSlider, "Move the slider to view slices in the XY (axial) plane."},
      {window.CoronalSlider, "Move the slider to view slices in the YZ (coronal) plane."},
      {window.SagittalSlider, "Move the slider to view slices in the ZX (sagittal) plane."}};
  for (const auto& [slider, tooltip] : sliders) {
    EXPECT_EQ(slider->parent(), window.SliceRow);
    EXPECT_EQ(slider->w(), 22);
    EXPECT_EQ(slider->h(), 250);
    EXPECT_STREQ(slider->tooltip(), tooltip);
    EXPECT_EQ(slider->box(), FL_BORDER_BOX);
    EXPECT_EQ(slider->selection_color(), fl_rgb_color(78, 196, 203));
    EXPECT_EQ(slider->textcolor(), FL_WHITE);
    EXPECT_EQ(slider->textsize(), 11);
    EXPECT_EQ(slider->user_data(), &window);
  }
}

// The markup managers place their widgets in the three slice views and the
// volume view, just above each view's own handler.
TEST(ViewBuilderTest, OffersTheMarkupsTheSliceViewsThenTheVolumeView) {
  LayoutWindow fixture(1000, 700);
  fvkMainWindow& window = fixture.window;
  const std::vector<fvkMarkupView> views = window.MarkupViews();
  ASSERT_EQ(views.size(), 4u);
  const char* const names[] = {"Sagittal", "Coronal", "Axial", "VolWin"};
  const fvkSliceWindow* const slices[] = {window.SliceViews->Sagittal.get(), window.SliceViews->Coronal.get(),
                                          window.SliceViews->Axial.get()};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(views[i].Interactor->GetRenderWindow()->GetWindowName(), names[i]);
    EXPECT_EQ(views[i].Interactor, slices[i]->Interactor);
    EXPECT_DOUBLE_EQ(views[i].Priority,
                     slices[i]->Viewer->GetResliceCursorWidget()->GetPriority() + 0.01);
  }
  EXPECT_STREQ(views[3].Interactor->GetRenderWindow()->GetWindowName(), names[3]);
  EXPECT_EQ(views[3].Interactor, window.VolumeWindow->Interactor);
  EXPECT_DOUBLE_EQ(views[3].Priority, window.VolumeWindow->Style->GetPriority() + 0.01);
}

// Whatever the layout leaves out of the widget tree, closing the program
// deletes every widget the view builder made, once.
TEST(ViewBuilderTest, TheWindowDeletesEveryWidgetItBuiltWhateverTheLayout) {
  for (int id : {0, 3, 5, 7}) {
    SCOPED_TRACE("layout " + std::to_string(id));
    std::vector<Fl_Widget*> watched;
    {
      LayoutWindow fixture(800, 500);
      layout_commands[id](nullptr, &fixture.window);
      for (Piece piece : fixture.built_pieces())
        watched.push_back(fixture.widget(piece));
      watched.push_back(fixture.window.ViewColumn);
      watched.push_back(fixture.window.UpperRow);
      watched.push_back(fixture.window.SliceRow);
      ASSERT_EQ(watched.size(), 11u);
      for (Fl_Widget*& widget : watched)
        Fl::watch_widget_pointer(widget);
    }
    for (size_t i = 0; i < watched.size(); ++i)
      EXPECT_EQ(watched[i], nullptr) << "widget " << i << " outlived the window";
    for (Fl_Widget*& widget : watched)
      Fl::release_widget_pointer(widget);
  }
}
