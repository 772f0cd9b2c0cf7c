#pragma once

// What the interactive benchmarks share: a clock, frame counting per render
// window, bounded waits in FLTK's loop and mouse events sent to a widget.

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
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
  // Whether every window has finished a frame since the counts given.
  bool all_rendered_since(const std::array<int, 4>& before) const {
    for (int i = 0; i < 4; ++i)
      if (windows[i].frames == before[i])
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

} // namespace TVX::bench
