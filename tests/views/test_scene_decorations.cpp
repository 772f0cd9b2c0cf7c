/*
 * Checks the decorations drawn around a scene by reading back their geometry, properties and
 * visibility, without rendering a frame. The bounding box tests push bounds through Update, then
 * compare the remembered bounds with the output of the outline pipeline, as the two have to agree.
 * The axes test sets lengths and position before centring, because the centred lines depend on
 * both. The orientation marker tests detach the widget before the last reference goes, since
 * marker and widget keep each other alive until then.
 */
#include "fvkAxes3D.h"
#include "fvkAxesActor.h"
#include "fvkAxesCubeActor.h"
#include "fvkBoundingBox.h"
#include "fvkBoxWidget.h"
#include "fvkCornerBoundingBox.h"

#include <vtkActor.h>
#include <vtkAnnotatedCubeActor.h>
#include <vtkBoundingBox.h>
#include <vtkCubeSource.h>
#include <vtkFollower.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVectorText.h>
#include <vtkWeakPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace TVX;

namespace {

using Bounds = std::array<double, 6>;

// GetOutput does not run the filter, so this reports what the box's own Update left behind. An
// Update that forgot to run the pipeline would show up here as stale bounds.
Bounds outline_bounds(fvkBoundingBox& box) {
  Bounds bounds;
  box.TransformFilter->GetOutput()->GetBounds(bounds.data());
  return bounds;
}

// These are the bounds after fitting, not those handed in, so a flat axis comes back widened.
Bounds last_bounds(const fvkBoundingBox& box) {
  Bounds bounds;
  box.LastBounds.GetBounds(bounds.data());
  return bounds;
}

// Bounds are in VTK's order, minimum then maximum for x, y and z, so a failure at index 4 means
// the lower z bound.
void expect_bounds_near(const Bounds& actual, const Bounds& expected, const char* what) {
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " bound " << i;
}

} // namespace

TEST(FvkBoundingBox, FitsTheOutlineToBoundsWideningOnlyFlatAxes) {
  const struct {
    const char* what;
    Bounds given, expected;
  } cases[] = {
      {"empty scene (xmax < xmin)", {1, -1, 1, -1, 1, -1}, {-100, 100, -100, 100, -100, 100}},
      {"ordinary bounds", {-3, 5, 0, 2, 10, 14}, {-3, 5, 0, 2, 10, 14}},
      // Diagonal of (0..30, 0..40, 7..7) is 50: z grows by 2.5 on each side.
      {"single axial slice", {0, 30, 0, 40, 7, 7}, {0, 30, 0, 40, 4.5, 9.5}},
  };
  for (const auto& c : cases) {
    // A new box for each case, because Update compares with the bounds it last fitted and could
    // otherwise carry state over.
    fvkBoundingBox box(1, 0, 1);
    box.Update(c.given.data());
    expect_bounds_near(last_bounds(box), c.expected, c.what);
    expect_bounds_near(outline_bounds(box), c.expected, c.what);
  }
}

TEST(FvkBoundingBox, UnchangedBoundsDoNoWorkAndKeepTheVisibility) {
  fvkBoundingBox box(1, 0, 1);
  const Bounds bounds = {0, 10, 0, 20, 0, 30};
  box.Actor->VisibilityOn();
  box.Update(bounds.data());
  EXPECT_TRUE(box.Actor->GetVisibility());
  // Both times are taken after the first fit. If the second Update touched the source or ran the
  // filter again, one of them would grow, even though the resulting geometry looked the same.
  const vtkMTimeType outline_time = box.OutlineSource->GetMTime();
  const vtkMTimeType output_time = box.TransformFilter->GetOutput()->GetMTime();

  box.Update(bounds.data());
  EXPECT_EQ(box.OutlineSource->GetMTime(), outline_time);
  EXPECT_EQ(box.TransformFilter->GetOutput()->GetMTime(), output_time);
  EXPECT_TRUE(box.Actor->GetVisibility());

  box.Actor->VisibilityOff();
  // Only the upper x bound differs, 11 instead of 10, which is enough to get past the unchanged
  // check and fit again. The temporary array lives until the call returns, so its pointer is valid
  // throughout.
  box.Update(Bounds{0, 11, 0, 20, 0, 30}.data());
  EXPECT_FALSE(box.Actor->GetVisibility()) << "fitting never shows a hidden box";
}

TEST(FvkBoundingBox, FaceLabelsSitBeyondTheirFaces) {
  fvkBoundingBox box(1, 0, 1);
  const Bounds bounds = {0, 30, 0, 40, 0, 0}; // fitted: z from -2.5 to 2.5
  box.Update(bounds.data());
  vtkBoundingBox fitted = box.LastBounds;
  // The diagonal is that of the fitted box, so the widened z counts: the root of 30² + 40² + 5² is
  // about 50.25, not 50.
  const double label_size = fitted.GetDiagonalLength() * box.FaceLabels.TextScale;
  const double offset = 1.5 * label_size;
  // Rows are matched by index with Texts and Followers, so their order is part of what is tested:
  // the three upper faces first, then the three lower ones. Each label keeps its face's centre in
  // the other two coordinates, here taken from 15, 20 and 0.
  const struct {
    std::string text;
    double x, y, z;
  } expected[] = {
      {"Left", 30 + offset, 20, 0},  {"Top", 15, 40 + offset, 0},
      {"Front", 15, 20, 2.5 + offset}, {"Right", 0 - offset, 20, 0},
      {"Bottom", 15, 0 - offset, 0}, {"Back", 15, 20, -2.5 - offset},
  };
  // Stops the test on a wrong count, as the loop below indexes six entries.
  ASSERT_EQ(box.FaceLabels.Followers.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(box.FaceLabels.Texts[i]->GetText(), expected[i].text);
    const double* position = box.FaceLabels.Followers[i]->GetPosition();
    EXPECT_NEAR(position[0], expected[i].x, 1e-9) << expected[i].text;
    EXPECT_NEAR(position[1], expected[i].y, 1e-9) << expected[i].text;
    EXPECT_NEAR(position[2], expected[i].z, 1e-9) << expected[i].text;
    EXPECT_NEAR(box.FaceLabels.Followers[i]->GetScale()[0], label_size, 1e-9);
    // Update places the labels but leaves them hidden; showing them is left to ShowLabels.
    EXPECT_FALSE(box.FaceLabels.Followers[i]->GetVisibility());
    EXPECT_FALSE(box.FaceLabels.Followers[i]->GetPickable());
  }
}

TEST(FvkBoundingBox, ShowLabelsAddsOrRemovesThemAndIgnoresOtherFlags) {
  fvkBoundingBox box(1, 0, 1);
  vtkNew<vtkRenderer> renderer;

  // The flag is neither 0 nor 1, so the renderer must stay as it was.
  box.ShowLabels(renderer, 2);
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0);

  box.ShowLabels(renderer, 1);
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 6);
  EXPECT_FALSE(renderer->IsActiveCameraCreated()) << "showing labels creates no camera";
  for (vtkFollower* label : box.FaceLabels.Followers) {
    EXPECT_TRUE(label->GetVisibility());
    EXPECT_EQ(label->GetCamera(), nullptr);
  }

  // This call creates the camera after the labels were first shown without one. They are hidden
  // and shown again so that showing can hand it to them.
  vtkCamera* camera = renderer->GetActiveCamera();
  box.ShowLabels(renderer, 0);
  box.ShowLabels(renderer, 1);
  for (vtkFollower* label : box.FaceLabels.Followers)
    EXPECT_EQ(label->GetCamera(), camera);

  box.ShowLabels(renderer, 0);
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0);
  // Hiding also lets go of the camera, so a hidden label keeps no tie to the renderer it left.
  for (vtkFollower* label : box.FaceLabels.Followers) {
    EXPECT_FALSE(label->GetVisibility());
    EXPECT_EQ(label->GetCamera(), nullptr);
  }
}

TEST(FvkCornerBoundingBox, OutlinesTheCornersOfItsDataSet) {
  fvkCornerBoundingBox box(1, 0, 1);
  expect_bounds_near(last_bounds(box), {-100, 100, -100, 100, -100, 100}, "at start");
  EXPECT_EQ(box.Actor->GetProperty()->GetOpacity(), 1);

  box.Actor->VisibilityOn();
  const Bounds bounds = {0, 10, 0, 20, 0, 30};
  // Without a data set the call is ignored, although the bounds are valid: the box keeps its
  // starting cube and stays visible.
  box.Update(nullptr, bounds.data());
  EXPECT_TRUE(box.Actor->GetVisibility());
  expect_bounds_near(last_bounds(box), {-100, 100, -100, 100, -100, 100}, "null data set");

  vtkNew<vtkImageData> image;
  // With the default origin and unit spacing, 11 points span 0 to 10, so these dimensions give
  // exactly the bounds passed in.
  image->SetDimensions(11, 21, 31);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  box.Update(image, bounds.data());
  expect_bounds_near(last_bounds(box), bounds, "image");
  expect_bounds_near(outline_bounds(box), bounds, "corner outline");
  // Corners only: 8 corners with 3 short lines each.
  EXPECT_EQ(box.TransformFilter->GetOutput()->GetNumberOfLines(), 24);
  EXPECT_TRUE(box.Actor->GetVisibility());
}

TEST(FvkAxes3D, CentredLinesRunThroughThePositionAlongTheirAxes) {
  vtkNew<fvkAxes3D> axes;
  axes->AxisLength[0] = 40;
  axes->AxisLength[1] = 20;
  axes->AxisLength[2] = 10;
  // The lengths are written straight into the array, so this call is needed before they show in
  // the lines.
  axes->UpdateTransform();
  const double position[3] = {5, -3, 8};
  axes->SetPosition(position);

  // Before centring each line starts at the position.
  double bounds[6];
  axes->XAxis->GetBounds(bounds);
  EXPECT_NEAR(bounds[0], 5, 1e-9);
  EXPECT_NEAR(bounds[1], 45, 1e-9);

  // Centring moves each line back by half its length. The x line, 40 long from 5, goes from 5..45
  // to -15..25, and the z line, 10 long from 8, to 3..13.
  axes->CenterAxes();
  const struct {
    vtkActor* actor;
    Bounds expected;
  } lines[] = {
      {axes->XAxis, {-15, 25, -3, -3, 8, 8}},
      {axes->YAxis, {5, 5, -13, 7, 8, 8}},
      {axes->ZAxis, {5, 5, -3, -3, 3, 13}},
  };
  for (const auto& line : lines) {
    Bounds actual;
    line.actor->GetBounds(actual.data());
    expect_bounds_near(actual, line.expected, line.actor == axes->XAxis   ? "x"
                                              : line.actor == axes->YAxis ? "y"
                                                                          : "z");
  }

  double rgb[3];
  axes->XAxis->GetProperty()->GetColor(rgb);
  EXPECT_EQ(rgb[0], 1);
  axes->ZAxis->GetProperty()->GetColor(rgb);
  EXPECT_EQ(rgb[2], 1);

  vtkNew<vtkRenderer> renderer;
  axes->SetLineWidth(3);
  axes->Show(renderer, true);
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 3);
  EXPECT_EQ(axes->YAxis->GetProperty()->GetLineWidth(), 3.0f);
  axes->Show(renderer, false);
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 0);
  EXPECT_FALSE(axes->XAxis->GetVisibility());
}

TEST(FvkAxesActor, BoundsCoverShaftsAndTipsButNotTheCaptions) {
  vtkNew<fvkAxesActor> axes;
  const double* bounds = axes->GetBounds();
  // Total length 0.95 along each axis, shafts starting at the origin.
  EXPECT_NEAR(bounds[1], 0.95, 1e-6);
  EXPECT_NEAR(bounds[3], 0.95, 1e-6);
  EXPECT_NEAR(bounds[5], 0.95, 1e-6);
  // The y and z arrows have thickness, so the box reaches a little below zero in x. The check is a
  // limit rather than an exact value.
  EXPECT_GT(bounds[0], -0.2);
  EXPECT_STREQ(axes->GetClassName(), "fvkAxesActor");
  EXPECT_EQ(axes->MarkerWidget->GetOrientationMarker(), axes.Get());
  // Breaks the mutual hold while the axes are still referenced; otherwise the pair would outlive
  // this test.
  axes->DetachMarkerWidget();
}

TEST(FvkAxesCubeActor, MarkerIsTheAxesWithTheLabelledCubeInTheLowerLeftCorner) {
  vtkNew<fvkAxesCubeActor> marker;
  // The viewport holds left, bottom, right and top as fractions of the window, so the marker takes
  // 17 percent of each side from the lower left corner.
  const double* viewport = marker->MarkerWidget->GetViewport();
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], 0.17);
  EXPECT_EQ(viewport[3], 0.17);
  EXPECT_STREQ(marker->CubeActor->GetXPlusFaceText(), "R");
  EXPECT_STREQ(marker->CubeActor->GetXMinusFaceText(), "L");
  EXPECT_STREQ(marker->CubeActor->GetYPlusFaceText(), "A");
  EXPECT_STREQ(marker->CubeActor->GetYMinusFaceText(), "P");
  EXPECT_STREQ(marker->CubeActor->GetZPlusFaceText(), "S");
  EXPECT_STREQ(marker->CubeActor->GetZMinusFaceText(), "I");
  // Unlike the plain axes, which are their own marker, this one hands the widget an assembly.
  EXPECT_TRUE(marker->MarkerWidget->GetOrientationMarker()->IsA("vtkPropAssembly"));
  marker->DetachMarkerWidget();
}

// The marker and its widget hold each other: detached, the owner's last
// reference destroys the actor, the widget and (for the cube) the cube.
TEST(FvkAxesActor, DetachedMarkerGoesWithItsOwnersLastReference) {
  // The marker is taken by value so that the parameter holds the only outside reference. Weak
  // pointers do not count as owners and turn null on destruction, which makes them the evidence;
  // they must be filled before the marker is let go.
  const auto released = [](vtkSmartPointer<fvkAxesActor> marker) {
    vtkWeakPointer<fvkAxesActor> actor = marker.Get();
    vtkWeakPointer<vtkOrientationMarkerWidget> widget = marker->MarkerWidget.Get();
    vtkWeakPointer<vtkProp> shown = marker->MarkerWidget->GetOrientationMarker();
    marker->DetachMarkerWidget();
    marker = nullptr;
    return !actor && !widget && !shown;
  };
  EXPECT_TRUE(released(vtkSmartPointer<fvkAxesActor>::New()));
  EXPECT_TRUE(released(vtkSmartPointer<fvkAxesCubeActor>::New()));
}

TEST(FvkBoxWidget, IsPlacedAroundItsPropOrOnVtksDefaultBoxAndLeftDisabled) {
  vtkNew<vtkCubeSource> cube;
  cube->SetBounds(10, 20, -5, 5, 0, 40);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(cube->GetOutputPort());
  vtkNew<vtkActor> prop;
  prop->SetMapper(mapper);

  // Created with a count of one by plain new, as the constructor takes arguments, so it has to be
  // released with Delete below.
  auto* around_prop = new fvkBoxWidget(nullptr, prop);
  vtkNew<vtkPolyData> box;
  around_prop->GetPolyData(box);
  Bounds placed;
  box->GetBounds(placed.data());
  // The box must match the prop exactly. With vtk3DWidget's default place factor of 0.5, x would
  // run from 12.5 to 17.5 instead of 10 to 20.
  expect_bounds_near(placed, {10, 20, -5, 5, 0, 40}, "around the prop");
  EXPECT_FALSE(around_prop->GetEnabled());
  EXPECT_TRUE(around_prop->GetInsideOut());
  around_prop->Delete();

  vtkNew<fvkBoxWidget> unplaced;
  unplaced->GetPolyData(box);
  box->GetBounds(placed.data());
  expect_bounds_near(placed, {-1, 1, -1, 1, -1, 1}, "default box");
  EXPECT_EQ(unplaced->GetHandleProperty()->GetColor()[1], 1);
}
