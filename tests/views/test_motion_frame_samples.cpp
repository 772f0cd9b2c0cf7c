// A view in motion draws with one sample a pixel; a still frame is drawn
// with the view's samples, the picture at rest the same as before the
// motion.
#include "MotionFrameSamples.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An off-screen view of a ball, whose edge shows every sample, with the
// volume view's rates and the sample count each frame was drawn with.
struct MotionSamplesView {
  // The rates only have to differ and to match the ones given to the interactor below, because
  // draw_at switches between motion and rest by setting one or the other on the window.
  static constexpr double interactive_rate = 1, still_rate = 0.0001;

  MotionSamplesView() {
    ball->SetThetaResolution(48);
    ball->SetPhiResolution(48);
    mapper->SetInputConnection(ball->GetOutputPort());
    actor->SetMapper(mapper);
    renderer->AddActor(actor);
    window->OffScreenRenderingOn();
    window->SetSize(160, 120);
    // Eight is a request that the context may lower, so the test takes the real count from the
    // first frame instead of expecting 8.
    window->SetMultiSamples(8);
    window->AddRenderer(renderer);
    interactor->SetRenderWindow(window);
    interactor->SetDesiredUpdateRate(interactive_rate);
    interactor->SetStillUpdateRate(still_rate);
    // The window is already at the still rate when the chooser is built, so the first frame counts
    // as one at rest.
    window->SetDesiredUpdateRate(still_rate);
    samples_chooser = std::make_unique<TVX::MotionFrameSamples>(interactor);
    record->SetClientData(this);
    record->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
      auto* self = static_cast<MotionSamplesView*>(data);
      self->frame_samples.push_back(self->window->GetMultiSamples());
    });
    // EndEvent comes once at the end of each Render, so frame_samples gains one entry per draw_at
    // call, in call order.
    window->AddObserver(vtkCommand::EndEvent, record);
  }

  std::vector<unsigned char> draw_at(double rate) {
    window->SetDesiredUpdateRate(rate);
    window->Render();
    vtkNew<vtkUnsignedCharArray> pixels;
    // The corners are inclusive: 0..159 by 0..119 covers the 160 x 120 window, giving 160 * 120 *
    // 4 = 76800 values.
    window->GetRGBACharPixelData(0, 0, 159, 119, 0, pixels);
    const unsigned char* data = pixels->GetPointer(0);
    return {data, data + pixels->GetNumberOfValues()};
  }

  vtkNew<vtkSphereSource> ball;
  vtkNew<vtkPolyDataMapper> mapper;
  vtkNew<vtkActor> actor;
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkRenderWindow> window;
  vtkNew<vtkRenderWindowInteractor> interactor;
  // Declared after the window and interactor, so it is destroyed before them.
  std::unique_ptr<TVX::MotionFrameSamples> samples_chooser;
  vtkNew<vtkCallbackCommand> record;
  std::vector<int> frame_samples;
};

} // namespace

TEST(MotionFrameSamples, FramesInMotionHaveOneSampleAndStillOnesTheViewsSamples) {
  MotionSamplesView view;
  const std::vector<unsigned char> at_rest = view.draw_at(MotionSamplesView::still_rate);
  ASSERT_EQ(view.frame_samples.size(), 1u);
  const int smoothing = view.frame_samples.front();
  // Without multisampling the ball's edge would look the same in motion and at rest, and the
  // comparison of pictures below could not hold.
  if (smoothing < 2)
    GTEST_SKIP() << "this OpenGL gives no multisampling";

  const std::vector<unsigned char> moving = view.draw_at(MotionSamplesView::interactive_rate);
  // A second moving frame in a row, drawn for its recorded count alone: the still count must
  // survive a frame that starts with the samples already lowered.
  view.draw_at(MotionSamplesView::interactive_rate);
  const std::vector<unsigned char> at_rest_again = view.draw_at(MotionSamplesView::still_rate);
  const std::vector<unsigned char> still_once_more = view.draw_at(MotionSamplesView::still_rate);

  // One entry for each of the five draws; 0 is how VTK is told to use no multisampling, which
  // leaves one sample a pixel.
  EXPECT_EQ(view.frame_samples, (std::vector<int>{smoothing, 0, 0, smoothing, smoothing}))
      << "and the count the context gives is asked for again, not VTK's eight";
  EXPECT_EQ(view.samples_chooser->GetStillFrameSamples(), smoothing);
  EXPECT_FALSE(moving == at_rest) << "the ball's edge drawn with one sample";
  EXPECT_TRUE(at_rest_again == at_rest) << "the picture at rest is the one before the motion";
  EXPECT_TRUE(still_once_more == at_rest);
}
