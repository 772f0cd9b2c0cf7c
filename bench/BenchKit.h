#pragma once

// What the interactive benchmarks share: a clock, frame counting per render
// window, bounded waits in FLTK's loop, mouse events and drags sent to a
// widget, timed steps, the volume view set up as the program sets it up, and
// the four views of an imported series side by side.

#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TVX::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the frames each of four render windows has finished and the time
// spent rendering in each.
struct FrameCounter {
  struct Window {
    int frames = 0;
    double seconds = 0;
    Clock::time_point started;
  };
  static void on_event(vtkObject*, unsigned long event, void* client, void*) {
    auto* window = static_cast<Window*>(client);
    if (event == vtkCommand::StartEvent) {
      window->started = Clock::now();
      return;
    }
    ++window->frames;
    window->seconds += seconds_since(window->started);
  }
  void watch(vtkRenderWindow* window, int index) {
    vtkCallbackCommand* command = vtkCallbackCommand::New();
    command->SetCallback(on_event);
    command->SetClientData(&windows[index]);
    window->AddObserver(vtkCommand::StartEvent, command);
    window->AddObserver(vtkCommand::EndEvent, command);
    command->Delete();
  }
  std::array<int, 4> frames() const {
    return {windows[0].frames, windows[1].frames, windows[2].frames, windows[3].frames};
  }
  // Whether every window named in `which` has finished a frame since the
  // counts given.
  bool all_rendered_since(const std::array<int, 4>& before,
                          const std::array<bool, 4>& which = {true, true, true, true}) const {
    for (int i = 0; i < 4; ++i)
      if (which[i] && windows[i].frames == before[i])
        return false;
    return true;
  }
  std::array<Window, 4> windows{};
};

// Runs FLTK's loop until done() or the limit; done()'s last answer.
inline bool wait_until(const std::function<bool()>& done, double limit) {
  const auto start = Clock::now();
  while (!done()) {
    if (seconds_since(start) > limit)
      return false;
    Fl::wait(0.001);
  }
  return true;
}

// A left-button mouse event at widget coordinates.
inline void send_mouse(Fl_Widget& widget, int event, int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = widget.x() + x;
  Fl::e_y_root = widget.y() + y;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = (event == FL_RELEASE || event == FL_MOVE) ? 0 : FL_BUTTON1;
  widget.handle(event);
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A left-button drag from (x0, y0) to (x1, y1) in equal moves.
struct MouseDrag {
  void press() const {
    send_mouse(widget, FL_MOVE, x0, y0);
    send_mouse(widget, FL_PUSH, x0, y0);
  }
  // Move 1 to moves; the last reaches (x1, y1).
  void move(int i) const {
    send_mouse(widget, FL_DRAG, x0 + (x1 - x0) * i / moves, y0 + (y1 - y0) * i / moves);
  }
  void release() const { send_mouse(widget, FL_RELEASE, x1, y1); }
  void run() const {
    press();
    for (int i = 1; i <= moves; ++i)
      move(i);
    release();
  }
  Fl_Widget& widget;
  int x0, y0, x1, y1;
  int moves;
};

// Runs step(1) to step(steps), each timed until the windows of the counter
// that a step changes (`which`, all four unless told) have finished a frame
// since it. False, with a message, when one did not within 30 s.
inline bool time_steps(const FrameCounter& counter, int steps, const std::function<void(int)>& step,
                       std::vector<double>& times,
                       const std::array<bool, 4>& which = {true, true, true, true}) {
  for (int i = 1; i <= steps; ++i) {
    const std::array<int, 4> before = counter.frames();
    const auto start = Clock::now();
    step(i);
    const bool rendered = wait_until([&] { return counter.all_rendered_since(before, which); }, 30);
    times.push_back(seconds_since(start));
    if (!rendered) {
      std::cerr << "step " << i << ": a view did not render\n";
      return false;
    }
  }
  return true;
}

// Each view's frames and its mean frame time, in the order sagittal,
// coronal, axial, volume.
inline void print_frame_costs(const FrameCounter& counter) {
  const char* names[4] = {"sagittal", "coronal", "axial", "volume"};
  for (int i = 0; i < 4; ++i) {
    const FrameCounter::Window& window = counter.windows[i];
    std::printf("%s view: %d frames, %.4f s per frame\n", names[i], window.frames,
                window.frames ? window.seconds / window.frames : 0.0);
  }
}

// The volume view as the program sets it up at its first start: composite
// blending, colour map "GE Colors", parallel projection and an interactive
// update rate of 40 frames a second.
inline void set_up_as_at_first_start(fvkVolumeWindow& view) {
  view.BlendModeSetting = 1;
  view.ColorMapSetting = 6;
  view.Interactor->SetDesiredUpdateRate(40);
  view.Renderer->GetActiveCamera()->ParallelProjectionOn();
}

// Adds a DICOM series to the volume view without the loader's console
// notes, which are not part of any figure; none, with a message, when it
// fails.
inline fvkVolume* add_dicom_quietly(fvkVolumeWindow& view, const std::string& folder) {
  std::ostringstream console;
  std::streambuf* const standardOutput = std::cout.rdbuf(console.rdbuf());
  fvkVolume* volume = view.AddDicomVolume("ct", folder);
  std::cout.rdbuf(standardOutput);
  if (!volume)
    std::cerr << "could not load " << folder << "\n";
  return volume;
}

// The volume view alone in a window, set up as at the program's first start,
// shown, and drawn once.
struct VolumeViewWindow {
  VolumeViewWindow(int side, const char* title) : Window(side, side, title), View(side, side) {
    Window.end();
    set_up_as_at_first_start(View);
    Window.show();
    for (int i = 0; i < 200 && !View.Interactor->GetInitialized(); ++i)
      Fl::wait(0.05);
  }
  Fl_Double_Window Window;
  fvkVolumeWindow View;
};

// The frame times, sorted, of the volume view while its camera turns in
// small steps at the interactor's desired (interactive) update rate, as when
// the user turns it.
inline std::vector<double> interactive_frame_times(fvkVolumeWindow& view, int frames) {
  vtkRenderWindow* window = view.RenderWindow;
  view.Renderer->ResetCamera();
  window->Render(); // uploads and first-time set-up are not part of a frame
  window->SetDesiredUpdateRate(view.Interactor->GetDesiredUpdateRate());
  std::vector<double> seconds;
  for (int i = 0; i < frames; ++i) {
    view.Renderer->GetActiveCamera()->Azimuth(5);
    const auto start = Clock::now();
    window->Render();
    seconds.push_back(seconds_since(start));
  }
  window->SetDesiredUpdateRate(view.Interactor->GetStillUpdateRate());
  std::sort(seconds.begin(), seconds.end());
  return seconds;
}

// The volume view and the three slice views side by side in one window, each
// `side` pixels square, the volume view set up as at the program's first
// start.
class FourViews {
public:
  FourViews(int side, const char* title, bool oblique) : Host(4 * side, side, title) {
    VolumeView = std::make_unique<fvkVolumeWindow>(side, side);
    Views = std::make_unique<fvkSliceViews>();
    Views->Oblique = oblique;
    Views->CreateAxialView(0, 0, side, side);
    Views->CreateCoronalView(0, 0, side, side);
    Views->CreateSagittalView(0, 0, side, side);
    Host.end();
    VolumeView->Interactor->Initialize();
    set_up_as_at_first_start(*VolumeView);
    VolumeView->Interactor->position(0, 0);
    for (int i = 0; i < 3; ++i)
      Views->GetView(i)->Interactor->position((i + 1) * side, 0);
    Host.show();
  }
  ~FourViews() {
    Views.reset();
    VolumeView.reset();
    Host.hide();
  }
  FourViews(const FourViews&) = delete;
  FourViews& operator=(const FourViews&) = delete;

  // The series imported and shown in all four views as the program shows
  // an imported series, each view drawn; none, with a message, when the
  // import fails or a view never draws.
  fvkVolume* ShowDicom(const std::string& folder) {
    return Show(add_dicom_quietly(*VolumeView, folder));
  }
  // A volume of the volume view shown in all four; none when it is none.
  fvkVolume* Show(fvkVolume* volume) {
    if (!volume)
      return nullptr;
    volume->Selected = true;
    Views->SetVolume(volume, VolumeView.get());
    Views->ResetViews(volume);
    VolumeView->Renderer->ResetCamera();
    if (!wait_until([&] { return AllReady(); }, 2)) {
      for (int i = 0; i < 3; ++i)
        Views->GetView(i)->Interactor->flush();
      VolumeView->Interactor->flush();
    }
    if (!wait_until([&] { return AllReady(); }, 30)) {
      std::cerr << "the views never drew\n";
      return nullptr;
    }
    Views->Render();
    VolumeView->RenderWindow->Render();
    Fl::flush();
    return volume;
  }

  // Sagittal, coronal, axial, volume.
  std::array<vtkRenderWindow*, 4> RenderWindows() const {
    return {Views->GetView(0)->Viewer->GetRenderWindow(),
            Views->GetView(1)->Viewer->GetRenderWindow(),
            Views->GetView(2)->Viewer->GetRenderWindow(), VolumeView->RenderWindow};
  }
  // Counts the frames of the four views from now on.
  void Watch(FrameCounter& counter) const {
    const std::array<vtkRenderWindow*, 4> windows = RenderWindows();
    for (int i = 0; i < 4; ++i)
      counter.watch(windows[i], i);
  }

  Fl_Double_Window Host;
  std::unique_ptr<fvkVolumeWindow> VolumeView;
  std::unique_ptr<fvkSliceViews> Views;

private:
  bool AllReady() const {
    for (int i = 0; i < 3; ++i) {
      auto* window = vtkGenericOpenGLRenderWindow::SafeDownCast(RenderWindows()[i]);
      if (window && !window->GetReadyForRendering())
        return false;
    }
    return true;
  }
};

} // namespace TVX::bench
