#pragma once

#include <FL/Fl_Widget.H>

namespace TVX {

class Fle_Button;
class Fle_ColorChooser;
class Fle_Dialog;
class Fle_HLayout;

// What the one- and two-colour dialogs share: a fixed-size modal window with
// a row of colour choosers over "OK", "Cancel" and "Default", and the modal
// run. The object owns its window until exec hands the window to FLTK for
// deletion; an object whose exec never ran deletes its window itself.
class Fle_ColorDialogBase {
public:
  virtual ~Fle_ColorDialogBase();
  Fle_ColorDialogBase(const Fle_ColorDialogBase&) = delete;
  Fle_ColorDialogBase& operator=(const Fle_ColorDialogBase&) = delete;

  // Shows the dialog and waits for the answer: 1 for "OK", 0 for "Cancel"
  // or the close box. The choosers may be read at once afterwards, before
  // anything runs FLTK's event loop again (which deletes the window).
  int exec();

  Fle_HLayout* chooser_row = nullptr;
  Fle_Button* ok_button = nullptr;
  Fle_Button* default_button = nullptr;
  Fle_Button* cancel_button = nullptr;
  Fle_Dialog* dialog = nullptr;

protected:
  // A window of the width and the fixed height, its chooser row open.
  Fle_ColorDialogBase(int width, const char* title);
  // A chooser in the row, showing the colour in mode "byte".
  Fle_ColorChooser* add_chooser(double r, double g, double b);
  // Closes the chooser row, adds the buttons ("Default" runs default_cb with
  // this object as data), lays the window out and closes every group.
  void finish(Fl_Callback* default_cb);

private:
  bool handed_to_fltk = false;
};

} // namespace TVX
