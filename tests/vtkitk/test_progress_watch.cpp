// A filter's progress reaches the sink in place, in whole-percent steps, on
// the sink's own thread only.
#include "fvkProgressSink.h"
#include "fvkProgressWatch.h"

#include <vtkDecimatePro.h>
#include <vtkNew.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace TVX;

namespace {

// Collects the fractions a sink receives. The callback keeps a pointer to this object, so a
// Recorded has to be declared before its sink and outlive it.
struct Recorded {
  std::vector<double> fractions;
  std::function<void(double)> Sink() {
    return [this](double fraction) { fractions.push_back(fraction); };
  }
};

// The fine sphere gives the filter enough work to report many steps; the watch must already exist,
// because Update() runs the whole filter.
void decimate_sphere(vtkDecimatePro& decimate) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetThetaResolution(300);
  sphere->SetPhiResolution(300);
  decimate.SetInputConnection(sphere->GetOutputPort());
  decimate.SetTargetReduction(0.9);
  decimate.Update();
}

TEST(FvkProgressWatch, AFilterReportsRisingWholePercentsFromNoneToAll) {
  Recorded recorded;
  fvkProgressSink sink(recorded.Sink());
  vtkNew<vtkDecimatePro> decimate;
  // Made after the sink, because a watch reports to the sink in place when it is created.
  fvkProgressWatch watch(decimate);
  decimate_sphere(*decimate);

  const std::vector<double>& f = recorded.fractions;
  ASSERT_GE(f.size(), 5u);
  EXPECT_EQ(f.front(), 0);
  EXPECT_EQ(f.back(), 1);
  EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
  // Compares whole percents: 0.251 and 0.259 both give 25 and must not both be reported.
  for (std::size_t i = 1; i < f.size(); ++i)
    EXPECT_NE(int(f[i] * 100), int(f[i - 1] * 100)) << "a step within one percent, at " << i;
}

TEST(FvkProgressWatch, ReportsGoToTheInnermostSinkOfTheWatchAndNowhereWithoutOne) {
  vtkNew<vtkDecimatePro> decimate;
  {
    fvkProgressWatch unwatched(decimate); // made while no sink is in place
    Recorded late;
    fvkProgressSink sink(late.Sink());
    // The sink arrived after the watch, so the watch does not pick it up.
    decimate->UpdateProgress(0.5);
    EXPECT_TRUE(late.fractions.empty());
  }
  Recorded outer, inner;
  fvkProgressSink outer_sink(outer.Sink());
  {
    // Hides the outer sink until this block ends; the watch in the next block then reports to the
    // outer one again.
    fvkProgressSink inner_sink(inner.Sink());
    fvkProgressWatch watch(decimate);
    decimate->UpdateProgress(0.25);
  }
  {
    fvkProgressWatch watch(decimate);
    decimate->UpdateProgress(0.75);
  }
  decimate->UpdateProgress(0.9); // no watch left
  EXPECT_EQ(inner.fractions, (std::vector<double>{0.25}));
  EXPECT_EQ(outer.fractions, (std::vector<double>{0.75}));
}

// A threaded filter may report from a worker thread, which must not reach
// the windows.
TEST(FvkProgressWatch, ReportsFromAnotherThreadAreDropped) {
  Recorded recorded;
  fvkProgressSink sink(recorded.Sink());
  vtkNew<vtkDecimatePro> decimate;
  fvkProgressWatch watch(decimate);
  std::thread worker([&] { decimate->UpdateProgress(0.3); });
  // Joining first makes it certain that the report was made before the list is read. The later 0.6
  // shows that the watch still works on its own thread.
  worker.join();
  EXPECT_TRUE(recorded.fractions.empty());
  decimate->UpdateProgress(0.6);
  EXPECT_EQ(recorded.fractions, (std::vector<double>{0.6}));
}

} // namespace
