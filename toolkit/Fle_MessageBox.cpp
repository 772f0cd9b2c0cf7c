/*
 * Shows a modal information window with an icon, a text and an OK button. show_message_box creates
 * it and returns while it is still open; OK and the window's own close action both go through
 * ok_callback to Fle_Dialog.
 */
#include "Fle_MessageBox.h"

#include "Fle_ApplicationIcon.h"
#include "Fle_Dialog.h"
#include "Fle_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/fl_ask.H>

#include <memory>
#include <string>

namespace TVX {

namespace resources {
extern const unsigned char information_icon_jpg[];
extern const int information_icon_jpg_size;
} // namespace resources

namespace {
constexpr int box_w = 458, box_h = 132;

// FLTK's positioned window constructor joins whatever group is current,
// which may lie in a window deleted long ago: clear it first.
int detached_x() {
  Fl_Group::current(nullptr);
  // Half the box's width left of the screen's middle: for a screen 1920 wide starting at 0, 960 -
  // 229 = 731.
  return Fl::x() + Fl::w() / 2 - box_w / 2;
}
} // namespace

Fl_JPEG_Image* information_icon() {
  // Decoded at the first call and kept until the program ends. The boxes share it, so callers must
  // not delete it.
  static const std::unique_ptr<Fl_JPEG_Image> icon(
      new Fl_JPEG_Image("info.jpg", resources::information_icon_jpg));
  return icon.get();
}

Fle_MessageBox::Fle_MessageBox(const char* text)
    : Fl_Double_Window(detached_x(), Fl::y() + Fl::h() / 2 - box_h / 2, box_w, box_h,
                       "Information") {
  if (const Fl_RGB_Image* icon_image = application_icon())
    icon(icon_image);
  color(fl_rgb_color(240, 240, 240));
  callback(ok_callback, this);

  auto* icon_area = new Fl_Box(0, 0, 70, 84);
  icon_area->box(FL_FLAT_BOX);
  icon_area->color(FL_WHITE);

  auto* message = new Fl_Help_View(70, 0, 388, 84);
  message->box(FL_FLAT_BOX);
  message->color(FL_WHITE);
  message->textcolor(FL_FOREGROUND_COLOR);
  message->textfont(FL_HELVETICA);
  message->textsize(12);
  // The view reads its value as HTML, so markup in text takes effect and a literal < or & must be
  // escaped by the caller. A null text shows as empty.
  message->value(("<p></p>" + std::string(text ? text : "")).c_str());

  auto* ok = new Fl_Button(360, 96, 88, 24, "OK");
  ok->color(fl_rgb_color(240, 240, 240));
  ok->labelsize(12);
  ok->callback(ok_callback, this);

  // Created after icon_area, which it overlaps, because FLTK draws children in order of creation.
  auto* picture = new Fl_Box(28, 14, 36, 36);
  picture->color(FL_WHITE);
  picture->image(information_icon());
  picture->align(FL_ALIGN_CLIP);

  end();
  set_modal();

  int X, Y, W, H;
  // The work area leaves out desktop panels, so the final position can differ from the one given
  // to the base constructor.
  Fl::screen_work_area(X, Y, W, H);
  resize(X + W / 2 - box_w / 2, Y + H / 2 - box_h / 2, box_w, box_h);
}

Fle_MessageBox::~Fle_MessageBox() {
  // Runs while the children still exist; the base destructor deletes them afterwards.
  forget_current_group_inside(this);
}

void Fle_MessageBox::ok_callback(Fl_Widget* widget, void* data) {
  Fle_Dialog::close_callback(widget, data);
}

void show_message_box(const char* text) {
  fl_beep(FL_BEEP_MESSAGE);
  // On the heap because the box outlives this call.
  auto* box = new Fle_MessageBox(text);
  box->set_modal();
  box->show();
}

} // namespace TVX
