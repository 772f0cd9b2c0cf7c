/*
 * Builds a dialog with two colour choosers and serves its default button. The constructor copies
 * the opening colours into public fields, and default_callback reads those fields only when it
 * runs, so values assigned after construction are the ones it puts back.
 */
#include "Fle_MultiColorChooserDialog.h"

#include "Fle_ColorChooser.h"

namespace TVX {

Fle_MultiColorChooserDialog::Fle_MultiColorChooserDialog(int, int, double r1, double g1,
                                                         double b1, double r2, double g2,
                                                         double b2, const char* title)
    : Fle_ColorDialogBase(600, title), default_r1(r1), default_g1(g1), default_b1(b1),
      default_r2(r2), default_g2(g2), default_b2(b2) {
  chooser1 = add_chooser(r1, g1, b1);
  chooser2 = add_chooser(r2, g2, b2);
  finish(default_callback);
}

Fle_MultiColorChooserDialog::~Fle_MultiColorChooserDialog() = default;

void Fle_MultiColorChooserDialog::default_callback(Fl_Widget*, void* data) {
  auto* self = static_cast<Fle_MultiColorChooserDialog*>(data);
  if (!self)
    return;
  self->chooser1->rgb(self->default_r1, self->default_g1, self->default_b1);
  self->chooser2->rgb(self->default_r2, self->default_g2, self->default_b2);
  // Both rgb calls come before either callback, so a callback that reads both choosers finds the
  // second one already set.
  self->chooser1->do_callback();
  self->chooser2->do_callback();
}

} // namespace TVX
