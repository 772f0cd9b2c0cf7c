/*
 * Opens every dialog of the table modally, drives its widgets with events from a timer while the
 * opening call blocks, and checks the result, the caller's variables and the dialog's removal. The
 * shared runner schedules that work first, opens the dialog, then edits and answers it from inside
 * the dialog's own event loop. Each table row ties three functions to the same heap variables: one
 * opens the dialog on them, one edits the widgets, one checks what was written. The table is built
 * anew for each kind of answer, so values written by one run never reach the next. The other tests
 * use the same runner to look at sizes, texts and lists while a dialog is still open.
 */
#include "ApplicationDialogs.h"
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Dialog.h"
#include "Fle_FloatInputSlider.h"
#include "Fle_HLayout.h"
#include "Fle_InputWidget.h"
#include "Fle_VHLayout.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Spinner.H>

#include <gtest/gtest.h>

#include <FL/Fl_Help_View.H> // after gtest: it brings in X11 macros
#include <FL/fl_draw.H>     // after gtest too

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {


void click_dialog_centre(Fl_Widget& widget) {
  send_click(widget, widget.x() + widget.w() / 2, widget.y() + widget.h() / 2);
}

// An Fl_Spinner is a group: child 0 is its text field, child 1 the up arrow and child 2 the down
// arrow. One click moves the value by one step.
void click_spinner_arrow(Fl_Spinner& spinner, bool up) {
  Fl_Widget& arrow = *spinner.child(up ? 1 : 2);
  click_dialog_centre(arrow);
}

// Selects the whole old text first, so that the first key replaces it and the rest are added
// behind. An empty text sends no key and leaves the field as it was. No Enter is sent: a caller
// that needs one sends it.
void type_over(Fl_Input& field, const std::string& text) {
  field.take_focus();
  field.position(0, field.size());
  for (char c : text) {
    // The event's text is a C string, so each character gets a terminating zero.
    const char typed[2] = {c, 0};
    send_key(field, c, 0, typed);
  }
}

// Presses the slider near its left end, then drags through the given
// fractions of its width.
void drag_slider(Fl_Slider& slider, std::initializer_list<double> stops) {
  const int y = slider.y() + slider.h() / 2;
  // The width less one keeps fraction 1 on the last pixel inside the slider: at x 10 and width
  // 101, 0.5 gives 60 and 1 gives 110.
  const auto x_at = [&](double f) { return slider.x() + static_cast<int>(f * (slider.w() - 1)); };
  send_mouse(slider, FL_PUSH, x_at(0.05), y);
  for (double stop : stops)
    send_mouse(slider, FL_DRAG, x_at(stop), y);
  // Releases where the last drag ended, so the release adds no move of its own. The list of stops
  // must not be empty, as its last element is read here.
  send_mouse(slider, FL_RELEASE, x_at(*(stops.end() - 1)), y);
}

enum class Answer { ok, cancel, close_box };
const char* name_of(Answer answer) {
  switch (answer) {
  case Answer::ok: return "OK";
  case Answer::cancel: return "Cancel";
  default: return "close box";
  }
}

// What a run leaves for the test to check once the dialog has closed. The result starts at -1,
// which is neither the 1 expected for OK nor the 0 expected for the other answers.
struct DialogRun {
  int result = -1;
  bool answered = false;
  bool top_level = false;
  Fl_Group* current_after = nullptr;
  // Follows the dialog from outside: the tracker can still be asked whether the dialog was deleted
  // when a plain pointer to it would dangle.
  std::unique_ptr<Fl_Widget_Tracker> window;
};

// Opens a dialog through `open` while a group of another window is still
// open, waits until the dialog is laid out, lets `edit` change its widgets
// with real events, then answers it.
DialogRun run_dialog_with(const std::function<int()>& open,
                          const std::function<void(Fle_Dialog&)>& edit, Answer answer) {
  DialogRun run;
  // Never shown. It is only the current group, to which FLTK adds any widget made without a parent
  // of its own, so a dialog that forgot to clear the current group would become its child.
  Fl_Window builder(50, 50);
  builder.begin();
  ModalWatchdog watchdog(10);
  // A std::function, so that it can schedule itself again by name. It holds itself and the locals
  // by reference, which works because open() does not return before the dialog is closed.
  std::function<void()> act = [&] {
    auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
    // Until the layout has run, the OK button still stands at x 0 and a click would miss its
    // place; look again a little later.
    if (!dialog || dialog->ok_button->x() == 0)
      return run_later(0.02, act);
    // Tracked, and its parent read, before the answer: afterwards the dialog may no longer exist.
    run.window = std::make_unique<Fl_Widget_Tracker>(dialog);
    run.top_level = dialog->parent() == nullptr;
    edit(*dialog);
    if (answer == Answer::ok)
      click_dialog_centre(*dialog->ok_button);
    else if (answer == Answer::cancel && dialog->cancel_button)
      click_dialog_centre(*dialog->cancel_button);
    else
      Fl::handle(FL_CLOSE, dialog);
    run.answered = true;
  };
  // Must come before open(), which blocks; the timer then fires in the dialog's event loop.
  run_later(0.02, act);
  run.result = open();
  // Read before builder.end(), which makes the builder's parent, here none, the current group and
  // so would hide a group the dialog left open.
  run.current_after = Fl_Group::current();
  EXPECT_FALSE(watchdog.fired());
  builder.end();
  return run;
}

// The live callback of the value dialog. The data pointer must be the vector of doubles that
// collects the values.
void record_value(double value, void* data) {
  static_cast<std::vector<double>*>(data)->push_back(value);
}

// One dialog of the table: `open` shows it on the caller's variables, `edit`
// changes every field, `check` looks at the variables afterwards.
struct DialogCase {
  const char* name;
  // Blocks until the dialog is answered and returns its result.
  std::function<int()> open;
  std::function<void(Fle_Dialog&)> edit;
  // Runs after the dialog has closed; written is true for OK alone, otherwise the variables must
  // hold their first values.
  std::function<void(bool written)> check;
};

HelpViewStyle warning_style() { return {13, FL_HELVETICA, FL_WHITE, 240}; }

// The variables are shared pointers captured by copy: they outlive this function, and the
// functions of one row see the same object.
std::vector<DialogCase> dialog_cases() {
  std::vector<DialogCase> cases;
  const auto nothing = [](Fle_Dialog&) {};
  const auto no_output = [](bool) {};

  cases.push_back({"warning",
                   [] {
                     return warning_dialog(110, "Are you sure you want to delete?",
                                           warning_style(), fl_rgb_color(74, 84, 89),
                                           fl_rgb_color(230, 230, 255));
                   },
                   nothing, no_output});

  auto opacity = std::make_shared<double>(0.25);
  auto seen = std::make_shared<std::vector<double>>();
  auto moved_to = std::make_shared<double>(0);
  cases.push_back(
      {"value",
       [=] {
         return value_dialog("Opacity", "Opacity: ", *opacity, 0, 1, 0.01, record_value,
                             seen.get());
       },
       [=](Fle_Dialog& d) {
         EXPECT_TRUE(seen->empty()) << "opening reported the initial value";
         auto* slider = all_of<Fle_FloatInputSlider>(&d).at(0);
         // Starts from 0.25, is pressed near the left end and passes the middle before it stops
         // near the right end, so the steps on the way can be told from the final value.
         drag_slider(*slider->slider, {0.5, 0.9});
         type_over(*slider->input, "0.4");
         send_key(*slider->input, FL_Enter, 0, "\r");
         EXPECT_NEAR(seen->back(), 0.4, 1e-6) << "a typed value was not reported";
         *moved_to = slider->slider->value();
         // The caller's value follows no intermediate step.
         EXPECT_DOUBLE_EQ(*opacity, 0.25);
       },
       [=](bool written) {
         // Four is the press, the two drag stops and the typed value, each reported once.
         EXPECT_GE(seen->size(), 4u) << "the live callback missed steps";
         EXPECT_NE(*moved_to, 0.25);
         // Holds for Cancel and the close box too: closing the dialog does not report the old
         // value through the callback.
         EXPECT_DOUBLE_EQ(seen->back(), *moved_to);
         EXPECT_DOUBLE_EQ(*opacity, written ? *moved_to : 0.25);
       }});

  auto rate = std::make_shared<double>(5);
  cases.push_back({"update rate", [=] { return update_rate_dialog(*rate, 0, 1000, 0.01); },
                   [](Fle_Dialog& d) {
                     auto* spinner = all_of<Fl_Spinner>(&d).at(0);
                     // Two steps of 0.01 from 5 give 5.02.
                     click_spinner_arrow(*spinner, true);
                     click_spinner_arrow(*spinner, true);
                   },
                   [=](bool written) { EXPECT_DOUBLE_EQ(*rate, written ? 5.02 : 5); }});

  auto spacing = std::make_shared<std::vector<double>>(std::vector<double>{1, 2});
  cases.push_back({"spinner",
                   [=] {
                     return spinner_dialog(350, 200, "Spacing", {"X: ", "Y: "}, *spacing,
                                           {0, 0}, {10, 10}, {1, 0.5});
                   },
                   [](Fle_Dialog& d) {
                     auto spinners = all_of<Fl_Spinner>(&d);
                     click_spinner_arrow(*spinners.at(0), true);
                     auto* field = static_cast<Fl_Input*>(spinners.at(1)->child(0));
                     // No Enter follows, so 7.5 reaches the caller only if OK takes up text still
                     // being edited. The first spinner goes from 1 to 2 by its step of 1.
                     type_over(*field, "7.5");
                   },
                   [=](bool written) {
                     EXPECT_EQ(*spacing, written ? std::vector<double>({2, 7.5})
                                                 : std::vector<double>({1, 2}));
                   }});

  auto size = std::make_shared<std::vector<double>>(std::vector<double>{64});
  using Lists = std::vector<std::vector<std::string>>;
  // Goes in as the entries each list offers and comes out, on OK, as one picked entry per list:
  // {a, b, c} becomes {b}.
  auto lists = std::make_shared<Lists>(Lists{{"a", "b", "c"}, {"x", "y", "z"}});
  cases.push_back({"volume properties",
                   [=] {
                     return volume_properties_dialog({"Width: "}, *size, {1}, {4096}, {1},
                                                     {"Type: ", "Order: "}, *lists);
                   },
                   [](Fle_Dialog& d) {
                     click_spinner_arrow(*all_of<Fl_Spinner>(&d).at(0), false);
                     for (Fl_Choice* list : all_of<Fl_Choice>(&d)) {
                       EXPECT_EQ(list->value(), 0);
                       // Picks the second entry directly; opening the menu would start an event
                       // loop of its own and hold up this function.
                       list->picked(list->menu() + 1);
                     }
                   },
                   [=](bool written) {
                     EXPECT_EQ(*size, std::vector<double>{written ? 63.0 : 64.0});
                     const Lists picked{{"b"}, {"y"}};
                     const Lists offered{{"a", "b", "c"}, {"x", "y", "z"}};
                     EXPECT_EQ(*lists, written ? picked : offered);
                   }});

  auto label = std::make_shared<std::string>("1 F");
  cases.push_back({"label", [=] { return label_dialog(*label); },
                   [](Fle_Dialog& d) {
                     auto* field = all_of<Fle_InputWidget>(&d).at(0);
                     EXPECT_STREQ(field->value(), "1 F");
                     type_over(*field, "Tumour");
                   },
                   [=](bool written) { EXPECT_EQ(*label, written ? "Tumour" : "1 F"); }});

  auto axis = std::make_shared<int>(2);
  cases.push_back({"axis", [=] { return axis_dialog({"X", "Y", "Z"}, *axis); },
                   [](Fle_Dialog& d) {
                     Fl_Choice* list = all_of<Fl_Choice>(&d).at(0);
                     EXPECT_STREQ(list->text(), "Z");
                     // The first entry, so the index goes from 2 to 0 on OK.
                     list->picked(list->menu());
                   },
                   [=](bool written) { EXPECT_EQ(*axis, written ? 0 : 2); }});

  cases.push_back({"about",
                   [] {
                     return about_dialog("<p>Viewer</p>", {12, FL_HELVETICA, FL_WHITE, 240},
                                         "Talvex Ombrelis",
                                         {14, FL_HELVETICA_BOLD, FL_WHITE, FL_ALIGN_CENTER},
                                         fl_rgb_color(74, 84, 89), fl_rgb_color(230, 230, 255),
                                         fl_rgb_color(74, 84, 89));
                   },
                   nothing, no_output});
  return cases;
}

} // namespace

// At the font in use a dialog is wide enough for its title in the title bar
// (beside the window manager's icon and buttons), and a field's caption
// lies whole inside the dialog, before the field.
TEST(ApplicationDialogs, TitlesAndCaptionsFitAtTheFont) {
  std::vector<double> values{45, 70};
  const char* title = "Specify parameters for surface decimation";
  // Copied out while the dialog is open, since its widgets are gone once the call returns.
  int dialog_w = 0;
  run_dialog_with(
      [&] {
        return spinner_dialog(300, 140, title, {"Feature Angle: ", "Percentage (%): "}, values,
                              {0.01, 1}, {180, 99}, {0.1, 0.1});
      },
      [&](Fle_Dialog& d) { dialog_w = d.w(); }, Answer::cancel);
  // fl_width measures in the font set last, so the font has to be chosen first.
  fl_font(FL_HELVETICA_BOLD, FL_NORMAL_SIZE);
  EXPECT_GE(dialog_w, fl_width(title) + 100);

  std::string label = "1 F";
  run_dialog_with([&] { return label_dialog(label); },
                  [](Fle_Dialog& d) {
                    Fle_Box* caption = nullptr;
                    for (Fle_Box* box : all_of<Fle_Box>(&d))
                      if (box->text == "Label: ")
                        caption = box;
                    // A failed ASSERT leaves only this lambda; the runner still answers the
                    // dialog, so the test does not hang in it.
                    ASSERT_NE(caption, nullptr);
                    // Measured in the caption's own font and size, not in the bold one set for the
                    // title above.
                    fl_font(caption->text_font, caption->text_size);
                    EXPECT_GE(caption->x(), 0);
                    EXPECT_GE(caption->w(), fl_width("Label: "));
                    Fle_InputWidget* field = all_of<Fle_InputWidget>(&d).at(0);
                    EXPECT_GE(field->x(), caption->x() + caption->w());
                    EXPECT_LE(field->x() + field->w(), d.w());
                  },
                  Answer::cancel);
}

TEST(ApplicationDialogs, EachWritesBackOnlyOnOkAndGoesAwayHoweverAnswered) {
  for (Answer answer : {Answer::ok, Answer::cancel, Answer::close_box}) {
    for (const DialogCase& c : dialog_cases()) {
      SCOPED_TRACE(std::string(c.name) + " / " + name_of(answer));
      const DialogRun run = run_dialog_with(c.open, c.edit, answer);
      // Stops here when the dialog was never reached, because the tracker used below would then be
      // null.
      ASSERT_TRUE(run.answered);
      // The About box has no Cancel button: its Cancel row is the close box.
      EXPECT_EQ(run.result, answer == Answer::ok ? 1 : 0);
      c.check(answer == Answer::ok);
      EXPECT_TRUE(run.top_level) << "the dialog joined the group left open";
      EXPECT_EQ(run.current_after, nullptr);
      // Deletion may be put off to a later pass of the event loop, so events are run until the
      // tracker reports it.
      run_until([&] { return run.window->deleted(); }, 2);
      EXPECT_TRUE(run.window->deleted()) << "the dialog was left behind";
    }
  }
}

TEST(ApplicationDialogs, ShowTheirFieldsAsTheCallerAsked) {
  // Closes by the close box, so a look at the widgets changes none of the caller's values.
  const auto look = [](const std::function<int()>& open,
                       const std::function<void(Fle_Dialog&)>& check) {
    run_dialog_with(open, check, Answer::close_box);
  };
  double value = 0.35;
  look([&] { return value_dialog("Opacity", nullptr, value, 0, 1, 0.01, nullptr, nullptr); },
       [](Fle_Dialog& d) {
         EXPECT_TRUE(all_of<Fle_Box>(d.content).empty()) << "a label box without a label";
         auto* slider = all_of<Fle_FloatInputSlider>(&d).at(0);
         EXPECT_EQ(slider->w(), 377);
         // Shown with the decimals of the dialog's step, not the widget's own.
         EXPECT_STREQ(slider->input->value(), "0.35");
       });

  std::vector<double> values{3, 0.25};
  look([&] {
         return spinner_dialog(300, 140, "Steps", {"Whole: ", "Fine: "}, values, {0, 0},
                               {10, 1}, {1, 0.001});
       },
       [](Fle_Dialog& d) {
         auto spinners = all_of<Fl_Spinner>(&d);
         // The step sets the decimals shown: a step of 1 gives "3", a step of 0.001 gives "0.250".
         EXPECT_STREQ(static_cast<Fl_Input*>(spinners.at(0)->child(0))->value(), "3");
         EXPECT_STREQ(static_cast<Fl_Input*>(spinners.at(1)->child(0))->value(), "0.250");
         // The label takes the dialog's width less 132, here 168.
         EXPECT_EQ(all_of<Fle_Box>(d.content).at(0)->w(), 300 - 132);
       });

  // One value against two labels, ranges and steps: the shortest list decides, so one row is made.
  std::vector<double> short_list{4};
  look([&] {
         return spinner_dialog(300, 140, "Uneven", {"A: ", "B: "}, short_list, {0, 0}, {9, 9},
                               {1, 1});
       },
       [](Fle_Dialog& d) { EXPECT_EQ(all_of<Fl_Spinner>(&d).size(), 1u) << "a row past a list's end"; });

  look([] {
         return warning_dialog(150, "Many folders.\nImport them all?",
                               {13, FL_HELVETICA, FL_WHITE, 240}, fl_rgb_color(74, 84, 89),
                               fl_rgb_color(230, 230, 255));
       },
       [](Fle_Dialog& d) {
         EXPECT_EQ(all_of<Fl_Help_View>(&d).at(0)->h(), 76);
         // The same two buttons as in the other dialogs under other labels: Yes answers as OK
         // does, No as Cancel.
         EXPECT_STREQ(d.ok_button->label(), "Yes");
         EXPECT_STREQ(d.cancel_button->label(), "No");
       });

  look([] {
         return about_dialog("<p>Viewer</p>", {12, FL_HELVETICA, FL_WHITE, 240}, nullptr, {},
                             FL_BLACK, FL_WHITE, fl_rgb_color(40, 40, 40));
       },
       [](Fle_Dialog& d) {
         EXPECT_EQ(all_of<Fl_Help_View>(&d).at(0)->h(), 366);
         EXPECT_TRUE(all_of<Fle_Box>(d.content).empty()) << "heading or separator";
         EXPECT_EQ(d.cancel_button, nullptr);
         // The last colour passed is the one the OK button takes.
         EXPECT_EQ(d.ok_button->color(), fl_rgb_color(40, 40, 40));
       });

  int index = 0;
  // Answered with OK, as no other answer writes the index back; it starts at 0 so that the -1 must
  // come from the dialog.
  run_dialog_with([&] { return axis_dialog({}, index); }, [](Fle_Dialog&) {}, Answer::ok);
  EXPECT_EQ(index, -1) << "nothing to pick in an empty list";
}
