/*
 * Builds the window of the colour dialogs in stages and runs it. The constructor leaves the
 * chooser row open, a derived class adds its choosers, and finish closes the row, adds the buttons
 * and fixes the layout; exec comes last. One flag records whether the window still belongs to this
 * object or has gone to FLTK.
 */
#include "Fle_ColorDialogBase.h"

#include "Fle_Button.h"
#include "Fle_ColorChooser.h"
#include "Fle_Colors.h"
#include "Fle_Dialog.h"
#include "Fle_HLayout.h"
#include "Fle_HLayoutLR.h"
#include "Fle_VHLayout.h"

namespace TVX {

namespace {
constexpr int dialog_height = 240;
// Fits the content area: 240 less the 58-pixel button bar leaves 182, enough for the 10-pixel top
// margin and this row.
constexpr int chooser_row_height = 150;
constexpr int button_row_height = 23;
constexpr int button_width = 90;
const Rgb interface_rgb{74, 84, 89};

Fl_Color interface_color() { return fl_rgb_color(interface_rgb.r, interface_rgb.g, interface_rgb.b); }

Fle_Button* new_button(const char* label) {
  // Fle_Button ignores the height passed and starts 22 pixels high, one less than the row.
  auto* button = new Fle_Button(0, 0, button_width, button_row_height, label);
  button->color(interface_color());
  button->selection_color(interface_color());
  button->labelcolor(FL_WHITE);
  button->labelsize(12);
  return button;
}
} // namespace

Fle_ColorDialogBase::Fle_ColorDialogBase(int width, const char* title) {
  dialog = new Fle_Dialog(width, dialog_height, title);
  dialog->copy_label(title);
  dialog->color(interface_color());
  // The dialog is passed as data too, because close_callback works on its data and not on the
  // widget.
  dialog->callback(Fle_Dialog::close_callback, dialog);
  dialog->margin_left = dialog->margin_right = dialog->margin_top = dialog->margin_bottom = 10;
  // Equal smallest and largest sizes keep the user from resizing the window.
  dialog->min_w = dialog->max_w = width;
  dialog->min_h = dialog->max_h = dialog_height;
  dialog->size_range(dialog->min_w, dialog->min_h, dialog->max_w, dialog->max_h);

  chooser_row = dialog->content->add_hlayout(chooser_row_height);
  // Left open on purpose: widgets created from here until finish join this row.
  chooser_row->begin();
}

Fle_ColorDialogBase::~Fle_ColorDialogBase() {
  // After exec the window is FLTK's to delete, and deleting it here as well would free it twice.
  if (!handed_to_fltk)
    delete dialog;
}

Fle_ColorChooser* Fle_ColorDialogBase::add_chooser(double r, double g, double b) {
  auto* chooser = new Fle_ColorChooser(0, 0, 0, 0);
  chooser->box(FL_FLAT_BOX);
  chooser->rgb(r, g, b);
  chooser->color(interface_color());
  chooser->selection_color(interface_color());
  chooser->labelcolor(FL_WHITE);
  chooser->labelsize(14);
  // Setting the mode runs the mode choice's callback, which rewrites the inputs as bytes of the
  // colour set above.
  chooser->mode(Fle_ColorChooser::ModeByte);
  chooser->when(FL_WHEN_RELEASE);
  return chooser;
}

void Fle_ColorDialogBase::finish(Fl_Callback* default_cb) {
  chooser_row->end();

  Fle_HLayoutLR* buttons = dialog->button_bar->add_hlayout_lr(button_row_height);
  buttons->color(interface_rgb.r, interface_rgb.g, interface_rgb.b);
  buttons->begin_right();
  // "OK" and "Cancel" get no callback, so FLTK puts their presses in the queue that run_dialog
  // reads. Giving them one would keep the loop from seeing them.
  ok_button = dialog->ok_button = new_button("OK");
  cancel_button = dialog->cancel_button = new_button("Cancel");
  default_button = new_button("Default");
  // Having a callback keeps "Default" out of that queue, so it does not end the dialog. The
  // callback holds a plain pointer to this object, which must outlive the run.
  default_button->callback(default_cb, this);
  buttons->end();

  // Closes the content and the window: nothing built afterwards may join
  // this window, which FLTK deletes on its own after exec.
  dialog->end();
  Fl_Group::current(nullptr);
  fit_dialog_areas(*dialog, {10, 10, 15}, {10, 10, 10});

  dialog->resizable(dialog);
  dialog->size_range(dialog->min_w, dialog->min_h, dialog->max_w, dialog->max_h);
  dialog->hotspot(ok_button);
  dialog->set_modal();
  center_on_work_area(*dialog);
}

int Fle_ColorDialogBase::exec() {
  // A second call answers as "Cancel" without touching the window, which may be gone by then.
  if (handed_to_fltk)
    return 0;
  // run_dialog hands the window to Fl::delete_widget however it ends.
  handed_to_fltk = true;
  dialog->show();
  return run_dialog(dialog);
}

} // namespace TVX
