/*
 * Tests the dialog frame and the message box: how the window is split and coloured, which FLTK
 * group is open before and after building, and how a modal run ends. run_dialog returns 1 or 0
 * while the window still exists, and the event loop deletes it afterwards, so trackers rather than
 * raw pointers tell when it has gone. Timers queued beforehand give the answers, because the modal
 * loop blocks the test.
 */
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Dialog.h"
#include "Fle_HLayoutLR.h"
#include "Fle_HLayoutL.h"
#include "Fle_HLayout.h"
#include "Fle_MessageBox.h"
#include "Fle_VHLayout.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"
#include "FltkTestKit.h"

#include <FL/Fl.H>
#include <FL/Fl_JPEG_Image.H>

#include <gtest/gtest.h>

#include <FL/Fl_Help_View.H> // after gtest: it brings in X11 macros

#include <functional>
#include <memory>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// Lists the seven nested groups of one area. Each has a colour of its own, so a dialog colour that
// missed one would leave a patch of the old colour.
std::vector<Fl_Widget*> groups_of(Fle_VHLayout& area) {
  Fle_VLayoutTB& column = *area.column;
  return {&area,        &column, column.pack, column.top, column.top->pack,
          column.bottom, column.bottom->pack};
}

// A dialog with an OK and a Cancel button in its bar, as the application
// builds them.
Fle_Dialog* new_answerable_dialog() {
  auto* dialog = new Fle_Dialog(300, 120, "question");
  dialog->callback(Fle_Dialog::close_callback, dialog);
  Fle_HLayoutLR* row = dialog->button_bar->add_hlayout_lr(23);
  // The buttons made before row->end() join the group opened here, without being added by hand.
  row->begin_right();
  dialog->ok_button = new Fle_Button(0, 0, 90, 23, "OK");
  dialog->cancel_button = new Fle_Button(0, 0, 90, 23, "Cancel");
  row->end();
  dialog->end();
  return dialog;
}

void click_centre(Fl_Widget& widget) {
  send_click(widget, widget.x() + widget.w() / 2, widget.y() + widget.h() / 2);
}

// Walks FLTK's list of shown windows, so a box that is hidden or deleted drops out of the result.
std::vector<Fle_MessageBox*> shown_message_boxes() {
  std::vector<Fle_MessageBox*> boxes;
  for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
    if (auto* box = dynamic_cast<Fle_MessageBox*>(window))
      boxes.push_back(box);
  return boxes;
}

} // namespace

TEST(FleDialog, SplitsIntoContentSeparatorAndButtonBarInTheInterfaceColour) {
  auto dialog = std::make_unique<Fle_Dialog>(320, 200, "frame");
  EXPECT_EQ(Fl_Group::current(), nullptr);
  // The two heights add up to the window's 200.
  EXPECT_EQ(dialog->content->h(), 142);
  EXPECT_EQ(dialog->button_bar->h(), 58);
  ASSERT_EQ(dialog->main_layout->children(), 3);
  EXPECT_EQ(dialog->main_layout->child(1)->h(), 1);
  EXPECT_EQ(dialog->main_layout->child(1)->color(), fl_rgb_color(142, 142, 142));
  EXPECT_EQ(dialog->main_layout->resizable(), dialog->content);
  EXPECT_EQ(dialog->content->column->top->pack->spacing(), 10);
  EXPECT_EQ(dialog->button_bar->column->top->pack->spacing(), 4);
  // The content pack is 320 - 10 - 10 = 300 wide and 142 - 10 = 132 high. The button bar leaves 20
  // on the right instead, 320 - 10 - 20 = 290, and is 58 - 10 = 48 high.
  EXPECT_EQ(geometry(*dialog->content->column->pack), (Geometry{10, 10, 300, 132}));
  EXPECT_EQ(geometry(*dialog->button_bar->column->pack), (Geometry{10, 10, 290, 48}));
  EXPECT_EQ(dialog->ok_button, nullptr);
  EXPECT_EQ(dialog->cancel_button, nullptr);

  for (Fle_VHLayout* area : {dialog->content, dialog->button_bar})
    for (Fl_Widget* group : groups_of(*area))
      EXPECT_EQ(group->color(), fl_rgb_color(74, 84, 89));

  // The colour can be given as three components or as one FLTK colour, and both forms must reach
  // the same nested groups.
  dialog->color(10, 20, 30);
  for (Fle_VHLayout* area : {dialog->content, dialog->button_bar})
    for (Fl_Widget* group : groups_of(*area))
      EXPECT_EQ(group->color(), fl_rgb_color(10, 20, 30));
  dialog->color(FL_DARK_RED);
  for (Fle_VHLayout* area : {dialog->content, dialog->button_bar})
    for (Fl_Widget* group : groups_of(*area))
      EXPECT_EQ(group->color(), FL_DARK_RED);
  EXPECT_EQ(dialog->background->color(), FL_DARK_RED);
  EXPECT_EQ(dialog->main_layout->color(), FL_DARK_RED);
}

TEST(FleDialog, BeginFillsTheContentAreaAndEndLeavesNoGroupOpen) {
  auto dialog = std::make_unique<Fle_Dialog>(300, 200, "frame");
  dialog->begin();
  auto* row = new Fle_Box(0, 0, 280, 20);
  dialog->end();
  // The open group between begin and end is the content area's top pack, not the window itself.
  EXPECT_EQ(row->parent(), dialog->content->column->top->pack);
  EXPECT_EQ(Fl_Group::current(), nullptr);
}

// A group left open by an earlier builder must neither adopt the dialog nor
// outlive, as FLTK's current group, a dialog that is deleted.
TEST(FleDialog, NeverJoinsAnOpenGroupNorLeavesOneInsideItselfWhenDeleted) {
  Fl_Window other(100, 100);
  other.begin();
  auto* dialog = new Fle_Dialog(300, 200, "frame");
  EXPECT_EQ(dialog->parent(), nullptr);
  EXPECT_EQ(other.children(), 0);

  // The dialog is deleted with its own group still open. If FLTK's current group kept pointing
  // into it, the next widget made would be added to freed memory.
  dialog->begin();
  delete dialog;
  EXPECT_EQ(Fl_Group::current(), nullptr);
  other.end();
}

TEST(FleDialog, ModalLoopAnswersOnceAndHandsTheWindowOverForOneDeletion) {
  // Only OK gives 1. Hiding the window from elsewhere is a case of its own because no button or
  // close request is involved, yet the loop must still end.
  const struct {
    const char* answer;
    std::function<void(Fle_Dialog&)> give;
    int result;
  } cases[] = {
      {"OK", [](Fle_Dialog& d) { click_centre(*d.ok_button); }, 1},
      {"Cancel", [](Fle_Dialog& d) { click_centre(*d.cancel_button); }, 0},
      {"close box", [](Fle_Dialog& d) { Fl::handle(FL_CLOSE, &d); }, 0},
      {"hidden by someone else", [](Fle_Dialog& d) { d.hide(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ModalWatchdog watchdog(10);
    Fle_Dialog* dialog = new_answerable_dialog();
    Fl_Widget_Tracker tracker(dialog);
    dialog->set_modal();
    dialog->show();
    bool answered = false;
    // Answered once the packs have laid the buttons out.
    std::function<void()> answer = [&] {
      // The button's x is 0 until its pack has placed it, and a click aimed before that would
      // miss, so the check is queued again.
      if (dialog->ok_button->x() == 0)
        return run_later(0.02, answer);
      c.give(*dialog);
      answered = true;
    };
    run_later(0.02, answer);
    EXPECT_EQ(run_dialog(dialog), c.result);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(watchdog.fired());
    // The window must be hidden but still alive here, so that a caller can read its widgets before
    // the event loop runs again.
    ASSERT_FALSE(tracker.deleted());
    EXPECT_FALSE(dialog->shown());
    run_until([&] { return tracker.deleted(); }, 2);
    EXPECT_TRUE(tracker.deleted());
  }
}

TEST(FleMessageBox, ShowsItsTextAfterAnEmptyParagraphInAFixedModalWindow) {
  // The open group of another window would adopt the message box if its constructor did not guard
  // against it.
  Fl_Window other(100, 100);
  other.begin();
  Fle_MessageBox box("<b>Saved</b> 3 files");
  EXPECT_EQ(box.parent(), nullptr);
  EXPECT_EQ(Fl_Group::current(), nullptr);
  other.end();

  EXPECT_STREQ(box.label(), "Information");
  EXPECT_EQ(box.w(), 458);
  EXPECT_EQ(box.h(), 132);
  EXPECT_TRUE(box.modal());
  // The text view is looked up by type, so this check does not depend on the order of the
  // children.
  Fl_Help_View* text = nullptr;
  for (int i = 0; i < box.children() && !text; ++i)
    text = dynamic_cast<Fl_Help_View*>(box.child(i));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->value(), "<p></p><b>Saved</b> 3 files");
  ASSERT_NE(information_icon(), nullptr);
  EXPECT_EQ(information_icon()->w(), 36);
  EXPECT_EQ(information_icon()->h(), 36);
}

TEST(FleMessageBox, TwoBoxesOpenAtOnceAndEachOkDeletesOnlyItsOwn) {
  show_message_box("first");
  show_message_box("second");
  std::vector<Fle_MessageBox*> boxes = shown_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  // The boxes come in the order of FLTK's window list, so boxes[0] need not be the one that says
  // "first".
  Fl_Widget_Tracker first(boxes[0]), second(boxes[1]);
  // Visible with no damage left means drawn; clicks are sent only after that.
  ASSERT_TRUE(run_until([&] { return boxes[0]->visible() && !boxes[0]->damage() &&
                                     boxes[1]->visible() && !boxes[1]->damage(); },
                        5))
      << "the boxes were not drawn";

  // The OK button is expected to be the third child, and the label check stops the test if that
  // order changes.
  Fl_Widget* ok = boxes[0]->child(2);
  ASSERT_STREQ(ok->label(), "OK");
  click_centre(*ok);
  run_until([&] { return first.deleted(); }, 2);
  EXPECT_TRUE(first.deleted());
  EXPECT_FALSE(second.deleted());

  Fl_Widget* other_ok = boxes[1]->child(2);
  click_centre(*other_ok);
  // The click has already asked for this box's deletion, which waits for the event loop, so the
  // pointer is still valid here. The extra request must not lead to a second deletion.
  Fl::handle(FL_CLOSE, boxes[1]); // a second close request of the same box
  run_until([&] { return second.deleted(); }, 2);
  EXPECT_TRUE(second.deleted());
  EXPECT_TRUE(shown_message_boxes().empty());
}
