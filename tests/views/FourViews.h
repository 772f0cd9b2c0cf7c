#pragma once

// The volume view and the three slice views side by side in one window of
// the view cases: the volume view at the left, then axial, coronal and
// sagittal, each a square of the same size.
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ViewContext.h"

#include <vtkGenericOpenGLRenderWindow.h>

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <memory>

namespace TVX::testing {

struct FourViews {
  FourViews(int view_size, const char* title) {
    Fl_Group::current(nullptr);
    host = std::make_unique<Fl_Double_Window>(4 * view_size, view_size, title);
    volume_view = new fvkVolumeWindow(view_size, view_size);
    views = new fvkSliceViews;
    views->CreateAxialView(0, 0, view_size, view_size);
    views->CreateCoronalView(0, 0, view_size, view_size);
    views->CreateSagittalView(0, 0, view_size, view_size);
    host->end();
    volume_view->Interactor->position(0, 0);
    for (int i = 0; i < 3; ++i)
      views->GetView(i)->Interactor->position((i + 1) * view_size, 0);
  }

  // The views leave the window before it goes.
  ~FourViews() {
    delete views;
    delete volume_view;
    host.reset();
  }

  FourViews(const FourViews&) = delete;
  FourViews& operator=(const FourViews&) = delete;

  // Whether every view has its OpenGL context; those without are asked to
  // draw, which makes one.
  bool ready() {
    bool all = has_context_or_draws(*volume_view->Interactor);
    for (int i = 0; i < 3; ++i)
      all = has_context_or_draws(*views->GetView(i)->Interactor) && all;
    return all;
  }

  std::unique_ptr<Fl_Double_Window> host;
  fvkVolumeWindow* volume_view = nullptr;
  fvkSliceViews* views = nullptr;
};

// A fixture over a gtest base whose cases start with the four views shown,
// each with its OpenGL context.
template <typename Base> struct ShownFourViews : Base {
  static constexpr int view_size = 200;

  void SetUp() override {
    four = std::make_unique<FourViews>(view_size, "views");
    volume_view = four->volume_view;
    views = four->views;
    four->host->show();
    ASSERT_TRUE(run_until([&] { return four->ready(); }, 10));
  }

  void TearDown() override { four.reset(); }

  std::unique_ptr<FourViews> four;
  fvkVolumeWindow* volume_view = nullptr;
  fvkSliceViews* views = nullptr;
};

} // namespace TVX::testing
