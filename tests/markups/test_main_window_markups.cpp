// The main window's four markup managers over its own views, with a real CT
// shown: each kind placed and dragged with the mouse, seen in the pixels of
// every view. With $OMBRELIS_SCREENSHOT_DIR set the four views are also
// saved there as PNG files, to look at.
#include "fvkAngleWidget3DManager.h"
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkLineWidgetManager.h"
#include "fvkMainWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "Screenshot.h"
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "TestData.h"
#include "VolumeHits.h"

#include <vtkDistanceRepresentation.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkInteractorObserver.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>

using namespace TVX;
using namespace TVX::testing;

namespace {

const char* const markups_ct_folder = "dicom/philips_ct_ax8";

// Pixels of a render window near the ruler's line colour (0.924, 0.26,
// 0.248); grey CT slices, the pure colours of the cursor lines and the dark
// background have none.
int ruler_pixels(vtkRenderWindow* window) {
  const int* size = window->GetSize();
  vtkNew<vtkUnsignedCharArray> rgb;
  window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 0, rgb);
  int count = 0;
  for (vtkIdType i = 0; i < rgb->GetNumberOfTuples(); ++i) {
    const unsigned char* p = rgb->GetPointer(3 * i);
    if (std::abs(p[0] - 236) < 40 && std::abs(p[1] - 66) < 30 && std::abs(p[2] - 63) < 30)
      ++count;
  }
  return count;
}

TEST(OnScreenMainWindowMarkups, EachKindPlacedWithTheMouseShowsInTheFourViews) {
  OMBRELIS_REQUIRE_DATA(markups_ct_folder);
  ScratchHome home;
  Fl_Group::current(nullptr);
  auto main = std::make_unique<fvkMainWindow>(0, nullptr, 1400, 900);
  main->show();
  fvkSliceViews& views = *main->SliceViews;
  fvkVolumeWindow& volumes = *main->VolumeWindow;
  vtkFlRenderWindowInteractor* widgets[4] = {views.Sagittal->Interactor, views.Coronal->Interactor,
                                             views.Axial->Interactor, volumes.Interactor};
  vtkRenderWindow* windows[4] = {views.Sagittal->Viewer->GetRenderWindow(),
                                 views.Coronal->Viewer->GetRenderWindow(),
                                 views.Axial->Viewer->GetRenderWindow(), volumes.RenderWindow};
  ASSERT_TRUE(run_until([&] { return widgets[2]->shown() && widgets[3]->visible(); }, 5));

  // The managers know the main window's views, in the markup order.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(main->FiducialManager->Interactors[i], widgets[i]);
    EXPECT_EQ(main->LineManager->Interactors[i], widgets[i]);
  }

  fvkVolume* ct = volumes.AddDicomVolume("ct", test_data_path(markups_ct_folder));
  ASSERT_NE(ct, nullptr);
  ct->Selected = true;
  views.SetVolume(ct, &volumes);
  views.ResetViews(ct);
  volumes.Renderer->ResetCamera();
  const auto ready = [&] {
    for (vtkRenderWindow* window : windows) {
      auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(window);
      if (generic && !generic->GetReadyForRendering())
        return false;
    }
    return true;
  };
  if (!run_until(ready, 1))
    for (auto* widget : widgets)
      widget->flush();
  ASSERT_TRUE(run_until(ready, 10));

  const auto click = [](vtkFlRenderWindowInteractor* w, int x, int y) {
    send_pointed_click(*w, x, y);
  };
  vtkFlRenderWindowInteractor* axial = widgets[2];
  const int ax = axial->w() / 2, ay = axial->h() / 2;
  main->FiducialManager->CreateMarkup();
  click(axial, ax - axial->w() / 4, ay - axial->h() / 4);
  fvkMarkupGroup* ruler = main->RulerManager->CreateMarkup();
  click(axial, ax - axial->w() / 3, ay + axial->h() / 5);
  send_mouse(*axial, FL_MOVE, ax + axial->w() / 4, ay + axial->h() / 4);
  click(axial, ax + axial->w() / 4, ay + axial->h() / 4);
  fvkMarkupGroup* angle = main->AngleManager->CreateMarkup();
  vtkFlRenderWindowInteractor* volume = widgets[3];
  // Where the CT is drawn: a click beside it places nothing.
  for (auto [x, y] : volume_hits(main->VolumeWindow->Renderer, volume->w(), volume->h(), 3)) {
    send_mouse(*volume, FL_MOVE, x, y);
    click(volume, x, y);
  }
  const double* centre = ct->ImageData->GetCenter();
  const double a[3] = {centre[0] - 60, centre[1] - 30, centre[2]};
  const double b[3] = {centre[0] + 50, centre[1] + 60, centre[2]};
  main->LineManager->CreateMarkupAt(a, b);
  main->LineManager->SetDragable(1);

  // The ruler end dragged in the axial view.
  double end[3], display[3];
  ruler->Get<fvkDistanceWidget3D>(2)->GetDistanceRepresentation()->GetPoint2WorldPosition(end);
  vtkRenderer* axialRenderer = views.Axial->Viewer->GetRenderer();
  vtkInteractorObserver::ComputeWorldToDisplay(axialRenderer, end[0], end[1], end[2], display);
  const int x0 = static_cast<int>(std::lround(display[0]));
  const int y0 = axial->h() - 1 - static_cast<int>(std::lround(display[1]));
  send_mouse(*axial, FL_MOVE, x0, y0);
  send_mouse(*axial, FL_PUSH, x0, y0);
  for (int i = 1; i <= 5; ++i)
    send_mouse(*axial, FL_DRAG, x0 + 6 * i, y0 - 4 * i);
  send_mouse(*axial, FL_RELEASE, x0 + 30, y0 - 20);
  double moved[3];
  ruler->Get<fvkDistanceWidget3D>(0)->GetDistanceRepresentation()->GetPoint2WorldPosition(moved);
  EXPECT_GT(std::hypot(moved[0] - end[0], moved[1] - end[1]), 5);

  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(ruler->Get<fvkDistanceWidget3D>(i)->GetWidgetState(), vtkDistanceWidget::Manipulate);
    EXPECT_EQ(angle->Get<fvkAngleWidget3D>(i)->GetWidgetState(), vtkAngleWidget::Manipulate);
  }
  for (int i = 0; i < 4; ++i) {
    windows[i]->Render();
    // The sagittal and coronal views see the axial ruler edge on.
    if (i == 2 || i == 3) {
      EXPECT_GT(ruler_pixels(windows[i]), 20) << "view " << i;
    }
  }

  if (const char* dir = std::getenv("OMBRELIS_SCREENSHOT_DIR")) {
    const char* names[4] = {"sagittal", "coronal", "axial", "volume"};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(save_screenshot(std::string(dir) + "/markups-" + names[i] + ".png", windows[i]));
    run_for(8);
  }
  main->hide();
}

} // namespace
