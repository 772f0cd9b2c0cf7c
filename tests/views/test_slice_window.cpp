/*
 * Checks the slice views on two levels: helpers and objects called directly with nothing shown,
 * then whole views shown in an FLTK window. The tests on ShownSliceWindow share a fixture that
 * builds a host window with one slice view, gives it a gradient volume and draws it once it is
 * visible. FLTK mouse events sent to the Interactor then pass through the viewer, and the outcome
 * is read from the viewer, its reslice cursor or its frame buffer. The order matters: the slice
 * view is built while the host is the open FLTK group, shown before it is drawn, and destroyed
 * before the host. The last test builds its own windows because it compares two interactor styles.
 */
#include "fvkAffineWidget.h"
#include "fvkInteractorStyleImage.h"
#include "fvkMarkerLabel.h"
#include "fvkResliceCursorLineRepresentation.h"
#include "fvkResliceImageViewer.h"
#include "fvkSeedWidget.h"
#include "fvkSliceDecorations.h"
#include "fvkSliceMarker.h"
#include "fvkSliceWindow.h"
#include "fvkUnitsScalarBarActor.h"
#include "fvkWindowLevelCallback.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCamera.h>
#include <vtkCornerAnnotation.h>
#include <vtkFollower.h>
#include <vtkImageData.h>
#include <vtkInteractorStyleImage.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkResliceCursorActor.h>
#include <vtkResliceCursorPolyDataAlgorithm.h>
#include <vtkResliceCursorWidget.h>
#include <vtkScalarBarActor.h>
#include <vtkSmartPointer.h>
#include <vtkTextProperty.h>
#include <vtkVectorText.h>
#include <vtkWindowToImageFilter.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace TVX;
using namespace TVX::testing;

namespace {

// A 3-D image with a gradient along x, so window and level show in pixels.
vtkSmartPointer<vtkImageData> make_volume(int nx = 40, int ny = 50, int nz = 30) {
  // The highest value is (nx - 1) * 1000, so 39000 for the default 40 columns. An unsigned short
  // holds up to 65535, so the gradient stays monotonic up to nx = 66 (65000) and would wrap beyond
  // that.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->SetSpacing(1, 1, 1);
  image->AllocateScalars(VTK_UNSIGNED_SHORT, 1);
  auto* voxels = static_cast<unsigned short*>(image->GetScalarPointer());
  // VTK stores x fastest, then y, then z. This nesting matches that layout, which is why one
  // pointer can walk the whole buffer.
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x)
        *voxels++ = static_cast<unsigned short>(x * 1000);
  return image;
}

// ----------------------------------------------------------- headless logic

TEST(SliceCursorDrag, EachViewKeepsTheCoordinateAcrossItsDraggedLine) {
  // Each view spans two axes; dragging the line along one of them keeps the coordinate of the
  // other. Axial spans 0 and 1, so dragging 0 keeps 1; Sagittal spans 1 and 2, so dragging 2 keeps
  // 1.
  struct Case {
    const char* view;
    int axis;
    int kept;
  } cases[] = {{"Axial", 0, 1},   {"Axial", 1, 0},    {"Coronal", 0, 2},
               {"Coronal", 2, 0}, {"Sagittal", 1, 2}, {"Sagittal", 2, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(kept_center_coordinate(c.view, c.axis), c.kept) << c.view << " " << c.axis;
}

// The answer -1 means that no coordinate is kept. It covers an unknown name, a null name, and an
// axis the named view does not span: Axial shows axes 0 and 1, so axis 2 has no line there.
TEST(SliceCursorDrag, OtherViewNamesKeepNoCoordinate) {
  EXPECT_EQ(kept_center_coordinate("VolWin", 0), -1);
  EXPECT_EQ(kept_center_coordinate(nullptr, 1), -1);
  EXPECT_EQ(kept_center_coordinate("Axial", 2), -1);
}

// The box has no thickness along z (5 to 5), like a single slice. A segment lying exactly in that
// plane must still count as inside, while one at z = 6 is rejected even though its x and y fit.
TEST(SliceCursorLines, SegmentsAreClippedToTheImage) {
  const double box[6] = {0, 10, 0, 20, 5, 5};
  struct Case {
    double p0[3], p1[3];
    bool inside;
    double q0[3], q1[3];
  } cases[] = {
      {{-10, 4, 5}, {30, 4, 5}, true, {0, 4, 5}, {10, 4, 5}},   // across the box
      {{2, 2, 5}, {3, 3, 5}, true, {2, 2, 5}, {3, 3, 5}},       // inside
      {{2, -100, 5}, {2, 100, 5}, true, {2, 0, 5}, {2, 20, 5}}, // flat on a thin axis
      {{-10, 30, 5}, {30, 30, 5}, false, {}, {}},              // beside it
      {{2, 2, 6}, {3, 3, 6}, false, {}, {}},                   // off its plane
  };
  // The reference is not const because the clipping writes the shortened ends back into p0 and p1.
  // In the first case x runs from -10 to 30 and comes back as 0 to 10, with y and z unchanged.
  for (Case& c : cases) {
    EXPECT_EQ(clip_segment_to_box(c.p0, c.p1, box), c.inside);
    // For a segment that misses the box only the return value is checked; its end points are left
    // unspecified.
    if (!c.inside)
      continue;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(c.p0[i], c.q0[i], 1e-9);
      EXPECT_NEAR(c.p1[i], c.q1[i], 1e-9);
    }
  }
}

// No window is needed: the viewer has its representation as soon as it is constructed. The line
// colours are read as edge colours, and only the channel that tells the lines apart is compared:
// green for centreline 0, blue for 1 and red for 2.
TEST(SliceViewer, CursorRepresentationIsTheProgramsWithColouredLines) {
  vtkNew<fvkResliceImageViewer> viewer;
  fvkResliceCursorLineRepresentation* representation = viewer->GetCursorRepresentation();
  ASSERT_NE(representation, nullptr);
  vtkResliceCursorActor* actor = representation->GetResliceCursorActor();
  double colour[3];
  actor->GetCenterlineProperty(0)->GetEdgeColor(colour);
  EXPECT_EQ(colour[1], 1);
  actor->GetCenterlineProperty(1)->GetEdgeColor(colour);
  EXPECT_EQ(colour[2], 1);
  actor->GetCenterlineProperty(2)->GetEdgeColor(colour);
  EXPECT_EQ(colour[0], 1);
  // Zero opacity keeps the representation's text from being seen.
  EXPECT_EQ(representation->GetTextProperty()->GetOpacity(), 0);
  EXPECT_FALSE(viewer->GetSliceScrollOnMouseWheel());
  EXPECT_EQ(viewer->GetResliceCursor()->GetThickMode(), 0);
  EXPECT_EQ(viewer->GetResliceCursor()->GetHole(), 0);
}

// A drag over a quarter of the view changes a value by its own magnitude. With a 200-pixel width,
// 50 pixels to the right turn window 400 into 800; with a 100-pixel height, 25 pixels up turn
// level 40 into 80. The change scales with the absolute value, so a window of -400 dragged left
// goes to -800. Results that would land on zero are held at 0.01, since a proportional change
// could never leave zero again.
TEST(SliceWindowLevel, DragChangesWindowAndLevelInProportionAndStaysOffZero) {
  const int size[2] = {200, 100};
  struct Case {
    WindowLevel initial;
    int start[2], current[2];
    WindowLevel expected;
  } cases[] = {
      {{400, 40}, {100, 50}, {100, 50}, {400, 40}},
      {{400, 40}, {100, 50}, {150, 50}, {800, 40}},  // right: a wider window
      {{400, 40}, {100, 50}, {50, 50}, {0.01, 40}},  // to zero: held at 0.01
      {{400, 40}, {100, 50}, {100, 75}, {400, 80}},  // VTK's y grows upward: a higher level
      {{-400, 40}, {100, 50}, {50, 50}, {-800, 40}}, // negative: left widens it
      {{0, 0}, {100, 50}, {150, 50}, {0.01, 0.01}},
  };
  for (const Case& c : cases) {
    const WindowLevel got = window_level_after_drag(c.initial, c.start, c.current, size);
    EXPECT_NEAR(got.window, c.expected.window, 1e-9);
    EXPECT_NEAR(got.level, c.expected.level, 1e-9);
  }
}

TEST(SliceDecorations, CornerTextAndGreyBarAsTheViewsShowThem) {
  // Corner 2 is the upper left one in VTK's numbering.
  vtkSmartPointer<vtkCornerAnnotation> annotation = create_corner_annotation("Axial");
  EXPECT_STREQ(annotation->GetText(2), "Axial");
  EXPECT_EQ(annotation->GetMaximumFontSize(), 10);
  EXPECT_TRUE(annotation->GetTextProperty()->GetBold());

  vtkNew<vtkLookupTable> table;
  // The arguments are width, height, x and y, in that order, as the position and size checks below
  // confirm.
  vtkSmartPointer<fvkUnitsScalarBarActor> bar = create_gray_bar(0.25, 0.15, 0.735, 0.91, table);
  EXPECT_EQ(bar->GetLookupTable(), table.GetPointer());
  EXPECT_STREQ(bar->GetTitle(), "Gbar");
  EXPECT_EQ(bar->GetOrientation(), VTK_ORIENT_HORIZONTAL);
  EXPECT_EQ(bar->GetMaximumNumberOfLabels(), 0);
  EXPECT_EQ(bar->GetNumberOfLabels(), 0) << "VTK's own labels are never drawn";
  EXPECT_EQ(bar->GetLabelTextProperty()->GetFontSize(), FL_NORMAL_SIZE);
  const double* position = bar->GetPositionCoordinate()->GetValue();
  EXPECT_DOUBLE_EQ(position[0], 0.735);
  EXPECT_DOUBLE_EQ(position[1], 0.91);
  EXPECT_DOUBLE_EQ(bar->GetWidth(), 0.25);
  EXPECT_DOUBLE_EQ(bar->GetHeight(), 0.15);
  EXPECT_FALSE(bar->GetTitleTextProperty()->GetItalic());

  // A bar may be made before there is a table; it then reports a null one.
  vtkSmartPointer<fvkUnitsScalarBarActor> plain = create_gray_bar(0.25, 0.15, 0, 0, nullptr);
  EXPECT_EQ(plain->GetLookupTable(), nullptr);
}

// Covers label placement on its own, then the marker that carries such a label.
TEST(SliceMarkers, LabelPlacementAndPositionFollowTheScene) {
  vtkNew<vtkRenderer> empty_scene;
  fvkMarkerLabel label;
  label.Scale = 0.1;
  label.Offset = 2;
  label.Place("A", 1, 2, 3, empty_scene);
  // The expected numbers treat an empty scene as a cube with edges of 200, whose diagonal is about
  // 346.4. A Scale of 0.1 gives a label scale of 34.64, and the x position becomes 1 + 2 + 34.64 =
  // 37.64: the point, plus Offset, plus one label scale.
  const double diagonal = std::sqrt(3.0) * 200;
  EXPECT_NEAR(label.Follower->GetScale()[0], diagonal * 0.1, 1e-9);
  EXPECT_NEAR(label.Follower->GetPosition()[0], 1 + 2 + diagonal * 0.1, 1e-9);
  EXPECT_EQ(label.Follower->GetCamera(), empty_scene->GetActiveCamera());

  fvkSliceMarker marker;
  marker.Name = "M";
  EXPECT_EQ(marker.LabelText(1, 2, 3), "M");
  marker.ShowCoordinates = true;
  // Coordinates have one decimal. 2.25 is exact in binary, so the tie rounds to the even digit and
  // gives 2.2, not 2.3.
  EXPECT_EQ(marker.LabelText(1, 2.25, -3), "M\nx: 1.0\ny: 2.2\nz: -3.0");

  marker.SetPosition(5, 5, 5, empty_scene); // no actor: nothing
  marker.Actor = vtkSmartPointer<vtkActor>::New();
  // With the label hidden, moving the marker must move its actor and leave the text alone; the
  // sentinel "old" would be overwritten by any refresh.
  marker.Label->Follower->VisibilityOff();
  marker.Label->Text->SetText("old");
  marker.SetPosition(4, 5, 6, empty_scene);
  EXPECT_DOUBLE_EQ(marker.Actor->GetPosition()[2], 6);
  EXPECT_STREQ(marker.Label->Text->GetText(), "old") << "a hidden label stays as it was";
}

// Runs once without and once with a renderer. Both must clear the view's own state; only the
// second may touch the scene.
TEST(SliceWindowReset, BackToAnEmptyViewWithMarkersTakenOutOnlyOfAGivenRenderer) {
  for (bool with_renderer : {false, true}) {
    // Clears FLTK's current group, so the new widgets do not join a group that is still open.
    Fl_Group::current(nullptr);
    fvkSliceWindow slice(0, 0, 200, 200, "Sagittal");
    vtkNew<vtkLookupTable> table;
    slice.GreyBar = create_gray_bar(0.25, 0.15, 0.735, 0.91, table);
    // Labels, units and a second text line are set to values other than the reset ones, so each
    // check below fails if Reset skips its part.
    slice.GreyBar->SetMaximumNumberOfLabels(11);
    slice.GreyBar->SetUnits(ValueUnits::OfStretch(-1024, 3071));
    slice.CornerAnnotation = create_corner_annotation("Sagittal");
    slice.CornerAnnotation->SetText(2, "Sagittal\nDim: 1 x 2");
    vtkNew<vtkRenderer> scene;
    auto* marker = new fvkSliceMarker;
    marker->Actor = vtkSmartPointer<vtkActor>::New();
    // The renderer holds its own references, so the actor and the follower outlive the marker. A
    // follower is an actor too, which is why 2 remain when no renderer is given.
    scene->AddActor(marker->Actor);
    scene->AddActor(marker->Label->Follower);
    slice.Markers.push_back(marker);

    slice.Reset(with_renderer ? scene.GetPointer() : nullptr);
    EXPECT_EQ(slice.GreyBar->GetLookupTable(), nullptr);
    EXPECT_EQ(slice.GreyBar->GetMaximumNumberOfLabels(), 0);
    EXPECT_TRUE(slice.GreyBar->GetUnits().IsIdentity());
    EXPECT_STREQ(slice.CornerAnnotation->GetText(2), "Sagittal");
    EXPECT_TRUE(slice.Markers.empty());
    EXPECT_EQ(scene->GetActors()->GetNumberOfItems(), with_renderer ? 0 : 2);
  }
}

// ---------------------------------------------------------------- on screen

struct ShownSliceWindow : ::testing::Test {
  // The host's constructor opens it as the current group, so the slice view's widgets become its
  // children until end() closes it. The viewer gets its style, input and orientation before the
  // host is shown.
  ShownSliceWindow() {
    Fl_Group::current(nullptr);
    host = std::make_unique<Fl_Double_Window>(320, 320, "slice");
    slice = std::make_unique<fvkSliceWindow>(0, 0, 300, 300, "Axial");
    host->end();
    slice->Interactor->Initialize();
    vtkNew<vtkInteractorStyleImage> base_style; // stands for the views' own
    style = base_style;
    slice->Viewer->SetInteractorStyle(base_style);
    slice->Viewer->SetInputData(image);
    slice->Viewer->SetSliceOrientation(2);
    // The volume rises by 1000 per voxel along x, so a window of 4000 around level 20000 runs from
    // 18000 to 22000: the ramp from black to white lies between x = 18 and x = 22, near the middle
    // of the 40 columns.
    slice->Viewer->SetColorWindow(4000);
    slice->Viewer->SetColorLevel(20000);
    host->show();
    // Rendering has to wait until the Interactor is both shown and visible.
    run_until([&] { return slice->Interactor->shown() && slice->Interactor->visible(); }, 5);
    draw_now();
  }
  // Draws the view at once: a loaded X server may hold back its first expose.
  void draw_now() {
    slice->Interactor->flush();
    slice->Viewer->Render();
  }
  // Reslices obliquely, the cursor's plane being the axial one, and draws.
  void show_oblique() {
    slice->Viewer->GetCursorRepresentation()->GetResliceCursorActor()->GetCursorAlgorithm()
        ->SetReslicePlaneNormal(2);
    // The reslice plane is chosen before this switch, and the camera is reset after it, so the
    // view frames what the new mode displays.
    slice->Viewer->SetResliceModeToOblique();
    slice->Viewer->GetRenderer()->ResetCamera();
    draw_now();
  }
  ~ShownSliceWindow() override {
    // An FLTK group deletes the children it still holds. The slice view must therefore go first;
    // otherwise its widget would be destroyed a second time.
    slice.reset();
    host.reset();
  }

  // Member initialisers run before the constructor body, so the volume exists by the time the body
  // hands it to the viewer.
  vtkSmartPointer<vtkImageData> image = make_volume();
  std::unique_ptr<Fl_Double_Window> host;
  std::unique_ptr<fvkSliceWindow> slice;
  vtkInteractorStyleImage* style = nullptr;
};

// VTK offers events to observers of higher priority first, so the seed widget comes before the
// affine widget, and both before the cursor. Priorities are floats, hence the tolerance, which is
// still far below the smaller step of 0.0001.
TEST_F(ShownSliceWindow, WiredAsASliceViewWithItsNameAndRotationAboveTheCursor) {
  EXPECT_STREQ(slice->Viewer->GetRenderWindow()->GetWindowName(), "Axial");
  EXPECT_EQ(slice->Viewer->GetInteractor(), slice->Interactor);
  vtkResliceCursorWidget* cursor = slice->Viewer->GetResliceCursorWidget();
  EXPECT_NEAR(slice->AffineWidget->GetPriority(), cursor->GetPriority() + 0.0001, 1e-6);
  EXPECT_NEAR(slice->SeedWidget->GetPriority(), cursor->GetPriority() + 0.01, 1e-6);
  EXPECT_FALSE(slice->AffineWidget->GetEnabled());
  EXPECT_FALSE(slice->SeedWidget->GetEnabled());
  EXPECT_TRUE(slice->Viewer->GetRenderer()->GetActiveCamera()->GetParallelProjection());
}

TEST_F(ShownSliceWindow, LeftDragChangesWindowAndLevelThroughTheViewersOwnCallback) {
  const double window = slice->Viewer->GetColorWindow();
  const double level = slice->Viewer->GetColorLevel();
  send_mouse(*slice->Interactor, FL_PUSH, 150, 150);
  send_mouse(*slice->Interactor, FL_DRAG, 225, 150);
  // FLTK's y grows downward, so 75 pixels less is a drag upward, which raises the level. Both
  // moves are a quarter of the 300-pixel view and double their value: window 4000 to 8000, level
  // 20000 to 40000. x stays at 225, so the window must remain doubled.
  send_mouse(*slice->Interactor, FL_DRAG, 225, 150 - 75);
  send_mouse(*slice->Interactor, FL_RELEASE, 225, 150 - 75);
  EXPECT_NEAR(slice->Viewer->GetColorWindow(), window * 2, 1e-6);
  EXPECT_NEAR(slice->Viewer->GetColorLevel(), level * 2, 1e-6);
}

TEST_F(ShownSliceWindow, DraggingTheAxialXLineMovesTheCentreInXOnly) {
  show_oblique();
  double start[3];
  slice->Viewer->GetResliceCursor()->GetCenter(start);
  // The line along x runs through the middle of the view.
  send_mouse(*slice->Interactor, FL_MOVE, 200, 150);
  // The press lands on the middle row but 50 pixels right of the centre, so it takes hold of the
  // line and not of the crossing point. The drag then runs diagonally, so a centre that also
  // followed the pointer in y would be noticed.
  send_mouse(*slice->Interactor, FL_PUSH, 200, 150);
  send_mouse(*slice->Interactor, FL_DRAG, 230, 120);
  send_mouse(*slice->Interactor, FL_DRAG, 250, 100);
  send_mouse(*slice->Interactor, FL_RELEASE, 250, 100);
  double center[3];
  slice->Viewer->GetResliceCursor()->GetCenter(center);
  EXPECT_GT(std::fabs(center[0] - start[0]), 5) << "moved along the dragged line";
  EXPECT_DOUBLE_EQ(center[1], start[1]) << "never across it";
  EXPECT_DOUBLE_EQ(center[2], start[2]);
}

TEST_F(ShownSliceWindow, ObliqueViewDrawsTheImageAndTheCursorLines) {
  show_oblique();
  // Read from the view's own frame buffer: windows of other test processes
  // on the same display cannot spoil it.
  vtkNew<vtkWindowToImageFilter> grab;
  grab->SetInput(slice->Viewer->GetRenderWindow());
  grab->ReadFrontBufferOff();
  grab->Update();
  vtkImageData* frame = grab->GetOutput();
  int size[3];
  frame->GetDimensions(size);
  const int components = frame->GetNumberOfScalarComponents();
  const auto* rgb = static_cast<const unsigned char*>(frame->GetScalarPointer());
  int coloured = 0, grey = 0;
  for (int y = 0; y < size[1]; ++y) {
    for (int x = 0; x < size[0]; ++x) {
      // The frame is packed row by row with `components` bytes per pixel. VTK starts at the bottom
      // row, which makes no difference to a count.
      const unsigned char* c = rgb + (y * size[0] + x) * components;
      const Pixel p{c[0], c[1], c[2]};
      // Channels more than 60 apart mark a cursor line. Nearly equal channels above 40 count as
      // image, and darker pixels count as neither, so a black view fails both checks.
      if (std::abs(p.r - p.g) > 60 || std::abs(p.g - p.b) > 60 || std::abs(p.r - p.b) > 60)
        ++coloured;
      else if (p.r > 40)
        ++grey;
    }
  }
  EXPECT_GT(grey, 1000) << "the resliced image";
  EXPECT_GT(coloured, 200) << "the two cursor lines";
  EXPECT_GT(slice->Viewer->GetCursorRepresentation()->GetCursorLines(0)->GetNumberOfLines(), 0);
}

TEST(SliceImageStyle, KeysDoNothingAndRotationNeverStarts) {
  // The base style resets window and level on 'r'; the slice views' style
  // must not.
  struct Case {
    bool slice_style;
    bool kept;
  } cases[] = {{false, false}, {true, true}};
  // The base style is the control case: it shows that the key really arrives and alters the
  // window. Without it, an unchanged window under the slice style would prove nothing.
  for (const Case& c : cases) {
    Fl_Group::current(nullptr);
    auto host = std::make_unique<Fl_Double_Window>(320, 320, "slice");
    auto slice = std::make_unique<fvkSliceWindow>(0, 0, 300, 300, "Coronal");
    host->end();
    vtkSmartPointer<vtkInteractorStyleImage> style;
    // New() returns a reference the caller already owns, so TakeReference adopts it; a plain
    // assignment would add another and leak the object.
    if (c.slice_style)
      style.TakeReference(fvkInteractorStyleImage::New());
    else
      style = vtkSmartPointer<vtkInteractorStyleImage>::New();
    slice->Viewer->SetInteractorStyle(style);
    slice->Viewer->SetInputData(make_volume());
    host->show();
    run_until([&] { return slice->Interactor->shown() != 0; }, 5);
    slice->Viewer->Render();
    slice->Interactor->Initialize();
    // 30 is a marker value: after the key press it survives only if the style ignored 'r'.
    slice->Viewer->SetColorWindow(30);
    send_key(*slice->Interactor, 'r', 0, "r");
    EXPECT_EQ(slice->Viewer->GetColorWindow() == 30, c.kept) << "slice style " << c.slice_style;
    slice.reset();
  }
  vtkNew<TVX::fvkInteractorStyleImage> style;
  // The style reports the VTK base class's name, so code that compares class names sees a plain
  // image style.
  EXPECT_STREQ(style->GetClassName(), "vtkInteractorStyleImage");
  // Even when called directly, StartRotate must leave the state at VTKIS_NONE, so later mouse
  // moves find no rotation to continue.
  style->StartRotate();
  EXPECT_EQ(style->GetState(), VTKIS_NONE);
}

} // namespace
