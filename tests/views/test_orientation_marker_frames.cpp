#include "fvkAnnotatedCubeActor.h"
#include "fvkAxesCubeActor.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkAnnotatedCubeActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPropAssembly.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace {

// Counts the executions of every algorithm that feeds the given props' actors.
class MarkerFramesPipelineRuns {
public:
  explicit MarkerFramesPipelineRuns(vtkPropCollection* props) {
    Counter->SetClientData(&Runs);
    Counter->SetCallback([](vtkObject*, unsigned long, void* runs, void*) { ++*static_cast<int*>(runs); });
    vtkNew<vtkPropCollection> actors;
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp())
      prop->GetActors(actors);
    actors->InitTraversal();
    while (vtkProp* prop = actors->GetNextProp())
      if (auto* actor = vtkActor::SafeDownCast(prop); actor && actor->GetMapper())
        Follow(actor->GetMapper()->GetInputAlgorithm());
  }

  int TakeRuns() { return std::exchange(Runs, 0); }
  size_t AlgorithmCount() const { return Followed.size(); }

private:
  void Follow(vtkAlgorithm* algorithm) {
    if (!algorithm || !Followed.insert(algorithm).second)
      return;
    algorithm->AddObserver(vtkCommand::EndEvent, Counter);
    for (int port = 0; port < algorithm->GetNumberOfInputPorts(); ++port)
      for (int i = 0; i < algorithm->GetNumberOfInputConnections(port); ++i)
        Follow(algorithm->GetInputAlgorithm(port, i));
  }

  int Runs = 0;
  std::set<vtkAlgorithm*> Followed;
  vtkNew<vtkCallbackCommand> Counter;
};

// The volume view's marker as the view shows it: in its widget's corner
// renderer, whose camera follows the scene camera and is reset every frame.
struct MarkerFramesScene {
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkRenderWindowInteractor> Interactor;
  vtkNew<TVX::fvkAxesCubeActor> Marker;

  MarkerFramesScene() {
    Window->OffScreenRenderingOn();
    Window->SetSize(240, 240);
    Window->AddRenderer(Renderer);
    Interactor->SetRenderWindow(Window);
    Marker->MarkerWidget->SetInteractor(Interactor);
    Marker->MarkerWidget->EnabledOn();
    Marker->MarkerWidget->InteractiveOff();
  }
  ~MarkerFramesScene() { Marker->DetachMarkerWidget(); }

  vtkPropCollection* MarkerParts() {
    return vtkPropAssembly::SafeDownCast(Marker->MarkerWidget->GetOrientationMarker())->GetParts();
  }
};

} // namespace

// The marker's axes and cube geometry is made once: a camera that moves every
// frame (a drag, a fly-to) runs none of its pipelines, and a new face text
// runs them on the next frame only.
TEST(FvkAnnotatedCubeActor, FramesRunTheMarkersPipelinesOnlyAfterTheCubeChanges) {
  MarkerFramesScene scene;
  MarkerFramesPipelineRuns runs(scene.MarkerParts());
  ASSERT_GT(runs.AlgorithmCount(), 10u) << "the axes' and the cube's sources and filters";

  scene.Window->Render();
  EXPECT_GT(runs.TakeRuns(), 0) << "the first frame makes the geometry";
  for (int frame = 0; frame < 5; ++frame) {
    scene.Renderer->GetActiveCamera()->Azimuth(7);
    scene.Renderer->GetActiveCamera()->Elevation(3);
    scene.Window->Render();
    EXPECT_EQ(runs.TakeRuns(), 0) << "frame " << frame;
  }

  scene.Marker->CubeActor->SetXPlusFaceText("L");
  scene.Window->Render();
  EXPECT_GT(runs.TakeRuns(), 0) << "a changed face text lays the cube out again";
  scene.Renderer->GetActiveCamera()->Azimuth(7);
  scene.Window->Render();
  EXPECT_EQ(runs.TakeRuns(), 0);
}

namespace {

// A cube of each kind drawn alone in a window of its own, the same scene.
struct MarkerFramesCubeWindow {
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;

  explicit MarkerFramesCubeWindow(vtkAnnotatedCubeActor* cube) {
    Window->OffScreenRenderingOn();
    Window->SetSize(160, 160);
    Window->AddRenderer(Renderer);
    Renderer->AddActor(cube);
    Renderer->ResetCamera();
  }

  std::string Pixels() {
    Window->Render();
    vtkNew<vtkUnsignedCharArray> rgb;
    Window->GetPixelData(0, 0, 159, 159, 0, rgb);
    return std::string(reinterpret_cast<const char*>(rgb->GetPointer(0)), size_t(rgb->GetNumberOfValues()));
  }
};

} // namespace

// Laying the cube out only when it changed draws what VTK's cube, laid out
// every call, draws: frame after frame, under a moving camera and after each
// change the layout reads.
TEST(FvkAnnotatedCubeActor, DrawsVtksCubeFrameByFrameThroughEachChange) {
  vtkNew<vtkAnnotatedCubeActor> vtk_cube;
  vtkNew<TVX::fvkAnnotatedCubeActor> cube;
  MarkerFramesCubeWindow vtk_window(vtk_cube), window(cube);

  const struct {
    const char* what;
    std::function<void(vtkAnnotatedCubeActor*)> change;
  } steps[] = {
      {"at rest", [](vtkAnnotatedCubeActor*) {}},
      {"same again", [](vtkAnnotatedCubeActor*) {}},
      {"face text", [](vtkAnnotatedCubeActor* c) { c->SetYPlusFaceText("Q"); }},
      {"empty face text", [](vtkAnnotatedCubeActor* c) { c->SetZMinusFaceText(nullptr); }},
      {"text scale", [](vtkAnnotatedCubeActor* c) { c->SetFaceTextScale(0.65); }},
      {"text rotation", [](vtkAnnotatedCubeActor* c) { c->SetZFaceTextRotation(90); }},
      {"cube as wireframe", [](vtkAnnotatedCubeActor* c) { c->GetCubeProperty()->SetRepresentationToWireframe(); }},
      {"cube as surface", [](vtkAnnotatedCubeActor* c) { c->GetCubeProperty()->SetRepresentationToSurface(); }},
      {"face colour", [](vtkAnnotatedCubeActor* c) { c->GetXPlusFaceProperty()->SetColor(1, 0, 0); }},
      {"no text edges", [](vtkAnnotatedCubeActor* c) { c->SetTextEdgesVisibility(0); }},
  };
  std::string previous;
  for (const auto& step : steps) {
    step.change(vtk_cube);
    step.change(cube);
    for (vtkRenderer* renderer : {vtk_window.Renderer.Get(), window.Renderer.Get()}) {
      renderer->GetActiveCamera()->Azimuth(20);
      renderer->GetActiveCamera()->Elevation(10);
      renderer->GetActiveCamera()->OrthogonalizeViewUp();
    }
    const std::string expected = vtk_window.Pixels();
    EXPECT_TRUE(expected == window.Pixels()) << step.what;
    EXPECT_NE(expected, previous) << step.what << ": the camera moved";
    previous = expected;
  }
}
