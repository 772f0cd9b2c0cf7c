#pragma once

#include <FL/Fl_Double_Window.H>

class Fl_JPEG_Image;

namespace TVX {

// A small fixed-size information window: icon, HTML text and an OK button.
// It is always top-level, whatever group a caller left open.
class Fle_MessageBox : public Fl_Double_Window {
public:
  explicit Fle_MessageBox(const char* text);
  ~Fle_MessageBox() override;

  // Serves the OK button and the close box: hides the box given as data and
  // hands it to FLTK for deferred deletion.
  static void ok_callback(Fl_Widget* widget, void* data);
};

// Beeps and shows a modal information box, returning at once; the box
// deletes itself when the user closes it.
void show_message_box(const char* text);

// The 36 by 36 information icon, decoded once from the JPEG built into the
// program.
Fl_JPEG_Image* information_icon();

} // namespace TVX
