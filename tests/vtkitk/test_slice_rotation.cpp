/*
 * Drives the rotation handle without drawing anything: a press near its circle is hit-tested, a
 * pointer move is turned into an angle, and the angle comes back as a transform, a text label and
 * a wedge outline. The handle needs a renderer and a placement before it is built, because its
 * circle is in display pixels. A drag then goes through ComputeInteractionState,
 * StartWidgetInteraction, WidgetInteraction and EndWidgetInteraction in that order. The fixture's
 * tests share this setup, while the last three use a bare representation with no renderer.
 */
#include "vtkAffineRotationRepresentation2D.h"

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// A representation in a renderer that is never drawn: its circle sits around
// the window's centre (200, 200) with radius 100, the world origin seen by
// the default camera.
struct RotationFixture : ::testing::Test {
  // Display pixels. The radius equals the default box width of 100, so a changed default would
  // move the circle away from the points these tests press.
  static constexpr double cx = 200, cy = 200, radius = 100;

  RotationFixture() {
    window->SetSize(400, 400);
    window->AddRenderer(renderer);
    // Aims the camera at the middle of the bounds, the world origin, which therefore projects to
    // the middle of the 400 by 400 window.
    renderer->ResetCamera(bounds);
    representation->SetRenderer(renderer);
    representation->PlaceWidget(bounds);
    representation->BuildRepresentation();
  }

  static double degrees(double radians) { return vtkMath::DegreesFromRadians(radians); }

  // A point on the circle at the given angle in degrees.
  static void on_circle(double angle_degrees, double point[2]) {
    const double theta = vtkMath::RadiansFromDegrees(angle_degrees);
    point[0] = cx + radius * std::cos(theta);
    point[1] = cy + radius * std::sin(theta);
  }

  // Presses on the circle at one angle and drags to another, as the affine
  // widget drives its representation.
  void drag(double from_degrees, double to_degrees, bool finish = true) {
    double start[2], end[2];
    on_circle(from_degrees, start);
    on_circle(to_degrees, end);
    // The hit test takes whole pixels, but the drag below gets the unrounded points, so angles
    // stay exact to 1e-6. At 30 degrees the press (286.6, 250) rounds to (287, 250), about 100.3
    // from the centre and well within the tolerance of 3. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(representation->ComputeInteractionState(static_cast<int>(std::lround(start[0])),
                                                      static_cast<int>(std::lround(start[1]))),
              vtkAffineRepresentation::Rotate);
    representation->StartWidgetInteraction(start);
    representation->WidgetInteraction(end);
    // With finish false the drag stays open, so its angle, label and wedge can still be read; a
    // caller that drags again ends it first.
    if (finish)
      representation->EndWidgetInteraction(end);
  }

  // The first column of a turn about z is (cos, sin), so atan2 recovers the angle, and the
  // translation that sets the pivot does not affect it. The result lies between -180 and 180
  // degrees, so larger totals would wrap.
  double total_angle_degrees() {
    vtkNew<vtkTransform> transform;
    representation->GetTransform(transform);
    vtkMatrix4x4* m = transform->GetMatrix();
    return degrees(std::atan2(m->GetElement(1, 0), m->GetElement(0, 0)));
  }

  double bounds[6] = {-50, 50, -50, 50, -50, 50};
  vtkNew<vtkRenderWindow> window;
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkAffineRotationRepresentation2D> representation;
};

TEST_F(RotationFixture, CircleSitsAroundTheDisplayedCentreWithTwiceHalfTheBoxWidth) {
  EXPECT_NEAR(representation->GetOriginOnDisplay()[0], cx, 0.5);
  EXPECT_NEAR(representation->GetOriginOnDisplay()[1], cy, 0.5);
  EXPECT_DOUBLE_EQ(representation->GetCircleRadius(), radius);
  vtkPolyData* circle = representation->GetCirclePolyData();
  EXPECT_EQ(circle->GetNumberOfPoints(), 128);
  // The circle is one closed polyline: 128 distinct points, then a 129th id that repeats the first
  // to close the loop.
  vtkNew<vtkIdList> ids;
  circle->GetLines()->GetCellAtId(0, ids);
  ASSERT_EQ(ids->GetNumberOfIds(), 129);
  EXPECT_EQ(ids->GetId(128), ids->GetId(0));
}

// The tolerance is inclusive on both sides: 97 and 103 pixels from the centre hit, 96 and 104
// miss, and so does the centre itself. Checking to the right and below keeps the coordinates
// whole, so the distances are exact.
TEST_F(RotationFixture, OnlyAPressWithinThreePixelsOfTheCircleStartsARotation) {
  struct Case {
    double distance;
    int state;
  } cases[] = {
      {0, vtkAffineRepresentation::Outside},     {radius - 4, vtkAffineRepresentation::Outside},
      {radius - 3, vtkAffineRepresentation::Rotate}, {radius, vtkAffineRepresentation::Rotate},
      {radius + 3, vtkAffineRepresentation::Rotate}, {radius + 4, vtkAffineRepresentation::Outside},
  };
  for (const Case& c : cases) {
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, -1}}) {
      const int x = static_cast<int>(cx + dx * c.distance);
      const int y = static_cast<int>(cy + dy * c.distance);
      EXPECT_EQ(representation->ComputeInteractionState(x, y), c.state)
          << "distance " << c.distance << " at (" << x << ", " << y << ")";
    }
  }
}

// The fixture never computes a state, so this call is the first. The point (0, 0) is far off the
// circle, which shows that the reset does not depend on a hit: opacities set earlier are lost
// either way.
TEST_F(RotationFixture, FirstStateComputationResetsTheOpacitiesTheViewSet) {
  representation->GetProperty()->SetOpacity(1);
  representation->GetSelectedProperty()->SetOpacity(1);
  representation->ComputeInteractionState(0, 0);
  EXPECT_DOUBLE_EQ(representation->GetProperty()->GetOpacity(), 0.2);
  EXPECT_DOUBLE_EQ(representation->GetSelectedProperty()->GetOpacity(), 0.8);
}

TEST_F(RotationFixture, DragAngleIsTheSignedShortestTurnAroundTheCentre) {
  struct Case {
    double from, to, expected;
  } cases[] = {
      {0, 30, 30},     {30, 0, -30},     {90, 180, 90},
      {170, -170, 20}, // across the left side, where atan2 jumps
      {5, -5, -10},    {-175, 175, -10}, {0, 0, 0},
  };
  // Each drag is read before it ends, since ending sets the drag angle back to zero. From 170 to
  // -170 the plain difference is -340, and adding a full turn gives the expected 20.
  for (const Case& c : cases) {
    drag(c.from, c.to, false);
    EXPECT_NEAR(degrees(representation->GetDragAngle()), c.expected, 1e-6)
        << c.from << " -> " << c.to;
    representation->EndWidgetInteraction(nullptr);
  }
}

TEST_F(RotationFixture, AngleLabelReadsTheDragInDegreesSevenPixelsFromThePointer) {
  double end[2];
  on_circle(42.5, end);
  drag(30, 42.5, false);
  // The drag writes the text and position, 42.5 - 30 giving "(12.5)"; Highlight switches the label
  // and wedge on and off together.
  representation->Highlight(1); // as the widget does once it is selected
  EXPECT_STREQ(representation->GetTextMapper()->GetInput(), "(12.5)");
  const double* position = representation->GetTextActor()->GetPosition();
  EXPECT_DOUBLE_EQ(position[0], end[0] + 7);
  EXPECT_DOUBLE_EQ(position[1], end[1] + 7);
  EXPECT_TRUE(representation->GetTextActor()->GetVisibility());
  EXPECT_TRUE(representation->GetWedgeActor()->GetVisibility());

  representation->Highlight(0);
  EXPECT_FALSE(representation->GetTextActor()->GetVisibility());
  EXPECT_FALSE(representation->GetWedgeActor()->GetVisibility());
}

TEST_F(RotationFixture, NoLabelWhenDisplayTextIsOff) {
  representation->DisplayTextOff();
  drag(0, 20, false);
  representation->Highlight(1);
  // The mapper still holds "foo" after a 20 degree drag, so with the text off no angle is written
  // to it, besides the actor staying hidden.
  EXPECT_STREQ(representation->GetTextMapper()->GetInput(), "foo");
  EXPECT_FALSE(representation->GetTextActor()->GetVisibility());
}

TEST_F(RotationFixture, WedgeSweepsTheDragBetweenTheCircleAndTheCentre) {
  struct Case {
    double to;
    // The counts fit one point per whole step of 360 / 128 = 2.8125 degrees, plus two. Ten degrees
    // holds 3 steps, giving 5; -90 holds 32 by magnitude, giving 34; a zero drag still has 2.
    int arc_points;
  } cases[] = {{0, 2}, {1, 2}, {10, 5}, {-90, 34}};
  for (const Case& c : cases) {
    drag(0, c.to, false);
    vtkPolyData* wedge = representation->GetWedgePolyData();
    ASSERT_EQ(wedge->GetNumberOfPoints(), c.arc_points + 1) << c.to;
    vtkNew<vtkIdList> ids;
    wedge->GetLines()->GetCellAtId(0, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), c.arc_points + 2);
    EXPECT_EQ(ids->GetId(ids->GetNumberOfIds() - 1), ids->GetId(0));
    double centre[3], last_arc[3], expected_last[2];
    // Arc points come first and the centre last, so index arc_points is the centre. The closed
    // outline then repeats its first id, making 7 ids for the 6 points of a 10 degree wedge.
    wedge->GetPoint(c.arc_points, centre);
    wedge->GetPoint(c.arc_points - 1, last_arc);
    on_circle(c.to, expected_last);
    EXPECT_NEAR(centre[0], cx, 0.5);
    EXPECT_NEAR(centre[1], cy, 0.5);
    EXPECT_NEAR(last_arc[0], expected_last[0], 0.6);
    EXPECT_NEAR(last_arc[1], expected_last[1], 0.6);
    representation->EndWidgetInteraction(nullptr);
  }
}

TEST_F(RotationFixture, DragsAccumulateAndPlacingStartsAgainFromZero) {
  drag(0, 20);
  EXPECT_NEAR(total_angle_degrees(), 20, 1e-6);
  // Ending a drag moves its angle into the running total: 20, then 20 + 15 = 35 while the second
  // drag is still open, then 35 - 10 = 25.
  EXPECT_DOUBLE_EQ(representation->GetDragAngle(), 0);
  drag(90, 105, false);
  EXPECT_NEAR(total_angle_degrees(), 35, 1e-6) << "the current drag adds to earlier ones";
  representation->EndWidgetInteraction(nullptr);
  drag(45, 35);
  EXPECT_NEAR(total_angle_degrees(), 25, 1e-6);

  representation->PlaceWidget(bounds);
  EXPECT_NEAR(total_angle_degrees(), 0, 1e-9);
}

TEST_F(RotationFixture, TransformTurnsAboutThePlacedCentre) {
  double off_centre[6] = {10, 30, -20, 0, 5, 7};
  representation->PlaceWidget(off_centre);
  representation->BuildRepresentation();
  // The centre of these bounds, (20, -10, 6), no longer projects to (200, 200), so on_circle
  // cannot be used and the press is placed from the rebuilt display origin.
  const double* on_display = representation->GetOriginOnDisplay();
  double start[2] = {on_display[0] + radius, on_display[1]};
  double end[2] = {on_display[0], on_display[1] + radius};
  representation->ComputeInteractionState(static_cast<int>(start[0]), static_cast<int>(start[1]));
  representation->StartWidgetInteraction(start);
  representation->WidgetInteraction(end);
  vtkNew<vtkTransform> transform;
  representation->GetTransform(transform);
  double centre[3] = {20, -10, 6}, moved[3];
  transform->TransformPoint(centre, moved);
  EXPECT_NEAR(moved[0], 20, 1e-9);
  EXPECT_NEAR(moved[1], -10, 1e-9);
  // One unit to the right of the pivot must end one unit above it. A turn about the world origin
  // would send this point to (10, 21) instead.
  double point[3] = {21, -10, 6};
  transform->TransformPoint(point, moved);
  EXPECT_NEAR(moved[0], 20, 1e-9) << "a quarter turn about z";
  EXPECT_NEAR(moved[1], -9, 1e-9);
}

TEST(AffineRotationRepresentation, WidthsAreHeldAtTenAndOnlyAChangeModifies) {
  vtkNew<vtkAffineRotationRepresentation2D> representation;
  EXPECT_EQ(representation->GetBoxWidth(), 100);
  EXPECT_EQ(representation->GetCircleWidth(), 90);
  EXPECT_EQ(representation->GetAxesWidth(), 60);
  EXPECT_EQ(representation->GetTolerance(), 3);
  representation->SetBoxWidth(4);
  representation->SetCircleWidth(-1);
  representation->SetAxesWidth(9);
  EXPECT_EQ(representation->GetBoxWidth(), 10);
  EXPECT_EQ(representation->GetCircleWidth(), 10);
  EXPECT_EQ(representation->GetAxesWidth(), 10);
  const vtkMTimeType before = representation->GetMTime();
  // The width is already held at 10, so setting 10 again must leave the modification time alone.
  representation->SetBoxWidth(10);
  EXPECT_EQ(representation->GetMTime(), before);
}

TEST(AffineRotationRepresentation, KeepsItsOwnNameBesideVtksClass) {
  vtkNew<vtkAffineRotationRepresentation2D> representation;
  // VTK's IsA compares class names as strings, so the name has to be distinct while the base class
  // stays in the chain.
  EXPECT_STREQ(representation->GetClassName(), "vtkAffineRotationRepresentation2D");
  EXPECT_TRUE(representation->IsA("vtkAffineRepresentation"));
  std::ostringstream printed;
  representation->Print(printed);
  for (const char* label : {"Display Text: On", "Origin: (0,0,0)", "Box Width: 100",
                            "Circle Width: 90", "Axes Width: 60", "Text Property", "Selected Property"})
    EXPECT_NE(printed.str().find(label), std::string::npos) << label;
}

TEST(AffineRotationRepresentation, ShallowCopySharesTheProperties) {
  vtkNew<vtkAffineRotationRepresentation2D> source, copy;
  source->GetProperty()->SetColor(0.2, 0.8, 0);
  copy->ShallowCopy(source);
  // Pointers are compared, not values: after the copy both objects use the same property, and a
  // colour changed through one shows in the other.
  EXPECT_EQ(copy->GetProperty(), source->GetProperty());
  EXPECT_EQ(copy->GetSelectedProperty(), source->GetSelectedProperty());
  EXPECT_EQ(copy->GetTextProperty(), source->GetTextProperty());
}

} // namespace
