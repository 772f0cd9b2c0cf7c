#pragma once

// Running menu commands of the main window in tests: picking entries by
// path as the user would, answering the dialogs they open, and loading a
// small real volume.
#include "fvkPolyWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindow.h>

#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Dialog.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "FltkTestKit.h"
#include "FrameCount.h"
#include "fvkMainWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Window.H>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TVX::testing {

inline const Fl_Menu_Item* menu_entry(fvkMainWindow& window, const std::string& path) {
  const int index = window.menu_bar->find_index(path.c_str());
  return index < 0 ? nullptr : &window.menu_bar->menu()[index];
}

inline bool marked(fvkMainWindow& window, const std::string& path) {
  const Fl_Menu_Item* entry = menu_entry(window, path);
  return entry && entry->value() != 0;
}

// Picks the entry as a click would: FLTK flips a toggle or marks a radio
// entry, then runs the entry's command with the main window as its data.
inline void pick(fvkMainWindow& window, const std::string& path) {
  const Fl_Menu_Item* entry = menu_entry(window, path);
  ASSERT_NE(entry, nullptr) << "no entry " << path;
  window.menu_bar->picked(entry);
}

// The entry at a path of labels as the user reads them, e.g.
// "FILE/Export/Surface...": each label without the blanks and tabs that lay
// the menu out. Null when the menu has none.
inline const Fl_Menu_Item* find_menu_entry(Fl_Menu_& menu, const std::string& path) {
  char raw[1024];
  for (int i = 0; i < menu.size(); ++i) {
    const Fl_Menu_Item& entry = menu.menu()[i];
    if (!entry.label() || menu.item_pathname(raw, sizeof raw, &entry) != 0)
      continue;
    std::string read, label;
    std::istringstream labels(raw);
    while (std::getline(labels, label, '/'))
      if (const std::string shown = trim(label); !shown.empty())
        read += (read.empty() ? "" : "/") + shown;
    if (read == path)
      return &entry;
  }
  return nullptr;
}

// Picks the entry at a path of read labels as a click on it would; only an
// active entry can be clicked.
inline void pick_menu_entry(fvkMainWindow& window, const std::string& path) {
  const Fl_Menu_Item* entry = find_menu_entry(*window.menu_bar, path);
  ASSERT_NE(entry, nullptr) << "no entry " << path;
  ASSERT_TRUE(entry->active()) << path << " cannot be clicked";
  window.menu_bar->picked(entry);
}

// Types a text over the whole field and presses Enter, as the user edits a
// number field.
inline void type_into(Fl_Input_& field, const std::string& text) {
  Fl::focus(&field);
  field.position(0, field.size());
  send_paste(field, text.c_str());
  send_key(field, FL_Enter);
}

// Arranges for the next modal dialog to be edited and answered (OK or
// Cancel) once it is laid out; the command that opens it runs meanwhile.
// Each poll schedules a copy of itself: an action that held itself through a
// shared pointer would never be freed.
struct DialogAnswer {
  std::function<void(Fle_Dialog&)> edit;
  bool ok;
  void operator()() const {
    auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
    if (!dialog || dialog->ok_button->x() == 0)
      return run_later(0.02, *this);
    edit(*dialog);
    Fl_Widget* button = ok ? static_cast<Fl_Widget*>(dialog->ok_button)
                           : static_cast<Fl_Widget*>(dialog->cancel_button);
    send_click(*button, button->x() + button->w() / 2, button->y() + button->h() / 2);
  }
};

inline void answer_next_dialog(std::function<void(Fle_Dialog&)> edit, bool ok) {
  run_later(0.02, DialogAnswer{std::move(edit), ok});
}

// Sets a spinner dialog's rows, in order, then answers it.
inline void answer_spinners(const std::vector<double>& values, bool ok = true) {
  answer_next_dialog(
      [values](Fle_Dialog& dialog) {
        const auto spinners = all_of<Fl_Spinner>(&dialog);
        ASSERT_EQ(spinners.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
          spinners[i]->value(values[i]);
      },
      ok);
}

// The frames the five views finish while it lives.
class ViewFrames {
public:
  explicit ViewFrames(const fvkMainWindow& window) {
    counts_.push_back(std::make_unique<FrameCount>(window.PolyWindow->RenderWindow));
    for (const fvkMarkupView& view : window.MarkupViews())
      counts_.push_back(std::make_unique<FrameCount>(view.Interactor->GetRenderWindow()));
  }
  int total() const {
    int frames = 0;
    for (const auto& count : counts_)
      frames += count->frames;
    return frames;
  }

private:
  std::vector<std::unique_ptr<FrameCount>> counts_;
};

// Runs the event loop until the views have drawn nothing for a quiet period
// (0.3 s, stretched like every bound): the exposures that follow their first
// draws keep coming in for a while. False if they never rest within the
// bound.
inline bool run_until_views_rest(const fvkMainWindow& window, double bound_seconds = 10) {
  using Clock = std::chrono::steady_clock;
  const std::chrono::duration<double> quiet(0.3 * wait_scale());
  ViewFrames frames(window);
  int seen = frames.total();
  Clock::time_point last_frame = Clock::now();
  return run_until(
      [&] {
        if (frames.total() != seen) {
          seen = frames.total();
          last_frame = Clock::now();
        }
        return Clock::now() - last_frame >= quiet;
      },
      bound_seconds);
}

// Whether every view has its OpenGL context and has drawn once.
inline bool views_drawn(const fvkMainWindow& window) {
  std::vector<vtkRenderWindow*> windows = {window.PolyWindow->RenderWindow};
  for (const fvkMarkupView& view : window.MarkupViews())
    windows.push_back(view.Interactor->GetRenderWindow());
  for (vtkRenderWindow* view : windows) {
    auto* hosted = vtkGenericOpenGLRenderWindow::SafeDownCast(view);
    if (hosted && !hosted->GetReadyForRendering())
      return false;
  }
  return true;
}

// Shows the window and waits until every view has drawn.
inline bool show_and_wait_for_views(fvkMainWindow& window) {
  window.show();
  return run_until([&] { return views_drawn(window); }, 20);
}

// What a view widget inside the shown main window draws, read back from the
// screen once it has drawn a frame again: only a test that runs alone
// (OnScreen...) sees it uncovered.
inline cv::Mat view_on_screen(fvkMainWindow& window, vtkFlRenderWindowInteractor& view) {
  FrameCount drawn(view.GetRenderWindow());
  view.redraw();
  EXPECT_TRUE(run_until([&] { return drawn.frames > 0 && !view.damage(); }, 5)) << "the view did not draw";
  int x = view.x(), y = view.y();
  for (Fl_Window* w = view.window(); w && w != &window; w = w->window())
    x += w->x(), y += w->y();
  return read_window(window)(cv::Rect(x, y, view.w(), view.h())).clone();
}

// What the status bar shows now.
inline std::string status_text(const fvkMainWindow& window) {
  return window.status_bar->message_box->text;
}

} // namespace TVX::testing
