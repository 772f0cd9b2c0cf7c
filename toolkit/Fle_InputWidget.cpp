/*
 * Adds a right-click menu to FLTK's text input; the menu's callbacks receive the widget as data
 * and act on it directly.
 */
#include "Fle_InputWidget.h"

#include "Fle_ContextMenu.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

namespace TVX {

Fle_InputWidget::Fle_InputWidget(int x, int y, int w, int h, const char* label)
    : Fl_Input(x, y, w, h, label), menu_color(fl_rgb_color(234, 240, 255)) {}

Fle_InputWidget::~Fle_InputWidget() = default;

int Fle_InputWidget::handle(int event) {
  if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) {
    Fl_Menu_Item items[] = {
        {"     Copy     ", 0, copy_callback, this, 0, 0, 0, 0, 0},
        {"     Paste     ", 0, paste_callback, this, 0, 0, 0, 0, 0},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    };
    popup_context_menu({items, nullptr, nullptr, menu_color, menu_text_color});
    return 1;
  }
  // The release belonging to the menu's press is taken too, so Fl_Input does not see half a click.
  if (event == FL_RELEASE && Fl::event_button() == FL_RIGHT_MOUSE)
    return 1;
  return Fl_Input::handle(event);
}

void Fle_InputWidget::copy_callback(Fl_Widget*, void* data) {
  auto* input = static_cast<Fle_InputWidget*>(data);
  input->copy(0);
  input->copy(1);
}

void Fle_InputWidget::paste_callback(Fl_Widget*, void* data) {
  // Fl::paste requests the text; it comes back as an FL_PASTE event, which handle passes on to
  // Fl_Input to insert.
  Fl::paste(*static_cast<Fle_InputWidget*>(data), 1, Fl::clipboard_plain_text);
}

} // namespace TVX
