/*
 * Drives the slider-and-field widgets, the spinner and the input field, partly by direct calls and
 * partly by synthetic keys and mouse events. Tests that send events place the widget in a shown
 * window; those that check only layout or setters build it alone. Callbacks write through their
 * user data into a list or counter owned by the test, which shows both what was reported and how
 * often. Widgets made between a window's construction and its end() become its children, and the
 * window deletes them.
 */
#include "Fle_FloatInputSlider.h"
#include "Fle_InputSlider.h"
#include "Fle_InputWidget.h"
#include "Fle_Spinner.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// Every value a slider reported, in order.
template <typename T>
struct Reports {
  std::vector<T> values;
  // Matches the widgets' callback signature. The user data must point to a Reports of the same T,
  // since the cast cannot check it, and must outlive the calls.
  static void record(T value, void* data) { static_cast<Reports*>(data)->values.push_back(value); }
};

// Types text into a focused field and presses Enter, as a user would.
void type_and_enter(Fl_Input_& field, const char* text) {
  // Clearing the field first means the keys build the text from nothing. Each character goes in as
  // its own key event, so a widget that reacts to every change sees all the stages between. Empty
  // text sends only Enter.
  Fl::focus(&field);
  field.value("");
  for (const char* c = text; *c; ++c) {
    // FLTK inserts the event's text, not its key code, so each key needs a null-terminated string
    // of its own.
    const char one[2] = {*c, 0};
    send_key(field, *c, 0, one);
  }
  send_key(field, FL_Enter);
}

} // namespace

// The number of decimals depends on the step, not on the value: step 0.25 has two, so 1.5 is shown
// as "1.50".
struct FloatTextCase {
  double step;
  double value;
  const char* shown;
};

std::ostream& operator<<(std::ostream& out, const FloatTextCase& c) {
  return out << "step " << c.step << " value " << c.value << " shows " << c.shown;
}

class FloatInputSliderText : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(FloatInputSliderText, ShowsAsManyDecimalsAsTheStepHasAtMostFour) {
  const FloatTextCase& c = GetParam();
  Fle_FloatInputSlider widget(0, 0, 200, 22);
  Reports<double> reports;
  // Attached after construction, so that only update_input can report. Moving the slider directly
  // reports nothing, which the count of one below confirms.
  widget.callback = Reports<double>::record;
  widget.user_data = &reports;

  widget.slider->step(c.step);
  widget.slider->value(c.value);
  widget.update_input();

  EXPECT_STREQ(widget.input->value(), c.shown);
  // The free function must give the same text as the widget.
  EXPECT_EQ(value_text_for_step(c.value, c.step), c.shown);
  ASSERT_EQ(reports.values.size(), 1u);
  // The report carries the slider's own value, not the shown text: with step 1, 7.9 shows "7" but
  // is reported as 7.9.
  EXPECT_EQ(reports.values[0], c.value);
}

// 0.12345 has five decimals and is cut to the limit of four. A whole step drops the fraction
// instead of rounding it: 7.9 gives "7" and -3.5 gives "-3".
INSTANTIATE_TEST_SUITE_P(
    BySteps, FloatInputSliderText,
    ::testing::Values(FloatTextCase{0.1, 2.5, "2.5"}, FloatTextCase{0.01, 2.25, "2.25"},
                      FloatTextCase{0.25, 1.5, "1.50"},
                      // 0.00001 is written "1e-05" by a stream: three characters count.
                      FloatTextCase{0.00001, 0.5, "0.500"}, FloatTextCase{0.0001, 0.5, "0.5000"},
                      FloatTextCase{0.12345, 0.5, "0.5000"}, FloatTextCase{1, 7, "7"},
                      FloatTextCase{1, 7.9, "7"}, FloatTextCase{10, -3.5, "-3"}));

TEST(FleFloatInputSlider, NewWidgetShowsZeroThenUsesTenthSteps) {
  // Position, height and label are not taken over: the widget sits at 0, is 22 high and has no
  // label. Only the width counts, and the field takes 55 of it: 300 - 55 = 245 for the slider.
  Fle_FloatInputSlider widget(5, 6, 300, 80, "ignored");
  EXPECT_EQ(widget.x(), 0);
  EXPECT_EQ(widget.h(), 22);
  EXPECT_EQ(widget.slider->w(), 245);
  EXPECT_EQ(widget.input->x(), 245);
  EXPECT_EQ(widget.input->w(), 55);
  EXPECT_EQ(widget.label(), nullptr);
  // The first text has no decimals, although an update with the step of 0.1 would write "0.0".
  EXPECT_STREQ(widget.input->value(), "0");
  EXPECT_DOUBLE_EQ(widget.slider->step(), 0.1);
  EXPECT_EQ(widget.slider->maximum(), 99);
  // With FL_WHEN_NOT_CHANGED, Enter reports even when the text is the same as before.
  EXPECT_EQ(widget.input->when(), FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);
  // The constructor must close its own group, or widgets created later would become its children.
  EXPECT_EQ(Fl_Group::current(), nullptr);
}

TEST(FleFloatInputSlider, TypedNumberReportsItsSinglePrecisionValueUnclamped) {
  Fl_Double_Window window(300, 40);
  auto* widget = new Fle_FloatInputSlider(0, 0, 300, 22);
  window.end();
  window.show();
  Reports<double> reports;
  widget->callback = Reports<double>::record;
  widget->user_data = &reports;

  type_and_enter(*widget->input, "0.1");
  type_and_enter(*widget->input, "250.5");
  type_and_enter(*widget->input, "x");

  ASSERT_EQ(reports.values.size(), 3u);
  // The text is read as a float and then widened, so the report is about 0.1000000015 and differs
  // from the double 0.1.
  EXPECT_EQ(reports.values[0], static_cast<double>(0.1f));
  EXPECT_NE(reports.values[0], 0.1);
  // 250.5 is exact in single precision and lies above the maximum of 99, yet it arrives unchanged.
  EXPECT_EQ(reports.values[1], 250.5);
  EXPECT_EQ(reports.values[2], 0.0);
  EXPECT_EQ(widget->slider->value(), 0.0);
}

TEST(FleInputSlider, InputWidthSplitsTheWidgetAndDefaultsFollow) {
  // The last argument is the field's width; the slider gets the remaining 200 - 50 = 150.
  Fle_InputSlider widget(10, 20, 200, 25, "ignored", 50);
  EXPECT_EQ(widget.x(), 0);
  EXPECT_EQ(widget.y(), 0);
  EXPECT_EQ(widget.label(), nullptr);
  EXPECT_EQ(widget.slider->w(), 150);
  EXPECT_EQ(widget.input->x(), 150);
  EXPECT_EQ(widget.input->w(), 50);
  EXPECT_EQ(widget.slider->type(), FL_HOR_SLIDER);
  EXPECT_EQ(widget.slider->minimum(), 0);
  EXPECT_EQ(widget.slider->maximum(), 99);
  EXPECT_EQ(widget.slider->step(), 1);
  EXPECT_EQ(widget.slider->color(), fl_rgb_color(240, 240, 240));
  EXPECT_EQ(widget.input->selection_color(), fl_rgb_color(144, 200, 246));
  EXPECT_STREQ(widget.input->value(), "0");
  EXPECT_EQ(Fl_Group::current(), nullptr);
}

TEST(FleInputSlider, TypedTextSetsTheSliderAsReadButKeepsTheValue) {
  Fl_Double_Window window(300, 40);
  auto* widget = new Fle_InputSlider(0, 0, 200, 25, nullptr, 50);
  window.end();
  window.show();
  Reports<int> reports;
  widget->callback = Reports<int>::record;
  widget->user_data = &reports;
  widget->value(12);

  struct Typed {
    const char* text;
    int read;
  };
  for (const Typed& typed : {Typed{"42", 42}, Typed{"150", 150}, Typed{"abc", 0},
                             Typed{"-7", -7}, Typed{"", 0}}) {
    SCOPED_TRACE(typed.text);
    // Drops the reports of the previous round, and before the first round whatever value(12)
    // reported.
    reports.values.clear();
    type_and_enter(*widget->input, typed.text);
    ASSERT_EQ(reports.values, std::vector<int>{typed.read});
    EXPECT_EQ(widget->slider->value(), typed.read) << "typed numbers are not clamped";
    // The typed number reaches the slider and the callback, but not the stored value: after "42"
    // the slider stands at 42 while value() still returns 12.
    EXPECT_EQ(widget->value(), 12);
  }
}

TEST(FleInputSlider, DraggingTheSliderWritesTheFieldAndReports) {
  Fl_Double_Window window(300, 40);
  auto* widget = new Fle_InputSlider(0, 0, 250, 25, nullptr, 50);
  window.end();
  window.show();
  Reports<int> reports;
  widget->callback = Reports<int>::record;
  widget->user_data = &reports;

  // The slider is 250 - 50 = 200 pixels wide, so the drag to x = 199 ends at its right edge, which
  // stands for the maximum of 99.
  send_mouse(*widget->slider, FL_PUSH, 195, 12);
  send_mouse(*widget->slider, FL_DRAG, 199, 12);
  send_mouse(*widget->slider, FL_RELEASE, 199, 12);

  EXPECT_EQ(widget->slider->value(), 99);
  EXPECT_STREQ(widget->input->value(), "99");
  // How many reports a drag makes is left open; only the last one must carry the final value.
  ASSERT_FALSE(reports.values.empty());
  EXPECT_EQ(reports.values.back(), 99);
}

namespace {
// One pointer to this struct serves as user data for both sliders, so the first one's callback can
// reach the second, and the second one's can count.
struct LinkedSliders {
  Fle_InputSlider first{0, 0, 200, 25, nullptr, 50};
  Fle_InputSlider second{0, 0, 200, 25, nullptr, 50};
  int second_reports = 0;
};
} // namespace

TEST(FleInputSlider, ACallbackMovingAnotherSliderLeavesThatSlidersFieldAsItWas) {
  LinkedSliders sliders;
  sliders.second.user_data = &sliders;
  sliders.second.callback = [](int, void* data) {
    ++static_cast<LinkedSliders*>(data)->second_reports;
  };
  sliders.first.user_data = &sliders;
  sliders.first.callback = [](int v, void* data) {
    static_cast<LinkedSliders*>(data)->second.value(v * 2);
  };

  // Setting 30 runs the first callback, which sets the second slider to 60 while the first is
  // still updating. The shared flag then stops the second from writing its field or reporting,
  // though its slider and value do move.
  sliders.first.value(30);

  EXPECT_STREQ(sliders.first.input->value(), "30");
  EXPECT_EQ(sliders.second.slider->value(), 60);
  EXPECT_EQ(sliders.second.value(), 60);
  EXPECT_STREQ(sliders.second.input->value(), "0") << "the update flag is shared by the class";
  EXPECT_EQ(sliders.second_reports, 0);

  sliders.second.value(5); // the flag is clear again afterwards
  EXPECT_STREQ(sliders.second.input->value(), "5");
  EXPECT_EQ(sliders.second_reports, 1);
}

TEST(FleSpinner, IsTwentyFivePixelsHighWithTheProgramsButtons) {
  Fle_Spinner spinner(10, 10, 120, 60, "ignored");
  EXPECT_EQ(spinner.x(), 0);
  EXPECT_EQ(spinner.w(), 120);
  EXPECT_EQ(spinner.h(), 25);
  EXPECT_EQ(spinner.label(), nullptr);
  // Child 0 is the text field; children 1 and 2 are the two buttons.
  EXPECT_EQ(spinner.child(0)->when(), FL_WHEN_CHANGED | FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY);
  for (int button : {1, 2}) {
    EXPECT_EQ(spinner.child(button)->box(), FL_UP_BOX);
    EXPECT_EQ(spinner.child(button)->color(), FL_LIGHT3);
  }
}

TEST(FleSpinner, TypedValuesAreClampedKeyByKeyAndButtonsWrap) {
  Fl_Double_Window window(200, 40);
  auto* spinner = new Fle_Spinner(0, 0, 120, 25);
  window.end();
  window.show();
  spinner->range(1, 100);
  spinner->step(1);
  spinner->value(10);
  int reports = 0;
  spinner->callback([](Fl_Widget*, void* data) { ++*static_cast<int*>(data); }, &reports);
  // The cast relies on the first child being the text field.
  auto& field = *static_cast<Fl_Input*>(spinner->child(0));

  // The clamped value is written back into the field after each key, so the next key adds to that
  // text. "150" passes through 1 and 15 before 150 becomes 100, and "0" turns into "1" at once.
  struct Typed {
    const char* text;
    double value;
    const char* shown;
  };
  for (const Typed& typed : {Typed{"42", 42, "42"}, Typed{"150", 100, "100"},
                             Typed{"0", 1, "1"},
                             // The lone "-" is clamped to 1 at once and the 5 follows it.
                             Typed{"-5", 15, "15"}}) {
    SCOPED_TRACE(typed.text);
    reports = 0;
    type_and_enter(field, typed.text);
    EXPECT_EQ(spinner->value(), typed.value);
    EXPECT_STREQ(field.value(), typed.shown);
    // A lower bound, because Enter may report as well.
    EXPECT_GE(reports, static_cast<int>(std::string(typed.text).size()))
        << "every keystroke reports";
  }

  spinner->value(100);
  // The arrow keys step like the buttons: up from the maximum goes to the minimum, and down goes
  // back.
  send_key(*spinner, FL_Up);
  EXPECT_EQ(spinner->value(), 1);
  send_key(*spinner, FL_Down);
  EXPECT_EQ(spinner->value(), 100);
}

namespace {
// Two input fields in a shown window, for the right-click menu.
struct InputPair {
  // Initialised before the constructor body runs, so it is the open group when the two fields are
  // created and they become its children.
  Fl_Double_Window window{400, 100};
  Fle_InputWidget* source;
  Fle_InputWidget* target;
  InputPair() {
    source = new Fle_InputWidget(10, 10, 300, 25, "From");
    target = new Fle_InputWidget(10, 50, 300, 25, "To");
    window.end();
    window.show();
    EXPECT_TRUE(run_until([&] { return window.visible() && !window.damage(); }, 5)) << "not drawn";
  }
};

// An open popup grabs events, so the key goes to the grabbing window, or to the first window when
// nothing is open. Clearing the state keeps modifiers of an earlier event out of this one.
void key_to_menu(int key) {
  Fl::e_keysym = key;
  Fl::e_state = 0;
  Fl::handle(FL_KEYBOARD, Fl::grab() ? Fl::grab() : Fl::first_window());
}

void escape_from_menu(void*) { key_to_menu(FL_Escape); }

// Opens the field's right-click menu and picks the entry at the given place
// (1 Copy, 2 Paste) with the keyboard once the popup is up.
int pick_from_menu(Fle_InputWidget& field, int entry) {
  // Has to be set up before the press: the popup runs its own event loop inside send_mouse, which
  // returns only after the menu has closed. The first Down selects the first entry, so two of them
  // reach Paste.
  WhenPopupUp pick([entry] {
    for (int i = 0; i < entry; ++i)
      key_to_menu(FL_Down);
    key_to_menu(FL_Enter);
  });
  Fl::add_timeout(5.0 * wait_scale(), escape_from_menu); // bound, should the pick fail
  const int taken = send_mouse(field, FL_PUSH, field.x() + 20, field.y() + 10, FL_RIGHT_MOUSE);
  // A timeout left pending would send Escape to whatever window a later test has open.
  Fl::remove_timeout(escape_from_menu);
  return taken;
}
} // namespace

TEST(FleInputWidget, RightClickMenuCopiesTheSelectionAndPastesAtTheCursor) {
  InputPair fields;
  fields.source->value("alpha beta gamma");
  // The cursor is at 6, after "alpha ", and the mark at 10, so characters 6 to 9 are selected.
  fields.source->position(6, 10); // "beta"
  fields.target->value("[]");
  // Puts the cursor between the brackets, where the paste must go: four characters from position 1
  // leave it at 5.
  fields.target->position(1);

  EXPECT_EQ(pick_from_menu(*fields.source, 1), 1);
  EXPECT_EQ(fields.source->position(), 6) << "a right press leaves the cursor";
  EXPECT_EQ(fields.source->mark(), 10);

  EXPECT_EQ(pick_from_menu(*fields.target, 2), 1);
  // Pasting is immediate while this program owns the clipboard, and comes
  // through the X server should another program have taken it meanwhile.
  run_until([&] { return std::string(fields.target->value()) != "[]"; }, 2.0);
  EXPECT_STREQ(fields.target->value(), "[beta]");
  EXPECT_EQ(fields.target->position(), 5);
  // The release of the right button must be taken too, not only the press.
  EXPECT_EQ(send_mouse(*fields.target, FL_RELEASE, 30, 60, FL_RIGHT_MOUSE), 1);
}

TEST(FleInputWidget, LeftClickStillPlacesTheCursor) {
  InputPair fields;
  fields.source->value("some text");
  fields.source->position(0);
  // The click lands to the right of the text, so the cursor goes to its end, after nine
  // characters.
  send_click(*fields.source, fields.source->x() + 250, fields.source->y() + 10);
  EXPECT_EQ(fields.source->position(), 9);
}
