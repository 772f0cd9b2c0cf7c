// New markups read at a glance on a real whole-head MR in the main window's
// own views: the fiducial's, the ruler's, the angle's and the line's labels
// stand as tall on screen as the interface font's letters, the fiducial's
// sphere is a dot seen at a glance. Markups read from a markups file keep the
// sizes the file gives, and a loaded angle is measured and labelled.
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
#include "vtkFlRenderWindowInteractor.h"

#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "TestData.h"

#include <vtkDistanceRepresentation3D.h>
#include <vtkFollower.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkLineRepresentation.h>
#include <vtkNew.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkRenderWindow.h>
#include <vtkUnsignedCharArray.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <FL/fl_draw.H> // last: it brings in X11's macros

using namespace TVX;
using namespace TVX::testing;

namespace {

const char* const head_folder = "dicom/ge_mr_ax_obl20/volume";

vtkSmartPointer<vtkUnsignedCharArray> rendered(vtkRenderWindow* window) {
  window->Render();
  const int* size = window->GetSize();
  auto rgb = vtkSmartPointer<vtkUnsignedCharArray>::New();
  window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 0, rgb);
  return rgb;
}

// How many rows of pixels a change of the scene changes in a view: the
// height on screen of what the change shows or hides.
int changed_height(vtkRenderWindow* window, const std::function<void()>& change) {
  const auto before = rendered(window);
  change();
  const auto after = rendered(window);
  const int width = window->GetSize()[0];
  int top = -1, bottom = -1;
  for (vtkIdType i = 0; i < before->GetNumberOfTuples(); ++i) {
    const unsigned char* a = before->GetPointer(3 * i);
    const unsigned char* b = after->GetPointer(3 * i);
    if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 48)
      continue;
    const int row = static_cast<int>(i / width);
    top = top < 0 ? row : std::min(top, row);
    bottom = std::max(bottom, row);
  }
  return top < 0 ? 0 : bottom - top + 1;
}

// The height of a capital and a digit of the interface font at its size.
int interface_letter_height() {
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  int dx = 0, dy = 0, w = 0, h = 0;
  fl_text_extents("0F", dx, dy, w, h);
  return h;
}

struct MarkupSizes : ::testing::Test {
  void SetUp() override {
    Fl_Group::current(nullptr);
    main = std::make_unique<fvkMainWindow>(0, nullptr, 1400, 900);
    main->show();
    fvkSliceViews& views = *main->SliceViews;
    ASSERT_TRUE(run_until([&] { return views.Axial->Interactor->shown(); }, 5));
    head = main->VolumeWindow->AddDicomVolume("head", test_data_path(head_folder));
    ASSERT_NE(head, nullptr);
    main->ActivateImportedVolume(head);
    axial = views.Axial->Viewer->GetRenderWindow();
    const auto ready = [&] {
      auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(axial);
      return !generic || generic->GetReadyForRendering();
    };
    if (!run_until(ready, 1))
      views.Axial->Interactor->flush();
    ASSERT_TRUE(run_until(ready, 10));
    centre = head->ImageData->GetCenter();
  }
  void TearDown() override {
    if (main)
      main->hide();
  }

  ScratchHome home;
  std::unique_ptr<fvkMainWindow> main;
  fvkVolume* head = nullptr;
  vtkRenderWindow* axial = nullptr;
  const double* centre = nullptr;
};

TEST_F(MarkupSizes, NewMarkupsAndTheirLabelsStandAsTallAsTheInterfaceFontOnAWholeHead) {
  OMBRELIS_REQUIRE_DATA(head_folder);
  double size[3];
  head->GetBoundsSize(size);
  ASSERT_GT(std::hypot(size[0], size[1], size[2]), 300) << "a whole head's field of view";
  const int letters = interface_letter_height();

  const double seed[3] = {centre[0] - 40, centre[1] - 40, centre[2]};
  fvkMarkupGroup* fiducial = main->FiducialManager->CreateMarkupAt(seed);
  // A short ruler: VTK's own label scale follows the length, and is smallest there.
  const double p1[3] = {centre[0] - 15, centre[1] + 40, centre[2]};
  const double p2[3] = {centre[0] + 15, centre[1] + 40, centre[2]};
  fvkMarkupGroup* ruler = main->RulerManager->CreateMarkupAt(p1, p2);
  ASSERT_TRUE(fiducial && ruler);
  // The axial view's widgets: the views come in the order sagittal,
  // coronal, axial, volume.
  auto* seed_widget = fiducial->Get<fvkFiducialWidget>(2);
  vtkOrientedPolygonalHandleRepresentation3D* handle = seed_widget->GetHandleRepresentation();
  vtkDistanceRepresentation3D* ruler_view = ruler->Get<fvkDistanceWidget3D>(2)->Representation;
  const std::string ruler_format = ruler_view->GetLabelFormat();

  const int fiducial_label = changed_height(axial, [&] { handle->SetLabelVisibility(0); });
  const int sphere = changed_height(axial, [&] { seed_widget->SetEnabled(0); });
  const int ruler_label = changed_height(axial, [&] { ruler_view->SetLabelFormat(""); });
  // The line's length label alike.
  const double l1[3] = {centre[0] - 40, centre[1] - 70, centre[2]};
  const double l2[3] = {centre[0] - 10, centre[1] - 70, centre[2]};
  fvkMarkupGroup* line = main->LineManager->CreateMarkupAt(l1, l2);
  ASSERT_TRUE(line);
  vtkLineRepresentation* line_view = line->Get<fvkLineWidget>(2)->Representation;
  const int line_label = changed_height(axial, [&] { line_view->DistanceAnnotationVisibilityOff(); });
  // A right angle along the image axes: its label is measured like the others.
  const double a1[3] = {centre[0] + 40, centre[1] + 10, centre[2]};
  const double a2[3] = {centre[0] + 10, centre[1] + 40, centre[2]};
  const double vertex[3] = {centre[0] + 10, centre[1] + 10, centre[2]};
  fvkMarkupGroup* angle = main->AngleManager->CreateMarkupAt(a1, a2, vertex);
  ASSERT_TRUE(angle);
  vtkAngleRepresentation3D* angle_view = angle->Get<fvkAngleWidget3D>(2)->Representation;
  const int angle_label = changed_height(axial, [&] { angle_view->SetLabelFormat(""); });

  EXPECT_GE(fiducial_label, letters);
  EXPECT_GE(ruler_label, letters);
  EXPECT_GE(line_label, letters);
  EXPECT_GE(angle_label, letters);
  // A dot seen at a glance; the old default drew it 4 pixels across.
  EXPECT_GE(sphere, 8);
  std::cout << "On the " << axial->GetSize()[1] << " pixel high axial view: fiducial " << sphere
            << " px, its label " << fiducial_label << " px, the ruler's label " << ruler_label
            << " px, the line's " << line_label << " px, the angle's " << angle_label
            << " px; the interface font's letters " << letters << " px\n";
}

TEST_F(MarkupSizes, MarkupsReadFromAFileKeepTheSizesItGives) {
  OMBRELIS_REQUIRE_DATA(head_folder);
  pugi::xml_document file;
  ASSERT_TRUE(file.load_string(
      "<Fiducials><fiducial label=\"kept\" posx=\"1\" posy=\"2\" posz=\"3\" psize=\"0.7\" "
      "tscalex=\"1.1\" tscaley=\"1.1\" tscalez=\"1.1\"/></Fiducials>"
      "<Rulers><ruler label=\"kept\" id=\"0\" pos1x=\"0\" pos1y=\"0\" pos1z=\"0\" pos2x=\"9\" "
      "pos2y=\"0\" pos2z=\"0\" tscalex=\"1.3\" tscaley=\"1.3\" tscalez=\"1.3\"/></Rulers>"));
  ASSERT_TRUE(main->FiducialManager->ReadXml(file));
  ASSERT_TRUE(main->RulerManager->ReadXml(file));
  fvkMarkupGroup* fiducial = main->FiducialManager->FindMarkup("kept");
  fvkMarkupGroup* ruler = main->RulerManager->FindMarkup("kept");
  ASSERT_TRUE(fiducial && ruler);
  for (std::size_t i = 0; i < 4; ++i) {
    auto* widget = fiducial->Get<fvkFiducialWidget>(i);
    EXPECT_DOUBLE_EQ(widget->Sphere->GetRadius(), 0.7) << "view " << i;
    EXPECT_DOUBLE_EQ(widget->GetHandleRepresentation()->GetLabelTextScale()[1], 1.1) << "view " << i;
    EXPECT_DOUBLE_EQ(ruler->Get<fvkDistanceWidget3D>(i)->Representation->GetLabelScale()[2], 1.3)
        << "view " << i;
  }
}

// A right angle along the image axes, saved and loaded again: one ray keeps
// the vertex's x, where VTK's own angle gave up and left its label unwritten
// at the world origin.
TEST_F(MarkupSizes, AnAngleLoadedFromAFileIsMeasuredAndLabelledInEveryViewAndFollowsItsPoints) {
  OMBRELIS_REQUIRE_DATA(head_folder);
  const double vertex[3] = {centre[0], centre[1], centre[2]};
  const double point1[3] = {vertex[0] + 40, vertex[1], vertex[2]};
  const double point2[3] = {vertex[0], vertex[1] + 40, vertex[2]};
  ASSERT_TRUE(main->AngleManager->CreateMarkupAt(point1, point2, vertex));
  const std::string file = home.path() + "/right angle.xml";
  ASSERT_TRUE(main->SaveMarkups(file));
  main->AngleManager->RemoveAll();
  ASSERT_TRUE(main->LoadMarkups(file));
  ASSERT_EQ(main->AngleManager->Markups.size(), 1u);
  fvkMarkupGroup* angle = main->AngleManager->Markups[0];
  const auto view_of = [&](std::size_t i) -> vtkAngleRepresentation3D* {
    return angle->Get<fvkAngleWidget3D>(i)->Representation;
  };
  // The views draw the loaded markups at their next flush.
  ASSERT_TRUE(run_until(
      [&] {
        for (std::size_t i = 0; i < angle->Size(); ++i)
          if (view_of(i)->GetAngle() == 0)
            return false;
        return true;
      },
      10));

  const auto expect_labelled = [&](double degrees, const char* when) {
    for (std::size_t i = 0; i < angle->Size(); ++i) {
      vtkAngleRepresentation3D* view = view_of(i);
      EXPECT_NEAR(vtkMath::DegreesFromRadians(view->GetAngle()), degrees, 1e-6)
          << when << ", view " << i;
      // On the arc, at half the shorter ray from the vertex.
      const double* label = view->GetTextActor()->GetPosition();
      EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(label, vertex)), 20, 1e-3)
          << when << ", view " << i;
    }
  };
  expect_labelled(90, "loaded");
  vtkAngleRepresentation3D* axial_view = view_of(2);
  EXPECT_GE(changed_height(axial, [&] { axial_view->SetLabelFormat(""); }),
            interface_letter_height());

  // Point 1 dragged: both rays at the vertex's x, then neither.
  const auto drag_point1 = [&](double x, double y, double z) {
    double to[3] = {vertex[0] + x, vertex[1] + y, vertex[2] + z};
    axial_view->SetPoint1WorldPosition(to);
    main->AngleManager->SyncMarkup(angle->Get<fvkAngleWidget3D>(2));
    main->AngleManager->Render();
  };
  drag_point1(0, 40, 40);
  expect_labelled(45, "closed");
  drag_point1(-40, -40, 0);
  expect_labelled(135, "opened");
}

} // namespace
