#include "Fle_Dialog.h"

#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Colors.h"
#include "Fle_VHLayout.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"

#include <FL/Fl.H>

#include <initializer_list>

namespace TVX {

namespace {
constexpr int button_bar_height = 58;
const Rgb interface_rgb{74, 84, 89};
const Rgb separator_rgb{142, 142, 142};

// Every group of a content area or button bar: the area, its column, the
// column's pack, both parts and their packs.
void paint_area(Fle_VHLayout& area, Fl_Color c) {
  Fle_VLayoutTB& column = *area.column;
  for (Fl_Widget* group : {static_cast<Fl_Widget*>(&area), static_cast<Fl_Widget*>(&column),
                           static_cast<Fl_Widget*>(column.pack),
                           static_cast<Fl_Widget*>(column.top),
                           static_cast<Fl_Widget*>(column.top->pack),
                           static_cast<Fl_Widget*>(column.bottom),
                           static_cast<Fl_Widget*>(column.bottom->pack)})
    group->color(c);
}

Fle_VHLayout* new_coloured_area(int w, int h) {
  auto* area = new Fle_VHLayout(0, 0, w, h);
  area->color(interface_rgb.r, interface_rgb.g, interface_rgb.b);
  return area;
}
} // namespace

void place_column(Fle_VHLayout& area, int left, int right, int top) {
  Fle_VLayoutTB& column = *area.column;
  column.margin_left = left;
  column.margin_right = right;
  column.margin_top = top;
  column.pack->resize(column.x() + left, column.y() + top, column.w() - left - right,
                      column.h() - top);
}

void fit_dialog_areas(Fle_Dialog& dialog, ColumnMargins content, ColumnMargins bar) {
  place_column(*dialog.content, content.left, content.right, content.top);
  place_column(*dialog.button_bar, bar.left, bar.right, bar.top);
  const int width = dialog.main_layout->w();
  const int height = dialog.main_layout->h();
  dialog.content->resize(dialog.content->x(), dialog.content->y(), width,
                         height - button_bar_height);
  dialog.button_bar->resize(dialog.button_bar->x(), dialog.button_bar->y(), width,
                            button_bar_height);
}

Fle_Dialog::Fle_Dialog(int w, int h, const char* title) : Fle_Window(w, h, title) {
  // Fle_Window's (r, g, b) form calls the virtual colour setter, which here
  // would reach layouts not built yet.
  Fle_Window::color(fl_rgb_color(interface_rgb.r, interface_rgb.g, interface_rgb.b));
  Fl_Double_Window::begin();

  main_layout = new Fle_VLayout(0, 0, w, h);
  main_layout->color(fl_rgb_color(interface_rgb.r, interface_rgb.g, interface_rgb.b));
  main_layout->begin();

  content = new_coloured_area(w, h - button_bar_height);
  content->column->top->pack->spacing(10);
  content->column->bottom->pack->spacing(10);
  place_column(*content, 10, 10, 10);

  // Closed and opened again so that what follows goes in after the content.
  main_layout->end();
  main_layout->begin();

  auto* separator = new Fle_Box(0, 0, w, 1);
  separator->box(FL_FLAT_BOX);
  separator->color(fl_rgb_color(separator_rgb.r, separator_rgb.g, separator_rgb.b));

  button_bar = new_coloured_area(w, button_bar_height);
  place_column(*button_bar, 10, 20, 10);

  main_layout->end();
  main_layout->resizable(content);
  Fl_Double_Window::end();
}

void Fle_Dialog::color(Fl_Color c) {
  Fle_Window::color(c);
  main_layout->color(c);
  paint_area(*content, c);
  paint_area(*button_bar, c);
}

void Fle_Dialog::color(uchar r, uchar g, uchar b) {
  Fle_Window::color(fl_rgb_color(r, g, b));
  main_layout->color(fl_rgb_color(r, g, b));
  content->color(r, g, b);
  content->column->color(r, g, b);
  button_bar->color(r, g, b);
  button_bar->column->color(r, g, b);
}

void Fle_Dialog::begin() {
  content->end();
  content->column->begin_top();
}

void Fle_Dialog::end() {
  content->end();
  Fl_Double_Window::end();
}

void Fle_Dialog::close_callback(Fl_Widget*, void* data) {
  auto* window = static_cast<Fl_Window*>(data);
  if (!window)
    return;
  window->hide();
  Fl::delete_widget(window);
}

int run_dialog(Fle_Dialog* dialog) {
  // Something run from inside the loop (a callback that runs an event-loop
  // pass of its own) may already have deleted the dialog.
  Fl_Widget_Tracker tracker(dialog);
  int answer = 0;
  bool answered = false;
  while (!answered && !tracker.deleted() && dialog->shown()) {
    // Bounded: a button pressed from a timer callback (no X event follows
    // it) is seen at once instead of at the next event.
    Fl::wait(0.05);
    while (!answered && !tracker.deleted()) {
      Fl_Widget* activated = Fl::readqueue();
      if (!activated)
        break;
      if (activated == dialog->ok_button) {
        answer = 1;
        answered = true;
      } else if (activated == dialog->cancel_button || activated == dialog) {
        answered = true;
      }
    }
  }
  // FLTK lists a widget for deletion once however often it is handed over,
  // so a dialog whose close box already did so is still deleted only once.
  if (!tracker.deleted()) {
    dialog->hide();
    Fl::delete_widget(dialog);
  }
  return answer;
}

} // namespace TVX
