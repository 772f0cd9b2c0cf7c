#include "fvkLayoutWidgets.h"

#include "Fle_Layout.h"
#include "vtkFlRenderWindowInteractor.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <FL/x.H> // the one source here that needs the native window system

namespace TVX {

Fl_Widget* fvkLayoutWidgets::Get(fvkLayoutPiece piece) const {
  using P = fvkLayoutPiece;
  switch (piece) {
  case P::SurfaceView: return Views[0];
  case P::VolumeView: return Views[1];
  case P::AxialView: return Views[2];
  case P::CoronalView: return Views[3];
  case P::SagittalView: return Views[4];
  case P::AxialSlider: return Sliders[0];
  case P::CoronalSlider: return Sliders[1];
  case P::SagittalSlider: return Sliders[2];
  case P::UpperRow: return UpperRow;
  case P::SliceRow: return SliceRow;
  case P::ViewColumn: return ViewColumn;
  }
  return nullptr;
}

static void set_out_of_sight(Fl_Widget* view, bool out_of_sight) {
  if (auto* interactor = dynamic_cast<vtkFlRenderWindowInteractor*>(view))
    interactor->SetOutOfSight(out_of_sight);
}

bool fvkLayoutWidgets::IsParked(const Fl_Widget* view) const {
  return view && Parking && view->parent() == Parking;
}

static void remove_all_children(Fl_Group* group) {
  if (!group)
    return;
  for (int i = group->children() - 1; i >= 0; --i)
    group->remove(i);
}

void fvkLayoutWidgets::Clear() const {
  remove_all_children(UpperRow);
  remove_all_children(SliceRow);
  remove_all_children(ViewColumn);
  remove_all_children(Central);
  for (Fl_Widget* view : Views)
    if (view && Parking)
      Parking->add(view);
  for (Fl_Widget* view : Views)
    if (view) {
      view->resize(0, 0, 1, 1);
      set_out_of_sight(view, true);
    }
}

void fvkLayoutWidgets::AddAll(Fl_Group* group, const std::vector<fvkLayoutPiece>& pieces) const {
  if (!group)
    return;
  for (fvkLayoutPiece piece : pieces)
    if (Fl_Widget* widget = Get(piece))
      group->add(widget);
}

// A child window shown for the first time gets its native window inside the
// native window of the FLTK window that holds it then. Moving the widget to
// another FLTK window later does not move the native one, which would then
// sit at the right offset in the wrong parent: move it along.
void fvkLayoutWidgets::KeepNativeWindowsInTheirParents() const {
  for (Fl_Widget* view : Views) {
    Fl_Window* window = view ? view->as_window() : nullptr;
    Fl_Window* holder = view ? view->window() : nullptr;
    if (!window || !holder || !window->shown() || !holder->shown())
      continue;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(fl_display, fl_xid(window), &root, &parent, &children, &count))
      continue;
    if (children)
      XFree(children);
    if (parent != fl_xid(holder))
      XReparentWindow(fl_display, fl_xid(window), fl_xid(holder), window->x(), window->y());
  }
}

void fvkLayoutWidgets::Apply(const fvkLayoutPlan& plan) const {
  Clear();
  AddAll(UpperRow, plan.UpperRow);
  AddAll(SliceRow, plan.SliceRow);
  AddAll(ViewColumn, plan.ViewColumn);
  AddAll(Central, plan.Central);
  Resize(plan.Sizes);
  for (fvkLayoutPiece piece : plan.Shown)
    if (Fl_Widget* widget = Get(piece)) {
      widget->show();
      set_out_of_sight(widget, false);
    }
  ArrangeColumn(); // a piece just shown takes its room in its row
  KeepNativeWindowsInTheirParents();
}

void fvkLayoutWidgets::Resize(const std::vector<fvkLayoutSize>& sizes) const {
  for (const fvkLayoutSize& size : sizes) {
    Fl_Widget* widget = Get(size.Piece);
    if (!widget)
      continue;
    widget->resize(size.X.value_or(widget->x()), size.Y.value_or(widget->y()), size.W, size.H);
  }
  ArrangeColumn();
}

void fvkLayoutWidgets::ArrangeColumn() const {
  if (ViewColumn && ViewColumn->parent())
    ViewColumn->arrange();
}

fvkLayoutMetrics fvkLayoutWidgets::Metrics() const {
  fvkLayoutMetrics metrics;
  if (Central) {
    metrics.CentralW = Central->w();
    metrics.CentralH = Central->h();
  }
  if (Sliders[0])
    metrics.SliderW = Sliders[0]->w();
  if (SliceRow)
    metrics.SliceSpacing = SliceRow->spacing();
  if (ViewColumn) {
    metrics.ColumnW = ViewColumn->w();
    metrics.ColumnH = ViewColumn->h();
  }
  return metrics;
}

} // namespace TVX
