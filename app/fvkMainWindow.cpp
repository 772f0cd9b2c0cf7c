#include "fvkMainWindow.h"

#include "Fle_Box.h"
#include "Fle_HLayout.h"
#include "Fle_HLayoutLR.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_System.h"
#include "Fle_VLayoutTB.h"
#include "fvkMenuTable.h"
#include "win_sparkle.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Preferences.H>

#include <algorithm>
#include <cstring>

#ifndef OMBRELIS_UPDATE_FEED_URL
#define OMBRELIS_UPDATE_FEED_URL "https://updates.talvex.example/ombrelis/appcast.xml"
#endif

namespace TVX {

fvkMainWindow* fvkMainWindow::Instance = nullptr;
const char* const fvkMainWindow::UpdateFeedUrl = OMBRELIS_UPDATE_FEED_URL;

Fl_Color to_fl_color(const Rgb& rgb) {
  if (rgb.r == 0 && rgb.g == 0 && rgb.b == 0)
    return FL_BLACK;
  return (static_cast<Fl_Color>(rgb.r) << 24) | (static_cast<Fl_Color>(rgb.g) << 16) |
         (static_cast<Fl_Color>(rgb.b) << 8);
}

fvkMainWindow::fvkMainWindow(int, char**, int w, int h) : Fle_MainWindow(w, h) {
  Preferences = std::make_unique<Fl_Preferences>(Fl_Preferences::USER, "Talvex", "Ombrelis");
  Instance = this;
  AppInfo.SetTitleAndPaths();

  copy_label(AppInfo.Title.c_str());
  color(to_fl_color({0, 0, 0}));

  CreateMenuBar();
  CreateStatusBar();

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

  win_sparkle_set_appcast_url(UpdateFeedUrl);
  win_sparkle_set_app_details(to_wide_string(AppInfo.Company).c_str(),
                              to_wide_string(AppInfo.Product).c_str(),
                              to_wide_string(AppInfo.Version).c_str());
  win_sparkle_init();
}

fvkMainWindow::~fvkMainWindow() {
  if (Instance == this)
    Instance = nullptr;
  // Taken out of the central window, the box is no longer deleted with it.
  if (central_window->background && !central_window->background->parent()) {
    delete central_window->background;
    central_window->background = nullptr;
  }
}

void fvkMainWindow::resize(int x, int y, int w, int h) {
  Fle_MainWindow::resize(x, y, w, h);
}

void fvkMainWindow::size(int w, int h) {
  resize(x(), y(), w, h);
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

// A readout box of the status bar: flat, in the bar's colour, small white
// text on the left.
static Fle_Box* make_status_box(int w, int h, const Rgb& color) {
  auto* box = new Fle_Box(0, 0, w, h);
  box->box(FL_FLAT_BOX);
  box->color(to_fl_color(color));
  box->text_color = FL_WHITE;
  box->text_size = 11;
  box->text_align = FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TEXT_OVER_IMAGE | FL_ALIGN_CLIP |
                    FL_ALIGN_WRAP;
  box->fit_to_text = false;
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
  status_bar->default_text.clear();
  row->begin_right();
  CoordinateBox = make_status_box(220, 41, UiColor);
  row->begin_right();
  WindowLevelBox = make_status_box(185, 41, UiColor);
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

static void read_setting(Fl_Preferences& store, const char* key, int& value) {
  if (store.entryExists(key))
    store.get(key, value, value);
}

static void read_setting(Fl_Preferences& store, const char* key, double& value) {
  if (store.entryExists(key))
    store.get(key, value, value);
}

void fvkMainWindow::LoadSettings() {
  int X = x(), Y = y(), W = w(), H = h();
  read_setting(*Preferences, "PosX", X);
  read_setting(*Preferences, "PosY", Y);
  read_setting(*Preferences, "Width", W);
  read_setting(*Preferences, "Height", H);

  int work_x, work_y, work_w, work_h;
  Fl::screen_work_area(work_x, work_y, work_w, work_h);
  if (H > work_h - 30 && W > work_w - 2) {
    resize(x(), y(), w(), h());
    StartMaximized = true;
  } else {
    // A broken store must not give a window too small to use or to see.
    resize(X, Y, std::max(W, min_w), std::max(H, min_h));
  }

  read_setting(*Preferences, "markup_3d_crosshair_thickness", CrosshairThickness);
}

void fvkMainWindow::SaveSettings() {
  Preferences->set("PosX", x());
  Preferences->set("PosY", y());
  Preferences->set("Width", w());
  Preferences->set("Height", h());
  Preferences->set("markup_3d_crosshair_thickness", CrosshairThickness);
}

void fullscreen_cb(Fl_Widget* widget, void* data) {
  auto* menu = dynamic_cast<Fl_Menu_*>(widget);
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!menu || !window || !menu->mvalue())
    return;
  window->show();
  // The status bar goes or comes back before the frame is laid out again,
  // so that the central area takes the whole height it leaves.
  if (menu->mvalue()->value()) {
    window->fullscreen();
    window->status_bar->hide();
  } else {
    window->fullscreen_off();
    window->status_bar->show();
  }
  window->size(window->w(), window->h());
  window->relayout();
}

} // namespace TVX
