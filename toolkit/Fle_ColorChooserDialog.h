#pragma once

#include "Fle_ColorDialogBase.h"

namespace TVX {

// The modal one-colour dialog, 305 by 240: one chooser opened on the given
// colour (fractions 0 to 1) in mode "byte"; "Default" puts back the default
// colour, white unless the caller changes it after construction.
class Fle_ColorChooserDialog : public Fle_ColorDialogBase {
public:
  // x and y are ignored: the dialog is centred on the work area of the
  // screen under the mouse.
  Fle_ColorChooserDialog(int x, int y, double r, double g, double b, const char* title);
  ~Fle_ColorChooserDialog() override;

  // The window callback: hides the window given as data and hands it to
  // FLTK for deletion.
  static void close_callback(Fl_Widget* widget, void* data);
  // "Default": the chooser takes the default colour and runs its callback;
  // the dialog stays open. data is the dialog object.
  static void default_callback(Fl_Widget* widget, void* data);

  double default_r = 1.0, default_g = 1.0, default_b = 1.0;
  Fle_ColorChooser* chooser = nullptr;
};

} // namespace TVX
