// Markup numbering, labels, lookup and the bulk operations of the four
// managers, over views that are never shown: the widgets are made and
// enabled, nothing is drawn (but where a case counts frames).
#include "fvkAngleWidget3DManager.h"
#include "fvkCellPicker.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMarkupHost.h"
#include "fvkMarkupText.h"
#include "FrameCount.h"
#include "HiddenViews.h"

#include <vtkAngleRepresentation3D.h>
#include <vtkDistanceRepresentation3D.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkLineRepresentation.h>
#include <vtkNew.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSeedRepresentation.h>
#include <vtkWeakPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace TVX;

namespace {

// Checks the helpers for label formats, picking and crosshair size by themselves, then the life of
// markups in the ruler, angle, line and fiducial managers. A manager is first given its views;
// each creation then makes a group with one widget per view and takes its number from the
// manager's Count. Labels, visibility and dragging are changed through the manager, which passes
// them on to the widgets of the group. The last test builds its own windows, because it counts the
// frames drawn while managers are destroyed.
TEST(MarkupText, PercentSignsAreDoubledSoTheLabelShowsAsTyped) {
  struct Case {
    const char *label, *escaped;
  } cases[] = {{"", ""}, {"1 R ", "1 R "}, {"50%", "50%%"}, {"%d%s", "%%d%%s"}, {"%%", "%%%%"}};
  // Each percent sign is doubled whatever follows it, so "%%" becomes four signs and is not taken
  // as already escaped.
  for (const Case& c : cases)
    EXPECT_EQ(double_percent_signs(c.label), c.escaped) << c.label;

  // The format printed with a value gives back the label as typed.
  char text[64];
  // The ruler format pads the value on the left to six characters with one decimal: 12.34 becomes
  // "  12.3".
  std::snprintf(text, sizeof text, ruler_label_format("5% R ").c_str(), 12.34);
  EXPECT_STREQ(text, "5% R :  12.3 mm");
  // The angle format pads on the right to seven characters, so 90.0 is followed by three spaces.
  // Without the doubling, "%s" in the label would make snprintf read the number as a string
  // pointer.
  std::snprintf(text, sizeof text, angle_label_format("%s").c_str(), 90.0);
  EXPECT_STREQ(text, "%s:90.0   ");
  std::snprintf(text, sizeof text, line_label_format("a%").c_str(), 1.5);
  EXPECT_STREQ(text, "a%:1.50    mm");
}

TEST(CellPicker, TheCandidateNearestTheEyeWinsAndATieKeepsTheFirst) {
  // With the eye at z = 100, points at z = 60 and z = 75 are 40 and 25 away, so the second one
  // wins. In the tie all three points are exactly 5 away, by the 3-4-5 triangle or straight along
  // z, and the lowest index is kept. An empty list gives -1.
  const double eye[3] = {0, 0, 100};
  using Points = std::vector<std::array<double, 3>>;
  struct Case {
    const char* what;
    Points candidates;
    int expected;
  } cases[] = {
      {"two hits, the second nearer", {{0, 0, 60}, {0, 0, 75}}, 1},
      {"two hits, the first nearer", {{0, 0, 75}, {0, 0, 60}}, 0},
      {"a tie", {{3, 4, 100}, {0, 0, 105}, {4, 3, 100}}, 0},
      {"a miss", {}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nearest_candidate(c.candidates, eye), c.expected) << c.what;
}

TEST(MarkupCrosshair, ArmsAreTheBoundsDiagonalOver1Point7Or100WithoutAVolume) {
  // Worked sizes: 170 / 1.7 is 100, and a 30 by 40 flat box has a diagonal of 50, giving about
  // 29.4. A size of zero gives arms of length 0; only a null pointer, meaning no volume, gives the
  // fixed 100.
  const double line[3] = {170, 0, 0}, flat[3] = {30, 40, 0}, none[3] = {0, 0, 0};
  EXPECT_DOUBLE_EQ(markup_crosshair_arm_length(line), 100);
  EXPECT_DOUBLE_EQ(markup_crosshair_arm_length(flat), 50 / 1.7);
  EXPECT_DOUBLE_EQ(markup_crosshair_arm_length(none), 0);
  EXPECT_DOUBLE_EQ(markup_crosshair_arm_length(nullptr), 100);
}

using TVX::testing::FrameCount;
using TVX::testing::HiddenViews;

using MarkupNumbering = HiddenViews;

TEST_F(MarkupNumbering, AGroupHasOneWidgetPerViewWithTheNumberAndTheKindsLabel) {
  fvkAngleWidget3DManager angles;
  Register(angles);
  // Count is the number the next markup takes. Setting it to 4 gives Id 4 and the label "4 A ",
  // and leaves Count at 5.
  angles.Count = 4;
  fvkMarkupGroup* group = angles.CreateMarkup();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Size(), 4u);
  EXPECT_EQ(angles.Count, 5);
  // The priority expected of a mouse-placed widget rises with the view's index: 0.51 in view 0,
  // 0.53 in view 2 and 0.54 in view 3.
  for (std::size_t i = 0; i < 4; ++i) {
    auto* widget = group->Get<fvkAngleWidget3D>(i);
    EXPECT_EQ(widget->Id, 4);
    EXPECT_EQ(widget->Label, "4 A ");
    EXPECT_EQ(widget->Selected, 1);
    EXPECT_EQ(widget->GetInteractor(), interactors[i].Get());
    EXPECT_TRUE(widget->GetEnabled());
    // Placed by the mouse: just above the fiducials of the view.
    EXPECT_FLOAT_EQ(widget->GetPriority(), static_cast<float>(0.5 + 0.01 * i + 0.01));
    EXPECT_STREQ(widget->GetClassName(), "vtkAngleWidget");
    EXPECT_TRUE(widget->HasLabel());
  }
  // The label's own trailing space separates it from the colon, since the format adds none here.
  EXPECT_STREQ(group->Get<fvkAngleWidget3D>(0)->Representation->GetLabelFormat(),
               "4 A :%-#7.1lf");

  const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {0, 10, 0};
  fvkDistanceWidget3DManager rulers;
  fvkLineWidgetManager lines;
  fvkFiducialWidgetManager fiducials;
  Register(rulers);
  Register(lines);
  Register(fiducials);
  fiducials.Count = 3;
  // Each manager numbers its own markups, so rulers and lines both start at 0. Both ways of
  // creating a ruler draw on the same count.
  EXPECT_EQ(rulers.GetFirstWidget(rulers.CreateMarkup())->Label, "0 R ");
  EXPECT_EQ(rulers.GetFirstWidget(rulers.CreateMarkupAt(a, b))->Label, "1 R ");
  EXPECT_EQ(lines.GetFirstWidget(lines.CreateMarkupAt(a, b))->Label, "0 L ");
  auto* clicked = fiducials.GetFirstWidget(fiducials.CreateMarkup());
  EXPECT_EQ(clicked->Label, "3 F");
  // A fiducial made without a point has no handle until a click places it, so the null must be
  // expected by code that walks the list.
  EXPECT_EQ(clicked->GetHandleRepresentation(), nullptr);
  auto* atPoint = fiducials.GetFirstWidget(fiducials.CreateMarkupAt(c));
  // A fiducial made at a point is labelled with the bare number, without the " F" of a clicked
  // one, yet it takes the next number from the same count.
  EXPECT_EQ(atPoint->Label, "4");
  ASSERT_NE(atPoint->GetHandleRepresentation(), nullptr);
  EXPECT_STREQ(atPoint->GetHandleRepresentation()->GetLabelText(), "4");
  double where[3];
  atPoint->GetHandleRepresentation()->GetWorldPosition(where);
  EXPECT_EQ(std::vector<double>(where, where + 3), std::vector<double>(c, c + 3));
  // Given points: the view's own priority.
  EXPECT_FLOAT_EQ(lines.GetFirstWidget(lines.Markups[0])->GetPriority(), 0.5f);
  EXPECT_STREQ(lines.GetFirstWidget(lines.Markups[0])->GetClassName(), "fvkLineWidget");
  EXPECT_TRUE(lines.GetFirstWidget(lines.Markups[0])->IsA("vtkLineWidget2"));
}

TEST_F(MarkupNumbering, NumbersSkipDeletedMarkupsUntilRemoveAllStartsAgainAtZero) {
  fvkDistanceWidget3DManager rulers;
  Register(rulers);
  for (int i = 0; i < 3; ++i)
    rulers.CreateMarkup();
  fvkMarkupGroup* second = rulers.FindMarkup("1 R ");
  ASSERT_NE(second, nullptr);
  // Removing only takes the group out of the list; the caller still holds it, disables its widgets
  // and then deletes it. Neither call may free the group, as it is used again below.
  rulers.RemoveMarkup(second);
  rulers.DisableMarkup(second);
  // The group owns its widgets, and each widget its representation.
  std::vector<vtkWeakPointer<vtkObject>> parts;
  // Weak pointers do not keep their objects alive and become null when these are destroyed. After
  // the delete, a non-null one would mean that something else still holds a widget or
  // representation.
  for (std::size_t i = 0; i < second->Size(); ++i) {
    parts.emplace_back(second->Widgets[i].Get());
    parts.emplace_back(second->Get<fvkDistanceWidget3D>(i)->Representation.Get());
  }
  delete second;
  for (const vtkWeakPointer<vtkObject>& part : parts)
    EXPECT_EQ(part, nullptr);
  EXPECT_EQ(rulers.Markups.size(), 2u);
  // Numbers 0, 1 and 2 were given out, so the next is 3 even though 1 has been deleted and only
  // two rulers remain.
  EXPECT_EQ(rulers.GetFirstWidget(rulers.CreateMarkup())->Id, 3);

  // Starts the numbering again but keeps the four registered views, so the manager can be used at
  // once without registering them again.
  rulers.RemoveAll();
  EXPECT_TRUE(rulers.Markups.empty());
  EXPECT_EQ(rulers.Interactors.size(), 4u);
  EXPECT_EQ(rulers.GetFirstWidget(rulers.CreateMarkup())->Label, "0 R ");
}

// The managers are deliberately not registered with the fixture's views. Creation then returns
// null, and callers have to allow for that.
TEST_F(MarkupNumbering, WithoutViewsNothingIsMadeAndTheCountStays) {
  fvkFiducialWidgetManager fiducials;
  fvkLineWidgetManager lines;
  const double p[3] = {1, 2, 3};
  EXPECT_EQ(fiducials.CreateMarkup(), nullptr);
  EXPECT_EQ(fiducials.CreateMarkupAt(p), nullptr);
  EXPECT_EQ(fiducials.Count, 0);
  lines.PickFiducials = true;
  // The pick is on, yet without views the point is not even counted, so no half-finished pick is
  // left behind.
  lines.AddPickedPoint(p);
  EXPECT_EQ(lines.PickCount, 0);
  EXPECT_TRUE(lines.Markups.empty());
  fiducials.RemoveMarkup(nullptr);
}

TEST_F(MarkupNumbering, FindMarkupMatchesTheWholeLabelAndReturnsTheOlderOfTwins) {
  fvkDistanceWidget3DManager rulers;
  Register(rulers);
  rulers.CreateMarkup();
  fvkMarkupGroup* older = rulers.CreateMarkup();
  fvkMarkupGroup* newer = rulers.CreateMarkup();
  // The match is exact: dropping the trailing space or changing the case of the letter finds
  // nothing.
  EXPECT_EQ(rulers.FindMarkup("1 R "), older);
  EXPECT_EQ(rulers.FindMarkup("1 R"), nullptr);
  EXPECT_EQ(rulers.FindMarkup("1 r "), nullptr);
  // Labels need not be unique, so a lookup by label reaches only the first of two equal ones.
  rulers.SetMarkupLabel(older, "same");
  rulers.SetMarkupLabel(newer, "same");
  EXPECT_EQ(rulers.FindMarkup("same"), older);
}

TEST_F(MarkupNumbering, LabelsAndTheirVisibilityReachEveryWidgetOfTheSelectedMarkups) {
  fvkDistanceWidget3DManager rulers;
  Register(rulers);
  const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
  fvkMarkupGroup* ruler = rulers.CreateMarkupAt(a, b);
  // A new markup starts out selected, so this reaches the ruler without a call to SelectMarkup.
  rulers.SetLabelVisibility(0);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FALSE(ruler->Get<fvkDistanceWidget3D>(i)->HasLabel());
  // A new label shows the value label again.
  rulers.SetMarkupLabel(ruler, "Gap 5%");
  // The stored label stays as given, while the format gets the doubled percent sign and a space
  // before the colon.
  for (std::size_t i = 0; i < 4; ++i) {
    auto* widget = ruler->Get<fvkDistanceWidget3D>(i);
    EXPECT_EQ(widget->Label, "Gap 5%");
    EXPECT_STREQ(widget->Representation->GetLabelFormat(), "Gap 5%% :%6.1f mm");
  }

  // Nothing selected: nothing changes.
  rulers.SetAllSelected(0);
  rulers.SetVisibility(0);
  rulers.SetLabelVisibility(0);
  EXPECT_TRUE(rulers.GetFirstWidget(ruler)->GetEnabled());
  EXPECT_TRUE(rulers.GetFirstWidget(ruler)->HasLabel());
  // With the ruler selected again, the same visibility call now takes effect, which shows that
  // selection alone held it back. Dragging is then switched off on widgets that are already
  // disabled.
  rulers.SelectMarkup(ruler);
  rulers.SetVisibility(0);
  rulers.SetDragable(0);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(ruler->Get<fvkDistanceWidget3D>(i)->GetEnabled());
    EXPECT_FALSE(ruler->Get<fvkDistanceWidget3D>(i)->GetProcessEvents());
  }

  fvkLineWidgetManager lines;
  Register(lines);
  fvkMarkupGroup* line = lines.CreateMarkupAt(a, b);
  lines.SetMarkupLabel(line, "L%");
  lines.SetLabelVisibility(0);
  auto* lineWidget = lines.GetFirstWidget(line);
  // Lines show their label through the distance annotation, so the format and visibility are read
  // from there, unlike the rulers.
  EXPECT_STREQ(lineWidget->Representation->GetDistanceAnnotationFormat(), "L%% :%-#7.2lf mm");
  EXPECT_FALSE(lineWidget->Representation->GetDistanceAnnotationVisibility());
}

TEST_F(MarkupNumbering, ALineIsMadeFromTwoPickedFiducialsAndThePickThenEnds) {
  fvkLineWidgetManager lines;
  Register(lines);
  const double p[3] = {1, 2, 3}, q[3] = {4, 5, 6}, r[3] = {7, 8, 9};
  lines.AddPickedPoint(p); // the pick is off
  EXPECT_EQ(lines.PickCount, 0);
  lines.PickFiducials = true;
  lines.AddPickedPoint(p);
  EXPECT_EQ(lines.PickCount, 1);
  EXPECT_TRUE(lines.Markups.empty());
  // The second point makes the line and also resets the flag and the count, so another line needs
  // a new pick.
  lines.AddPickedPoint(q);
  ASSERT_EQ(lines.Markups.size(), 1u);
  EXPECT_FALSE(lines.PickFiducials);
  EXPECT_EQ(lines.PickCount, 0);
  // The ends are read from different views, the first from view 0 and the second from view 3, so
  // both widgets must have received the points.
  double p1[3], p2[3];
  lines.GetFirstWidget(lines.Markups[0])->Representation->GetPoint1WorldPosition(p1);
  lines.Markups[0]->Get<fvkLineWidget>(3)->Representation->GetPoint2WorldPosition(p2);
  EXPECT_EQ(std::vector<double>(p1, p1 + 3), std::vector<double>(p, p + 3));
  EXPECT_EQ(std::vector<double>(p2, p2 + 3), std::vector<double>(q, q + 3));
  lines.AddPickedPoint(r); // a third fiducial after the line: the pick is over
  EXPECT_EQ(lines.Markups.size(), 1u);

  // Stops after one of the two points: RemoveAll must also drop a pick in progress, even when it
  // has a point stored.
  lines.PickFiducials = true;
  lines.AddPickedPoint(p);
  lines.RemoveAll();
  EXPECT_FALSE(lines.PickFiducials);
  EXPECT_EQ(lines.PickCount, 0);
}

} // namespace

// Each widget draws its view as it is disabled: a manager destroyed with
// its markups (the program closing) draws no frame, whatever their number.
// The views' interactors draw when asked, as shown views' do.
TEST(MarkupManagerClosing, DestroyingAManagerWithItsMarkupsDrawsNoFrame) {
  // Declared before the managers, so these views outlive them and can still be examined once the
  // managers are gone.
  std::array<vtkNew<vtkRenderer>, 4> renderers;
  std::array<vtkNew<vtkRenderWindow>, 4> windows;
  std::array<vtkNew<vtkGenericRenderWindowInteractor>, 4> interactors;
  for (int i = 0; i < 4; ++i) {
    windows[i]->SetOffScreenRendering(1);
    windows[i]->SetSize(64, 64);
    windows[i]->AddRenderer(renderers[i]);
    interactors[i]->SetRenderWindow(windows[i]);
    interactors[i]->Enable();
  }
  // Takes ownership of a new manager, adds the four views with rising priorities and hands the
  // manager back. One generic lambda serves all four manager types.
  const auto registered = [&](auto manager) {
    for (int i = 0; i < 4; ++i)
      manager->AddView(interactors[i], 0.5 + 0.01 * i);
    return manager;
  };
  auto fiducials = registered(std::make_unique<fvkFiducialWidgetManager>());
  auto rulers = registered(std::make_unique<fvkDistanceWidget3DManager>());
  auto angles = registered(std::make_unique<fvkAngleWidget3DManager>());
  auto lines = registered(std::make_unique<fvkLineWidgetManager>());
  const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {10, 10, 0};
  // Five rounds of four kinds make 20 groups with one widget for each of the four views, or 80
  // widgets to disable on closing.
  for (int n = 0; n < 5; ++n) {
    ASSERT_NE(fiducials->CreateMarkupAt(a), nullptr);
    ASSERT_NE(rulers->CreateMarkupAt(a, b), nullptr);
    ASSERT_NE(angles->CreateMarkupAt(a, b, c), nullptr);
    ASSERT_NE(lines->CreateMarkupAt(a, b), nullptr);
  }
  // The counters are attached only after the markups exist, so frames drawn while creating them
  // are not counted.
  std::vector<std::unique_ptr<FrameCount>> frames;
  for (auto& window : windows)
    frames.push_back(std::make_unique<FrameCount>(window));
  fiducials.reset();
  rulers.reset();
  angles.reset();
  lines.reset();
  for (const auto& count : frames)
    EXPECT_EQ(0, count->frames);
  // Interactors belong to the views, not to the managers. One left with rendering switched off
  // would no longer draw when asked, so the setting must be on again after the managers are gone.
  for (auto& interactor : interactors)
    EXPECT_TRUE(interactor->GetEnableRender()) << "given back";
}
