// The VIEW menu's commands and the panel's clip sliders, on a real main
// window with real volumes and meshes.
#include "CommandTestKit.h"
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "Fle_ColorChooser.h"
#include "Fle_Dialog.h"
#include "Fle_InputSlider.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "Fle_ToolBar.h"
#include "Fle_VLayout.h"
#include "FltkTestKit.h"
#include "FrameCount.h"
#include "ScratchHome.h"
#include "TestData.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkSurface.h"
#include "fvkUnitsScalarBarActor.h"
#include "fvkVolume.h"
#include "fvkViewCommands.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"
#include "ViewPixels.h"

#include <vtkCamera.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkLegendScaleActor.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkResliceCursor.h>
#include <vtkCornerAnnotation.h>
#include <vtkPropCollection.h>
#include <vtkXMLImageDataReader.h>
#include <vtkXMLImageDataWriter.h>

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Spinner.H>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

using Vec = std::array<double, 3>;

// FLTK's find_index matches the whole menu path, so the spaces and tabs around each label are part
// of the key. A path that differs from the menu by one tab finds nothing, and pick() reports it as
// a failure.
const std::string view_menu = " VIEW /";
// The item brings its own leading padding, because the entries differ there: "    Front" starts
// with spaces and "\t Reset View" with a tab. Only the trailing tabs are common to them and added
// here.
std::string standard_view_path(const char* item) {
  return view_menu + "\t Standard Views\t\t\t/" + item + "\t\t\t";
}

void click_centre(Fl_Widget& widget) {
  send_click(widget, widget.x() + widget.w() / 2, widget.y() + widget.h() / 2);
}

// With second false this reads the renderer's plain background colour, with second true the other
// end of its gradient.
Vec background(vtkRenderer* renderer, bool second) {
  Vec c;
  second ? renderer->GetBackground2(c.data()) : renderer->GetBackground(c.data());
  return c;
}

Vec negated(const Vec& v) { return {-v[0], -v[1], -v[2]}; }

// A tolerance of 0 asks for exact equality. The cases use it where a value must come through
// unchanged, such as a colour that is put back.
void expect_near(const Vec& actual, const Vec& expected, double tolerance, const char* what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

// A mapper that was never given planes has a null collection, which counts as 0 here. An uncut
// mapper therefore reads 0 whether it has no collection or an empty one.
int plane_count(vtkAbstractMapper* mapper) {
  vtkPlaneCollection* planes = mapper->GetClippingPlanes();
  return planes ? planes->GetNumberOfItems() : 0;
}

// Where a bright block shows on screen against a point of the view: -1 or
// 1 for left or right, then for below or above; 0 when nothing shows.
struct Quadrant {
  // up is positive towards the top of the screen, although image rows are counted downwards.
  // quadrant_of does the turning round.
  int right, up;
  bool operator==(const Quadrant& o) const { return right == o.right && up == o.up; }
};

// GoogleTest prints a Quadrant through this operator when a comparison fails: {-1, 1} reads "top
// left" and {0, 0} reads "? ?".
std::ostream& operator<<(std::ostream& out, const Quadrant& q) {
  return out << (q.up > 0 ? "top " : q.up < 0 ? "bottom " : "? ") << (q.right > 0 ? "right" : q.right < 0 ? "left" : "?");
}

// Values within the dead zone, its ends included, give 0. With a dead zone of 2, 1.5 gives 0 and
// -3 gives -1, so a centroid almost on the centre counts as neither side.
int sign(double v, double dead_zone) { return v > dead_zone ? 1 : v < -dead_zone ? -1 : 0; }

// The centroid of the pixels that pass, against centre (pixels, rows down).
template <class Passes>
Quadrant quadrant_of(const cv::Mat& rgb, double centre_x, double centre_y, Passes passes) {
  double sum_x = 0, sum_y = 0;
  int count = 0;
  for (int row = 0; row < rgb.rows; ++row)
    for (int col = 0; col < rgb.cols; ++col)
      if (passes(rgb.at<cv::Vec3b>(row, col), col, row)) {
        sum_x += col;
        sum_y += row;
        ++count;
      }
  // Fewer than 4 passing pixels are taken as nothing shown. This also keeps the division below
  // away from a count of zero.
  if (count < 4)
    return {0, 0};
  // Rows grow downwards, so the vertical difference is centre minus mean: with a centre at row
  // 99.5 and a mean row of 40 it is 59.5, which gives 1 for above. Both directions ignore offsets
  // of up to 2 pixels.
  return {sign(sum_x / count - centre_x, 2), sign(centre_y - sum_y / count, 2)};
}

// A copy of heart.vti (a real CT) whose voxels are given by burn (x, y, z,
// the value there), in folder.
template <class Burn>
std::string burn_marker(const std::string& folder, Burn burn) {
  auto reader = vtkSmartPointer<vtkXMLImageDataReader>::New();
  reader->SetFileName(test_data_path("volumes/heart.vti").c_str());
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  int d[3];
  image->GetDimensions(d);
  // The cast does no check of its own: the indexing below holds for a volume that stores one float
  // per voxel.
  auto* voxels = static_cast<float*>(image->GetScalarPointer());
  for (int z = 0; z < d[2]; ++z)
    for (int y = 0; y < d[1]; ++y)
      for (int x = 0; x < d[0]; ++x) {
        // x runs fastest, then y, then z. In a volume with slices of 30 by 30, the voxel (1, 2, 3)
        // is at (3 * 30 + 2) * 30 + 1 = 2761.
        float& v = voxels[(z * d[1] + y) * d[0] + x];
        // burn receives the old value too, so it can return it to leave a voxel as it was. The
        // change is made in the reader's output in memory, and the source file keeps its data.
        v = burn(x, y, z, v);
      }
  // The file name is fixed, so a second call with the same folder writes over the first copy.
  const std::string path = folder + "/marked.vti";
  auto writer = vtkSmartPointer<vtkXMLImageDataWriter>::New();
  writer->SetFileName(path.c_str());
  writer->SetInputData(image);
  writer->Write();
  return path;
}

class ViewCommands : public ::testing::Test {
protected:
  // The window member is already constructed when this runs. A failed ASSERT here keeps the body
  // of the test from running, so the cases may count on a shown window whose views have drawn.
  void SetUp() override {
    apply_look_and_feel();
    window.LoadSettings();
    window.show();
    ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); }, 5));
    // Every view has its first picture before a case changes the layout: a
    // view hidden before it ever drew has none to read back.
    ASSERT_TRUE(run_until([&] { return views_drawn(window); }, 60));
  }

  // Chooses an entry as a user would, so FLTK also updates the mark of a toggle or radio entry
  // before its callback runs. The ASSERT leaves only this helper: the calling case goes on after a
  // path that is not found. For an entry that opens a modal dialog, answer_dialog must have been
  // called first.
  void pick(const std::string& path) {
    const int index = window.menu_bar->find_index(path.c_str());
    ASSERT_GE(index, 0) << path;
    window.menu_bar->picked(&window.menu_bar->menu()[index]);
  }

  fvkVolume* add_heart(const std::string& name) {
    fvkVolume* volume =
        window.VolumeWindow->AddImageFileVolume(name, test_data_path("volumes/heart.vti"), "vti");
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    // Callers check the pointer themselves before they use it.
    EXPECT_NE(volume, nullptr);
    return volume;
  }

  // Answers the next modal dialog once it is laid out.
  void answer_dialog(const std::function<void(Fle_Dialog&)>& answer) {
    // The closure is kept in a member because it hands itself to run_later again until the dialog
    // is ready. It must be armed before the menu entry is picked: the pick returns only once the
    // dialog is closed, so the answer has to come from the event loop that runs meanwhile. For the
    // same reason answer may refer to locals of the case that picks.
    pending = [this, answer] {
      auto* dialog = dynamic_cast<Fle_Dialog*>(Fl::modal());
      // An OK button still at x 0 is taken as not yet laid out. A click sent to its centre at that
      // time would miss the place it ends up in, so the check is repeated 0.02 seconds later.
      if (!dialog || !dialog->ok_button || dialog->ok_button->x() == 0)
        return run_later(0.02, pending);
      answer(*dialog);
    };
    run_later(0.02, pending);
  }

  std::string status() const { return window.status_bar->message_box->text; }

  // The slice views show the block white and the rest black, without their
  // corner text and grey bar (white too).
  void prepare_slice_views_for_pixels(fvkVolume& volume) {
    for (int view = 0; view < 3; ++view) {
      fvkSliceWindow* slice = window.SliceViews->GetView(view);
      slice->CornerAnnotation->VisibilityOff();
      slice->GreyBar->VisibilityOff();
    }
    // The window is a tenth of the top value and the level nine tenths of it. For a block of 3000
    // that is a window of 300 around 2700: everything below 2550 is black and everything above
    // 2850 is white.
    const double block = volume.ScalarRange[1];
    window.SliceViews->SetWindowLevel(&volume, block / 10, block * 0.9);
    window.SliceViews->Redraw();
    for (int view = 0; view < 3; ++view)
      wait_until_drawn(window.SliceViews->GetView(view)->Viewer->GetRenderWindow());
  }

  // A view FLTK has not drawn yet has no picture to read. A loaded machine
  // takes long over the first picture of five OpenGL views.
  void wait_until_drawn(vtkRenderWindow* view) {
    auto* shown = vtkGenericOpenGLRenderWindow::SafeDownCast(view);
    ASSERT_NE(shown, nullptr);
    // A view that is ready already passes at once. Otherwise events are run for up to 60 seconds
    // so that FLTK can draw it.
    ASSERT_TRUE(run_until([&] { return shown->GetReadyForRendering(); }, 60));
  }

  Quadrant slice_view_block(int view) {
    vtkRenderWindow* render_window = window.SliceViews->GetView(view)->Viewer->GetRenderWindow();
    const cv::Mat rgb = rendered_view(render_window);
    // The centre is in pixel indices: 101 columns give column 50, and 100 columns give 49.5,
    // between the two middle ones. All three channels must exceed 200, so coloured lines drawn
    // over the slice are not counted as part of the block.
    return quadrant_of(rgb, (rgb.cols - 1) / 2.0, (rgb.rows - 1) / 2.0, [](const cv::Vec3b& p, int, int) {
      return p[0] > 200 && p[1] > 200 && p[2] > 200;
    });
  }

  // Where the block shows in the volume view against the volume's centre;
  // the orientation marker's corner is left out.
  Quadrant volume_view_block(const fvkVolume& volume) {
    vtkRenderer* renderer = window.VolumeWindow->Renderer;
    const cv::Mat rgb = rendered_view(window.VolumeWindow->RenderWindow);
    double centre[3];
    volume.ImageData->GetCenter(centre);
    // The volume's centre is projected with the camera as it stands, so the block is judged
    // against the volume itself even if that is not in the middle of the view.
    renderer->SetWorldPoint(centre[0], centre[1], centre[2], 1);
    renderer->WorldToDisplay();
    // This points into the renderer's own storage, so no other point may be converted through this
    // renderer before the values are used below.
    const double* shown = renderer->GetDisplayPoint();
    const cv::Mat background = rendered_background(rgb.rows, rgb.cols);
    // Display coordinates start at the bottom left and image rows at the top. With 400 rows, a
    // display height of 100 becomes row 400 - 1 - 100 = 299.
    return quadrant_of(rgb, shown[0], rgb.rows - 1 - shown[1], [&](const cv::Vec3b& p, int col, int row) {
      // The left fifth of the bottom fifth is skipped: in a picture of 500 by 400 pixels, columns
      // below 100 in rows above 320. The marker there would pull the centroid towards it.
      if (col < rgb.cols * 0.2 && row > rgb.rows * 0.8)
        return false;
      // Each pixel is compared with the background at the same place, since a gradient has no
      // single colour to compare with. The largest difference of the three channels decides, and
      // it must exceed 40, so faint traces do not count.
      const cv::Vec3b& b = background.at<cv::Vec3b>(row, col);
      int off = 0;
      for (int c = 0; c < 3; ++c)
        off = std::max(off, std::abs(p[c] - b[c]));
      return off > 40;
    });
  }

  // The volume view's background alone, as drawn with its props hidden.
  cv::Mat rendered_background(int rows, int cols) {
    vtkRenderer* renderer = window.VolumeWindow->Renderer;
    // Only the props that were visible are switched off and remembered. One that was hidden
    // before, such as a ruler that is off, is not switched on by the restoring loop.
    std::vector<vtkProp*> hidden;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp())
      if (prop->GetVisibility()) {
        prop->VisibilityOff();
        hidden.push_back(prop);
      }
    cv::Mat rgb = rendered_view(window.VolumeWindow->RenderWindow);
    for (vtkProp* prop : hidden)
      prop->VisibilityOn();
    // volume_view_block indexes this picture with the rows and columns of its own, so both must
    // have the same size.
    EXPECT_EQ(rgb.rows, rows);
    EXPECT_EQ(rgb.cols, cols);
    return rgb;
  }

  // Members are built in this order and destroyed in reverse: the scratch folder, the home and the
  // watchdog exist before the window is constructed and outlast it.
  TempDir scratch;
  ScratchHome home;
  ModalWatchdog watchdog{60};
  fvkMainWindow window{0, nullptr, 1000, 700};
  std::function<void()> pending;
};

} // namespace

// The volumes differ on purpose: one has an iso-surface preview, one is switched to the GPU mapper
// and one is not selected. The same planes must reach all mappers of a selected volume, in use or
// not, so that a later change of mapper does not bring back what was cut.
TEST_F(ViewCommands, ClipSliderMovesLeaveSixPlanesOnEveryMapperAtTheSliderFraction) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("meshes/Wuson.stl");
  fvkVolume* first = add_heart("first");
  fvkVolume* second = add_heart("second");
  fvkVolume* unselected = add_heart("unselected");
  ASSERT_TRUE(first && second && unselected);
  unselected->Selected = false;
  second->SetMapperToGPU(second->ImageData);
  double range[2];
  first->ImageData->GetScalarRange(range);
  // The iso value is the middle of the scalar range, for instance 500 for a range of 0 to 1000, so
  // the preview has a level inside the data to work on.
  first->IsoSurfacePreview.Build(range, (range[0] + range[1]) / 2, first->ImageData);
  first->IsoSurfacePreview.Shown = true;

  fvkSurface* mesh = window.PolyWindow->Surfaces.Add("wuson", test_data_path("meshes/Wuson.stl"));
  fvkSurface* other = window.PolyWindow->Surfaces.Add("other", test_data_path("meshes/Wuson.stl"));
  // The order matters: each pointer is tested before Load() is called through it.
  ASSERT_TRUE(mesh && mesh->Load() && other && other->Load());
  other->Selected = false;
  // From here the mesh is drawn by two mappers, one for each 3-D view, and both are checked for
  // planes below.
  mesh->ShowInVolumeView(window.VolumeWindow->Renderer);

  Fle_InputSlider& minus_x = *window.ClipSliders[0];
  // The values run from 0 to 100 and then from 0 to 98. If each move added planes instead of
  // moving the existing ones, the counts below would be far above six.
  for (int move = 0; move < 200; ++move)
    minus_x.value(move % 101);
  minus_x.value(30);

  for (fvkVolume* volume : {first, second}) {
    SCOPED_TRACE(volume->Name);
    std::vector<vtkAbstractMapper*> mappers = {volume->GpuMapper, volume->FixedPointMapper};
    for (auto& lod : volume->LodMappers)
      mappers.push_back(lod);
    // The preview was built for the first volume only, so the second has no preview mapper to
    // check.
    if (volume == first)
      mappers.push_back(first->IsoSurfacePreview.Mapper);
    for (vtkAbstractMapper* mapper : mappers) {
      ASSERT_NE(mapper, nullptr);
      EXPECT_EQ(plane_count(mapper), 6);
      // The very same plane object is expected, not an equal one: moving the volume's plane then
      // moves the cut in each of its mappers.
      EXPECT_EQ(mapper->GetClippingPlanes()->GetItem(0), volume->ClipPlanes[0].Get());
    }
    double bounds[6];
    volume->ImageData->GetBounds(bounds);
    EXPECT_EQ(volume->ClipPercent[0][0], 30);
    // The plane stands at the slider's share of the volume's extent: with bounds from 0 to 200, a
    // slider at 30 puts it at x = 60.
    EXPECT_NEAR(volume->ClipPlanes[0]->GetOrigin()[0], bounds[0] + 0.3 * (bounds[1] - bounds[0]),
                1e-9);
    // VTK keeps the side a clipping plane's normal points to, so a normal along +x removes what
    // lies below the plane's x.
    expect_near(Vec{volume->ClipPlanes[0]->GetNormal()[0], volume->ClipPlanes[0]->GetNormal()[1],
                    volume->ClipPlanes[0]->GetNormal()[2]},
                {1, 0, 0}, 0, "normal");
    EXPECT_NEAR(volume->ClipPlanes[1]->GetOrigin()[0], bounds[1], 1e-9) << "plus x stays at 100";
  }
  for (vtkPolyDataMapper* mapper : {mesh->Mapper.Get(), mesh->VolumeViewMapper.Get()}) {
    EXPECT_EQ(plane_count(mapper), 6);
    EXPECT_EQ(mapper->GetClippingPlanes()->GetItem(0), mesh->ClipPlanes[0].Get());
  }
  // The share is taken of the mesh's own extent, not of the volumes', so the same slider value can
  // put the plane at a different x for each object.
  const double* mesh_bounds = mesh->Mapper->GetBounds();
  EXPECT_NEAR(mesh->ClipPlanes[0]->GetOrigin()[0],
              mesh_bounds[0] + 0.3 * (mesh_bounds[1] - mesh_bounds[0]), 1e-6);

  EXPECT_EQ(plane_count(unselected->FixedPointMapper), 0) << "an unselected volume is not cut";
  EXPECT_EQ(unselected->ClipPercent[0][0], 0);
  EXPECT_EQ(plane_count(other->Mapper), 0) << "an unselected surface is not cut";

  // Sliders back at 0 and 100: everything is uncut again, still six planes.
  minus_x.slider->value(0);
  // Setting the inner FLTK slider's value runs no callback, so the new position has to be applied
  // by hand.
  window.ApplyClipSliders();
  double bounds[6];
  first->ImageData->GetBounds(bounds);
  EXPECT_EQ(first->ClipPercent[0][0], 0);
  EXPECT_NEAR(first->ClipPlanes[0]->GetOrigin()[0], bounds[0], 1e-9);
  // An uncut object keeps its six planes, standing on its bounds where they remove nothing. Uncut
  // therefore does not mean a count of 0 for objects that have been selected.
  EXPECT_EQ(plane_count(first->GpuMapper), 6);
  EXPECT_EQ(plane_count(mesh->Mapper), 6);
}

TEST_F(ViewCommands, StandardViewsStandOnThePatientSideTheyNameAndKeepZoomAndFocalPoint) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  // A bright block burned into a copy of the real CT at the patient's right
  // (+x), posterior (-y) and superior (+z) corner.
  const std::string marked = burn_marker(scratch.path(), [](int x, int y, int z, float value) {
    return x >= 24 && y < 8 && z >= 9 ? 3000.0f : value;
  });
  fvkVolume* volume = window.VolumeWindow->AddImageFileVolume("marked", marked, "vti");
  ASSERT_TRUE(volume);
  window.ActivateImportedVolume(volume);
  // Only the block is opaque.
  volume->SetOpacityThreshold(2000, 2001);
  window.VolumeWindow->Interactor->redraw();
  wait_until_drawn(window.VolumeWindow->RenderWindow);
  // One menu entry turns the cameras of both 3-D views, so each case sets up and checks both. The
  // block is looked for in the volume view only.
  fvkRenderingWindow* const views[2] = {window.VolumeWindow.get(), window.PolyWindow.get()};
  struct Case {
    const char* item;
    Vec toward; // from the scene to the camera
    Vec view_up;
    Quadrant block; // where the block shows in the volume view
  };
  // The expected quadrant follows from direction cross view-up, which is screen right. For Front,
  // (0, -1, 0) cross (0, 0, 1) is (-1, 0, 0): +x runs to the left, so the block at high x and high
  // z shows at the top left, {-1, 1}. Reset View expects the same as Top.
  const Case cases[] = {
      {"    Front", {0, 1, 0}, {0, 0, 1}, {-1, 1}},   // right on screen left, head up
      {"    Back", {0, -1, 0}, {0, 0, 1}, {1, 1}},    // right on screen right
      {"    Right", {1, 0, 0}, {0, 0, 1}, {-1, 1}},   // posterior on screen left
      {"    Left", {-1, 0, 0}, {0, 0, 1}, {1, 1}},    // posterior on screen right
      {"    Top", {0, 0, 1}, {0, 1, 0}, {1, -1}},     // face up, right on screen right
      {"    Bottom", {0, 0, -1}, {0, 1, 0}, {-1, -1}}, // face up, right on screen left
      {"\t Reset View", {0, 0, 1}, {0, 1, 0}, {1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A zoom of the user's own, away from the fitted one, from the side.
    Vec focal_before[2];
    for (int i : {0, 1}) {
      vtkRenderer* renderer = views[i]->Renderer;
      // Turning the camera by 40 degrees takes it off any standard direction, so a command that
      // did nothing would fail. The reset then moves the focal point to the scene's centre, which
      // is why it is recorded after it.
      renderer->GetActiveCamera()->Azimuth(40);
      renderer->ResetCamera();
      vtkCamera* camera = renderer->GetActiveCamera();
      // Parallel projection takes its zoom from the scale and perspective from the angle. Both get
      // values unlike a fitted view, so a command that refits the scene would show in either mode.
      camera->SetParallelScale(12.5);
      camera->SetViewAngle(21);
      camera->GetFocalPoint(focal_before[i].data());
    }
    pick(standard_view_path(c.item));
    for (int i : {0, 1}) {
      vtkCamera* camera = views[i]->Renderer->GetActiveCamera();
      Vec direction, up, focal;
      camera->GetDirectionOfProjection(direction.data());
      camera->GetViewUp(up.data());
      camera->GetFocalPoint(focal.data());
      // The direction of projection runs from the camera to the scene, the opposite of toward.
      expect_near(direction, negated(c.toward), 1e-9, "direction of projection");
      expect_near(up, c.view_up, 1e-9, "view-up");
      expect_near(focal, focal_before[i], 1e-6, "focal point");
      EXPECT_DOUBLE_EQ(camera->GetParallelScale(), 12.5);
      EXPECT_DOUBLE_EQ(camera->GetViewAngle(), 21);
    }
    // Fitted to the scene again, the whole volume in sight.
    pick(standard_view_path("\t Reset Zoom"));
    EXPECT_EQ(volume_view_block(*volume), c.block);
  }
}

// The fixture starts without volumes, so both commands must end in the message instead of touching
// a slice view.
TEST_F(ViewCommands, FlipsNeedAVolume) {
  pick(view_menu + "\t Horizontal Flip\t\t\t/\t Axial\t\t\t");
  EXPECT_EQ(status(), "Couldn't find dicom or volume data!");
  pick(view_menu + "\t Vertical Flip\t\t\t/\t Sagittal\t\t\t");
  EXPECT_EQ(status(), "Couldn't find dicom or volume data!");
}

// Each flip mirrors the one view it names, in axis-aligned and oblique
// reslicing: a block burned into the patient's right, anterior, superior
// edges shows at the top left of every view (radiological), moves to the
// right after a horizontal flip, to the bottom after a vertical one, and
// stays put in the two other views.
TEST_F(ViewCommands, FlipsMirrorTheViewTheyNameAboutTheAxisTheyName) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  const std::string marked = burn_marker(scratch.path(), [](int x, int y, int z, float value) {
    // A voxel is burned when at least two of its three coordinates are high: (25, 25, 0) counts 2
    // and becomes 3000, while (25, 0, 0) counts 1 and keeps its value. This makes three bars along
    // the edges, and whichever axis a slice is perpendicular to, the bar along that axis crosses
    // it and shows as a corner block.
    const int high = (x >= 24) + (y >= 24) + (z >= 9);
    return high >= 2 ? 3000.0f : value;
  });
  // The position in this list is the view's index, in SliceViews as well as in the cases below.
  const char* const names[3] = {"Sagittal", "Coronal", "Axial"};
  // The patient sides of the block's corner, horizontally then vertically.
  const char* const block_sides[3][2] = {{"A", "S"}, {"R", "S"}, {"R", "A"}};
  struct Case {
    int view;
    bool horizontal, vertical;
    Quadrant block;
  };
  // Every case starts from the top left, {-1, 1}. A horizontal flip negates the first number and a
  // vertical one the second, so both together give {1, -1}. The first case flips nothing and
  // checks the starting position.
  const Case cases[] = {
      {2, false, false, {-1, 1}}, {2, true, false, {1, 1}},  {2, false, true, {-1, -1}}, {2, true, true, {1, -1}},
      {1, true, false, {1, 1}},   {1, false, true, {-1, -1}}, {0, true, false, {1, 1}},  {0, false, true, {-1, -1}},
  };
  for (const int oblique : {0, 1}) {
    SCOPED_TRACE(oblique ? "oblique" : "axis-aligned");
    window.SliceViews->Oblique = oblique;
    fvkVolume* volume = window.VolumeWindow->AddImageFileVolume(oblique ? "oblique" : "aligned", marked, "vti");
    ASSERT_TRUE(volume);
    window.ActivateImportedVolume(volume);
    prepare_slice_views_for_pixels(*volume);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(names[c.view]) + (c.horizontal ? " horizontal" : "") + (c.vertical ? " vertical" : ""));
      // Each menu entry toggles its flip, so calling this twice leaves the view as it was. That is
      // what lets every case start from unflipped views.
      const auto flip = [&] {
        const std::string name = std::string("\t ") + names[c.view] + "\t\t\t";
        if (c.horizontal)
          pick(view_menu + "\t Horizontal Flip\t\t\t/" + name);
        if (c.vertical)
          pick(view_menu + "\t Vertical Flip\t\t\t/" + name);
      };
      flip();
      // All three views are read after each flip, because a flip that also reached another view
      // would move the block there.
      for (int view = 0; view < 3; ++view) {
        const Quadrant block = slice_view_block(view);
        EXPECT_EQ(block, (view == c.view ? c.block : Quadrant{-1, 1})) << names[view];
        // The edge labels nearest the block name its sides whichever way
        // the view is mirrored.
        vtkCornerAnnotation* labels = window.SliceViews->GetView(view)->CornerAnnotation;
        // vtkCornerAnnotation keeps its edge texts at 4 for lower, 5 for right, 6 for left and 7
        // for upper. In the axial view the block is at the left, so text 6 must read "R"; after a
        // horizontal flip it is at the right and text 5 must read "R".
        EXPECT_STREQ(labels->GetText(block.right < 0 ? 6 : 5), block_sides[view][0]) << names[view];
        EXPECT_STREQ(labels->GetText(block.up > 0 ? 7 : 4), block_sides[view][1]) << names[view];
      }
      flip(); // undone
      EXPECT_EQ(slice_view_block(c.view), (Quadrant{-1, 1})) << "flipped back";
    }
  }
}

TEST_F(ViewCommands, BackgroundChangesShowAtOnceAndOnlyOkKeepsThem) {
  struct Case {
    const char* item;
    fvkRenderingWindow* view;
    bool ok;
    bool close_box;
  };
  const Case cases[] = {
      {"Surface View...", window.PolyWindow.get(), false, false},
      {"Volume View...", window.VolumeWindow.get(), false, true},
      {"Volume View...", window.VolumeWindow.get(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + (c.ok ? " OK" : c.close_box ? " close box" : " Cancel"));
    vtkRenderer* renderer = c.view->Renderer;
    // These colours differ from the dialog's defaults and from the ones chosen in it, so each
    // check can tell which of the three sets it sees.
    renderer->SetBackground(0.1, 0.2, 0.3);
    renderer->SetBackground2(0.4, 0.5, 0.6);
    Vec live_first{}, live_second{}, opened_on{};
    answer_dialog([&](Fle_Dialog& dialog) {
      std::vector<Fle_ColorChooser*> choosers = all_of<Fle_ColorChooser>(&dialog);
      ASSERT_EQ(choosers.size(), 2u);
      // Read before the choosers are changed, since these are the only moments at which they still
      // show what the dialog opened with.
      opened_on = {choosers[0]->r(), choosers[0]->g(), choosers[0]->b()};
      choosers[0]->rgb(1, 0, 0);
      // The callback is run by hand, as a user's choice would run it, and it is what passes the
      // new colour on to the view.
      choosers[0]->do_callback();
      choosers[1]->rgb(0, 1, 0);
      choosers[1]->do_callback();
      // The view's colours are copied while the dialog is still open. After Cancel they are put
      // back, and the live change could no longer be seen.
      live_first = background(renderer, false);
      live_second = background(renderer, true);
      if (c.ok)
        click_centre(*dialog.ok_button);
      else if (c.close_box)
        Fl::handle(FL_CLOSE, &dialog);
      else
        click_centre(*dialog.cancel_button);
    });
    pick(view_menu + "\t Background\t\t\t/\t " + c.item + "\t\t\t");
    // The dialog opens on the default colours, not on the view's.
    expect_near(opened_on, {193 / 255.0, 195 / 255.0, 232 / 255.0}, 1e-12, "opened on");
    expect_near(live_first, {1, 0, 0}, 0, "first colour while open");
    expect_near(live_second, {0, 1, 0}, 0, "second colour while open");
    // The tolerance is 0, so the old colours must be put back exactly, with no rounding through
    // 8-bit values.
    expect_near(background(renderer, false), c.ok ? Vec{1, 0, 0} : Vec{0.1, 0.2, 0.3}, 0,
                "first colour after");
    expect_near(background(renderer, true), c.ok ? Vec{0, 1, 0} : Vec{0.4, 0.5, 0.6}, 0,
                "second colour after");
  }
}

TEST_F(ViewCommands, UpdateRateOfZeroIsStoredAsTheSmallestAllowedAndCancelKeepsTheRate) {
  // This only arms the answer; the pick that follows opens the dialog. One call therefore serves
  // one pick.
  const auto set_rate = [&](double rate, bool ok) {
    // rate and ok are captured by value because the answer runs after set_rate has returned.
    answer_dialog([rate, ok](Fle_Dialog& dialog) {
      EXPECT_STREQ(dialog.label(), "Rendering Update Rate");
      std::vector<Fl_Spinner*> spinners = all_of<Fl_Spinner>(&dialog);
      ASSERT_EQ(spinners.size(), 1u);
      spinners[0]->value(rate);
      click_centre(ok ? *dialog.ok_button : *dialog.cancel_button);
    });
  };
  const std::string surface = view_menu + "\t Update Rate\t\t\t/\t Surface View...\t\t\t";
  const std::string volume = view_menu + "\t Update Rate\t\t\t/\t Volume View...\t\t\t";

  set_rate(0, true);
  ::testing::internal::CaptureStdout();
  pick(surface);
  // The number printed is the one entered, 0, and not the rate the interactor ends up with.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "numbr: 0\n");
  // VTK's interactor clamps the desired update rate from below at 0.0001, so a rate of 0 is never
  // stored.
  EXPECT_DOUBLE_EQ(window.PolyWindow->Interactor->GetDesiredUpdateRate(), 0.0001);
  EXPECT_EQ(status(), "Update rate has been adjusted successfully!");

  set_rate(5, true);
  ::testing::internal::CaptureStdout();
  pick(volume);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "only the surface view's prints";
  EXPECT_DOUBLE_EQ(window.VolumeWindow->Interactor->GetDesiredUpdateRate(), 5);
  // The two commands report success in different words, so each text also shows which of them ran.
  EXPECT_EQ(status(), "Update rate is successfully adjusted!");

  // 700 differs from the 5 set just before, so a dialog that applied its value in spite of Cancel
  // would be noticed.
  set_rate(700, false);
  pick(volume);
  EXPECT_DOUBLE_EQ(window.VolumeWindow->Interactor->GetDesiredUpdateRate(), 5);
  EXPECT_EQ(status(), "Canceled!");
}

TEST_F(ViewCommands, MarkedEntriesSwitchProjectionRulersAndLinkedCameras) {
  vtkRenderer* surfaces = window.PolyWindow->Renderer;
  vtkRenderer* volumes = window.VolumeWindow->Renderer;

  // Perspective comes first, so the pick of Parallel has something to change. Parallel then stays
  // on, and the last check of this case relies on it.
  pick(view_menu + "\t Projection Mode\t\t\t/    Perspective\t\t\t");
  EXPECT_FALSE(surfaces->GetActiveCamera()->GetParallelProjection());
  EXPECT_FALSE(volumes->GetActiveCamera()->GetParallelProjection());
  pick(view_menu + "\t Projection Mode\t\t\t/    Parallel\t\t\t");
  EXPECT_TRUE(surfaces->GetActiveCamera()->GetParallelProjection());
  EXPECT_TRUE(volumes->GetActiveCamera()->GetParallelProjection());

  // The casts give both entries the same pointer type, without which the compiler cannot deduce
  // the list's element type.
  for (fvkRenderingWindow* view : {static_cast<fvkRenderingWindow*>(window.PolyWindow.get()),
                                   static_cast<fvkRenderingWindow*>(window.VolumeWindow.get())}) {
    const std::string item = view_menu + "\t Distance Ruler\t\t\t/\t " +
                             (view == window.PolyWindow.get() ? "Surface" : "Volume") + " View...\t\t\t";
    pick(item);
    // The entry is a toggle that starts switched off: the first pick adds the ruler to the
    // renderer and shows it, the second hides it and takes it out again.
    EXPECT_TRUE(view->Renderer->HasViewProp(view->Ruler));
    EXPECT_TRUE(view->Ruler->GetVisibility());
    pick(item);
    EXPECT_FALSE(view->Renderer->HasViewProp(view->Ruler));
    EXPECT_FALSE(view->Ruler->GetVisibility());
  }

  const std::string link = standard_view_path("    Link Cameras");
  pick(link);
  // Linked means that both renderers hold the same camera object. Nothing has to be copied between
  // them when one view is turned.
  EXPECT_EQ(surfaces->GetActiveCamera(), volumes->GetActiveCamera());
  volumes->GetActiveCamera()->Azimuth(30);
  EXPECT_EQ(surfaces->GetActiveCamera()->GetMTime(), volumes->GetActiveCamera()->GetMTime())
      << "turning the volume view turns the surface view";
  pick(link);
  // After unlinking the renderers have separate cameras again.
  EXPECT_NE(surfaces->GetActiveCamera(), volumes->GetActiveCamera());
  EXPECT_TRUE(surfaces->GetActiveCamera()->GetParallelProjection()) << "the projection stays";
}

// Linked, each 3-D view draws while the other is dragged, not at the next
// click; unlinked, a drag draws its own view only.
TEST_F(ViewCommands, LinkedCamerasFollowLiveWhileEitherViewIsDragged) {
  // Both 3-D views must be on screen, since a hidden view draws no frames to count.
  pick(view_menu + "\t Layout\t\t\t/    Surface and Volume Horizontal\t\t\t");
  ASSERT_TRUE(run_until([&] { return views_drawn(window); }, 20));
  fvkRenderingWindow* volume_view = window.VolumeWindow.get();
  fvkRenderingWindow* surface_view = window.PolyWindow.get();
  const std::string link = standard_view_path("    Link Cameras");
  struct Case {
    bool linked;
    fvkRenderingWindow* dragged;
    fvkRenderingWindow* other;
  };
  // The linked cases come first because the link is switched on once, before the loop. The
  // unlinked case switches it off, and no later case needs it again.
  const Case cases[] = {{true, volume_view, surface_view},
                        {true, surface_view, volume_view},
                        {false, volume_view, surface_view}};
  pick(link);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.linked ? "linked, " : "unlinked, ") +
                 (c.dragged == volume_view ? "volume view dragged" : "surface view dragged"));
    // The menu entry toggles, so the state is asked first: a pick while already unlinked would
    // link the cameras again.
    if (!c.linked && window.CameraLink.IsLinked())
      pick(link);
    // A redraw left over from the previous case would count as a frame of the other view, so
    // counting starts only when the views are at rest.
    ASSERT_TRUE(run_until_views_rest(window));
    FrameCount other_frames(c.other->RenderWindow);
    vtkFlRenderWindowInteractor& widget = *c.dragged->Interactor;
    bool followed_during_drag = false;
    int moves = 0;
    send_drag(widget, widget.w() / 2, widget.h() / 2, widget.w() / 2 + 80, widget.h() / 2 + 10,
              FL_LEFT_MOUSE, [&] {
                // The check is made once, at the third move, while the button is still down.
                // Frames drawn after the release would not prove that the view follows live.
                if (++moves != 3)
                  return;
                if (c.linked) {
                  followed_during_drag = run_until([&] { return other_frames.frames > 0; }, 5);
                } else {
                  // No frame is expected here, so there is nothing to wait for. The 0.3 seconds
                  // give an unwanted one time to appear.
                  run_for(0.3);
                }
              });
    EXPECT_EQ(followed_during_drag, c.linked);
    if (!c.linked) {
      EXPECT_EQ(other_frames.frames, 0);
    }
  }
}

TEST_F(ViewCommands, BarTogglesGiveTheViewsTheFreedSpace) {
  // In the conventional layout the volume view spans the upper row and the
  // slice views share the lower one: together they show how the central
  // area's width and height are used.
  struct Space {
    int central_w, central_h, views_w, views_h;
    bool operator==(const Space& o) const {
      return central_w == o.central_w && central_h == o.central_h && views_w == o.views_w &&
             views_h == o.views_h;
    }
  };
  // Besides measuring, each call checks that the column of views fills the central area. The
  // heights of the volume view and the axial view are added because one stands above the other.
  const auto space = [&] {
    const Fl_Widget& volume = *window.VolumeWindow->Interactor;
    const Fl_Widget& axial = *window.SliceViews->GetView(2)->Interactor;
    EXPECT_EQ(window.ViewColumn->w(), window.central_window->w());
    EXPECT_EQ(window.ViewColumn->h(), window.central_window->h());
    return Space{window.central_window->w(), window.central_window->h(), volume.w(),
                 volume.h() + axial.h()};
  };
  ASSERT_EQ(window.LayoutId, 0);
  const std::string bars = view_menu + "\t Bars\t\t\t/\t ";
  const int status_h = window.status_bar->h();
  const int right_w = window.right_bar->w();
  const Space before = space();

  pick(bars + "Toggle StatusBar\t\t\t");
  EXPECT_FALSE(window.status_bar->visible());
  // The expectation is carried along from step to step. With a central area of 800 by 600, a
  // status bar of 25 and a right bar of 200, it becomes 800 by 625 and then 1000 by 625. Showing
  // both bars again must give the first sizes exactly.
  Space expected = before;
  expected.central_h += status_h;
  expected.views_h += status_h;
  EXPECT_TRUE(space() == expected) << "status bar hidden";

  pick(bars + "Toggle RightBar\t\t\t");
  EXPECT_FALSE(window.right_bar->visible());
  expected.central_w += right_w;
  expected.views_w += right_w;
  EXPECT_TRUE(space() == expected) << "right bar hidden";

  pick(bars + "Toggle StatusBar\t\t\t");
  pick(bars + "Toggle RightBar\t\t\t");
  EXPECT_TRUE(window.status_bar->visible());
  EXPECT_TRUE(window.right_bar->visible());
  EXPECT_TRUE(space() == before) << "both bars back";
}

namespace {
// Reads back the X screen: runs alone, with no other window over the view.
class OnScreenViewCommands : public ViewCommands {
protected:
  cv::Mat on_screen(vtkFlRenderWindowInteractor& view) { return view_on_screen(window, view); }
};
} // namespace

TEST_F(OnScreenViewCommands, MinusXSliderCutsAwayTheLeftHalfOfWhatTheVolumeViewDraws) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  fvkVolume* heart = add_heart("heart");
  ASSERT_TRUE(heart);
  window.ActivateImportedVolume(heart);
  // Seen from +z with +y up, as after a reset: +x runs to the right.
  standard_view_cb(nullptr, &window);
  vtkFlRenderWindowInteractor& view = *window.VolumeWindow->Interactor;
  // The screen can be read only once the interactor is initialized, so events are run until it is.
  ASSERT_TRUE(run_until([&] { return view.GetInitialized() != 0; }, 10));

  const cv::Mat whole = on_screen(view);
  // At 50 the plane stands in the middle of the volume and removes the lower x values, which are
  // on the left in this view.
  window.ClipSliders[0]->value(50);
  const cv::Mat cut = on_screen(view);

  cv::Mat difference;
  cv::absdiff(whole, cut, difference);
  int left = 0, right = 0;
  for (int y = 0; y < difference.rows; ++y)
    for (int x = 0; x < difference.cols; ++x) {
      const cv::Vec3b d = difference.at<cv::Vec3b>(y, x);
      // The three channel differences are added as int, so they cannot wrap at 255. A sum of 30 or
      // less is ignored as too small a change to be cut tissue.
      if (d[0] + d[1] + d[2] > 30)
        ++(x < difference.cols / 2 ? left : right);
    }
  // At least one pixel in a hundred of the view must change on the left: more than 1200 for a
  // picture of 400 by 300.
  EXPECT_GT(left, difference.rows * difference.cols / 100) << "the left half is cut away";
  // Some change on the right is allowed, but less than a tenth of the left's: with 5000 pixels
  // changed on the left, fewer than 500. A cut on the wrong side or through the whole volume fails
  // here.
  EXPECT_LT(right * 10, left) << "the right half stays";
}
