/*
 * Builds a dialog around a single chooser, with a "Default" button that acts on that chooser
 * without ending the modal run.
 */
#include "Fle_ColorChooserDialog.h"

#include "Fle_ColorChooser.h"
#include "Fle_Dialog.h"

namespace TVX {

Fle_ColorChooserDialog::Fle_ColorChooserDialog(int, int, double r, double g, double b,
                                               const char* title)
    : Fle_ColorDialogBase(305, title) {
  // The chooser must be added before finish, which closes the row it goes into.
  chooser = add_chooser(r, g, b);
  finish(default_callback);
}

Fle_ColorChooserDialog::~Fle_ColorChooserDialog() = default;

void Fle_ColorChooserDialog::close_callback(Fl_Widget* widget, void* data) {
  Fle_Dialog::close_callback(widget, data);
}

void Fle_ColorChooserDialog::default_callback(Fl_Widget*, void* data) {
  auto* self = static_cast<Fle_ColorChooserDialog*>(data);
  if (!self)
    return;
  self->chooser->rgb(self->default_r, self->default_g, self->default_b);
  // Run even when the chooser already had the default colour, since the result of rgb() is not
  // looked at.
  self->chooser->do_callback();
}

} // namespace TVX
