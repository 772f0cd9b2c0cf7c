/*
 * Saves the picture of one view, or of all five, as PNG files. The callbacks for one view pass a
 * ShotView to save_one_view, which checks that the view is on show, asks for a file name, saves
 * and redraws. The command for all views asks once and then runs through the views itself,
 * skipping hidden ones. Both look up names, windows and visibility through the same small
 * functions keyed by ShotView, and report in the status bar.
 */
#include "fvkScreenshotCommands.h"

#include "Fle_StatusBar.h"
#include "Fle_Strings.h"
#include "NativeFileChoosers.h"
#include "Screenshot.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeWindow.h"

#include <string>

namespace TVX {

namespace {

// A new view needs a case in the name functions and the window lookups, and a place in the list of
// screenshot_all_views_cb.
enum class ShotView { Surface, Volume, Sagittal, Coronal, Axial };

const char* const chooser_title = "Save Screenshot";

// Suggested in the chooser for a single view, but used as the real file name when all views are
// saved, so the names must differ from each other.
const char* file_name_of(ShotView view) {
  switch (view) {
  case ShotView::Surface: return "Surface_View.png";
  case ShotView::Volume: return "Volume_View.png";
  case ShotView::Sagittal: return "Sagittal_View.png";
  case ShotView::Coronal: return "Coronal_View.png";
  case ShotView::Axial: return "Axial_View.png";
  }
  return "";
}

// Borrowed from SliceViews, which keeps ownership. Null for Surface and Volume, which
// view_is_shown relies on: when one of those windows is missing, it falls through to this lookup
// and gets no widget.
fvkSliceWindow* slice_window_of(const fvkMainWindow& window, ShotView view) {
  if (!window.SliceViews)
    return nullptr;
  switch (view) {
  case ShotView::Sagittal: return window.SliceViews->Sagittal.get();
  case ShotView::Coronal: return window.SliceViews->Coronal.get();
  case ShotView::Axial: return window.SliceViews->Axial.get();
  default: return nullptr;
  }
}

vtkRenderWindow* render_window_of(const fvkMainWindow& window, ShotView view) {
  if (view == ShotView::Surface)
    return window.PolyWindow ? window.PolyWindow->RenderWindow.Get() : nullptr;
  if (view == ShotView::Volume)
    return window.VolumeWindow ? window.VolumeWindow->RenderWindow.Get() : nullptr;
  fvkSliceWindow* slice = slice_window_of(window, view);
  return slice && slice->Viewer ? slice->Viewer->GetRenderWindow() : nullptr;
}

const char* view_name_of(ShotView view) {
  switch (view) {
  case ShotView::Surface: return "Surface View";
  case ShotView::Volume: return "Volume View";
  case ShotView::Sagittal: return "Sagittal View";
  case ShotView::Coronal: return "Coronal View";
  case ShotView::Axial: return "Axial View";
  }
  return "";
}

// A view the layout leaves out is parked at one pixel: it has no picture
// to save.
bool view_is_shown(const fvkMainWindow& window, ShotView view) {
  // visible_r() also asks the parents, so a view inside a hidden group counts as hidden. Both
  // sides must exceed one pixel: 1 by 600 is hidden, 2 by 2 is shown.
  Fl_Widget* widget = nullptr;
  if (view == ShotView::Surface && window.PolyWindow)
    widget = window.PolyWindow->Interactor;
  else if (view == ShotView::Volume && window.VolumeWindow)
    widget = window.VolumeWindow->Interactor;
  else if (fvkSliceWindow* slice = slice_window_of(window, view))
    widget = slice->Interactor;
  return widget && widget->visible_r() && widget->w() > 1 && widget->h() > 1;
}

void redraw_view(fvkMainWindow& window, ShotView view) {
  if (view == ShotView::Surface && window.PolyWindow)
    window.PolyWindow->Interactor->redraw();
  else if (view == ShotView::Volume && window.VolumeWindow)
    window.VolumeWindow->Interactor->redraw();
  else if (window.SliceViews)
    window.SliceViews->Redraw();
}

// The visibility check comes before the chooser, so nobody is asked to name a picture that cannot
// be taken.
void save_one_view(fvkMainWindow* window, ShotView view) {
  if (!window)
    return;
  if (!view_is_shown(*window, view)) {
    window->status_bar->show_message(std::string("Couldn't save the screenshot: the ") +
                                         view_name_of(view) + " is hidden in this layout!",
                                     8);
    return;
  }
  NativeChooserHolder holder;
  // A result of zero or less ends the command with nothing saved and no message.
  if (native_file_chooser(holder, choose_file_to_save, "*.png", chooser_title,
                          file_name_of(view)) <= 0)
    return;
  // The name is used as chosen: the file is PNG whatever its extension.
  const bool saved =
      save_screenshot(native_chooser_filename(holder, 0), render_window_of(*window, view));
  redraw_view(*window, view);
  window->status_bar->show_message(saved ? "Screenshot has been saved!"
                                         : "Failed to save the screenshot!",
                                   8);
}

} // namespace

void screenshot_surface_view_cb(Fl_Widget*, void* data) {
  save_one_view(static_cast<fvkMainWindow*>(data), ShotView::Surface);
}
void screenshot_volume_view_cb(Fl_Widget*, void* data) {
  save_one_view(static_cast<fvkMainWindow*>(data), ShotView::Volume);
}
void screenshot_sagittal_view_cb(Fl_Widget*, void* data) {
  save_one_view(static_cast<fvkMainWindow*>(data), ShotView::Sagittal);
}
void screenshot_coronal_view_cb(Fl_Widget*, void* data) {
  save_one_view(static_cast<fvkMainWindow*>(data), ShotView::Coronal);
}
void screenshot_axial_view_cb(Fl_Widget*, void* data) {
  save_one_view(static_cast<fvkMainWindow*>(data), ShotView::Axial);
}

void screenshot_all_views_cb(Fl_Widget*, void* data) {
  auto* window = static_cast<fvkMainWindow*>(data);
  if (!window)
    return;
  NativeChooserHolder holder;
  if (native_file_chooser(holder, choose_file_to_save, "*.{png}", chooser_title,
                          "All_Views_X.png") > 0) {
    const std::string chosen = native_chooser_filename(holder, 0);
    int failed = 0, tried = 0;
    std::string hidden;
    for (ShotView view : {ShotView::Surface, ShotView::Volume, ShotView::Sagittal,
                          ShotView::Coronal, ShotView::Axial}) {
      if (!view_is_shown(*window, view)) {
        hidden += std::string(hidden.empty() ? "" : ", ") + view_name_of(view);
        continue;
      }
      // Counts the views on show, so with two hidden and one failure the message reads 1 of 3.
      ++tried;
      // Keeps the chosen folder and swaps the name: /shots/run1.png leads to
      // /shots/Surface_View.png, /shots/Volume_View.png and so on.
      if (!save_screenshot(replace_file_name(chosen, file_name_of(view)),
                           render_window_of(*window, view)))
        ++failed;
    }
    std::string message = failed == 0 ? std::string("Screenshots have been saved!")
                                       : std::to_string(failed) + " of " + std::to_string(tried) +
                                             " screenshots could not be saved!";
    if (!hidden.empty())
      message += " (hidden in this layout, not saved: " + hidden + ")";
    window->status_bar->show_message(message, 8);
  }
  // Outside the block above, so the views are redrawn after a cancelled chooser too.
  window->RedrawViews();
}

} // namespace TVX
