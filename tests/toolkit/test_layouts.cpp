/*
 * Checks the geometry, colours and open-group handling of the layout containers: rows, columns,
 * their two-part forms and the group with margins. Tests build a small tree in a window, resize or
 * arrange it, and compare positions worked out from child sizes, spacing and margins. FLTK packs
 * place their children while drawing, so several tests show the window and wait for its damage to
 * clear before reading positions. The test of arrange instead demands the final positions before
 * the next draw.
 */
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_Group.h"
#include "Fle_HLayout.h"
#include "Fle_HLayoutL.h"
#include "Fle_HLayoutLR.h"
#include "Fle_VHLayout.h"
#include "Fle_VLayout.h"
#include "Fle_VLayoutT.h"
#include "Fle_VLayoutTB.h"
#include "FltkTestKit.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Window.H>

#include <gtest/gtest.h>

using namespace TVX;
using namespace TVX::testing;

TEST(Layouts, ConstructorsCloseTheirGroupsAndUseTheirOwnOrigin) {
  Fl_Double_Window window(300, 300);
  auto* row = new Fle_HLayout(7, 7, 100, 20);
  // An FLTK group opens itself on construction; were the row not closed again, the column created
  // next would become its child.
  EXPECT_EQ(Fl_Group::current(), &window);
  auto* column = new Fle_VLayout(3, 4, 100, 20);
  auto* two_part_column = new Fle_VLayoutTB(1, 10, 100, 50);
  auto* margin_group = new Fle_VHLayout(5, 6, 100, 50);
  EXPECT_EQ(Fl_Group::current(), &window);
  window.end();

  // The row drops both coordinates it was given, the two-part column below drops only y (10
  // becomes 0), and the plain column and the margin group keep both.
  EXPECT_EQ(row->x(), 0);
  EXPECT_EQ(row->y(), 0);
  EXPECT_EQ(row->spacing(), 8);
  EXPECT_EQ(row->type(), Fl_Pack::HORIZONTAL);
  EXPECT_EQ(column->x(), 3);
  EXPECT_EQ(column->y(), 4);
  EXPECT_EQ(column->spacing(), 4);
  EXPECT_EQ(two_part_column->x(), 1);
  EXPECT_EQ(two_part_column->y(), 0);
  EXPECT_EQ(margin_group->x(), 5);
  EXPECT_EQ(margin_group->y(), 6);
}

TEST(Layouts, NaturalSizesCountOneSpacingPerChild) {
  Fl_Double_Window window(300, 300);
  auto* row = new Fle_HLayoutL(0, 0, 200, 20);
  auto* column = new Fle_VLayoutT(0, 0, 200, 200);
  window.end();
  EXPECT_EQ(row->natural_width(), 0);
  EXPECT_EQ(column->natural_height(), 0);

  // The constructors closed the pack, so it has to be opened again for the new box to land in it.
  row->pack->begin();
  new Fle_Box(0, 0, 40, 20);
  row->pack->end();
  // One child of 40 plus one spacing of 8: the spacing is counted after the last child too.
  EXPECT_EQ(row->natural_width(), 48);

  column->pack->begin();
  (new Fle_Box(0, 0, 40, 30))->hide();
  new Fle_Box(0, 0, 40, 10);
  column->pack->end();
  // The hidden box counts as well: (30 + 4) + (10 + 4) = 48.
  EXPECT_EQ(column->natural_height(), 48);
}

TEST(Layouts, TwoPartRowKeepsTheRightPartAtTheRightEdge) {
  Fl_Double_Window window(600, 100);
  auto* row = new Fle_HLayoutLR(0, 0, 100, 22);
  row->begin_right();
  new Fle_Button(0, 0, 90, 22, "OK");
  new Fle_Button(0, 0, 90, 22, "Cancel");
  row->end();
  EXPECT_EQ(Fl_Group::current(), &window);
  window.end();

  row->resize(0, 0, 500, 22);
  // The right part takes its natural width, 2 x (90 + 8) = 196, and the left part gets the
  // remaining 500 - 196 = 304.
  EXPECT_EQ(row->left->w(), 304);
  EXPECT_EQ(row->right->w(), 196);

  window.show();
  ASSERT_TRUE(run_until([&] { return window.visible() && !window.damage(); }, 5)) << "not drawn";
  // The outer spacing puts the right part at 304 + 8 = 312, so it ends at 508. Its last 8 pixels
  // are the spacing after Cancel, which is why the button itself ends at 312 + 90 + 8 + 90 = 500.
  // Changing how trailing spacing is counted would move the buttons off the edge.
  EXPECT_EQ(row->right->x(), 312);
  Fl_Widget* cancel = row->right->pack->child(1);
  EXPECT_EQ(cancel->x() + cancel->w(), 500);
}

TEST(Layouts, TwoPartColumnGivesTheBottomItsNaturalHeight) {
  Fl_Double_Window window(300, 300);
  auto* column = new Fle_VLayoutTB(0, 0, 100, 100);
  column->begin_bottom();
  new Fle_Box(0, 0, 50, 30);
  column->end();
  window.end();
  column->resize(0, 0, 200, 250);
  // The bottom takes 30 + 4 = 34 and the top what is left, 250 - 34 = 216.
  EXPECT_EQ(column->bottom->h(), 34);
  EXPECT_EQ(column->top->h(), 216);
  EXPECT_EQ(column->top->w(), 200);

  // Across the pack both parts keep out of the margins, as a two-part row's
  // keep out of its top and bottom ones.
  column->margin_left = 3;
  column->margin_right = 7;
  // Setting a margin is followed by a resize, even to the same size, to have the parts laid out
  // with it: 200 - 3 - 7 = 190.
  column->resize(0, 0, 200, 250);
  EXPECT_EQ(column->top->w(), 190);
  EXPECT_EQ(column->bottom->w(), 190);
}

TEST(Layouts, MarginGroupPlacesItsColumnInsideTheMargins) {
  Fl_Double_Window window(300, 300);
  auto* group = new Fle_VHLayout(10, 20, 100, 100);
  window.end();
  group->margin_left = 5;
  group->resize(10, 20, 100, 100);
  // The left margin both shifts and narrows the column: x is 10 + 5 and the width 100 - 5. The
  // other margins stay at zero, so y and height match the group's.
  EXPECT_EQ(group->column->x(), 15);
  EXPECT_EQ(group->column->y(), 20);
  EXPECT_EQ(group->column->w(), 95);
  EXPECT_EQ(group->column->h(), 100);
}

TEST(Layouts, AddedRowsStackDownwardsAndLeaveTheGroupCurrent) {
  Fl_Double_Window window(300, 300);
  auto* group = new Fle_VHLayout(0, 0, 200, 200);
  // The colour is set before any row exists; the rows added afterwards must pick it up, down to
  // the pack inside the left part.
  group->color(1, 2, 3);
  auto* first = group->add_hlayout_lr(30);
  EXPECT_EQ(Fl_Group::current(), group);
  auto* second = group->add_hlayout(20);
  EXPECT_EQ(Fl_Group::current(), group);
  group->end();
  window.end();

  EXPECT_EQ(first->color(), fl_rgb_color(1, 2, 3));
  EXPECT_EQ(first->left->pack->color(), fl_rgb_color(1, 2, 3));
  EXPECT_EQ(second->color(), fl_rgb_color(1, 2, 3));
  window.show();
  ASSERT_TRUE(run_until([&] { return window.visible() && !window.damage(); }, 5)) << "not drawn";
  EXPECT_EQ(first->h(), 30);
  // The second row starts below the first one's 30 pixels and the column's spacing of 4.
  EXPECT_EQ(second->y(), first->y() + 30 + 4);
}

namespace {

// A child window that counts its draws.
class ArrangedSubwindow : public Fl_Window {
public:
  // Without end() the child window would stay the current group and swallow the box created after
  // it, which belongs in the row.
  ArrangedSubwindow(int w, int h) : Fl_Window(0, 0, w, h) { end(); }
  void draw() override {
    ++draws;
    Fl_Window::draw();
  }
  int draws = 0;
};

} // namespace

// A column holding a row of boxes around a child window, and a box under
// the row: arrange places them as the column's draw would, so that draw moves
// nothing, and a child window only moved is not drawn again.
TEST(Layouts, ArrangePlacesChildrenWhereTheNextDrawWould) {
  Fl_Double_Window window(400, 300);
  auto* column = new Fle_VLayout(0, 0, 400, 300);
  column->begin();
  auto* row = new Fle_HLayout(0, 0, 400, 100);
  row->begin();
  auto* left = new Fle_Box(0, 0, 50, 100);
  auto* sub = new ArrangedSubwindow(70, 100);
  auto* right = new Fle_Box(0, 0, 264, 100);
  row->end();
  auto* under = new Fle_Box(0, 0, 400, 60);
  column->end();
  window.end();
  window.show();
  // The child window must have drawn once, or its first draw would be mistaken later for one
  // caused by the move.
  ASSERT_TRUE(run_until([&] { return window.visible() && sub->draws > 0 && !window.damage(); }, 5));

  // The row's children fill it, as the views and sliders fill theirs.
  left->size(90, 100);
  // The widths with two spacings fill the row: 90 + 8 + 70 + 8 + 224 = 400. This keeps a later
  // draw from having a reason to change them.
  right->size(224, 100);
  row->size(400, 120);
  column->arrange();
  EXPECT_EQ(geometry(*left), (Geometry{0, 0, 90, 120})) << "as tall as its row";
  EXPECT_EQ(geometry(*sub), (Geometry{98, 0, 70, 120}));
  EXPECT_EQ(geometry(*right), (Geometry{176, 0, 224, 120}));
  // The box under the row sits at 120 + 4 = 124 and ends at 184, the height the column takes on,
  // with no spacing after the last child.
  EXPECT_EQ(geometry(*under), (Geometry{0, 124, 400, 60}));
  EXPECT_EQ(geometry(*column), (Geometry{0, 0, 400, 184})) << "a column ends where its children do";
  // The child window grew from 100 to 120 in height and needs a new picture; that draw is let
  // through here so the count below starts from a settled state.
  window.redraw();
  ASSERT_TRUE(run_until([&] { return !window.damage() && !sub->damage(); }, 5));

  sub->draws = 0;
  // The widths again add up to 400 and the height stays at 120, so the child window keeps its size
  // and only moves, from 98 to 60 + 8 = 68.
  left->size(60, 120);
  right->size(254, 120);
  column->arrange();
  EXPECT_EQ(sub->x(), 68);
  EXPECT_FALSE(sub->damage()) << "moved only, it keeps its picture";
  window.redraw();
  ASSERT_TRUE(run_until([&] { return !window.damage(); }, 5));
  EXPECT_EQ(sub->draws, 0);
  EXPECT_EQ(sub->x(), 68) << "the draw moved nothing";
}

TEST(Layouts, BlackIsFltkBlackOnEveryContainer) {
  Fl_Double_Window window(300, 300);
  auto* row = new Fle_HLayoutL(0, 0, 10, 10);
  auto* column = new Fle_VLayoutT(0, 0, 10, 10);
  auto* two_part_row = new Fle_HLayoutLR(0, 0, 10, 10);
  auto* two_part_column = new Fle_VLayoutTB(0, 0, 10, 10);
  auto* margin_group = new Fle_VHLayout(0, 0, 10, 10);
  window.end();
  // Packing 0, 0, 0 into an FLTK colour gives index 0, the foreground colour, which a scheme may
  // change. The containers must arrive at FL_BLACK instead, and hand it to their inner packs.
  row->color(0, 0, 0);
  column->color(0, 0, 0);
  two_part_row->color(0, 0, 0);
  two_part_column->color(0, 0, 0);
  margin_group->color(0, 0, 0);
  for (Fl_Widget* w : {static_cast<Fl_Widget*>(row), static_cast<Fl_Widget*>(row->pack),
                       static_cast<Fl_Widget*>(column->pack),
                       static_cast<Fl_Widget*>(two_part_row->right->pack),
                       static_cast<Fl_Widget*>(two_part_column->bottom),
                       static_cast<Fl_Widget*>(margin_group->column->top->pack)})
    EXPECT_EQ(w->color(), FL_BLACK);
}

TEST(FleGroup, TitledFrameClipsChildrenBelowTheLabel) {
  Fle_Group group(0, 0, 80, 60, "");
  group.begin();
  // The box covers the whole group, so wherever red is missing the clip has cut it off.
  auto* fill = new Fle_Box(0, 0, 80, 60);
  fill->box(FL_FLAT_BOX);
  fill->color(FL_RED);
  group.end();
  const cv::Mat drawn = capture_widget(group);
  // With no label the children are clipped to (x + 2, y + 1, w - 4, h - 3).
  EXPECT_EQ(pixel_at(drawn, 2, 1), pixel_of(FL_RED));
  // The clip spans columns 2 to 77 and rows 1 to 57; column 1 and row 58 lie just outside.
  EXPECT_EQ(pixel_at(drawn, 77, 56), pixel_of(FL_RED));
  EXPECT_NE(pixel_at(drawn, 1, 30), pixel_of(FL_RED));
  EXPECT_NE(pixel_at(drawn, 40, 58), pixel_of(FL_RED));
}
