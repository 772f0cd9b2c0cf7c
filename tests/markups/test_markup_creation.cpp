// Markups made through the MARKUPS commands on a real CT: fiducials by a
// click in each view, by the crosshair and at its centre; lines from typed
// end points and from two fiducials picked one after the other.
#include "fvkAxes3D.h"
#include "fvkFiducialCommands.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineCommands.h"
#include "fvkLineWidgetManager.h"
#include "fvkMenuMarks.h"
#include "fvkResliceImageViewer.h"
#include "fvkVolume.h"

#include "TestData.h"
#include "VolumeHits.h"

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkLineRepresentation.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>

#include <FL/Fl_Spinner.H>

#include <cmath>
#include <cstdio>

// Last: it brings in the tree header, and with it Xlib.
#include "MarkupCommandKit.h"

using namespace TVX;
using namespace TVX::testing;

namespace {

// Runs the menu commands that create markups and checks the groups they leave in the fiducial and
// line managers, the widgets' world positions and the message shown to the user. The fiducial
// tests first import a CT through show_ct, which activates it and waits until the views can draw;
// the line tests work without one. A command goes through pick, and a mouse click is then sent to
// a view's interactor where the command waits for a position. Position i in a group's widgets
// belongs to the same view as position i in views(). Where a command opens a dialog, answer_next
// has to be set before pick, and answered() is checked straight after it.
const char* const creation_ct_folder = "dicom/philips_ct_ax8";

class MarkupCreation : public MarkupCommandTest {
protected:
  // The CT imported as the user's import leaves it: selected, in the slice
  // views and the volume view, every view ready to draw.
  fvkVolume* show_ct() {
    // A failed import returns null before anything is activated, so each caller asserts on the
    // result before it touches the views.
    fvkVolume* ct = main->VolumeWindow->AddDicomVolume("ct", test_data_path(creation_ct_folder));
    if (!ct)
      return nullptr;
    main->ActivateImportedVolume(ct);
    // Ready means that no view reports otherwise. A window of another class gives null from
    // SafeDownCast and is passed over, so it cannot hold up the wait.
    const auto ready = [&] {
      for (vtkFlRenderWindowInteractor* view : views()) {
        auto* window = vtkGenericOpenGLRenderWindow::SafeDownCast(view->GetRenderWindow());
        if (window && !window->GetReadyForRendering())
          return false;
      }
      return true;
    };
    // The first wait is short. If a view is still not ready after it, every view is flushed once
    // to push its pending drawing through, and the longer wait follows.
    if (!run_until(ready, 1))
      for (vtkFlRenderWindowInteractor* view : views())
        view->flush();
    // A timeout here is recorded as a failure but does not stop the function, so the volume is
    // still returned and the test goes on.
    EXPECT_TRUE(run_until(ready, 10));
    return ct;
  }
  // Sagittal, coronal, axial, volume: the markup views' order.
  std::vector<vtkFlRenderWindowInteractor*> views() const {
    // The order is relied on elsewhere: views()[2] is used as the axial view and views().back() as
    // the volume view, so a reordering would send clicks to the wrong view.
    fvkSliceViews& slices = *main->SliceViews;
    return {slices.Sagittal->Interactor, slices.Coronal->Interactor, slices.Axial->Interactor,
            main->VolumeWindow->Interactor};
  }
  void cursor_centre(double centre[3]) const {
    main->SliceViews->Sagittal->Viewer->GetResliceCursor()->GetCenter(centre);
  }
};

void click(vtkFlRenderWindowInteractor& view, int x, int y) {
  // All three events carry the same pixel, so the press and release form a click with no drag
  // between them.
  send_mouse(view, FL_MOVE, x, y);
  send_mouse(view, FL_PUSH, x, y);
  send_mouse(view, FL_RELEASE, x, y);
}

// The representation is used without a check, and it is null until a fiducial has been placed.
// Call this only once the fiducial is known to have its point.
void seed_position(fvkMarkupGroup* group, std::size_t view, double p[3]) {
  group->Get<fvkFiducialWidget>(view)->GetHandleRepresentation()->GetWorldPosition(p);
}

TEST_F(MarkupCreation, AFiducialIsPlacedByAClickInEachViewAndShownInAllFour) {
  OMBRELIS_REQUIRE_DATA(creation_ct_folder);
  ASSERT_NE(show_ct(), nullptr);
  const std::vector<vtkFlRenderWindowInteractor*> targets = views();
  // Held by reference, so size() and back() below follow the manager's list as each request adds
  // to it.
  std::vector<fvkMarkupGroup*>& fiducials = main->FiducialManager->Markups;
  vtkFlRenderWindowInteractor& volume_view = *targets.back();
  // The volume view takes a point only where the CT is drawn.
  const std::array<int, 2> on_ct =
      volume_hits(main->VolumeWindow->Renderer, volume_view.w(), volume_view.h(), 1)[0];
  // v is also the number of fiducials already placed, which is why the expected list size is v + 1
  // and the expected label number is v.
  for (std::size_t v = 0; v < targets.size(); ++v) {
    SCOPED_TRACE(v);
    pick(fiducial_create_cb);
    EXPECT_EQ(message(), "Use Left Mouse Button to Create-and-Place Fiducial.");
    // The group joins the list at the request, before any click. In the first pass the size is
    // already 1 although nothing has been placed.
    ASSERT_EQ(fiducials.size(), v + 1);
    vtkFlRenderWindowInteractor& view = *targets[v];
    // Each away from the fiducials placed before, whose seeds a click
    // would take for a drag.
    const int shift = 15 * static_cast<int>(v);
    // Only one click goes to the volume view, so its single hit point needs no shift. In the slice
    // views the point moves along a diagonal: for v = 2 the shift is 30, giving x = w / 2 - 60 and
    // y = h / 2 + 50.
    if (&view == &volume_view)
      click(view, on_ct[0], on_ct[1]);
    else
      click(view, view.w() / 2 - 30 - shift, view.h() / 2 + 20 + shift);
    fvkMarkupGroup* placed = fiducials.back();
    double first[3];
    // Must be fatal: seed_position would otherwise dereference a null representation.
    ASSERT_NE(placed->Get<fvkFiducialWidget>(0)->GetHandleRepresentation(), nullptr)
        << "the click placed nothing";
    seed_position(placed, 0, first);
    // One click in one view has to give the same world point to the widgets of the other three, so
    // each is compared by distance with the widget of view 0.
    for (std::size_t i = 1; i < 4; ++i) {
      double p[3];
      ASSERT_NE(placed->Get<fvkFiducialWidget>(i)->GetHandleRepresentation(), nullptr) << i;
      seed_position(placed, i, p);
      EXPECT_LT(std::hypot(p[0] - first[0], p[1] - first[1], p[2] - first[2]), 1e-6) << i;
    }
    EXPECT_EQ(placed->Get<fvkFiducialWidget>(0)->Label, std::to_string(v) + " F");
  }
  // Making fiducials by click leaves the dragable, visibility and label marks of the menu on.
  EXPECT_TRUE(mark(fiducial_dragable_cb) && mark(fiducial_visibility_cb) &&
              mark(fiducial_label_visibility_cb));
}

TEST_F(MarkupCreation, ARepeatedRequestReplacesTheWaitingFiducialAndOneClickPlacesOne) {
  OMBRELIS_REQUIRE_DATA(creation_ct_folder);
  ASSERT_NE(show_ct(), nullptr);
  std::vector<fvkMarkupGroup*>& fiducials = main->FiducialManager->Markups;
  vtkFlRenderWindowInteractor& axial = *views()[2];
  // Each request replaces the fiducial still waiting from the one before. The label checked below
  // is "0 F" and not "2 F", so a replaced fiducial does not use up a number.
  for (int request = 0; request < 3; ++request)
    pick(fiducial_create_cb);
  ASSERT_EQ(fiducials.size(), 1u) << "one fiducial waits, whatever the number of requests";
  click(axial, axial.w() / 2 - 30, axial.h() / 2 + 20);
  ASSERT_EQ(fiducials.size(), 1u);
  ASSERT_NE(main->FiducialManager->GetFirstWidget(fiducials[0])->GetHandleRepresentation(), nullptr);
  EXPECT_EQ(main->FiducialManager->GetFirstWidget(fiducials[0])->Label, "0 F");

  // A later click elsewhere places nothing: no request is left waiting.
  click(axial, axial.w() / 2 + 40, axial.h() / 2 - 40);
  EXPECT_EQ(fiducials.size(), 1u);

  // Requests after a placed one: the placed fiducial stays, the next is 1.
  pick(fiducial_create_cb);
  // The second request again replaces only the waiting fiducial. The placed "0 F" is kept, so the
  // single click that follows brings the list to two.
  pick(fiducial_create_cb);
  click(axial, axial.w() / 2 + 40, axial.h() / 2 - 40);
  ASSERT_EQ(fiducials.size(), 2u);
  EXPECT_EQ(main->FiducialManager->GetFirstWidget(fiducials[1])->Label, "1 F");
  EXPECT_NE(main->FiducialManager->GetFirstWidget(fiducials[1])->GetHandleRepresentation(), nullptr);
}

// Goes through the states in order: no volume, a volume with the crosshair never shown, the mode
// on, and the mode off again. Each step depends on the state left by the one before.
TEST_F(MarkupCreation, TheCrosshairModeShowsTheCrosshairWhereFixedFiducialsAreMade) {
  OMBRELIS_REQUIRE_DATA(creation_ct_folder);
  pick(fiducial_crosshair_mode_cb);
  EXPECT_EQ(message(), "Could not find any volume!");
  EXPECT_FALSE(mark(fiducial_crosshair_mode_cb)) << "the mode stayed on without a volume";
  pick(fiducial_create_at_crosshair_cb);
  EXPECT_EQ(message(), "Could not find any volume!");

  fvkVolume* ct = show_ct();
  ASSERT_NE(ct, nullptr);
  fvkAxes3D& crosshair = *main->VolumeWindow->Crosshair;
  // Never shown yet: its actors are visible but in no scene.
  pick(fiducial_create_at_crosshair_cb);
  EXPECT_EQ(message(), "Crosshair must be turned on to create fiducial!");
  EXPECT_TRUE(main->FiducialManager->Markups.empty());

  pick(fiducial_crosshair_mode_cb);
  ASSERT_TRUE(mark(fiducial_crosshair_mode_cb));
  // Turning the mode on also switches the slice views to oblique and ticks their own crosshair
  // entry, so the point can be seen in the slices too.
  EXPECT_EQ(main->SliceViews->Oblique, 1);
  const int slice_crosshair = main->menu_bar->find_index(menu_path::slice_crosshair);
  ASSERT_GE(slice_crosshair, 0);
  EXPECT_TRUE(main->menu_bar->menu()[slice_crosshair].value());
  EXPECT_TRUE(main->VolumeWindow->Renderer->HasViewProp(crosshair.XAxis));
  double size[3], centre[3];
  ct->GetBoundsSize(size);
  // The arm is the diagonal of the volume's bounds divided by 1.7. Bounds of 300 by 400 by 0 would
  // give 500 / 1.7, about 294.1.
  EXPECT_NEAR(crosshair.AxisLength[2],
              std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]) / 1.7, 1e-6);
  cursor_centre(centre);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(crosshair.Position[i], centre[i], 1e-6);
  // The mode clears the dragable mark, which the message after creation also tells the user.
  EXPECT_FALSE(mark(fiducial_dragable_cb));
  // The instruction names the key the menu gives Create At Crosshair Center.
  const int create_at = main->menu_bar->find_index(fiducial_create_at_crosshair_cb);
  EXPECT_EQ(main->menu_bar->menu()[create_at].shortcut(), FL_SHIFT | 'a');
  EXPECT_NE(message().find("'Shift + a'"), std::string::npos) << message();

  pick(fiducial_create_at_crosshair_cb);
  ASSERT_EQ(main->FiducialManager->Markups.size(), 1u);
  fvkMarkupGroup* made = main->FiducialManager->Markups[0];
  // The text is built from the centre read before the command ran and compared whole, so the
  // message must show that same point to the six decimals of %f.
  char expected[256];
  std::snprintf(
      expected, sizeof expected,
      "A new point has been created at (%f, %f, %f). (Note: dragable has been turned off.)",
      centre[0], centre[1], centre[2]);
  EXPECT_EQ(message(), expected);
  for (std::size_t i = 0; i < 4; ++i) {
    double p[3];
    seed_position(made, i, p);
    EXPECT_LT(std::hypot(p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]), 1e-6) << i;
    EXPECT_FALSE(made->Widgets[i]->GetProcessEvents()) << "a crosshair fiducial can be dragged";
  }

  // The same command is a toggle. Turning it off takes the crosshair's actors out of the scene but
  // leaves the fiducial already made, as the final size of 1 shows.
  pick(fiducial_crosshair_mode_cb);
  EXPECT_EQ(message(), "Fiducial creation using crosshair has been turned off.");
  EXPECT_FALSE(main->VolumeWindow->Renderer->HasViewProp(crosshair.XAxis));
  pick(fiducial_create_at_crosshair_cb);
  EXPECT_EQ(message(), "Crosshair must be turned on to create fiducial!");
  EXPECT_EQ(main->FiducialManager->Markups.size(), 1u);
}

TEST_F(MarkupCreation, ALineGoesBetweenTheTypedEndPoints) {
  ModalWatchdog watchdog(90); // only against a hang: sanitizer builds are slow
  // Cancelling comes first, while the list is empty, so a line made in spite of the cancel would
  // show at once.
  answer_next(Answer::cancel);
  pick(line_create_cb);
  ASSERT_TRUE(answered());
  EXPECT_TRUE(main->LineManager->Markups.empty());

  // The first three values are one end and the last three the other. All six differ, so swapped
  // ends or axes would fail the comparison.
  const double typed[6] = {10.5, -20, 30, 40, 50.25, -60};
  // The callback fills the dialog in before it is accepted. ASSERT_EQ inside it leaves only the
  // callback, not the test.
  answer_next(Answer::ok, [&](Fle_Dialog& dialog) {
    const std::vector<Fl_Spinner*> spinners = all_of<Fl_Spinner>(&dialog);
    ASSERT_EQ(spinners.size(), 6u);
    // The dialog offers a line 100 long along y from the origin.
    const double offered[6] = {0, 0, 0, 0, 100, 0};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(spinners[i]->value(), offered[i]) << i;
      spinners[i]->value(typed[i]);
    }
  });
  pick(line_create_cb);
  ASSERT_TRUE(answered());
  ASSERT_EQ(main->LineManager->Markups.size(), 1u);
  fvkMarkupGroup* line = main->LineManager->Markups[0];
  for (std::size_t i = 0; i < 4; ++i) {
    vtkLineRepresentation* representation = line->Get<fvkLineWidget>(i)->Representation;
    double p1[3], p2[3];
    representation->GetPoint1WorldPosition(p1);
    representation->GetPoint2WorldPosition(p2);
    // typed[3 + k] is the second end: for k = 1, p1 is compared with typed[1] = -20 and p2 with
    // typed[4] = 50.25.
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(p1[k], typed[k]) << "view " << i;
      EXPECT_DOUBLE_EQ(p2[k], typed[3 + k]) << "view " << i;
    }
    EXPECT_TRUE(line->Widgets[i]->GetProcessEvents()) << "a typed line can be dragged";
  }
  // The trailing space belongs to a line's label, whereas a clicked fiducial's label such as "0 F"
  // has none.
  EXPECT_EQ(line->Get<fvkLineWidget>(0)->Label, "0 L ");
  EXPECT_TRUE(mark(line_visibility_cb) && mark(line_dragable_cb));
  EXPECT_EQ(message(), "Line has been created successfully.");
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(MarkupCreation, PickingTwoFiducialsNeedsOneAndDeleteAllEndsThePick) {
  ModalWatchdog watchdog(90); // only against a hang: sanitizer builds are slow
  // With no fiducial to choose from, the command must refuse and leave the pick off.
  pick(line_create_between_fiducials_cb);
  EXPECT_EQ(message(), "Couldn't find any Fiducial!");
  EXPECT_FALSE(main->LineManager->PickFiducials);

  const double a[3] = {0, 0, 0}, b[3] = {0, 50, 0};
  // These markups are made directly through the managers, so no click or dialog is needed. The
  // fiducial lets the pick start, and the line gives the delete command something to remove.
  main->FiducialManager->CreateMarkupAt(a);
  main->LineManager->CreateMarkupAt(a, b);
  pick(line_create_between_fiducials_cb);
  EXPECT_TRUE(main->LineManager->PickFiducials);
  EXPECT_EQ(
      message(),
      "Use Left Mouse Button to select two Fiducials (on tree items) to Create-and-Place Line.");
  main->LineManager->AddPickedPoint(a); // the first fiducial clicked in the tree
  // One point is now held, and a second would complete the line. Deleting at this moment tests the
  // half-finished pick.
  ASSERT_EQ(main->LineManager->PickCount, 1);

  answer_next(Answer::ok);
  pick(line_delete_all_cb);
  ASSERT_TRUE(answered());
  EXPECT_TRUE(main->LineManager->Markups.empty());
  // Both the flag and the count must be cleared. A count left at 1 could pair the old point with
  // the first fiducial of the next pick.
  EXPECT_FALSE(main->LineManager->PickFiducials);
  EXPECT_EQ(main->LineManager->PickCount, 0);
  EXPECT_FALSE(watchdog.fired());
}

} // namespace
