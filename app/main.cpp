#include "Fle_Box.h"
#include "Fle_MainWindow.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_ToolBar.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"

#include <FL/Fl.H>

using namespace TVX;

int main() {
  Fl::scheme("gleam");
  Fl::add_handler(escape_key_handler);

  int X, Y, W, H;
  Fl::screen_work_area(X, Y, W, H);
  Fle_MainWindow window(W, H - 30);

  window.status_bar->column->begin_top();
  auto* message = new Fle_Box(0, 0, 400, 22);
  message->text_color = FL_WHITE;
  message->text_align = FL_ALIGN_LEFT | FL_ALIGN_INSIDE;
  message->margin_left = 6;
  window.status_bar->end();
  window.status_bar->message_box = message;

  window.menu_bar->show();
  window.top_bar->show();
  window.left_bar->show();
  window.right_bar->show();
  window.status_bar->show();
  window.show();
  window.size(window.w(), window.h());
  window.status_bar->show_message(window.status_bar->default_text, 3600);
  return Fl::run();
}
