#pragma once

#include <FL/Fl_Input.H>

namespace TVX {

// A text input whose right-click menu offers Copy and Paste.
class Fle_InputWidget : public Fl_Input {
public:
  Fle_InputWidget(int x, int y, int w, int h, const char* label = nullptr);
  ~Fle_InputWidget() override;

  // A right press opens the menu and is taken, leaving the cursor where it was.
  int handle(int event) override;

  // The selected text to the selection buffer and to the clipboard.
  static void copy_callback(Fl_Widget* widget, void* data);
  // The clipboard's text inserted at the cursor.
  static void paste_callback(Fl_Widget* widget, void* data);

  Fl_Color menu_color;
  Fl_Color menu_text_color = FL_BLACK;
};

} // namespace TVX
