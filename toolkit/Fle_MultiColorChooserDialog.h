#pragma once

#include "Fle_ColorDialogBase.h"

namespace TVX {

// The modal two-colour dialog, 600 by 240: two choosers side by side opened
// on the two given colours (fractions 0 to 1) in mode "byte"; "Default" puts
// back the two default colours, which are the given ones unless the caller
// changes them after construction.
class Fle_MultiColorChooserDialog : public Fle_ColorDialogBase {
public:
  // x and y are ignored: the dialog is centred on the work area of the
  // screen under the mouse.
  Fle_MultiColorChooserDialog(int x, int y, double r1, double g1, double b1, double r2,
                              double g2, double b2, const char* title);
  ~Fle_MultiColorChooserDialog() override;

  // "Default": each chooser takes its default colour, then both run their
  // callbacks; the dialog stays open. data is the dialog object.
  static void default_callback(Fl_Widget* widget, void* data);

  double default_r1, default_g1, default_b1;
  double default_r2, default_g2, default_b2;
  Fle_ColorChooser* chooser1 = nullptr;
  Fle_ColorChooser* chooser2 = nullptr;
};

} // namespace TVX
