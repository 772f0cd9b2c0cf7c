// The rules the fiducial, ruler, angle and line commands share, run over
// one table of the four kinds through the menu bar and the tree popups.
#include "fvkAngleCommands.h"
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialCommands.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineCommands.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupText.h"
#include "fvkRulerCommands.h"

#include <vtkActor.h>
#include <vtkAngleRepresentation3D.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkFollower.h>
#include <vtkLineRepresentation.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include "Fle_ColorChooser.h"
#include "Fle_FloatInputSlider.h"
#include <FL/Fl_Input.H>
#include <FL/Fl_Slider.H>

#include <string>
#include <vector>

// Last: it brings in the tree header, and with it Xlib.
#include "MarkupCommandKit.h"

using namespace TVX;
using namespace TVX::testing;

namespace {

// The cast is unchecked, here and in the three helpers below: a widget of another kind is
// undefined behaviour. Each row of the table therefore calls the helper of its own kind.
vtkOrientedPolygonalHandleRepresentation3D* seed_of(vtkAbstractWidget* widget) {
  return static_cast<fvkFiducialWidget*>(widget)->GetHandleRepresentation();
}
fvkDistanceWidget3D* ruler_of(vtkAbstractWidget* widget) {
  return static_cast<fvkDistanceWidget3D*>(widget);
}
fvkAngleWidget3D* angle_of(vtkAbstractWidget* widget) {
  return static_cast<fvkAngleWidget3D*>(widget);
}
fvkLineWidget* line_of(vtkAbstractWidget* widget) {
  return static_cast<fvkLineWidget*>(widget);
}

// One kind of markup as the tests drive it.
struct Kind {
  // Also builds expected texts: the message "Couldn't find any Ruler!" and the default label text,
  // which is the first letter of the name.
  const char* name;
  // Compared with the main window's ClickedCategory, while tree_category chooses the popup table;
  // the two must mean the same kind.
  const char* category;
  fvkTreeCategory tree_category;
  // Gives the manager's own list by reference, so a test sees additions and deletions without
  // asking again.
  std::vector<fvkMarkupGroup*>& (*markups)(fvkMainWindow&);
  // Adds a placed markup, its points shifted by offset, labelled as one
  // placed with the mouse.
  fvkMarkupGroup* (*add)(fvkMainWindow&, double offset);
  // Leaves the given group as the one selected markup of its kind; the selection of the other
  // kinds is not touched.
  void (*select_only)(fvkMainWindow&, fvkMarkupGroup*);
  // This and the readers below take the widget of one view. A group has one widget per view, so a
  // test has to loop over the views to show that a command reached them all.
  std::string (*label)(vtkAbstractWidget*);
  double (*point_opacity)(vtkAbstractWidget*);
  double (*label_opacity)(vtkAbstractWidget*);
  // The value label's format; empty for fiducials, which have none.
  std::string (*value_format)(vtkAbstractWidget*);
  // The callbacks also serve as keys: pick() and mark() find the menu bar entry by its callback,
  // so a command without an entry there fails the test.
  Fl_Callback *visibility, *opacity, *select_all, *remove, *delete_last, *delete_all, *change_label,
      *label_visibility;
  // The messages are compared to the letter, including the capitals, which differ between the
  // kinds.
  const char* opacity_message;
  const char* all_selected;
  const char* all_deleted;
  // Visibility switched off with no markup: the message and the mark left.
  const char* empty_visibility_message;
  // False for fiducials, whose switch stays off with an empty list; true for the kinds whose
  // command has to put the mark back.
  bool empty_visibility_mark;
  // A colour command that paints several parts at once, its dialog's title
  // and the parts.
  Fl_Callback* color;
  const char* color_title;
  // The order matters: the front part is the one whose colour the dialog starts from, and the back
  // part is read to see that painting reached the last one. With a single part both are the same.
  std::vector<vtkProperty*> (*color_parts)(vtkAbstractWidget*);
};

// Clearing comes first because SelectMarkup is relied on here just to add to the selection;
// without it markups selected earlier would be changed too.
template <class Manager> void select_only(Manager& manager, fvkMarkupGroup* group) {
  manager.SetAllSelected(0);
  manager.SelectMarkup(group);
}

const double origin[3] = {0, 0, 0};

// The rows are filled by position, so their entries must keep the order of the fields of Kind. The
// lambdas capture nothing, which lets them convert to plain function pointers. Fiducials must stay
// first, as the last test takes kinds[0].
const Kind kinds[] = {
    {"Fiducial",
     "Fiducials",
     fvkTreeCategory::Fiducials,
     [](fvkMainWindow& w) -> std::vector<fvkMarkupGroup*>& { return w.FiducialManager->Markups; },
     [](fvkMainWindow& w, double d) {
       // Waiting for its click, then placed in every view as the click and
       // the observer would.
       fvkMarkupGroup* group = w.FiducialManager->CreateMarkup();
       // The offset moves the point along the diagonal: 20 gives (20, 20, 0).
       const double p[3] = {d, d, 0};
       // CreateMarkup leaves the group unplaced, so the seed is set in the widget of each view;
       // otherwise there would be no handle for seed_of to read.
       for (std::size_t i = 0; i < group->Size(); ++i)
         group->Get<fvkFiducialWidget>(i)->PlaceSeed(p);
       return group;
     },
     [](fvkMainWindow& w, fvkMarkupGroup* g) { select_only(*w.FiducialManager, g); },
     [](vtkAbstractWidget* x) { return static_cast<fvkFiducialWidget*>(x)->Label; },
     [](vtkAbstractWidget* x) { return seed_of(x)->GetProperty()->GetOpacity(); },
     [](vtkAbstractWidget* x) {
       return seed_of(x)->GetLabelTextActor()->GetProperty()->GetOpacity();
     },
     [](vtkAbstractWidget*) { return std::string(); },
     fiducial_visibility_cb,
     fiducial_opacity_cb,
     fiducial_select_all_cb,
     fiducial_delete_cb,
     fiducial_delete_last_cb,
     fiducial_delete_all_cb,
     fiducial_change_label_cb,
     fiducial_label_visibility_cb,
     "Fiducial's opacity has been updated successfully!",
     "All Fiducials have been selected successfully.",
     "All fiducials have been deleted successfully.",
     "Points visibility is turned off!",
     false,
     fiducial_point_color_cb,
     "Fiducial Color",
     [](vtkAbstractWidget* x) -> std::vector<vtkProperty*> { return {seed_of(x)->GetProperty()}; }},
    {"Ruler",
     "Rulers",
     fvkTreeCategory::Rulers,
     [](fvkMainWindow& w) -> std::vector<fvkMarkupGroup*>& { return w.RulerManager->Markups; },
     [](fvkMainWindow& w, double d) {
       // Runs 40 along y and is shifted along x, so rulers with different offsets lie side by
       // side: 20 gives (20, 0, 0) to (20, 40, 0).
       const double p[3] = {d, 0, 0}, q[3] = {d, 40, 0};
       return w.RulerManager->CreateMarkupAt(p, q);
     },
     [](fvkMainWindow& w, fvkMarkupGroup* g) { select_only(*w.RulerManager, g); },
     [](vtkAbstractWidget* x) { return ruler_of(x)->Label; },
     [](vtkAbstractWidget* x) {
       return ruler_of(x)->HandleRepresentation->GetProperty()->GetOpacity();
     },
     [](vtkAbstractWidget* x) {
       return ruler_of(x)->Representation->GetLabelActor()->GetProperty()->GetOpacity();
     },
     [](vtkAbstractWidget* x) {
       return std::string(ruler_of(x)->Representation->GetLabelFormat());
     },
     ruler_visibility_cb,
     ruler_opacity_cb,
     ruler_select_all_cb,
     ruler_delete_cb,
     ruler_delete_last_cb,
     ruler_delete_all_cb,
     ruler_change_label_cb,
     ruler_label_visibility_cb,
     "Ruler's opacity has been updated successfully!",
     "All Rulers have been selected successfully.",
     "All Rulers have been deleted successfully.",
     "Couldn't find any Ruler!",
     true,
     ruler_line_color_cb,
     "Line Color",
     [](vtkAbstractWidget* x) -> std::vector<vtkProperty*> {
       // The line colour covers the line and its glyphs, so both must change together.
       return {ruler_of(x)->Representation->GetLineProperty(),
               ruler_of(x)->Representation->GetGlyphActor()->GetProperty()};
     }},
    {"Angle",
     "Angles",
     fvkTreeCategory::Angles,
     [](fvkMainWindow& w) -> std::vector<fvkMarkupGroup*>& { return w.AngleManager->Markups; },
     [](fvkMainWindow& w, double d) {
       // Seen from c, p lies 30 along x and q 30 along y, which makes a right angle. An offset of
       // 20 gives p (50, 0, 0), q (20, 30, 0) and c (20, 0, 0); c is passed last.
       const double p[3] = {d + 30, 0, 0}, q[3] = {d, 30, 0}, c[3] = {d, 0, 0};
       return w.AngleManager->CreateMarkupAt(p, q, c);
     },
     [](fvkMainWindow& w, fvkMarkupGroup* g) { select_only(*w.AngleManager, g); },
     [](vtkAbstractWidget* x) { return angle_of(x)->Label; },
     [](vtkAbstractWidget* x) {
       return angle_of(x)->HandleRepresentation->GetProperty()->GetOpacity();
     },
     [](vtkAbstractWidget* x) {
       return angle_of(x)->Representation->GetTextActor()->GetProperty()->GetOpacity();
     },
     [](vtkAbstractWidget* x) {
       return std::string(angle_of(x)->Representation->GetLabelFormat());
     },
     angle_visibility_cb,
     angle_opacity_cb,
     angle_select_all_cb,
     angle_delete_cb,
     angle_delete_last_cb,
     angle_delete_all_cb,
     angle_change_label_cb,
     angle_label_visibility_cb,
     "Angle's opacity has been updated successfully!",
     "All Angles have been selected successfully.",
     "All Angles have been deleted successfully.",
     "Couldn't find any Angle!",
     true,
     angle_line_color_cb,
     "Line Color",
     [](vtkAbstractWidget* x) -> std::vector<vtkProperty*> {
       vtkAngleRepresentation3D* r = angle_of(x)->Representation;
       // Both rays and the arc between them count as the line of an angle, three parts for one
       // colour command.
       return {r->GetRay1()->GetProperty(), r->GetRay2()->GetProperty(),
               r->GetArc()->GetProperty()};
     }},
    {"Line",
     "Lines",
     fvkTreeCategory::Lines,
     [](fvkMainWindow& w) -> std::vector<fvkMarkupGroup*>& { return w.LineManager->Markups; },
     [](fvkMainWindow& w, double d) {
       // Shifted along y, unlike the ruler, because the line itself runs along x and a shift that
       // way would lay the lines over one another.
       const double p[3] = {0, d, 0}, q[3] = {40, d, 0};
       return w.LineManager->CreateMarkupAt(p, q);
     },
     [](fvkMainWindow& w, fvkMarkupGroup* g) { select_only(*w.LineManager, g); },
     [](vtkAbstractWidget* x) { return line_of(x)->Label; },
     [](vtkAbstractWidget* x) {
       return line_of(x)->Representation->GetEndPointProperty()->GetOpacity();
     },
     [](vtkAbstractWidget* x) {
       return line_of(x)->Representation->GetTextActor()->GetProperty()->GetOpacity();
     },
     [](vtkAbstractWidget* x) {
       return std::string(line_of(x)->Representation->GetDistanceAnnotationFormat());
     },
     line_visibility_cb,
     line_opacity_cb,
     line_select_all_cb,
     line_delete_cb,
     line_delete_last_cb,
     line_delete_all_cb,
     line_change_label_cb,
     line_label_visibility_cb,
     "Line's opacity has been updated successfully!",
     "All Lines have been selected successfully.",
     "All Lines have been deleted successfully.",
     "Couldn't find any Line!",
     true,
     line_point_color_cb,
     "Point Color",
     [](vtkAbstractWidget* x) -> std::vector<vtkProperty*> {
       return {line_of(x)->Representation->GetEndPointProperty(),
               line_of(x)->Representation->GetEndPoint2Property()};
     }},
};

// Lists the labels in the manager's order, read from the first view's widget. The strings are
// copies, so a list taken before a deletion can still be compared after the markups are gone.
std::vector<std::string> labels_of(const Kind& kind, fvkMainWindow& main) {
  std::vector<std::string> labels;
  for (fvkMarkupGroup* group : kind.markups(main))
    labels.push_back(kind.label(group->Widgets[0]));
  return labels;
}

// The value dialog's slider.
Fl_Slider& value_slider(Fle_Dialog& dialog) {
  // The dialog must contain a Fle_FloatInputSlider: first_widget_of gives null without one, and
  // the result is dereferenced at once.
  return *first_widget_of<Fle_FloatInputSlider>(&dialog)->slider;
}
void move_slider(Fle_Dialog& dialog, double value) {
  Fl_Slider& slider = value_slider(dialog);
  slider.value(value);
  // Setting value() on an FLTK widget does not run its callback, so it is called here as a drag by
  // the user would do; without it the dialog would not learn of the new value.
  slider.do_callback();
}

using MarkupCommands = MarkupCommandTest;

TEST_F(MarkupCommands, WithNoMarkupOfTheKindTheCommandsSayInsteadOfOpeningDialogs) {
  ModalWatchdog watchdog(90);  // only against a hang: sanitizer builds are slow
  // Armed once for the whole loop. If no dialog opens, the flag stays false to the end, and that
  // is what the last check reads.
  answer_next(Answer::cancel); // a dialog that opens is answered, and seen
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string none = std::string("Couldn't find any ") + kind.name + "!";
    for (Fl_Callback* command : {kind.opacity, kind.delete_last, kind.delete_all}) {
      // The expected text is the same for the three commands, so a message left by the previous
      // one would hide a command that says nothing.
      clear_message();
      pick(command);
      EXPECT_EQ(message(), none);
    }
    clear_message();
    pick_popup(kind.tree_category, false, "Select All");
    EXPECT_EQ(message(), none);

    // Visibility off: the fiducials switch on the empty list; the others
    // keep the mark a new markup starts with.
    ASSERT_TRUE(mark(kind.visibility));
    // pick() itself flips the check mark off before the command runs. For a ruler the mark must be
    // on again afterwards, so the command has to restore it; for a fiducial it stays off.
    pick(kind.visibility);
    EXPECT_EQ(message(), kind.empty_visibility_message);
    EXPECT_EQ(mark(kind.visibility), kind.empty_visibility_mark);
  }
  EXPECT_FALSE(answered() || watchdog.fired()) << "a dialog opened with nothing to act on";
}

// The markups of one kind stay in the window while the next kind is tested. That does no harm,
// since each kind has its own manager and its commands are checked against its own two markups.
TEST_F(MarkupCommands, TogglesAndSelectAllActOnTheSelectedMarkupsInEveryView) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    fvkMarkupGroup* first = kind.add(*main, 0);
    fvkMarkupGroup* second = kind.add(*main, 20);
    // With the first markup left unselected, the checks below can tell a command on the selection
    // from one on the whole list.
    kind.select_only(*main, second);
    pick(kind.visibility); // marked at start: now off
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(first->Widgets[i]->GetEnabled()) << "view " << i;
      EXPECT_FALSE(second->Widgets[i]->GetEnabled()) << "view " << i;
    }
    pick(kind.visibility);
    EXPECT_TRUE(second->Widgets[3]->GetEnabled());

    // The value label comes back in the form it was made with.
    const std::string format = kind.value_format(second->Widgets[1]);
    pick_popup(kind.tree_category, false, "Label Text Visibility");
    pick_popup(kind.tree_category, false, "Label Text Visibility");
    EXPECT_EQ(kind.value_format(second->Widgets[1]), format);

    // Adds the first markup to the selection, so the visibility entry picked next must hide both,
    // not just the second.
    pick_popup(kind.tree_category, false, "Select All");
    EXPECT_EQ(message(), kind.all_selected);
    pick_popup(kind.tree_category, true, "Visibility"); // category table: now off
    for (fvkMarkupGroup* group : {first, second})
      for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(group->Widgets[i]->GetEnabled());
  }
}

TEST_F(MarkupCommands, OpacityStartsFromTheFirstMarkupChangesTheSelectedAndCancelRestores) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    fvkMarkupGroup* first = kind.add(*main, 0);
    fvkMarkupGroup* second = kind.add(*main, 20);
    fvkMarkupGroup* third = kind.add(*main, 40);
    // The first markup made 40 % opaque while it alone was selected.
    kind.select_only(*main, first);
    // The answer is armed before the command is picked, because pick() comes back only when the
    // modal dialog has closed; the polling timer runs inside the dialog's event loop.
    answer_next(Answer::ok, [](Fle_Dialog& d) { move_slider(d, 0.4); });
    pick(kind.opacity);
    ASSERT_TRUE(answered());
    EXPECT_EQ(message(), kind.opacity_message);

    kind.select_only(*main, second);
    double start = -1;
    // Removes the success message of the first dialog; otherwise the check that Cancel posts
    // nothing would read the old text.
    clear_message();
    answer_next(Answer::cancel, [&](Fle_Dialog& d) {
      start = value_slider(d).value();
      move_slider(d, 0.3);
      // Runs while the dialog is still open, before Cancel is clicked, so it sees the live preview
      // and not a final result.
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(kind.point_opacity(second->Widgets[i]), 0.3, 1e-9) << "live, view " << i;
        EXPECT_NEAR(kind.label_opacity(second->Widgets[i]), 0.3, 1e-9) << "live, view " << i;
      }
    });
    pick(kind.opacity);
    ASSERT_TRUE(answered());
    EXPECT_NEAR(start, 0.4, 1e-9) << "the dialog starts from the first markup";
    EXPECT_EQ(message(), "") << "Cancel posts nothing";
    for (std::size_t i = 0; i < 4; ++i) {
      // The three markups end at different stages: the first keeps its 0.4, the second went from
      // 1.0 to 0.3 and must return to 1.0 rather than to the dialog's start of 0.4, and the third
      // never left 1.0.
      EXPECT_NEAR(kind.point_opacity(first->Widgets[i]), 0.4, 1e-9) << "view " << i;
      EXPECT_NEAR(kind.point_opacity(second->Widgets[i]), 1.0, 1e-9) << "restored, view " << i;
      EXPECT_NEAR(kind.label_opacity(second->Widgets[i]), 1.0, 1e-9) << "restored, view " << i;
      EXPECT_NEAR(kind.point_opacity(third->Widgets[i]), 1.0, 1e-9) << "not selected, view " << i;
    }
  }
}

TEST_F(MarkupCommands, ColourDialogsStartFromTheFirstMarkupAndPaintTheSelected) {
  ModalWatchdog watchdog(90); // only against a hang: sanitizer builds are slow
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    fvkMarkupGroup* first = kind.add(*main, 0);
    fvkMarkupGroup* second = kind.add(*main, 20);
    // Colours one part in one view, just enough to tell the first markup from the selected one as
    // the source of the dialog's starting colour.
    kind.color_parts(first->Widgets[0]).front()->SetColor(0.25, 0.5, 0.75);
    kind.select_only(*main, second);
    // Sized to three beforehand because GetColor writes red, green and blue straight through
    // data().
    std::vector<double> before(3);
    kind.color_parts(second->Widgets[0]).front()->GetColor(before.data());

    // Cancel paints nothing.
    answer_next(Answer::cancel,
                [](Fle_Dialog& d) { first_widget_of<Fle_ColorChooser>(&d)->rgb(0, 0, 0); });
    pick(kind.color);
    ASSERT_TRUE(answered());
    std::vector<double> now(3);
    // Reads another view and the last part, while the colour before came from the first view's
    // front part. The comparison therefore also relies on a new markup having one colour in all
    // its parts and views.
    kind.color_parts(second->Widgets[2]).back()->GetColor(now.data());
    EXPECT_EQ(now, before);

    std::string title;
    std::vector<double> start;
    answer_next(Answer::ok, [&](Fle_Dialog& d) {
      title = d.label();
      Fle_ColorChooser* chooser = first_widget_of<Fle_ColorChooser>(&d);
      start = {chooser->r(), chooser->g(), chooser->b()};
      chooser->rgb(0.1, 0.9, 0.2);
    });
    pick(kind.color);
    ASSERT_TRUE(answered());
    EXPECT_EQ(title, kind.color_title);
    EXPECT_EQ(start, (std::vector<double>{0.25, 0.5, 0.75})) << "not the first markup's colour";
    for (std::size_t i = 0; i < 4; ++i)
      for (vtkProperty* part : kind.color_parts(second->Widgets[i])) {
        // Copied into vectors for the comparison, since two plain arrays would be compared by
        // address.
        double rgb[3];
        part->GetColor(rgb);
        EXPECT_EQ(std::vector<double>(rgb, rgb + 3), (std::vector<double>{0.1, 0.9, 0.2}))
            << "view " << i;
      }
    double untouched[3];
    // Taken from a view that the test did not colour itself, so a new colour here could only come
    // from the command.
    kind.color_parts(first->Widgets[1]).back()->GetColor(untouched);
    EXPECT_NE(std::vector<double>(untouched, untouched + 3), (std::vector<double>{0.1, 0.9, 0.2}))
        << "a markup not selected was painted";
  }
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(MarkupCommands, EachColourDialogIsTitledAfterThePartItPaints) {
  ModalWatchdog watchdog(90);
  // The colour dialogs start from an existing markup, so there has to be one of each kind before
  // the first command runs.
  for (const Kind& kind : kinds)
    kind.add(*main, 0);
  // Three parts for each of three kinds. Fiducials are left out here; the title of their point
  // colour dialog is checked through the table of kinds.
  const struct {
    Fl_Callback* command;
    const char* title;
  } dialogs[] = {
      {ruler_point_color_cb, "Point Color"},      {ruler_line_color_cb, "Line Color"},
      {ruler_label_color_cb, "Label Text Color"}, {angle_point_color_cb, "Point Color"},
      {angle_line_color_cb, "Line Color"},        {angle_label_color_cb, "Label Text Color"},
      {line_point_color_cb, "Point Color"},       {line_line_color_cb, "Line Color"},
      {line_label_color_cb, "Label Text Color"},
  };
  for (const auto& dialog : dialogs) {
    std::string title;
    // The title is copied into a string while the dialog exists, as label() returns a pointer that
    // need not outlive it. Cancel leaves the markups unpainted.
    answer_next(Answer::cancel, [&](Fle_Dialog& d) { title = d.label(); });
    pick(dialog.command);
    ASSERT_TRUE(answered());
    EXPECT_EQ(title, dialog.title);
  }
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(MarkupCommands, DeletingAsksFirstAndForgetsTheClickedMarkup) {
  ModalWatchdog watchdog(90); // only against a hang: sanitizer builds are slow
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (double d : {0.0, 20.0, 40.0, 60.0})
      kind.add(*main, d);
    // Four labels, so that the last, a middle and the remaining markups can be told apart by their
    // index in this list.
    const std::vector<std::string> before = labels_of(kind, *main);

    answer_next(Answer::cancel);
    pick(kind.delete_last);
    ASSERT_TRUE(answered());
    EXPECT_EQ(labels_of(kind, *main), before) << "No deletes nothing";

    answer_next(Answer::ok);
    pick(kind.delete_last);
    // Of four markups the one at index 3 is the last, so the first three must remain in their old
    // order.
    EXPECT_EQ(labels_of(kind, *main), (std::vector<std::string>{before[0], before[1], before[2]}));
    EXPECT_EQ(message(), before[3] + " has been deleted successfully.");

    // Delete, from the popup of the item clicked in the tree.
    main->ClickedCategory = kind.category;
    // Sets what a click in the tree would leave behind. The second of the three remaining markups
    // is chosen, so that deleting the last one by mistake would show: indexes 0 and 2 must be
    // left.
    main->ClickedLabel = before[1];
    answer_next(Answer::ok);
    pick_popup(kind.tree_category, false, "Delete");
    EXPECT_EQ(labels_of(kind, *main), (std::vector<std::string>{before[0], before[2]}));
    EXPECT_EQ(message(), before[1] + " has been deleted successfully.");
    EXPECT_EQ(main->ClickedLabel, "") << "the deleted markup is still the clicked one";
    // Nothing clicked now: Delete does nothing, without asking.
    pick_popup(kind.tree_category, false, "Delete");
    // No answer is waiting at this point, so a dialog opened by mistake would stay until the
    // watchdog ends it, and the final check would fail.
    EXPECT_EQ(kind.markups(*main).size(), 2u);

    answer_next(Answer::ok);
    // Two markups are left by now, so this also shows that the command removes more than one.
    pick(kind.delete_all);
    EXPECT_TRUE(kind.markups(*main).empty());
    EXPECT_EQ(message(), kind.all_deleted);
  }
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(MarkupCommands, ChangeLabelKeepsTheNumberAndActsOnlyOnTheClickedMarkupOfTheKind) {
  ModalWatchdog watchdog(90); // only against a hang: sanitizer builds are slow
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (double d : {0.0, 20.0, 40.0})
      kind.add(*main, d);
    // The third markup, whose label must begin with 2 because the numbers start at 0.
    fvkMarkupGroup* target = kind.markups(*main)[2];
    const std::string old_label = kind.label(target->Widgets[0]);
    ASSERT_EQ(old_label.substr(0, 2), "2 ");

    // The last click was on a volume of that name: nothing happens.
    main->ClickedCategory = "Volume";
    // The label matches the target and only the category differs, so a command that looked at the
    // label alone would rename the markup.
    main->ClickedLabel = old_label;
    pick(kind.change_label);
    EXPECT_EQ(kind.label(target->Widgets[0]), old_label);

    // The label is still the one set above; correcting the category is enough to make the markup
    // the clicked one.
    main->ClickedCategory = kind.category;
    std::string shown;
    answer_next(Answer::ok, [&](Fle_Dialog& d) {
      Fl_Input* field = first_widget_of<Fl_Input>(&d);
      shown = field->value();
      field->value("Apex");
    });
    pick(kind.change_label);
    ASSERT_TRUE(answered());
    // The field offers the text without its number, for example "R" for a ruler, so the user
    // cannot edit the number away.
    EXPECT_EQ(shown, std::string(kind.name).substr(0, 1));
    // The command must put the number back in front of the typed text, and do so in the widget of
    // each view.
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(kind.label(target->Widgets[i]), "2 Apex") << "view " << i;
    EXPECT_EQ(message(), "2 Apex has been updated successfully.");
    EXPECT_EQ(main->ClickedLabel, "2 Apex") << "the click follows the renamed markup";

    // The value label keeps one form: the one a new markup gets, also
    // after its visibility is switched off and on again.
    const std::string format = kind.value_format(target->Widgets[0]);
    // Fiducials have no value label and are passed over here.
    if (!format.empty()) {
      kind.select_only(*main, target);
      pick_popup(kind.tree_category, false, "Label Text Visibility");
      pick_popup(kind.tree_category, false, "Label Text Visibility");
      EXPECT_EQ(kind.value_format(target->Widgets[3]), format);
      // Position 0 means that the format begins with the new label, so the renaming reached the
      // value label and not just the stored name.
      EXPECT_EQ(format.find("2 Apex :"), 0u) << format;
    }
  }
  EXPECT_FALSE(watchdog.fired());
}

} // namespace

namespace {

// A fiducial still waiting for its click has no seed to read: the dialogs
// start from the first placed one, and with none placed say so.
TEST_F(MarkupCommands, FiducialDialogsStartFromTheFirstPlacedFiducial) {
  ModalWatchdog watchdog(90); // only against a hang: sanitizer builds are slow
  const Kind& fiducial = kinds[0];
  // Left waiting on purpose: the manager's list is no longer empty, yet there is nothing to start
  // a dialog from, and the command has to treat it like an empty list.
  main->FiducialManager->CreateMarkup();
  pick(fiducial_label_size_cb);
  EXPECT_EQ(message(), "Couldn't find any Fiducial!");

  // Second in the manager's list but the first with a seed, so the dialogs must skip the waiting
  // one and start from here.
  fvkMarkupGroup* placed = fiducial.add(*main, 10);
  fvkMarkupGroup* other = fiducial.add(*main, 20);
  // The markup that is read and the markup that is changed are different ones, which keeps the two
  // roles apart in the checks.
  fiducial.select_only(*main, other);
  double start = 0;
  answer_next(Answer::ok, [&](Fle_Dialog& d) {
    start = value_slider(d).value();
    move_slider(d, 3);
  });
  pick(fiducial_label_size_cb);
  ASSERT_TRUE(answered());
  // Can be read after the dialog has closed because this fiducial is not selected and its scale
  // must not have moved.
  EXPECT_DOUBLE_EQ(start, seed_of(placed->Widgets[0])->GetLabelTextScale()[0]);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(seed_of(other->Widgets[i])->GetLabelTextScale()[1], 3) << "view " << i;
    EXPECT_NE(seed_of(placed->Widgets[i])->GetLabelTextScale()[1], 3) << "view " << i;
  }
  EXPECT_EQ(message(), "Fiducial's label text has been updated with new size successfully!");

  answer_next(Answer::ok, [&](Fle_Dialog& d) {
    start = value_slider(d).value();
    move_slider(d, 4);
  });
  pick(fiducial_point_size_cb);
  ASSERT_TRUE(answered());
  // The same radius is found again on the unselected fiducial below, so the dialog started from
  // its size, and the slider's value is used as the radius: moving it to 4 gives a sphere of
  // radius 4.
  EXPECT_DOUBLE_EQ(start, 1.2);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(other->Get<fvkFiducialWidget>(i)->Sphere->GetRadius(), 4);
    EXPECT_DOUBLE_EQ(placed->Get<fvkFiducialWidget>(i)->Sphere->GetRadius(), 1.2);
  }
  EXPECT_FALSE(watchdog.fired());
}

} // namespace
