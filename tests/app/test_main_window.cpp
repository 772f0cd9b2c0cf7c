// The main window from start to close: its geometry, title and bars on an
// empty preferences store, the stored geometry, closing by every road, the
// Escape key, full screen, and the update checker's lifetime.
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_ToolBar.h"
#include "Fle_Box.h"
#include "CommandTestKit.h"
#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkUpdateChecker.h"
#include "fvkViewReadouts.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"
#include "win_sparkle.h"

#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWeakPointer.h>
#include <vtkGenericOpenGLRenderWindow.h>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Value_Slider.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <FL/x.H> // last: its X11 macros break other headers

extern char fl_key_vector[32]; // FLTK's record of the keys held down

using namespace TVX;
using namespace TVX::testing;

namespace {

Geometry work_area() {
  Geometry area{};
  Fl::screen_work_area(area.x, area.y, area.w, area.h);
  return area;
}

// The window as main builds it: the work area's width, its height less 30.
struct StartedWindow {
  StartedWindow() : window(0, nullptr, work_area().w, work_area().h - 30) {}
  fvkMainWindow window;
};

void store_settings(const std::function<void(Fl_Preferences&)>& write) {
  Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
  write(store);
}

bool show_and_wait(Fl_Window& window) {
  window.show();
  return run_until([&] { return window.shown() && window.visible(); }, 5);
}

// What the close box does: the window manager's delete request, delivered
// to FLTK as a client message.
void request_close_from_window_manager(Fl_Window& window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(&window);
  event.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
  XSendEvent(fl_display, fl_xid(&window), False, NoEventMask, &event);
  XSync(fl_display, False);
}

// A key press through FLTK's whole dispatch: the focus, shortcuts, then the
// global handlers. The key is held in FLTK's key vector meanwhile, as X
// reports it for a real press.
void press_key(Fl_Window& window, int key, int modifiers, const char* text = "") {
  const int keycode = XKeysymToKeycode(fl_display, static_cast<KeySym>(key));
  const char bit = static_cast<char>(1 << (keycode % 8));
  fl_key_vector[keycode / 8] |= bit;
  Fl::e_keysym = key;
  Fl::e_original_keysym = key;
  Fl::e_state = modifiers;
  Fl::e_text = const_cast<char*>(text);
  Fl::e_length = static_cast<int>(std::char_traits<char>::length(text));
  Fl::handle(FL_KEYDOWN, &window);
  fl_key_vector[keycode / 8] &= static_cast<char>(~bit);
}

const Fl_Menu_Item* menu_item(fvkMainWindow& window, const char* path) {
  const int index = window.menu_bar->find_index(path);
  return index < 0 ? nullptr : &window.menu_bar->menu()[index];
}

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override { apply_look_and_feel(); }
  ScratchHome home;
};

// Cases whose windows fill the screen that all test processes share; they
// run alone (see tests/CMakeLists.txt), so that no other case's window lies
// under theirs while it reads its pixels back.
using OnScreenMainWindowTest = MainWindowTest;

} // namespace

TEST_F(OnScreenMainWindowTest, StartsOnAnEmptyStoreAtTheWorkAreaWithItsTitleAndBars) {
  StartedWindow started;
  fvkMainWindow& window = started.window;
  window.LoadSettings();
  ASSERT_TRUE(show_and_wait(window));

  const Geometry area = work_area();
  EXPECT_EQ(geometry(window), (Geometry{area.x, area.y + 15, area.w, area.h - 30}));
  EXPECT_STREQ(window.label(), "Talvex Ombrelis v3.1.1 (64 bit)");
  EXPECT_EQ(window.LayoutId, 0);
  EXPECT_DOUBLE_EQ(window.CrosshairThickness, 1.0);
  EXPECT_TRUE(window.RecentPath.empty());

  // The window manager is told that the window cannot shrink below 400 by 400.
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(fl_display, fl_xid(&window), &hints, &supplied));
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 400);
  EXPECT_EQ(hints.min_height, 400);

  EXPECT_TRUE(window.menu_bar->visible());
  EXPECT_TRUE(window.status_bar->visible());
  EXPECT_FALSE(window.top_bar->visible());
  EXPECT_FALSE(window.left_bar->visible());
  EXPECT_TRUE(window.right_bar->visible());
  EXPECT_EQ(window.margin_top, 1);
  EXPECT_EQ(window.margin_bottom, 1);
  // The central area lies between the menu bar and the status bar, left of
  // the panel.
  EXPECT_EQ(geometry(*window.central_window),
            (Geometry{0, 26, window.w() - 250, window.h() - 26 - 23}));
  EXPECT_EQ(window.color(), FL_BLACK);
  EXPECT_EQ(window.central_window->color(), FL_BLACK);
  EXPECT_EQ(window.central_window->find(window.central_window->background),
            window.central_window->children());
}

TEST_F(MainWindowTest, KnowsTheProductAndItsDataPathsUnderTheUsersDocuments) {
  fvkMainWindow window(0, nullptr, 800, 600);
  const fvkAppInfo& info = window.AppInfo;
  EXPECT_EQ(info.Company, "Talvex");
  EXPECT_EQ(info.Product, "Talvex Ombrelis");
  EXPECT_EQ(info.Version, "3.1.1");
  EXPECT_EQ(info.Title, "Talvex Ombrelis v3.1.1 (64 bit)");
  EXPECT_EQ(info.ReleaseDate, "<p>Release Date: 2018/09/30 04:15AM</p>");
  EXPECT_EQ(info.DataFolder, home.path() + "/Documents/Talvex Ombrelis/");
  EXPECT_EQ(info.MarkupsFile, home.path() + "/Documents/Talvex Ombrelis/settings.xml");
  EXPECT_FALSE(std::filesystem::exists(info.DataFolder)) << "the data folder is never created";
  for (const std::string* paragraph : {&info.Description, &info.Author, &info.RightsNotice,
                                       &info.Links, &info.Contact, &info.Disclaimer})
    EXPECT_FALSE(paragraph->empty());
}

TEST_F(MainWindowTest, RegistersTheProductWithTheUpdateCheckerAndStartsIt) {
  fvkMainWindow window(0, nullptr, 800, 600);
  const fvkUpdateChecker& checker = fvkUpdateChecker::Instance();
  EXPECT_TRUE(checker.IsRunning());
  EXPECT_EQ(checker.GetFeedUrl(), fvkMainWindow::UpdateFeedUrl);
  EXPECT_NE(checker.GetFeedUrl().find("://"), std::string::npos);
  EXPECT_EQ(checker.GetCompany(), L"Talvex");
  EXPECT_EQ(checker.GetProduct(), L"Talvex Ombrelis");
  EXPECT_EQ(checker.GetVersion(), L"3.1.1");
  win_sparkle_check_update_with_ui(); // checks nothing here, and must not fail
  EXPECT_TRUE(checker.IsRunning());
}

TEST_F(OnScreenMainWindowTest, StoredGeometryIsAppliedAndAWorkAreaSizedOneStartsMaximised) {
  const Geometry area = work_area();
  struct Case {
    const char* name;
    Geometry stored;
    bool maximised;
    Geometry shown;
  };
  const Case cases[] = {
      {"a smaller window", {40, 50, 900, 700}, false, {40, 50, 900, 700}},
      {"as large as the work area", {3, 4, area.w - 1, area.h - 29}, true, area},
      {"one pixel lower", {3, 4, area.w - 1, area.h - 30}, false, {3, 4, area.w - 1, area.h - 30}},
      {"too small to use", {10, 20, 5, 0}, false, {10, 20, 400, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_settings([&](Fl_Preferences& store) {
      store.set("PosX", c.stored.x);
      store.set("PosY", c.stored.y);
      store.set("Width", c.stored.w);
      store.set("Height", c.stored.h);
      store.set("markup_3d_crosshair_thickness", 2.5);
    });
    StartedWindow started;
    fvkMainWindow& window = started.window;
    window.LoadSettings();
    EXPECT_EQ(window.StartMaximized, c.maximised);
    EXPECT_DOUBLE_EQ(window.CrosshairThickness, 2.5);
    ASSERT_TRUE(show_and_wait(window));
    EXPECT_TRUE(run_until([&] { return geometry(window) == c.shown; }, 2));
    EXPECT_EQ(geometry(window), c.shown);
  }
}

// Maximising works on this window alone: another program window with the
// same title (a second running copy) keeps its place and size.
TEST_F(OnScreenMainWindowTest, MaximisingLeavesAnotherWindowWithTheSameTitleAlone) {
  Fl_Window other(120, 130, 300, 200, "Talvex Ombrelis v3.1.1 (64 bit)");
  other.end();
  ASSERT_TRUE(show_and_wait(other));
  const Geometry other_before = geometry(other);

  const Geometry area = work_area();
  store_settings([&](Fl_Preferences& store) {
    store.set("Width", area.w);
    store.set("Height", area.h);
  });
  StartedWindow started;
  started.window.LoadSettings();
  ASSERT_TRUE(show_and_wait(started.window));
  run_until([&] { return geometry(started.window) == area; }, 5); // the window manager places it
  EXPECT_EQ(geometry(started.window), area);
  EXPECT_EQ(geometry(other), other_before);
}

TEST_F(MainWindowTest, EveryRoadOfClosingSavesOnceAndCleansUpOnce) {
  struct Road {
    const char* name;
    std::function<void(fvkMainWindow&)> close;
  };
  const Road roads[] = {
      {"close box",
       [](fvkMainWindow& window) {
         request_close_from_window_manager(window);
         run_until([&] { return !window.shown(); }, 5);
       }},
      {"FILE / Exit",
       [](fvkMainWindow& window) {
         const Fl_Menu_Item* exit = menu_item(window, " FILE /\t Exit\t\t\t");
         ASSERT_NE(exit, nullptr);
         window.menu_bar->picked(exit);
       }},
      {"Alt+F4", [](fvkMainWindow& window) { press_key(window, FL_F + 4, FL_ALT); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    std::filesystem::remove(home.preferences_file());
    {
      fvkMainWindow window(0, nullptr, 800, 600);
      window.LoadSettings();
      ASSERT_TRUE(show_and_wait(window));
      window.resize(70, 80, 810, 610);
      window.CrosshairThickness = 3.5;

      road.close(window);
      EXPECT_FALSE(window.shown());
      EXPECT_FALSE(fvkUpdateChecker::Instance().IsRunning());
      ASSERT_TRUE(std::filesystem::exists(home.preferences_file()));
      {
        Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
        int width = 0, height = 0;
        double thickness = 0;
        store.get("Width", width, 0);
        store.get("Height", height, 0);
        store.get("markup_3d_crosshair_thickness", thickness, 0.0);
        EXPECT_EQ(width, 810);
        EXPECT_EQ(height, 610);
        EXPECT_DOUBLE_EQ(thickness, 3.5);
      }

      // A second close saves nothing and leaves the checker as it finds it.
      std::filesystem::remove(home.preferences_file());
      win_sparkle_init();
      window.resize(90, 90, 700, 500);
      Fle_Window::close_callback(&window, &window);
      EXPECT_TRUE(fvkUpdateChecker::Instance().IsRunning());
      EXPECT_FALSE(std::filesystem::exists(home.preferences_file()));
      win_sparkle_cleanup();
    }
    EXPECT_FALSE(std::filesystem::exists(home.preferences_file()))
        << "nothing was left to write when the window went";
  }
}

// The views reach the window's slice sliders through their readout hook,
// which the window fills when built and empties when it goes; a window that
// goes after a newer one leaves the newer one's readouts in place.
TEST_F(MainWindowTest, FillsTheViewsReadoutHookWhileItLives) {
  auto older = std::make_unique<StartedWindow>();
  auto newer = std::make_unique<StartedWindow>();
  set_slice_slider(2, 7);
  EXPECT_EQ(newer->window.GetSliceSlider(2)->value(), 7);
  EXPECT_NE(older->window.GetSliceSlider(2)->value(), 7);

  older.reset();
  set_slice_slider(0, 3);
  EXPECT_EQ(newer->window.GetSliceSlider(0)->value(), 3) << "the older window left them alone";

  newer.reset();
  EXPECT_FALSE(view_readouts().SetSliceSlider) << "emptied by the window that filled it";
  set_slice_slider(2, 5); // nothing to reach, nothing happens
}

// A command that posts a status message runs one event-loop pass, in which
// the close box may be handled; the command then goes on and writes to the
// store. The write must land in a live store and reach the disk.
TEST_F(MainWindowTest, ClosingWhileACommandRunsKeepsTheStoreForIt) {
  {
    fvkMainWindow window(0, nullptr, 800, 600);
    ASSERT_TRUE(show_and_wait(window));

    request_close_from_window_manager(window);
    window.status_bar->show_message("Importing! please wait...", 3600);
    ASSERT_FALSE(window.shown()) << "the close was handled inside the status message";

    window.Preferences->set("Recent_File", "/data/scans/head.vti");
    window.status_bar->show_message("DICOMs have been added to the renderers successfully!", 10);
  }
  Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
  char recent[512] = {};
  store.get("Recent_File", recent, "", sizeof recent);
  EXPECT_STREQ(recent, "/data/scans/head.vti");
}

TEST_F(MainWindowTest, EscapeClosesNothing) {
  fvkMainWindow window(0, nullptr, 800, 600);
  ASSERT_TRUE(show_and_wait(window));
  press_key(window, FL_Escape, 0, "\033");
  window.menu_bar->take_focus();
  press_key(window, FL_Escape, 0, "\033");
  run_for(0.1);
  EXPECT_TRUE(window.shown());
  EXPECT_TRUE(fvkUpdateChecker::Instance().IsRunning());
  EXPECT_FALSE(std::filesystem::exists(home.preferences_file()));
}

TEST_F(OnScreenMainWindowTest, FullscreenHidesTheStatusBarAndComesBackToTheEarlierGeometry) {
  fvkMainWindow window(0, nullptr, 900, 700);
  ASSERT_TRUE(show_and_wait(window));
  const Geometry before = geometry(window);
  const Fl_Menu_Item* entry = menu_item(window, " VIEW /    Fullscreen\t\t\t");
  ASSERT_NE(entry, nullptr);

  press_key(window, FL_F + 11, FL_CTRL);
  EXPECT_TRUE(run_until([&] { return window.fullscreen_active() && window.shown(); }, 5));
  // FLTK learns the full-screen size from the X server's answer.
  EXPECT_TRUE(run_until([&] { return window.w() == Fl::w() && window.h() == Fl::h(); }, 5));
  EXPECT_TRUE(entry->value());
  EXPECT_FALSE(window.status_bar->visible());
  // The central area takes the height the status bar left.
  const Fle_Window& central = *window.central_window;
  EXPECT_EQ(central.y() + central.h(), window.h() - window.margin_bottom);

  press_key(window, FL_F + 11, FL_CTRL);
  EXPECT_TRUE(run_until([&] { return !window.fullscreen_active() && window.shown(); }, 5));
  EXPECT_FALSE(entry->value());
  EXPECT_TRUE(window.status_bar->visible());
  EXPECT_TRUE(run_until([&] { return geometry(window) == before; }, 2));
  EXPECT_EQ(geometry(window), before);
  // The status bar is back at the bottom of the window, below the central area.
  EXPECT_EQ(window.status_bar->y(), window.h() - window.status_bar->h());
  EXPECT_EQ(central.y() + central.h(), window.status_bar->y() - window.margin_bottom);
}

TEST_F(MainWindowTest, StatusBarShowsMessagesForTheirTimeAndKeepsEmptyReadouts) {
  fvkMainWindow window(0, nullptr, 900, 700);
  ASSERT_TRUE(show_and_wait(window));
  ASSERT_NE(window.status_bar->message_box, nullptr);
  ASSERT_NE(window.CoordinateBox, nullptr);
  ASSERT_NE(window.WindowLevelBox, nullptr);
  EXPECT_EQ(window.status_bar->w(), 902);
  EXPECT_EQ(window.status_bar->color(), fl_rgb_color(74, 84, 89));
  EXPECT_TRUE(window.CoordinateBox->text.empty());
  // The views' first drawing, seconds long on a loaded machine, is done
  // before the message's time starts rather than inside it.
  ASSERT_TRUE(run_until([&] { return views_drawn(window); }, 20));
  Fl::flush();

  // A message too long for the bar takes the room up to the readouts, on
  // one line, and is whole in the tooltip.
  Fle_Box& box = *window.status_bar->message_box;
  const std::string long_text = "Failed to import! (" + std::string(300, 'x') + ".vti is not a volume file)";
  window.status_bar->show_message(long_text, 10);
  Fl::flush();
  EXPECT_STREQ(box.tooltip(), long_text.c_str());
  const int readouts = std::min(window.CoordinateBox->x(), window.WindowLevelBox->x());
  EXPECT_LE(box.x() + box.w(), readouts);
  EXPECT_GE(box.x() + box.w(), readouts - 16);

  window.status_bar->show_message("Failed to import!", 1);
  EXPECT_EQ(window.status_bar->message_box->text, "Failed to import!");
  // Bounded well beyond the message's second: the first drawing of the views
  // inside this wait takes seconds on a loaded machine.
  EXPECT_TRUE(run_until([&] { return window.status_bar->message_box->text.empty(); }, 10));
}

// The window owns its views: once it goes, so does every render window and
// renderer they built, whether a view was in the layout or parked outside it.
TEST_F(MainWindowTest, DestroyingTheWindowDestroysItsViews) {
  for (int layout : {0, 3}) {
    SCOPED_TRACE(layout);
    std::vector<vtkWeakPointer<vtkObject>> view_objects;
    {
      fvkMainWindow window(0, nullptr, 900, 700);
      ASSERT_TRUE(show_and_wait(window));
      window.SetLayout(layout);
      window.RedrawViews();
      ASSERT_TRUE(run_until_views_rest(window));
      for (fvkRenderingWindow* view : {static_cast<fvkRenderingWindow*>(window.PolyWindow.get()),
                                       static_cast<fvkRenderingWindow*>(window.VolumeWindow.get())}) {
        view_objects.emplace_back(view->RenderWindow);
        view_objects.emplace_back(view->Renderer);
        view_objects.emplace_back(static_cast<vtkRenderWindowInteractor*>(view->Interactor));
        view_objects.emplace_back(view->AxesMarker.Get());
        view_objects.emplace_back(view->AxesMarker->MarkerWidget.Get());
      }
      for (int orientation = 0; orientation < 3; ++orientation) {
        fvkSliceWindow* view = window.SliceViews->GetView(orientation);
        view_objects.emplace_back(view->Viewer->GetRenderWindow());
        view_objects.emplace_back(view->Viewer);
        view_objects.emplace_back(static_cast<vtkRenderWindowInteractor*>(view->Interactor));
      }
    }
    for (std::size_t i = 0; i < view_objects.size(); ++i)
      EXPECT_EQ(view_objects[i], nullptr) << "view object " << i << " outlived the window";
  }
}
