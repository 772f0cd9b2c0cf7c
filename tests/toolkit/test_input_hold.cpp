// While a long command holds the input, clicks and keys reach no widget;
// the window is still drawn; once the hold ends input flows again.
#include "Fle_InputHold.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <gtest/gtest.h>

#include <memory>

using namespace TVX;
using namespace TVX::testing;

namespace {

struct DrawCounting : Fl_Double_Window {
  using Fl_Double_Window::Fl_Double_Window;
  void draw() override {
    ++draws;
    Fl_Double_Window::draw();
  }
  int draws = 0;
};

TEST(FleInputHold, ClicksAndKeysWaitWhileHeldAndTheWindowIsStillDrawn) {
  Fl_Group::current(nullptr);
  DrawCounting window(200, 100, "hold");
  int clicks = 0;
  Fl_Button button(10, 10, 100, 30, "press");
  button.shortcut('p');
  button.callback([](Fl_Widget*, void* data) { ++*static_cast<int*>(data); }, &clicks);
  window.end();
  window.show();
  ASSERT_TRUE(run_until([&] { return window.shown() && window.draws > 0; }, 5));

  const auto press = [&] {
    Fl::e_x = Fl::e_x_root = 50;
    Fl::e_y = Fl::e_y_root = 25;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::handle(FL_PUSH, &window);
    Fl::handle(FL_RELEASE, &window);
    Fl::e_state = 0;
    Fl::e_keysym = 'p';
    Fl::e_text = const_cast<char*>("p");
    Fl::e_length = 1;
    Fl::handle(FL_KEYDOWN, &window);
  };
  {
    Fle_InputHold outer;
    {
      Fle_InputHold inner;
      press();
    }
    press(); // the outer hold is back in place
    const int before = window.draws;
    window.redraw();
    EXPECT_TRUE(run_until([&] { return window.draws > before; }, 5));
  }
  EXPECT_EQ(clicks, 0);
  press();
  EXPECT_EQ(clicks, 2) << "a click and a key, once the hold is over";
}

} // namespace
