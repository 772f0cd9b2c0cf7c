#include "fvkMainWindow.h"

#include "DirectionTableFill.h"
#include "Fle_Box.h"
#include "Fle_HLayout.h"
#include "Fle_HLayoutL.h"
#include "Fle_HLayoutLR.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_System.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutTB.h"
#include "WidgetFactories.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLayoutWidgets.h"
#include "fvkLineWidgetManager.h"
#include "fvkMenuMarks.h"
#include "fvkMenuTable.h"
#include "fvkPanelCommands.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkStatusProgress.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"
#include "win_sparkle.h"

#include <vtkCamera.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkResliceCursorWidget.h>
#include <vtkRenderer.h>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Value_Slider.H>

#include <algorithm>
#include <cstring>
#include <iostream>

#ifndef OMBRELIS_UPDATE_FEED_URL
#define OMBRELIS_UPDATE_FEED_URL "https://updates.talvex.example/ombrelis/appcast.xml"
#endif

namespace TVX {

const char* const fvkMainWindow::UpdateFeedUrl = OMBRELIS_UPDATE_FEED_URL;

Fl_Color to_fl_color(const Rgb& rgb) { return fl_rgb_color(rgb.r, rgb.g, rgb.b); }

fvkMainWindow::fvkMainWindow(int, char**, int w, int h) : Fle_MainWindow(w, h) {
  Preferences = std::make_unique<Fl_Preferences>(Fl_Preferences::USER, "Talvex", "Ombrelis");
  ConnectViewReadouts();
  AppInfo.SetTitleAndPaths();

  copy_label(AppInfo.Title.c_str());
  color(to_fl_color({0, 0, 0}));

  CreateMenuBar();
  CreateStatusBar();
  CreateRightBar();

  margin_left = 0;
  margin_right = 0;
  margin_top = 1;
  margin_bottom = 1;
  min_w = 400;
  min_h = 400;
  size_range(min_w, min_h, max_w, max_h);

  StyleBarMenu();
  // The views cover the central window, so its background box would only be
  // drawn over by them.
  central_window->remove(central_window->background);

  CreateViews();
  // The first volume's renderer needs this table: it fills while the user
  // chooses what to import.
  start_filling_direction_table();

  win_sparkle_set_appcast_url(UpdateFeedUrl);
  win_sparkle_set_app_details(to_wide_string(AppInfo.Company).c_str(),
                              to_wide_string(AppInfo.Product).c_str(),
                              to_wide_string(AppInfo.Version).c_str());
  win_sparkle_init();
}

fvkMainWindow::~fvkMainWindow() {
  DeleteMarkupManagers();
  DisconnectViewReadouts();
  DeleteViews();
  DeleteWidgetsOutsideTheLayout();
  // Taken out of the central window, the box is no longer deleted with it.
  if (central_window->background && !central_window->background->parent()) {
    delete central_window->background;
    central_window->background = nullptr;
  }
}

void fvkMainWindow::resize(int x, int y, int w, int h) {
  Fle_MainWindow::resize(x, y, w, h);
  RefitLayout();
}

// resize re-fits already; the second re-fit is not redundant: layout 2 sizes
// its rows from the column as it was before the column itself is fitted, so
// only the second pass gives its rows the new column's size.
void fvkMainWindow::size(int w, int h) {
  resize(x(), y(), w, h);
  RefitLayout();
}

void fvkMainWindow::show() {
  Fle_MainWindow::show();
  if (!StartMaximized)
    return;
  StartMaximized = false;
  // FLTK has no maximise: the window takes the work area of the screen it is
  // on, found from its own geometry rather than by looking up a window title
  // that another running copy may share.
  int X, Y, W, H;
  Fl::screen_work_area(X, Y, W, H, x() + w() / 2, y() + h() / 2);
  resize(X, Y, W, H);
}

void fvkMainWindow::on_close() {
  if (!Closed) {
    Closed = true;
    SaveSettings();
    win_sparkle_cleanup();
    // Written now but kept: a command whose status message let this close
    // run is still on the stack and may write to the store when it resumes.
    Preferences->flush();
  }
  Fle_MainWindow::on_close();
}

void fvkMainWindow::CreateMenuBar() {
  menu_bar->bar_color = to_fl_color(UiColor);
  menu_bar->redraw();
  menu_bar->bar_box = FL_FLAT_BOX;
  menu_bar->color(to_fl_color(UiColor));
  menu_bar->textsize(12);
  menu_bar->textcolor(FL_WHITE);

  char recent[512] = {};
  if (Preferences->entryExists("Recent_File"))
    Preferences->get("Recent_File", recent, "", static_cast<int>(sizeof recent));
  RecentPath = recent;

  for (const fvkMenuEntry& entry : main_menu_entries(RecentPath))
    menu_bar->add(entry.Path.c_str(), entry.Shortcut, entry.Callback, this, entry.Flags);

  menu_bar->resize(menu_bar->x(), menu_bar->y(), this->w() + 2, 25);
  menu_bar->show();
}

// A box of the status bar: in the bar's colour, small white text on the left,
// on one line (a wrapped second line would fall below the bar) and whole in
// its tooltip when the box is too narrow for it.
static Fle_Box* make_status_box(int w, int h, const Rgb& color) {
  Fle_Box* box = make_label_box(w, h, "");
  box->color(to_fl_color(color));
  box->text_color = FL_WHITE;
  box->text_size = 11;
  box->shorten_to_fit = true;
  return box;
}

void fvkMainWindow::CreateStatusBar() {
  if (!status_bar)
    return;
  status_bar->resize(status_bar->x(), status_bar->y(), w() + 2, 22);
  status_bar->margin_left = 5;
  status_bar->margin_right = 0;
  status_bar->margin_top = 0;
  status_bar->margin_bottom = 0;
  status_bar->color(UiColor.r, UiColor.g, UiColor.b);

  Fle_HLayoutLR* row = status_bar->add_hlayout_lr(22);
  row->margin_left = row->margin_right = row->margin_top = row->margin_bottom = 0;
  row->pack->resize(0, 0, row->w(), row->h());
  row->color(UiColor.r, UiColor.g, UiColor.b);

  row->begin_left();
  status_bar->message_box = make_status_box(600, 41, UiColor);
  // The message takes all the room the readouts leave: a long one is cut
  // only where the bar really ends.
  row->left->pack->resizable(status_bar->message_box);
  status_bar->default_text.clear();
  // Wide enough in DejaVu Sans, which stands in for the narrower "Segoe UI",
  // for four-digit coordinates and a six-digit window on one line.
  row->begin_right();
  CoordinateBox = make_status_box(230, 41, UiColor);
  row->begin_right();
  WindowLevelBox = make_status_box(215, 41, UiColor);
  row->end();
  Fl_Group::current(nullptr);
  status_bar->show();
}

void fvkMainWindow::StyleBarMenu() {
  menu_bar->context_menu_enabled = true;
  for (Fl_Menu_Item* item = menu_bar->context_menu; item && item->text; ++item) {
    if (std::strcmp(item->text, "\tTopBar\t") == 0 || std::strcmp(item->text, "\tLeftBar\t") == 0)
      item->flags |= FL_MENU_INVISIBLE;
  }
  menu_bar->menu_color = to_fl_color(UiColor);
  menu_bar->menu_text_color = FL_WHITE;
}

Fl_Value_Slider* fvkMainWindow::CreateSliceSlider(int h, const char* tooltip) {
  Fl_Value_Slider* slider = make_value_slider(h);
  slider->box(FL_BORDER_BOX);
  slider->color(to_fl_color(UiColor));
  slider->selection_color(to_fl_color({78, 196, 203}));
  slider->textcolor(FL_WHITE);
  slider->textsize(11);
  slider->labelfont(FL_HELVETICA_BOLD);
  // The slice commands read the main window from the slider's data.
  slider->user_data(this);
  slider->tooltip(tooltip);
  return slider;
}

// The 3-D views start dark at the bottom and in the interface colour at the
// top; the stored preferences replace both colours and the projection.
static void set_up_3d_view(fvkRenderingWindow& view, int fly_frames, bool parallel,
                           const Rgb& ui_color) {
  view.Interactor->SetNumberOfFlyFrames(fly_frames);
  view.Interactor->Initialize();
  view.Renderer->GradientBackgroundOn();
  view.Renderer->SetBackground(0, 0, 0);
  view.Renderer->SetBackground2(ui_color.r / 255.0, ui_color.g / 255.0, ui_color.b / 255.0);
  view.Renderer->SetBackgroundAlpha(0);
  view.Renderer->GetActiveCamera()->SetParallelProjection(parallel);
}

// A pack of the view column in the interface colour, open for its children.
template <class Layout>
static Layout* open_layout(int w, int h, int spacing, Fl_Color color) {
  auto* layout = new Layout(0, 0, w, h);
  layout->color(color);
  layout->spacing(spacing);
  layout->begin();
  return layout;
}

void fvkMainWindow::CreateViews() {
  Fl_Group::current(central_window);
  const Fl_Color ui_color = to_fl_color(UiColor);
  ViewColumn = open_layout<Fle_VLayout>(central_window->w(), central_window->h(), 1, ui_color);

  UpperRow = open_layout<Fle_HLayout>(ViewColumn->w(), ViewColumn->h() - 200, 1, ui_color);
  CreateUpperRowViews();
  UpperRow->end();

  SliceRow = open_layout<Fle_HLayout>(ViewColumn->w(), 250, 0, ui_color);
  CreateSliceRowViews();
  SliceRow->end();

  ViewColumn->end();
  central_window->end();
  Fl_Group::current(nullptr);
  LayoutOnlyWidgets = {AxialSlider, CoronalSlider, SagittalSlider, UpperRow, SliceRow, ViewColumn};
  CreateMarkupManagers();
}

void fvkMainWindow::CreateUpperRowViews() {
  PolyWindow = std::make_unique<fvkPolyWindow>();
  set_up_3d_view(*PolyWindow, 15, false, UiColor);
  VolumeWindow = std::make_unique<fvkVolumeWindow>(UpperRow->w() / 2, UpperRow->h());
  set_up_3d_view(*VolumeWindow, 5, true, UiColor);
}

// Each slice view is followed in the row by its slider: the view's own
// group is closed so that the slider joins the row.
void fvkMainWindow::CreateSliceRowViews() {
  SliceViews = std::make_unique<fvkSliceViews>();
  const int view_w = SliceRow->w() / 3, view_h = SliceRow->h();

  SliceViews->CreateAxialView(0, 0, view_w, view_h);
  SliceViews->Axial->Interactor->end();
  AxialSlider =
      CreateSliceSlider(view_h, "Move the slider to view slices in the XY (axial) plane.");
  AxialSlider->callback(axial_slider_cb, this);

  SliceViews->CreateCoronalView(0, 0, view_w, view_h);
  SliceViews->Coronal->Interactor->end();
  CoronalSlider =
      CreateSliceSlider(view_h, "Move the slider to view slices in the YZ (coronal) plane.");
  CoronalSlider->callback(coronal_slider_cb, this);

  SliceViews->CreateSagittalView(0, 0, view_w, view_h);
  SliceViews->Sagittal->Interactor->end();
  SagittalSlider =
      CreateSliceSlider(view_h, "Move the slider to view slices in the ZX (sagittal) plane.");
  SagittalSlider->callback(sagittal_slider_cb, this);

  // However rotation goes off (the shown volume changed, the views were
  // cleared, the volume was rotated by a typed angle), its switch follows.
  SliceViews->RotationStopped = [this] {
    if (menu_bar)
      set_menu_mark(*menu_bar, menu_path::slice_reorientation_visibility, false);
  };
  SliceViews->RunRotation = [this](const std::string& text, const std::function<void()>& work) {
    if (!status_bar) {
      work();
      return;
    }
    fvkStatusProgress progress(*status_bar, text);
    work();
    status_bar->show_message("Volume data has rotated!", 8);
  };
}

// The markup managers register these, in this order, when they are created.
std::vector<fvkMarkupView> fvkMainWindow::MarkupViews() const {
  std::vector<fvkMarkupView> views;
  if (SliceViews) {
    for (const fvkSliceWindow* slice :
         {SliceViews->Sagittal.get(), SliceViews->Coronal.get(), SliceViews->Axial.get()})
      if (slice)
        views.push_back({slice->Interactor,
                         slice->Viewer->GetResliceCursorWidget()->GetPriority() + 0.01});
  }
  if (VolumeWindow)
    views.push_back({VolumeWindow->Interactor, VolumeWindow->Style->GetPriority() + 0.01});
  return views;
}

static Fl_Widget* view_widget(const fvkRenderingWindow* view) {
  return view ? view->Interactor : nullptr;
}

static Fl_Widget* view_widget(const fvkSliceWindow* view) {
  return view ? view->Interactor : nullptr;
}

fvkLayoutWidgets fvkMainWindow::LayoutWidgets() const {
  fvkLayoutWidgets widgets;
  widgets.Central = central_window;
  widgets.Parking = status_bar;
  widgets.ViewColumn = ViewColumn;
  widgets.UpperRow = UpperRow;
  widgets.SliceRow = SliceRow;
  widgets.Views = {view_widget(PolyWindow.get()), view_widget(VolumeWindow.get())};
  if (SliceViews) {
    widgets.Views[2] = view_widget(SliceViews->Axial.get());
    widgets.Views[3] = view_widget(SliceViews->Coronal.get());
    widgets.Views[4] = view_widget(SliceViews->Sagittal.get());
  }
  widgets.Sliders = {AxialSlider, CoronalSlider, SagittalSlider};
  return widgets;
}

bool fvkMainWindow::ArrangeLayout(int id) {
  const fvkLayoutWidgets widgets = LayoutWidgets();
  const std::optional<fvkLayoutPlan> plan = layout_plan(id, widgets.Metrics());
  if (!plan)
    return false;
  widgets.Apply(*plan);
  return true;
}

void fvkMainWindow::SetLayout(int id) {
  if (!ArrangeLayout(id))
    std::cout << "unknown layout!" << std::endl;
  LayoutId = id;
  size(w(), h());
}

// layout_refit gives no resizes for the layouts it does not re-fit.
void fvkMainWindow::RefitLayout(int id) {
  const fvkLayoutWidgets widgets = LayoutWidgets();
  widgets.Resize(layout_refit(id, widgets.Metrics()));
}

void fvkMainWindow::RefitLayout() { RefitLayout(LayoutId); }

void fvkMainWindow::RedrawViews() {
  const fvkLayoutWidgets widgets = LayoutWidgets();
  using P = fvkLayoutPiece;
  for (P view : {P::SurfaceView, P::VolumeView, P::SagittalView, P::CoronalView, P::AxialView})
    if (Fl_Widget* widget = widgets.Get(view))
      widget->redraw();
  redraw();
}

// The widget tree deletes what it holds; a layout without the column, the
// rows or the sliders leaves them outside it. The builder's own record is
// used rather than the public fields, which callers may point elsewhere.
// Runs while the widget tree still stands: each view takes its widget out of
// its group, so the groups cleared afterwards no longer hold a widget that
// VTK's reference counting owns. The slice views go first, since their
// observer points into the volume view.
void fvkMainWindow::DeleteViews() {
  SliceViews.reset();
  VolumeWindow.reset();
  PolyWindow.reset();
}

void fvkMainWindow::DeleteWidgetsOutsideTheLayout() {
  for (Fl_Widget* widget : LayoutOnlyWidgets)
    if (!widget->parent())
      delete widget;
}

void fullscreen_cb(Fl_Widget* widget, void* data) {
  auto* menu = dynamic_cast<Fl_Menu_*>(widget);
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!menu || !window || !menu->mvalue())
    return;
  window->show();
  // The status bar goes or comes back before the frame is laid out again
  // (size lays it out), so that the central area takes the whole height it
  // leaves.
  if (menu->mvalue()->value()) {
    window->fullscreen();
    window->status_bar->hide();
  } else {
    window->fullscreen_off();
    window->status_bar->show();
  }
  window->size(window->w(), window->h());
}

} // namespace TVX
