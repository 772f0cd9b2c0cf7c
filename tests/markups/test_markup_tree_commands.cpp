// The markup commands that work on what was clicked in the object tree:
// renaming and deleting the clicked markup, also from the menu bar after the
// tree has been rebuilt, and a line between two fiducials clicked in turn.
#include "fvkFiducialCommands.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineCommands.h"
#include "fvkLineWidgetManager.h"

#include <vtkLineRepresentation.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>

#include <FL/Fl_Input.H>

// Last: it brings in the tree header, and with it Xlib.
#include "MarkupCommandKit.h"

using namespace TVX;
using namespace TVX::testing;

namespace {

using MarkupTreeCommands = MarkupCommandTest;

// Fiducials labelled as the mouse places them ("0 F", "1 F"...), at x = 10 i.
void add_fiducials(fvkMainWindow& main, int count) {
  for (int n = 0; n < count; ++n) {
    fvkMarkupGroup* group = main.FiducialManager->CreateMarkup();
    const double p[3] = {10.0 * n, 0, 0};
    for (std::size_t i = 0; i < group->Size(); ++i)
      group->Get<fvkFiducialWidget>(i)->PlaceSeed(p);
  }
  main.UpdateTreeFiducials();
}

// The tree frees its items whenever a category is rebuilt; the clicked
// markup is kept by its label, so the menu bar's Change Label Text... still
// finds it afterwards (run under AddressSanitizer, a kept item pointer
// shows here as a use after free).
TEST_F(MarkupTreeCommands, TheClickedFiducialIsRenamedFromTheMenuAfterTheTreeWasRebuilt) {
  ModalWatchdog watchdog(30);
  add_fiducials(*main, 3);
  click_tree_item("Fiducials", "2 F");
  ASSERT_EQ(main->ClickedLabel, "2 F");
  // Another fiducial placed: the observer rebuilds the category.
  add_fiducials(*main, 1);
  ASSERT_EQ(tree_labels("Fiducials"), (std::vector<std::string>{"0 F", "1 F", "2 F", "3 F"}));

  std::string offered;
  answer_next(Answer::ok, [&](Fle_Dialog& dialog) {
    Fl_Input* field = first_widget_of<Fl_Input>(&dialog);
    offered = field->value();
    field->value("Apex");
  });
  pick(fiducial_change_label_cb);
  ASSERT_TRUE(answered());
  EXPECT_EQ(offered, "F");
  fvkMarkupGroup* renamed = main->FiducialManager->Markups[2];
  for (std::size_t i = 0; i < 4; ++i) {
    auto* widget = renamed->Get<fvkFiducialWidget>(i);
    EXPECT_EQ(widget->Label, "2 Apex");
    EXPECT_STREQ(widget->GetHandleRepresentation()->GetLabelText(), "2 Apex") << "view " << i;
  }
  EXPECT_EQ(tree_labels("Fiducials"), (std::vector<std::string>{"0 F", "1 F", "2 Apex", "3 F"}));
  EXPECT_EQ(message(), "2 Apex has been updated successfully.");

  // Deleted from its popup: afterwards Change Label Text... has nothing to
  // act on and asks nothing.
  click_tree_item("Fiducials", "2 Apex");
  answer_next(Answer::ok);
  pick_popup(fvkTreeCategory::Fiducials, false, "Delete");
  ASSERT_TRUE(answered());
  EXPECT_EQ(tree_labels("Fiducials"), (std::vector<std::string>{"0 F", "1 F", "3 F"}));
  EXPECT_EQ(main->ClickedLabel, "");
  pick(fiducial_change_label_cb);
  pick_popup(fvkTreeCategory::Fiducials, false, "Delete");
  EXPECT_EQ(main->FiducialManager->Markups.size(), 3u);
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(MarkupTreeCommands, TwoFiducialsClickedInTheTreeGiveALineBetweenThem) {
  add_fiducials(*main, 3);
  pick(line_create_between_fiducials_cb); // MARKUPS / Fiducial / Create Line...
  click_tree_item("Fiducials", "0 F");
  EXPECT_EQ(message(), "0 F is picked as a first point. Now pick the second one!");
  click_tree_item("Fiducials", "2 F");
  EXPECT_EQ(message(), "2 F is picked as a second point!");

  ASSERT_EQ(main->LineManager->Markups.size(), 1u);
  EXPECT_FALSE(main->LineManager->PickFiducials);
  EXPECT_EQ(tree_labels("Lines"), (std::vector<std::string>{"0 L "}));
  fvkMarkupGroup* line = main->LineManager->Markups[0];
  for (std::size_t i = 0; i < 4; ++i) {
    double p1[3], p2[3];
    line->Get<fvkLineWidget>(i)->Representation->GetPoint1WorldPosition(p1);
    line->Get<fvkLineWidget>(i)->Representation->GetPoint2WorldPosition(p2);
    EXPECT_EQ(p1[0], 0) << "view " << i;
    EXPECT_EQ(p2[0], 20) << "view " << i;
  }
  EXPECT_TRUE(mark(line_visibility_cb));
  EXPECT_FALSE(mark(line_dragable_cb));
}

} // namespace
