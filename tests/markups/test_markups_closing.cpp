// Taking shown markups off, counted rather than timed: what each markup
// widget's removal still finds on its view, the observers on its interactor
// (at close) and the buffers in its window's vertex buffer cache. VTK walks
// the whole list, and the whole cache, for every widget and mapper it takes
// off, whatever the order: with both still full, closing with a thousand
// markups of each kind took more than ten minutes.
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMainWindow.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ScratchHome.h"

#include <vtkAbstractWidget.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkOpenGLVertexBufferObjectCache.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <memory>

namespace {

// What the markup widgets' removals found on their interactors.
struct ClosingRemovals {
  int widgets = 0;
  int withObserversLeft = 0;
  // A window's cache is held by the window and by every buffer it knows.
  int withBuffersCached = 0;
};

void closing_count_removal(vtkObject* caller, unsigned long, void* data, void*) {
  auto* removals = static_cast<ClosingRemovals*>(data);
  auto* widget = static_cast<vtkAbstractWidget*>(caller);
  ++removals->widgets;
  vtkRenderWindowInteractor* interactor = widget->GetInteractor();
  if (interactor && (interactor->HasObserver(vtkCommand::MouseMoveEvent) ||
                     interactor->HasObserver(vtkCommand::LeftButtonPressEvent)))
    ++removals->withObserversLeft;
  auto* window = interactor ? vtkOpenGLRenderWindow::SafeDownCast(interactor->GetRenderWindow())
                            : nullptr;
  if (window && window->GetVBOCache()->GetReferenceCount() > 1)
    ++removals->withBuffersCached;
}

// Whether the volume view, its camera on the markups, holds vertex buffers
// in its window's cache once drawn.
bool closing_volume_view_caches_buffers(TVX::fvkMainWindow& main) {
  main.VolumeWindow->Renderer->ResetCamera();
  main.VolumeWindow->RenderWindow->Render();
  auto* window = vtkOpenGLRenderWindow::SafeDownCast(main.VolumeWindow->RenderWindow);
  return window && window->GetVBOCache()->GetReferenceCount() > 1;
}

template <class Manager>
void closing_watch_removals(Manager& manager, vtkCallbackCommand* command) {
  for (TVX::fvkMarkupGroup* group : manager.Markups)
    for (const auto& widget : group->Widgets)
      widget->AddObserver(vtkCommand::DisableEvent, command);
}

class MarkupsClosing : public ::testing::Test {
protected:
  void SetUp() override {
    Fl_Group::current(nullptr);
    main = std::make_unique<TVX::fvkMainWindow>(0, nullptr, 1000, 700);
    main->show();
    ASSERT_TRUE(TVX::testing::run_until(
        [&] {
          return main->SliceViews->Axial->Interactor->shown() &&
                 main->VolumeWindow->Interactor->visible();
        },
        10));
    // Two of each kind, drawn: their mappers hold vertex buffers from
    // their windows' caches.
    for (double x : {0.0, 5.0}) {
      const double a[3] = {x, 2, 3}, b[3] = {x + 4, 5, 6}, c[3] = {x + 7, 8, 9};
      ASSERT_NE(main->FiducialManager->CreateMarkupAt(a), nullptr);
      ASSERT_NE(main->RulerManager->CreateMarkupAt(a, b), nullptr);
      ASSERT_NE(main->AngleManager->CreateMarkupAt(a, b, c), nullptr);
      ASSERT_NE(main->LineManager->CreateMarkupAt(a, c), nullptr);
    }
    ASSERT_TRUE(TVX::testing::run_until(
        [&] { return closing_volume_view_caches_buffers(*main); }, 5));
    count->SetCallback(closing_count_removal);
    count->SetClientData(&removals);
    closing_watch_removals(*main->FiducialManager, count);
    closing_watch_removals(*main->RulerManager, count);
    closing_watch_removals(*main->AngleManager, count);
    closing_watch_removals(*main->LineManager, count);
    widgets = static_cast<int>(2 * 4 * main->LineManager->Interactors.size());
  }

  TVX::testing::ScratchHome home;
  std::unique_ptr<TVX::fvkMainWindow> main;
  ClosingRemovals removals;
  vtkNew<vtkCallbackCommand> count;
  int widgets = 0;
};

TEST_F(MarkupsClosing, TheMainWindowTakesItsMarkupsOffWithTheirViewsEmptied) {
  main.reset();
  EXPECT_EQ(removals.widgets, widgets) << "each widget taken off once";
  EXPECT_EQ(removals.withObserversLeft, 0)
      << "a removal walked past observers still on its view's interactor";
  EXPECT_EQ(removals.withBuffersCached, 0);
}

// Deleting them while the views stay: every remaining view still draws.
TEST_F(MarkupsClosing, RemovingEveryMarkupFindsNoBufferInTheViewsCaches) {
  main->FiducialManager->RemoveAll();
  main->RulerManager->RemoveAll();
  main->AngleManager->RemoveAll();
  main->LineManager->RemoveAll();
  EXPECT_EQ(removals.widgets, widgets);
  EXPECT_EQ(removals.withBuffersCached, 0)
      << "a removal freed buffers through a walk over its window's cache";

  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  ASSERT_NE(main->RulerManager->CreateMarkupAt(a, b), nullptr);
  EXPECT_TRUE(closing_volume_view_caches_buffers(*main))
      << "a new markup's buffers come from the cache again";
}

} // namespace
