/*
 * Draws a push button whose face is either a picture or its label, and keeps an on/off state of
 * its own beside FLTK's pressed value. The pressed value picks the box and its colour, while the
 * state picks the picture. Events update the state before FLTK's own handling runs.
 */
#include "Fle_Button.h"

#include "Fle_WidgetGeometry.h"

#include <FL/Fl.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/fl_draw.H>

namespace TVX {

Fle_Button::Fle_Button(int, int, int w, int, const char* label)
    : Fl_Button(0, 0, w, 22, label), max_w(Fl::w() + 10000000), max_h(Fl::h() + 10000000) {
  box(FL_GLEAM_UP_BOX);
  align(224);
}

Fle_Button::~Fle_Button() {
  // The button holds one reference to each picture and gives it back here, so whoever sets a
  // picture must hand over a reference.
  if (image_on)
    image_on->release();
  if (image_off)
    image_off->release();
}

void Fle_Button::draw() {
  if (type() == FL_HIDDEN_BUTTON)
    return;
  apply_fixed_position(*this, fix_x, fixed_x, fix_y, fixed_y);
  clamp_size(*this, min_w, min_h, max_w, max_h);

  const bool pressed = value() != 0;
  const Fl_Color box_color = pressed ? selection_color() : color();
  // A down box of zero means none was set, so the pressed look is derived from the normal box.
  const Fl_Boxtype box_type = pressed ? (down_box() ? down_box() : fl_down(box())) : box();

  const Rect inner = inner_rect(*this, {margin_left, margin_right, margin_top, margin_bottom});
  draw_box(box_type, inner.x, inner.y, inner.w, inner.h, box_color);
  draw_backdrop();
  draw_label_image(inner.x, inner.y, inner.w, inner.h);
}

void Fle_Button::draw_label_image(int X, int Y, int W, int H) {
  const int dx = Fl::box_dx(box()), dy = Fl::box_dy(box());
  const int dw = Fl::box_dw(box()), dh = Fl::box_dh(box());

  if (image_on) {
    // Without an off picture the on picture serves both states; an off picture alone is not drawn,
    // and the label appears instead.
    Fl_Shared_Image* picture = (!image_off || state) ? image_on : image_off;
    picture->draw(X + dx + (W - image_on->w()) / 2, Y + dy + (H - image_on->h()) / 2, W - dw,
                  H - dh, 0, 0);
    return;
  }
  if (!label())
    return;
  fl_font(labelfont(), labelsize());
  Fl_Color text_color = labelcolor();
  if (value() && labeltype() == FL_NORMAL_LABEL)
    text_color = fl_contrast(labelcolor(), selection_color());
  fl_color(text_color);
  fl_draw(label(), X + dx, Y + dy, W - dw, H - dh, align(), nullptr, 1);
}

int Fle_Button::handle(int event) {
  if (event == FL_PUSH) {
    clear_visible_focus();
    if (!toggle)
      state = false;
  } else if (event == FL_RELEASE) {
    // Releasing outside the rectangle leaves a toggle's state as it was. This runs before the base
    // class handles the release, so a callback started from there already reads the new state.
    const bool inside = x() <= Fl::event_x() && Fl::event_x() < x() + w() &&
                        y() <= Fl::event_y() && Fl::event_y() < y() + h();
    if (inside)
      state = toggle ? !state : true;
  }
  return Fl_Button::handle(event);
}

} // namespace TVX
