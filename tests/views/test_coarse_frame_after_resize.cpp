// A view whose size changed draws a coarse first frame, then its
// full-quality frame once the screen has rested; a view drawn at its size,
// or already at an interactive rate, draws as it did.
#include "CoarseFrameAfterResize.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ViewContext.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// A view in a window of its own, with the rates the volume view has, and the
// rate each of its frames was drawn at.
struct CoarseFrameView {
  static constexpr double interactive_rate = 40, still_rate = 0.0001;

  CoarseFrameView() {
    Fl_Group::current(nullptr);
    host = std::make_unique<Fl_Double_Window>(420, 320, "coarse frame view");
    view = new vtkFlRenderWindowInteractor(0, 0, 300, 200, "view");
    host->end();
    window->AddRenderer(renderer);
    view->SetRenderWindow(window);
    window->SetSize(300, 200);
    view->SetDesiredUpdateRate(interactive_rate);
    view->SetStillUpdateRate(still_rate);
    coarse = std::make_unique<CoarseFrameAfterResize>(view);
    record->SetClientData(this);
    record->SetCallback([](vtkObject*, unsigned long, void* data, void*) {
      auto* self = static_cast<CoarseFrameView*>(data);
      self->rates.push_back(self->window->GetDesiredUpdateRate());
    });
    window->AddObserver(vtkCommand::StartEvent, record, -1);
  }
  ~CoarseFrameView() {
    coarse.reset();
    host->remove(view);
    view->Delete();
  }

  bool rested() const { return !view->damage() && !coarse->IsStillFramePending(); }

  std::unique_ptr<Fl_Double_Window> host;
  vtkFlRenderWindowInteractor* view = nullptr;
  vtkNew<vtkGenericOpenGLRenderWindow> window;
  vtkNew<vtkRenderer> renderer;
  std::unique_ptr<CoarseFrameAfterResize> coarse;
  vtkNew<vtkCallbackCommand> record;
  std::vector<double> rates;
};

} // namespace

TEST(CoarseFrameAfterResizeTest, AResizedViewDrawsCoarseThenAtFullQualityOnce) {
  CoarseFrameView fixture;
  fixture.host->show();
  ASSERT_TRUE(run_until([&] { return has_context_or_draws(*fixture.view); }, 60 * wait_scale()));
  ASSERT_TRUE(run_until([&] { return fixture.rested(); }, 10 * wait_scale()));
  EXPECT_EQ(fixture.rates, std::vector<double>{CoarseFrameView::still_rate})
      << "the first frame has no size to compare with";

  fixture.rates.clear();
  fixture.view->resize(10, 10, 400, 300);
  ASSERT_TRUE(run_until([&] { return !fixture.view->damage() && !fixture.rates.empty(); }, 10));
  EXPECT_TRUE(fixture.coarse->IsStillFramePending());
  EXPECT_EQ(fixture.window->GetDesiredUpdateRate(), CoarseFrameView::still_rate)
      << "the window's own rate is given back after the coarse frame";
  ASSERT_TRUE(run_until([&] { return fixture.rested(); }, 10 * wait_scale()));
  EXPECT_EQ(fixture.rates,
            (std::vector<double>{CoarseFrameView::interactive_rate, CoarseFrameView::still_rate}));

  fixture.rates.clear();
  fixture.view->redraw();
  ASSERT_TRUE(run_until([&] { return fixture.rested() && !fixture.rates.empty(); }, 10));
  run_for(CoarseFrameAfterResize::StillFrameDelay * 2);
  EXPECT_EQ(fixture.rates, std::vector<double>{CoarseFrameView::still_rate})
      << "drawn again at the same size: one frame at full quality";
}

// A drag or a wheel step sets an interactive rate of its own for its frames:
// a resize meanwhile changes neither that rate nor the frames.
TEST(CoarseFrameAfterResizeTest, AFrameAtAnInteractiveRateIsLeftAsItIs) {
  CoarseFrameView fixture;
  fixture.host->show();
  ASSERT_TRUE(run_until([&] { return has_context_or_draws(*fixture.view); }, 60 * wait_scale()));
  ASSERT_TRUE(run_until([&] { return fixture.rested(); }, 10 * wait_scale()));

  fixture.rates.clear();
  fixture.window->SetDesiredUpdateRate(15);
  fixture.view->resize(10, 10, 350, 250);
  ASSERT_TRUE(run_until([&] { return !fixture.view->damage() && !fixture.rates.empty(); }, 10));
  run_for(CoarseFrameAfterResize::StillFrameDelay * 2);
  EXPECT_EQ(fixture.rates, std::vector<double>{15});
  EXPECT_FALSE(fixture.coarse->IsStillFramePending());
  EXPECT_EQ(fixture.window->GetDesiredUpdateRate(), 15);
}
