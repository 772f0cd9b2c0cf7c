#include "SliceViewSamples.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCornerAnnotation.h>
#include <vtkFollower.h>
#include <vtkImageActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkLineSource.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkScalarBarActor.h>
#include <vtkSmartPointer.h>
#include <vtkTextActor.h>
#include <vtkWindowToImageFilter.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What a slice view draws along pixel rows, and one prop that is not.
struct FramesSampleCase {
  const char* what;
  vtkSmartPointer<vtkProp> prop;
  bool visible;
  bool slanted;
};

vtkSmartPointer<vtkActor> frames_line_actor(const double from[3], const double to[3]) {
  vtkNew<vtkLineSource> line;
  line->SetPoint1(from);
  line->SetPoint2(to);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(line->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(1, 1, 1);
  actor->GetProperty()->LightingOff();
  return actor;
}

} // namespace

TEST(SliceViewSamples, OnlyVisibleLinesLabelsAndUnknownPropsCountAsSlanted) {
  const double from[3] = {0, 0, 0}, to[3] = {1, 2, 0};
  const FramesSampleCase cases[] = {
      {"image", vtkSmartPointer<vtkImageActor>::New(), true, false},
      {"screen text", vtkSmartPointer<vtkTextActor>::New(), true, false},
      {"corner text", vtkSmartPointer<vtkCornerAnnotation>::New(), true, false},
      {"colour bar", vtkSmartPointer<vtkScalarBarActor>::New(), true, false},
      {"line", frames_line_actor(from, to), true, true},
      {"hidden line", frames_line_actor(from, to), false, false},
      {"3-D label", vtkSmartPointer<vtkFollower>::New(), true, true},
  };
  for (const FramesSampleCase& c : cases) {
    vtkNew<vtkRendererCollection> renderers;
    vtkNew<vtkRenderer> flat, other;
    flat->AddViewProp(vtkSmartPointer<vtkImageActor>::New());
    flat->AddViewProp(vtkSmartPointer<vtkTextActor>::New());
    renderers->AddItem(flat);
    renderers->AddItem(other);
    EXPECT_FALSE(TVX::shows_slanted_edges(renderers)) << c.what;
    c.prop->SetVisibility(c.visible);
    other->AddViewProp(c.prop); // a second renderer counts as much as the first
    EXPECT_EQ(TVX::shows_slanted_edges(renderers), c.slanted) << c.what;
  }
}

// A slice view made as the program makes it, with four samples a pixel
// asked for (the tests' own default is one), or `samples`, over a black
// image.
struct FramesSliceView : ::testing::Test {
  explicit FramesSliceView(int samples = 4) {
    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(samples);
    Fl_Group::current(nullptr);
    host = std::make_unique<Fl_Double_Window>(220, 220, "samples");
    slice = std::make_unique<TVX::fvkSliceWindow>(0, 0, 200, 200, "Axial");
    host->end();
    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
    slice->Interactor->Initialize();
    image->SetDimensions(20, 20, 5);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    image->GetPointData()->GetScalars()->Fill(0);
    slice->Viewer->SetInputData(image);
    slice->Viewer->SetSliceOrientation(2);
    host->show();
    TVX::testing::run_until([&] { return slice->Interactor->shown() && slice->Interactor->visible(); },
                            5);
    slice->Interactor->flush();
  }
  ~FramesSliceView() override {
    slice.reset();
    host.reset();
  }
  vtkRenderWindow* window() const { return slice->Viewer->GetRenderWindow(); }
  // Pixels of the last frame neither black nor white: smoothed edges.
  int grey_pixels() const {
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(window());
    grab->ReadFrontBufferOff();
    grab->ShouldRerenderOff();
    grab->Update();
    vtkImageData* frame = grab->GetOutput();
    const auto* rgb = static_cast<const unsigned char*>(frame->GetScalarPointer());
    const int components = frame->GetNumberOfScalarComponents();
    int grey = 0;
    for (vtkIdType i = 0; i < frame->GetNumberOfPoints(); ++i)
      grey += rgb[i * components] > 20 && rgb[i * components] < 235;
    return grey;
  }

  vtkSmartPointer<vtkImageData> image = vtkSmartPointer<vtkImageData>::New();
  std::unique_ptr<Fl_Double_Window> host;
  std::unique_ptr<TVX::fvkSliceWindow> slice;
};

// VTK's default of eight samples, more than Mesa's software renderer gives.
struct FramesSliceViewAskingEight : FramesSliceView {
  FramesSliceViewAskingEight() : FramesSliceView(8) {}
};

namespace {

// Counts the frames that start with another sample count than the last
// frame ended with: each makes the window's frame buffers anew.
struct FramesSampleChanges {
  explicit FramesSampleChanges(vtkRenderWindow* window) : window(window) {
    command->SetClientData(this);
    command->SetCallback([](vtkObject* caller, unsigned long event, void* data, void*) {
      auto* self = static_cast<FramesSampleChanges*>(data);
      const int samples = static_cast<vtkRenderWindow*>(caller)->GetMultiSamples();
      if (event == vtkCommand::StartEvent && self->ended >= 0 && samples != self->ended)
        ++self->changes;
      if (event == vtkCommand::EndEvent)
        self->ended = samples;
    });
    // After the view's own start observer, which chooses the count.
    for (unsigned long event : {vtkCommand::StartEvent, vtkCommand::EndEvent})
      tags.push_back(window->AddObserver(event, command));
  }
  ~FramesSampleChanges() {
    for (unsigned long tag : tags)
      window->RemoveObserver(tag);
  }
  vtkRenderWindow* window;
  vtkNew<vtkCallbackCommand> command;
  std::vector<unsigned long> tags;
  int ended = -1;
  int changes = 0;
};

} // namespace

TEST_F(FramesSliceViewAskingEight, FramesOfALineKeepTheSampleCountTheContextGives) {
  vtkCamera* camera = slice->Viewer->GetRenderer()->GetActiveCamera();
  const double z = camera->GetFocalPoint()[2] + (camera->GetPosition()[2] > camera->GetFocalPoint()[2] ? 0.3 : -0.3);
  const double from[3] = {-40, -30, z}, to[3] = {60, 40, z};
  slice->Viewer->GetRenderer()->AddViewProp(frames_line_actor(from, to));
  slice->Viewer->Render();
  const int given = window()->GetMultiSamples();
  if (given >= 8)
    GTEST_SKIP() << "this display gives all eight samples";
  EXPECT_GT(given, 0) << "the line is smoothed";
  FramesSampleChanges changes(window());
  for (int i = 0; i < 4; ++i)
    slice->Viewer->Render();
  EXPECT_EQ(changes.changes, 0);
  EXPECT_EQ(window()->GetMultiSamples(), given);
  EXPECT_GT(grey_pixels(), 10) << "still smoothed";
}

TEST_F(FramesSliceView, DrawsOneSampleAPixelUntilALineIsShownAndSmoothsItsStillFrames) {
  slice->Viewer->Render();
  EXPECT_EQ(window()->GetMultiSamples(), 0) << "the image and its text alone";

  // Just before the slice shown, on the camera's side, across the view.
  vtkCamera* camera = slice->Viewer->GetRenderer()->GetActiveCamera();
  const double z = camera->GetFocalPoint()[2] + (camera->GetPosition()[2] > camera->GetFocalPoint()[2] ? 0.3 : -0.3);
  const double from[3] = {-40, -30, z}, to[3] = {60, 40, z};
  vtkSmartPointer<vtkActor> line = frames_line_actor(from, to);
  slice->Viewer->GetRenderer()->AddViewProp(line);
  slice->Viewer->Render();
  EXPECT_EQ(window()->GetMultiSamples(), 4);
  EXPECT_GT(grey_pixels(), 10) << "the slanted line's edges are smoothed in the frame it first shows";

  // A drag's frames (a ruler's end point moved in this view or another) are
  // drawn at the interactive rate, with one sample; the drag's end smooths.
  vtkRenderWindowInteractor* interactor = slice->Viewer->GetInteractor();
  window()->SetDesiredUpdateRate(interactor->GetDesiredUpdateRate());
  slice->Viewer->Render();
  EXPECT_EQ(window()->GetMultiSamples(), 0) << "a frame in motion";
  window()->SetDesiredUpdateRate(interactor->GetStillUpdateRate());
  slice->Viewer->Render();
  EXPECT_EQ(window()->GetMultiSamples(), 4) << "the still frame after it";
  EXPECT_GT(grey_pixels(), 10);

  line->VisibilityOff();
  slice->Viewer->Render();
  EXPECT_EQ(window()->GetMultiSamples(), 0) << "back to one sample once nothing slanted shows";
}

TEST_F(FramesSliceView, ColourMappedImageIsDrawnWithTheOpaqueProps) {
  // Colour maps give the slice four components; with all of them opaque the
  // frame needs no translucency pass.
  vtkNew<vtkLookupTable> colours;
  colours->SetHueRange(0.66, 0);
  colours->Build();
  slice->Viewer->SetLookupTable(colours);
  slice->Viewer->Render();
  vtkImageActor* image_actor = slice->Viewer->GetImageActor();
  ASSERT_EQ(image_actor->GetInput()->GetNumberOfScalarComponents(), 4);
  EXPECT_FALSE(image_actor->HasTranslucentPolygonalGeometry());
  EXPECT_TRUE(image_actor->HasOpaqueGeometry());
}
