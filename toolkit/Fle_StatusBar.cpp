#include "Fle_StatusBar.h"

#include "Fle_Box.h"
#include "Fle_VLayoutTB.h"

#include <FL/Fl.H>

namespace TVX {

Fle_StatusBar::Fle_StatusBar(int, int y, int w, int) : Fle_VHLayout(0, y, w, 22) {
  column->color(0, 122, 204);
  Fle_VHLayout::color(0, 122, 204);
  end();
  timer.function = [this] { restore_default_text(); };
  timer.single_shot = true;
}

Fle_StatusBar::~Fle_StatusBar() = default;

static void show_text(Fle_Box& box, const std::string& text) {
  if (&box.text != &text)
    box.text = text;
  box.redraw();
}

void Fle_StatusBar::show_message(const std::string& text, int seconds) {
  if (!message_box)
    return;
  show_text(*message_box, text);
  redraw();
  timer.interval = static_cast<double>(seconds);
  // Re-arm from now: FLTK's repeat_timeout, called outside a timeout
  // callback, would count from the last clock reading and cut the message
  // short by however long the program has been busy since.
  if (timer.is_registered())
    Fl::remove_timeout(Fle_Timer::timeout_callback, &timer);
  add_timeout_from_now(timer.interval, Fle_Timer::timeout_callback, &timer);
  Fl::wait(0.001);
}

void Fle_StatusBar::restore_default_text() {
  if (!message_box)
    return;
  show_text(*message_box, default_text);
  redraw();
}

} // namespace TVX
