/*
 * Tests the one-colour and two-colour dialogs and the chooser inside them: what exec returns, who
 * deletes the window, how each mode shows a colour and how typed numbers are stored. Answers come
 * from timers queued before exec, since exec blocks until one arrives, and a watchdog bounds that
 * wait. The dialog object and its FLTK window have separate lives, so trackers report when the
 * window has gone.
 */
#include "Fle_Button.h"
#include "Fle_ColorChooser.h"
#include "Fle_ColorChooserDialog.h"
#include "Fle_Dialog.h"
#include "Fle_MultiColorChooserDialog.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Value_Input.H>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

using namespace TVX;
using namespace TVX::testing;

namespace {

void click_chooser_centre(Fl_Widget& widget) {
  send_click(widget, widget.x() + widget.w() / 2, widget.y() + widget.h() / 2);
}

void count_call(Fl_Widget*, void* data) { ++*static_cast<int*>(data); }

// Gives the numbers shown in the current mode, which are not the stored red, green and blue unless
// the mode is RGB.
std::array<double, 3> inputs_of(const Fle_ColorChooser& chooser) {
  return {chooser.value_input(0)->value(), chooser.value_input(1)->value(),
          chooser.value_input(2)->value()};
}

// Gives the text as formatted, such as 0x80 where inputs_of gives 128.
std::string input_text(const Fle_ColorChooser& chooser, int i) {
  return chooser.value_input(i)->input.value();
}

enum class Answer { ok, cancel, close_box };

// Runs exec while a group of another window is open, answering once the
// dialog is on screen; `edit` may change the choosers first.
struct ExecRun {
  // The expected answers are 0 and 1, so -1 can match neither.
  int result = -1;
  Fl_Group* current_after = nullptr;
  bool window_deleted_later = false;
};

// Keeps another window's group open across exec, so that current_after shows what exec did to
// FLTK's current group. The answer is given from inside exec's own loop, and the window's deletion
// is then awaited for up to 2 seconds.
ExecRun exec_with(Fle_ColorDialogBase& dialog, Answer answer,
                  const std::function<void()>& edit = [] {}) {
  ExecRun run;
  Fl_Window builder(50, 50);
  builder.begin();
  ModalWatchdog watchdog(10);
  // Follows the window through its deletion, which the raw pointer cannot report.
  Fl_Widget_Tracker window(dialog.dialog);
  // The function queues itself again by reference, as it does the locals it uses, so they must all
  // live until the last timer has fired.
  std::function<void()> act = [&] {
    // Tries again every 0.02 seconds until the dialog is modal and on screen; an earlier click
    // would not test a real answer.
    if (Fl::modal() != dialog.dialog || !dialog.dialog->shown())
      return run_later(0.02, act);
    edit();
    if (answer == Answer::ok)
      click_chooser_centre(*dialog.ok_button);
    else if (answer == Answer::cancel)
      click_chooser_centre(*dialog.cancel_button);
    else
      Fl::handle(FL_CLOSE, dialog.dialog);
  };
  run_later(0.02, act);
  run.result = dialog.exec();
  // Read before builder.end(), which changes the current group itself.
  run.current_after = Fl_Group::current();
  builder.end();
  EXPECT_FALSE(watchdog.fired());
  // The window is deleted by the event loop after exec returns, so the loop has to run before the
  // tracker is asked.
  run_until([&] { return window.deleted(); }, 2);
  run.window_deleted_later = window.deleted();
  return run;
}

} // namespace

TEST(ColorDialogsTest, ExecAnswersOneOnlyForOkAndAlwaysLeavesTheWindowToFltk) {
  ensure_display();
  const struct {
    Answer answer;
    int expected;
  } cases[] = {{Answer::ok, 1}, {Answer::cancel, 0}, {Answer::close_box, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // The object outlives its window: destroying it after exec must not
    // delete the window FLTK already deleted.
    auto one = std::make_unique<Fle_ColorChooserDialog>(0, 0, 0.2, 0.4, 0.6, "one");
    EXPECT_EQ(Fl_Group::current(), nullptr) << "the dialog left its group open";
    ExecRun run = exec_with(*one, c.answer);
    EXPECT_EQ(run.result, c.expected);
    // The builder's group was open when exec began, so null here shows that exec cleared it rather
    // than putting it back.
    EXPECT_EQ(run.current_after, nullptr);
    EXPECT_TRUE(run.window_deleted_later);
    one.reset();

    // This one is a local, so its destructor too runs after its window has been deleted.
    Fle_MultiColorChooserDialog two(0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, "two");
    EXPECT_EQ(exec_with(two, c.answer).result, c.expected);
  }
}

TEST(ColorDialogsTest, ChoosersReadBackRightAfterOkAndUnusedDialogsDeleteTheirWindow) {
  ensure_display();
  Fle_MultiColorChooserDialog two(0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, "two");
  run_later(0.05, [&] {
    // Only the first chooser is changed, so the second must still give the 0.4, 0.5, 0.6 it was
    // built with.
    two.chooser1->rgb(0, 1, 0);
    click_chooser_centre(*two.ok_button);
  });
  ModalWatchdog watchdog(10);
  ASSERT_EQ(two.exec(), 1);
  // Read as a caller does: after exec, before the event loop runs again.
  const double read[6] = {two.chooser1->r(), two.chooser1->g(), two.chooser1->b(),
                          two.chooser2->r(), two.chooser2->g(), two.chooser2->b()};
  const double expected[6] = {0, 1, 0, 0.4, 0.5, 0.6};
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(read[i], expected[i]) << i;

  auto unused = std::make_unique<Fle_ColorChooserDialog>(0, 0, 1, 1, 1, "unused");
  Fl_Widget_Tracker window(unused->dialog);
  // A dialog that was never run still owns its window, so its destructor deletes it at once, with
  // no event loop in between.
  unused.reset();
  EXPECT_TRUE(window.deleted());
}

TEST(ColorDialogsTest, EveryModeShowsTheSameColour) {
  ensure_display();
  Fle_ColorChooserDialog dialog(0, 0, 0.5, 0.25, 1.0, "modes");
  Fle_ColorChooser& chooser = *dialog.chooser;

  EXPECT_EQ(chooser.mode(), Fle_ColorChooser::ModeByte) << "the dialog opens on bytes";
  // Bytes are rounded to the nearest: 0.5 * 255 = 127.5 shows as 128 and 0.25 * 255 = 63.75 as 64.
  EXPECT_EQ(inputs_of(chooser), (std::array<double, 3>{128, 64, 255}));

  // Byte and hex fields hold whole steps, so a colour read back from them may be off by half a
  // step, 0.5 / 255. The 0.5 shown as 128 reads back as about 0.50196, right at that limit.
  const struct {
    int mode;
    double tolerance;
  } modes[] = {{Fle_ColorChooser::ModeRgb, 1e-9},
               {Fle_ColorChooser::ModeHex, 0.5 / 255},
               {Fle_ColorChooser::ModeHsv, 1e-3},
               {Fle_ColorChooser::ModeByte, 0.5 / 255}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    chooser.mode(m.mode);
    const std::array<double, 3> shown = inputs_of(chooser);
    double r, g, b;
    // Each mode's numbers are turned back into red, green and blue from 0 to 1, so that one set of
    // expectations serves them all.
    if (m.mode == Fle_ColorChooser::ModeHsv)
      Fl_Color_Chooser::hsv2rgb(shown[0], shown[1], shown[2], r, g, b);
    else if (m.mode == Fle_ColorChooser::ModeRgb)
      r = shown[0], g = shown[1], b = shown[2];
    else
      r = shown[0] / 255, g = shown[1] / 255, b = shown[2] / 255;
    EXPECT_NEAR(r, 0.5, m.tolerance);
    EXPECT_NEAR(g, 0.25, m.tolerance);
    EXPECT_NEAR(b, 1.0, m.tolerance);
  }
  chooser.mode(Fle_ColorChooser::ModeHex);
  EXPECT_EQ(input_text(chooser, 0), "0x80");
  EXPECT_EQ(input_text(chooser, 2), "0xFF");
  chooser.mode(Fle_ColorChooser::ModeRgb);
  EXPECT_EQ(input_text(chooser, 0), "0.500");
}

TEST(ColorDialogsTest, TypedValuesAreWrappedAndClampedOnlyInHsv) {
  ensure_display();
  struct Case {
    const char* name;
    int mode;
    std::array<double, 3> typed;
    // r, g, b, or hue, saturation, value in mode "hsv".
    std::array<double, 3> stored;
  };
  // Bytes are divided by 255 with no limit, so 300 is stored as about 1.176, and RGB numbers go in
  // as typed. Hue wraps round a circle of 6 (7 - 6 = 1, -1 + 6 = 5), while saturation and value
  // are held between 0 and 1.
  const Case cases[] = {
      {"byte beyond 255", Fle_ColorChooser::ModeByte, {300, 0, 255}, {300 / 255.0, 0, 1}},
      {"hex as bytes", Fle_ColorChooser::ModeHex, {51, 102, 153}, {0.2, 0.4, 0.6}},
      {"rgb beyond 1", Fle_ColorChooser::ModeRgb, {1.5, -0.5, 0.25}, {1.5, -0.5, 0.25}},
      {"hue 7 wraps to 1", Fle_ColorChooser::ModeHsv, {7, 0.5, 0.5}, {1, 0.5, 0.5}},
      {"hue -1 wraps to 5", Fle_ColorChooser::ModeHsv, {-1, 0.5, 0.5}, {5, 0.5, 0.5}},
      {"saturation 2 and value -1 clamp", Fle_ColorChooser::ModeHsv, {3, 2, -1}, {3, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fle_ColorChooser chooser(0, 0, 0, 0);
    // Closes the chooser's group, so that widgets made later do not become its children.
    chooser.end();
    int calls = 0;
    chooser.callback(count_call, &calls);
    chooser.mode(c.mode);
    for (int i = 0; i < 3; ++i)
      chooser.value_input(i)->value(c.typed[i]);
    // Setting a field's value from code does not run its callback, so it is called by hand once
    // all three numbers are in place.
    Fle_ColorChooser::rgb_callback(chooser.value_input(0), nullptr);
    const std::array<double, 3> stored =
        c.mode == Fle_ColorChooser::ModeHsv
            ? std::array<double, 3>{chooser.hue(), chooser.saturation(), chooser.value()}
            : std::array<double, 3>{chooser.r(), chooser.g(), chooser.b()};
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(stored[i], c.stored[i], 1e-12) << i;
    EXPECT_EQ(calls, 1);
    // The same numbers again change nothing and call nobody.
    if (c.mode != Fle_ColorChooser::ModeHsv) {
      Fle_ColorChooser::rgb_callback(chooser.value_input(1), nullptr);
      EXPECT_EQ(calls, 1);
    }
  }
}

TEST(ColorDialogsTest, DefaultPutsBackWhiteOrTheGivenColoursAndKeepsTheDialogOpen) {
  ensure_display();
  Fle_ColorChooserDialog one(0, 0, 0.1, 0.2, 0.3, "one");
  int calls = 0;
  one.chooser->callback(count_call, &calls);
  one.default_button->do_callback();
  EXPECT_EQ((std::array<double, 3>{one.chooser->r(), one.chooser->g(), one.chooser->b()}),
            (std::array<double, 3>{1, 1, 1}));
  EXPECT_EQ(calls, 1);
  // The button reads these fields when it is pressed, so a caller may change them after
  // construction.
  one.default_r = 0, one.default_g = 0.5, one.default_b = 0;
  one.default_button->do_callback();
  EXPECT_EQ(one.chooser->g(), 0.5);
  // The fields follow the restored colour: 0.5 is shown as byte 128.
  EXPECT_EQ(inputs_of(*one.chooser), (std::array<double, 3>{0, 128, 0}));

  Fle_MultiColorChooserDialog two(0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, "two");
  // Both choosers are first moved off their starting colours, so that there is something to
  // restore. The defaults here are the colours given to the constructor, not white.
  two.chooser1->rgb(1, 1, 1);
  two.chooser2->rgb(0, 0, 0);
  two.default_button->do_callback();
  EXPECT_EQ((std::array<double, 3>{two.chooser1->r(), two.chooser1->g(), two.chooser1->b()}),
            (std::array<double, 3>{0.1, 0.2, 0.3}));
  EXPECT_EQ((std::array<double, 3>{two.chooser2->r(), two.chooser2->g(), two.chooser2->b()}),
            (std::array<double, 3>{0.4, 0.5, 0.6}));
}
