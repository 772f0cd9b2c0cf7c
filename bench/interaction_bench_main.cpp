// Times what the user does in the program's main window once a big CT is
// imported and shown in the four views of the default layout (CPU mapper),
// each figure until every view on screen has drawn what changed:
//   menu     a menu opened over the views and closed again: the frames the
//            views render for it and the time until the screen is whole
//   layout   each VIEW / Layout entry in turn, back to the default layout
//   tree     a click on the other volume in the object tree, and back
//            (both also until the volume view's full-quality frame, where
//            its first frame after a resize is coarse)
//   mapper   VOLUME / Rendering Mapper / GPU, then CPU again
//   wheel    wheel notches in the axial view, each until the views it
//            changes have drawn (the median step)
//   ruler    a ruler's end point dragged in the axial view, each move until
//            the four views showing the ruler have drawn (the median move)
//   rotation SLICE / Reorientation on, the axial view's rotation circle
//            dragged in steps (each step until the views have drawn it),
//            then let go (until the rotated volume is drawn everywhere,
//            against one resample of the whole volume and the frames)
// A second, smaller series is imported for the tree's clicks. Prints one line
// per figure with its target, then "targets met" or "targets missed". A
// group name (menu, layout, tree, mapper, wheel, ruler, rotation) times that
// group alone, for a profiler.
//   interaction_bench DICOM_FOLDER SECOND_DICOM_FOLDER [GROUP]
#include "BenchKit.h"
#include "CoarseFrameAfterResize.h"
#include "MainWindowViews.h"
// Before the toolkit's tree, whose FLTK headers bring X11 macros.
#include "fvkDistanceWidget3DManager.h"
#include "Fle_MenuBar.h"
#include "Fle_Tree.h"
#include "fvkAffineWidget.h"
#include "fvkLayoutCommands.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeData.h"
#include "fvkVolumeWindow.h"
#include "vtkAffineRotationRepresentation2D.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorObserver.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkImageData.h>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Tree_Item.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <FL/x.H> // last: its X11 macros break other headers

using namespace TVX;
using namespace TVX::bench;

namespace {

// Counts the frames the five views render while it lives, and their time.
class AllFrames {
public:
  explicit AllFrames(fvkMainWindow& window) {
    const std::vector<vtkFlRenderWindowInteractor*> views = view_widgets(window);
    for (std::size_t i = 0; i < views.size(); ++i) {
      auto command = vtkSmartPointer<vtkCallbackCommand>::New();
      command->SetClientData(&views_[i]);
      command->SetCallback(&AllFrames::Heard);
      vtkRenderWindow* render_window = views[i]->GetRenderWindow();
      for (unsigned long event : {vtkCommand::StartEvent, vtkCommand::EndEvent})
        tags_.push_back({render_window, render_window->AddObserver(event, command)});
    }
  }
  ~AllFrames() {
    for (auto& [window, tag] : tags_)
      window->RemoveObserver(tag);
  }
  int Frames() const {
    int frames = 0;
    for (const View& view : views_)
      frames += view.frames;
    return frames;
  }
  // The rendering time of all views.
  double Seconds() const {
    double seconds = 0;
    for (const View& view : views_)
      seconds += view.seconds;
    return seconds;
  }
  // Frames and rendering time of each view that rendered.
  std::string Breakdown() const {
    static const char* const names[5] = {"surface", "volume", "sagittal", "coronal", "axial"};
    std::ostringstream text;
    for (int i = 0; i < 5; ++i)
      if (views_[i].frames)
        text << " " << names[i] << " " << views_[i].frames << "x" << int(views_[i].seconds * 1000 + 0.5)
             << "ms";
    return text.str();
  }

private:
  struct View {
    int frames = 0;
    double seconds = 0;
    Clock::time_point started;
  };
  static void Heard(vtkObject*, unsigned long event, void* data, void*) {
    auto* view = static_cast<View*>(data);
    if (event == vtkCommand::StartEvent) {
      view->started = Clock::now();
      return;
    }
    ++view->frames;
    view->seconds += seconds_since(view->started);
  }
  View views_[5];
  std::vector<std::pair<vtkRenderWindow*, unsigned long>> tags_;
};

// Whether every view on screen is drawn: none waits for a draw.
bool shown_views_drawn(fvkMainWindow& window) {
  for (vtkFlRenderWindowInteractor* view : view_widgets(window)) {
    if (!view->visible_r())
      continue;
    auto* render_window = vtkGenericOpenGLRenderWindow::SafeDownCast(view->GetRenderWindow());
    if (view->damage() || (render_window && !render_window->GetReadyForRendering()))
      return false;
  }
  return !window.damage();
}

// What the window system has to tell (exposures, mapped windows) is handled
// and drawn, as the event loop does before the user's next event.
void settle(fvkMainWindow& window) {
  XSync(fl_display, False);
  wait_until([&] { return shown_views_drawn(window); }, 120);
  for (int i = 0; i < 3; ++i) {
    XSync(fl_display, False);
    Fl::check();
  }
}

// Runs the action as a user's event would and times it until the screen
// shows its outcome.
double time_of(fvkMainWindow& window, const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  XSync(fl_display, False);
  Fl::check();
  wait_until([&] { return shown_views_drawn(window); }, 120);
  return seconds_since(start);
}

// The time until the views show the action's outcome, and until the volume
// view's full-quality frame has replaced a coarse first frame (the same time
// when none was coarse).
struct Timing {
  double shown;
  double full_quality;
};

Timing timings_of(fvkMainWindow& window, const std::function<void()>& action) {
  const auto start = Clock::now();
  const double shown = time_of(window, action);
  const CoarseFrameAfterResize& resized = *window.VolumeWindow->ResizedFrames;
  wait_until([&] { return !resized.IsStillFramePending() && shown_views_drawn(window); }, 120);
  return {shown, seconds_since(start)};
}

std::unique_ptr<fvkMainWindow> start_window() {
  auto window = std::make_unique<fvkMainWindow>(0, nullptr, 1400, 900);
  window->LoadSettings();
  window->show();
  const auto start = Clock::now();
  while (!(window->visible() && shown_views_drawn(*window)) && seconds_since(start) < 60)
    Fl::wait(0.01);
  settle(*window);
  return window;
}

bool import_quietly(fvkMainWindow& window, const std::string& folder) {
  std::ostringstream console;
  std::streambuf* const standard_output = std::cout.rdbuf(console.rdbuf());
  const std::size_t before = window.VolumeWindow->Volumes.size();
  window.ImportDicomFolders(folder);
  std::cout.rdbuf(standard_output);
  if (window.VolumeWindow->Volumes.size() != before + 1) {
    std::cerr << "could not import " << folder << "\n";
    return false;
  }
  settle(window);
  return true;
}

struct Figure {
  std::string what;
  double value;
  double target; // none when negative: the figure is shown, not checked
  const char* unit;
  std::string frames; // which views rendered, how often and how long
};

// A menu-sized window over the volume view and the slice views, shown and
// closed as a pulled-down menu is.
Figure menu_frames(fvkMainWindow& window, double& seconds) {
  Fl_Group::current(nullptr);
  Fl_Menu_Window menu(window.x() + 300, window.y() + 40, 260, 420);
  menu.color(FL_WHITE);
  menu.end();
  menu.set_override();
  AllFrames frames(window);
  menu.show();
  XSync(fl_display, False);
  wait_until([&] { return menu.visible() && !menu.damage(); }, 5);
  seconds = time_of(window, [&] { menu.hide(); });
  settle(window);
  return {"frames rendered for a menu opened and closed", double(frames.Frames()), 0, "frames",
          frames.Breakdown()};
}

Fl_Tree_Item* volume_item(fvkMainWindow& window, int index) {
  Fle_Tree& tree = *window.ObjectTree;
  for (Fl_Tree_Item* item = tree.first(); item; item = tree.next(item))
    if (item->label() && std::string(item->label()) == "Volume" && item->children() > index)
      return item->child(index);
  return nullptr;
}

// A left click on the item's label, once the tree has drawn it where it is.
bool click_tree_item(fvkMainWindow& window, int index) {
  Fle_Tree& tree = *window.ObjectTree;
  Fl_Tree_Item* item = volume_item(window, index);
  if (!item)
    return false;
  tree.show_item(item);
  tree.redraw();
  wait_until([&] { return !tree.damage() && item->label_w() > 0; }, 10);
  const int x = item->label_x() + 3, y = item->label_y() + item->label_h() / 2;
  send_mouse(tree, FL_MOVE, x, y);
  send_mouse(tree, FL_PUSH, x, y);
  send_mouse(tree, FL_RELEASE, x, y);
  return true;
}

void pick_menu_entry(fvkMainWindow& window, const char* path) {
  const Fl_Menu_Item* item = window.menu_bar->find_item(path);
  if (!item) {
    std::cerr << "no menu entry " << path << "\n";
    std::exit(1);
  }
  window.menu_bar->picked(item);
}

// Wheel notches in the axial view, half toward the head and half back: the
// median notch until the slice views have drawn it.
void wheel_figures(fvkMainWindow& window, std::vector<Figure>& figures) {
  vtkFlRenderWindowInteractor& axial = *window.SliceViews->Axial->Interactor;
  std::vector<double> times;
  AllFrames frames(window);
  const int steps = 30;
  for (int i = 1; i <= steps; ++i) {
    times.push_back(time_of(window, [&] {
      Fl::e_x = axial.w() / 2;
      Fl::e_y = axial.h() / 2;
      Fl::e_x_root = axial.x() + Fl::e_x;
      Fl::e_y_root = axial.y() + Fl::e_y;
      Fl::e_dx = 0;
      Fl::e_dy = i <= steps / 2 ? -1 : 1;
      Fl::e_state = 0;
      axial.handle(FL_MOUSEWHEEL);
      // The views a notch changes are drawn straight through VTK, before
      // the event returns; any left for the loop are waited for.
    }));
  }
  figures.push_back({"median wheel step", median(times), 0.05, "s", frames.Breakdown()});
  settle(window);
}

// A ruler across the axial slice, its end point dragged in small moves: the
// median move until the views showing it have drawn.
void ruler_figures(fvkMainWindow& window, std::vector<Figure>& figures) {
  fvkSliceWindow& view = *window.SliceViews->Axial;
  vtkRenderer* renderer = view.Viewer->GetRenderer();
  vtkFlRenderWindowInteractor& axial = *view.Interactor;
  const double slice_z = view.Viewer->GetResliceCursor()->GetCenter()[2];
  const int w = axial.w(), h = axial.h();
  const auto world_at = [&](int x, int y, double p[3]) {
    vtkInteractorObserver::ComputeDisplayToWorld(renderer, x, h - 1 - y, 0.5, p);
    p[2] = slice_z;
  };
  double p1[3], p2[3];
  world_at(w / 2 - w / 4, h / 2 + h / 8, p1);
  world_at(w / 2 + w / 8, h / 2 - h / 10, p2);
  if (!window.RulerManager->CreateMarkupAt(p1, p2)) {
    std::cerr << "no ruler made\n";
    std::exit(1);
  }
  settle(window);
  double display[3];
  vtkInteractorObserver::ComputeWorldToDisplay(renderer, p2[0], p2[1], p2[2], display);
  const int x0 = int(std::lround(display[0])), y0 = h - 1 - int(std::lround(display[1]));
  const int moves = 30;
  const MouseDrag drag{axial, x0, y0, x0 + 2 * moves, y0 + moves, moves};
  drag.press();
  std::vector<double> times;
  AllFrames frames(window);
  for (int i = 1; i <= moves; ++i) {
    const int before = frames.Frames();
    const auto start = Clock::now();
    drag.move(i);
    // The moves draw the views straight through VTK: at least the dragged
    // view and each other view showing the ruler.
    wait_until([&] { return frames.Frames() - before >= 4 && shown_views_drawn(window); }, 120);
    times.push_back(seconds_since(start));
  }
  drag.release();
  figures.push_back({"median ruler drag move", median(times), 0.05, "s", frames.Breakdown()});
  settle(window);
  window.RulerManager->RemoveAll();
  settle(window);
}

// The drag of the axial view's rotation circle: the slowest of its steps,
// and the time from letting go until the rotated volume is drawn.
void rotation_figures(fvkMainWindow& window, std::vector<Figure>& figures) {
  pick_menu_entry(window, menu_path::slice_reorientation_visibility);
  settle(window);
  fvkSliceWindow& view = *window.SliceViews->Axial;
  auto* rotation = vtkAffineRotationRepresentation2D::SafeDownCast(view.AffineWidget->GetRepresentation());
  if (!window.SliceViews->IsRotating() || !rotation) {
    std::cerr << "slice rotation did not start\n";
    std::exit(1);
  }
  const double centre[2] = {rotation->GetOriginOnDisplay()[0], rotation->GetOriginOnDisplay()[1]};
  const double radius = rotation->GetCircleRadius();
  const auto point_at = [&](double degrees) {
    const double r = degrees * M_PI / 180;
    return std::pair<int, int>{int(std::lround(centre[0] + radius * std::cos(r))),
                               view.Interactor->h() - 1 - int(std::lround(centre[1] + radius * std::sin(r)))};
  };
  auto [x0, y0] = point_at(0);
  send_mouse(*view.Interactor, FL_MOVE, x0, y0);
  send_mouse(*view.Interactor, FL_PUSH, x0, y0);
  settle(window);
  double slowest = 0;
  AllFrames step_frames(window);
  const int steps = 6;
  for (int i = 1; i <= steps; ++i) {
    auto [x, y] = point_at(5.0 * i);
    slowest = std::max(slowest, time_of(window, [&] { send_mouse(*view.Interactor, FL_DRAG, x, y); }));
  }
  figures.push_back({"slowest rotation drag step", slowest, 0.1, "s", step_frames.Breakdown()});
  AllFrames release_frames(window);
  auto [x1, y1] = point_at(5.0 * steps);
  const double released = time_of(window, [&] { send_mouse(*view.Interactor, FL_RELEASE, x1, y1); });
  settle(window);
  // Letting go resamples the whole volume once and draws the views: no more
  // than that work done alone, with some room for the machine's load.
  auto scratch = vtkSmartPointer<vtkImageData>::New();
  const auto start = Clock::now();
  rotate_image_about_center(window.SliceViews->SourceImage, scratch, 30, 0, 0, 1);
  const double one_resample = seconds_since(start) + release_frames.Seconds();
  figures.push_back({"rotation let go, rotated volume drawn", released, 1.5 * one_resample + 0.2, "s",
                     release_frames.Breakdown()});
  pick_menu_entry(window, menu_path::slice_reorientation_visibility);
  settle(window);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: interaction_bench DICOM_FOLDER SECOND_DICOM_FOLDER\n";
    return 2;
  }
  apply_look_and_feel();
  std::unique_ptr<fvkMainWindow> window = start_window();
  // The second series first: the big one is the current volume, as after
  // the user's import.
  if (!import_quietly(*window, argv[2]) || !import_quietly(*window, argv[1]))
    return 1;
  std::vector<Figure> figures;
  const std::string only = argc > 3 ? argv[3] : "";
  const auto timed = [&](const char* group) { return only.empty() || only == group; };

  if (timed("menu")) {
    double menu_seconds = 0;
    figures.push_back(menu_frames(*window, menu_seconds));
    figures.push_back({"screen whole again after the menu closed", menu_seconds, 0.05, "s"});
  }

  const struct {
    const char* name;
    Fl_Callback* command;
  } layouts[] = {{"Four-Up", layout_four_up_cb},
                 {"Volume Only", layout_volume_only_cb},
                 {"Axial Only", layout_axial_only_cb},
                 {"Coronal Only", layout_coronal_only_cb},
                 {"Sagittal Only", layout_sagittal_only_cb},
                 {"Surface Only", layout_surface_only_cb},
                 {"Surface Volume Slices", layout_surface_volume_slices_cb},
                 {"Surface Volume Horizontal", layout_surface_volume_horizontal_cb},
                 {"Surface Volume Vertical", layout_surface_volume_vertical_cb},
                 {"Conventional", layout_conventional_cb}};
  for (const auto& layout : layouts) {
    if (!timed("layout"))
      break;
    AllFrames frames(*window);
    const Timing timing = timings_of(*window, [&] { layout.command(window->menu_bar, window.get()); });
    figures.push_back({std::string("layout ") + layout.name, timing.shown, 0.3, "s", frames.Breakdown()});
    figures.push_back({std::string("  then at full quality"), timing.full_quality, -1, "s"});
    settle(*window);
  }

  for (int index : {0, 1}) {
    if (!timed("tree"))
      break;
    AllFrames frames(*window);
    const Timing timing = timings_of(*window, [&] {
      if (!click_tree_item(*window, index)) {
        std::cerr << "no volume item " << index << " in the tree\n";
        std::exit(1);
      }
    });
    figures.push_back({std::string("tree click on volume ") + std::to_string(index), timing.shown, 0.3,
                       "s", frames.Breakdown()});
    figures.push_back({std::string("  then at full quality"), timing.full_quality, -1, "s"});
    settle(*window);
  }

  for (const char* path : {menu_path::volume_mapper_gpu, menu_path::volume_mapper_cpu}) {
    if (!timed("mapper"))
      break;
    AllFrames frames(*window);
    const double seconds = time_of(*window, [&] { pick_menu_entry(*window, path); });
    figures.push_back({std::string("mapper ") + (path == menu_path::volume_mapper_gpu ? "GPU" : "CPU"),
                       seconds, 0.3, "s", frames.Breakdown()});
    settle(*window);
  }

  if (timed("wheel"))
    wheel_figures(*window, figures);
  if (timed("ruler"))
    ruler_figures(*window, figures);
  if (timed("rotation"))
    rotation_figures(*window, figures);

  bool met = true;
  for (const Figure& figure : figures) {
    if (figure.target < 0) {
      std::printf("%-46s %8.3f %s\n", figure.what.c_str(), figure.value, figure.unit);
      continue;
    }
    const bool ok = figure.value <= figure.target;
    met = met && ok;
    std::printf("%-46s %8.3f %-6s (target <= %g)%s\n", figure.what.c_str(), figure.value, figure.unit,
                figure.target, ok ? "" : "  missed");
    if (!figure.frames.empty())
      std::printf("    frames:%s\n", figure.frames.c_str());
  }
  std::printf("%s\n", met ? "targets met" : "targets missed");
  window->hide();
  return met ? 0 : 1;
}
