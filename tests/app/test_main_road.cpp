// The main road through the program, walked as a user walks it: one main
// window built as the program builds it, driven through its menu bar, its
// panel and the mouse in its views, with every chooser and question
// answered. Each step checks what it leaves behind (files, tree items,
// readouts, pixels), not only that it ran. The views must be drawn to be
// read back, so the suite runs alone.
#include "fvkDistanceWidget3DManager.h"
#include "fvkFiducialWidgetManager.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkSurface.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"

#include <vtkDistanceRepresentation.h>
#include <vtkInteractorObserver.h>
#include <vtkOrientedPolygonalHandleRepresentation3D.h>
#include <vtkLODProp3D.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>

#include "CommandTestKit.h"
#include "DialogAnswers.h"
#include "ScratchHome.h"
#include "ScriptedNativeChooser.h"
#include "TestData.h"
#include "ViewPixels.h"
#include "Fle_InputSlider.h"
#include "NumberText.h"
#include "fvkLookAndFeel.h"
#include "fvkObjectTree.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Fle_Tree.h" // last: FLTK's tree header brings in Xlib's macros

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

const char* const road_ct_folder = "dicom/philips_ct_ax8";

// One view as the steps below need it. The pointers are borrowed from the main window and must not
// be used after it goes; the name serves failure messages.
struct View {
  const char* name;
  vtkFlRenderWindowInteractor* widget;
  vtkRenderWindow* render_window;
  vtkRenderer* renderer;
};

// Lists the direct children of a category in tree order. A missing category gives an empty list,
// the same as one with no items, so the checks after a deletion accept either.
std::vector<std::string> tree_labels(Fle_Tree& tree, const char* category) {
  std::vector<std::string> labels;
  if (Fl_Tree_Item* item = find_tree_category(tree, category))
    for (int i = 0; i < item->children(); ++i)
      labels.push_back(item->child(i)->label());
  return labels;
}

// Where a world point is drawn in a view, in the widget's coordinates.
std::array<int, 2> on_screen(const View& view, const double world[3]) {
  // VTK counts display rows from the bottom and FLTK from the top, hence the flip: in a view 400
  // high, display row 0 becomes widget row 399. One display pixel is taken as one widget unit.
  double display[3];
  vtkInteractorObserver::ComputeWorldToDisplay(view.renderer, world[0], world[1], world[2],
                                               display);
  return {static_cast<int>(std::lround(display[0])),
          view.widget->h() - 1 - static_cast<int>(std::lround(display[1]))};
}

// How many of 101 points along a segment of the view lie on a pixel in the
// ruler's line colour, or next to one: the ruler drawn between the two ends
// covers most of them. (The CT's colour map has such reds too, but not
// along a straight line.)
int ruler_pixels_between(const cv::Mat& image, const std::array<int, 2>& a,
                         const std::array<int, 2>& b) {
  int on_line = 0;
  for (int i = 0; i <= 100; ++i) {
    // Multiplying before dividing keeps the whole-number steps exact at both ends: from x = 200 to
    // 400, i = 0 gives 200, i = 50 gives 300 and i = 100 gives 400.
    const int x = a[0] + (b[0] - a[0]) * i / 100, y = a[1] + (b[1] - a[1]) * i / 100;
    // The 3 by 3 neighbourhood allows for rounding and smoothing of the line. It is cut to the
    // image because OpenCV throws on a region that reaches outside.
    const cv::Rect around = cv::Rect(x - 1, y - 1, 3, 3) & cv::Rect(0, 0, image.cols, image.rows);
    // A sample counts once however many of its neighbours match, so the result stays between 0 and
    // 101.
    on_line += count_pixels_near(image(around), Pixel{236, 66, 63}, 30) > 0;
  }
  return on_line;
}

// Straight-line distance in pixels, for comparing a drawn point with the place that was clicked.
double distance(const std::array<int, 2>& a, const std::array<int, 2>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Holds the one window and the scripted answers that stand in for the user. The steps of the test
// share this state, so a failed fatal check ends the whole walk.
class OnScreenMainRoad : public ::testing::Test {
protected:
  // The window the program opens: the look, the work area less the task
  // bar's strip, the stored settings (none in a scratch home), then shown.
  void SetUp() override {
    // Comes before the window is built, because FLTK widgets copy defaults such as FL_NORMAL_SIZE
    // in their constructors.
    apply_look_and_feel();
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);
    // FLTK adds a new widget to whichever group is current; clearing it keeps the window from
    // becoming a child of a group left open.
    Fl_Group::current(nullptr);
    window = std::make_unique<fvkMainWindow>(0, nullptr, w, h - 30);
    window->LoadSettings();
    window->show();
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so no step
    // reads pixels from views that have not drawn.
    ASSERT_TRUE(run_until([&] { return window->shown() && views_drawn(*window); }, 30))
        << "the views were never drawn";
  }
  void TearDown() override {
    // The pointer is still null if SetUp stopped before building the window.
    if (window)
      window->hide();
  }

  // The order is relied on by index: axial() takes entry 2, and the screenshot step pairs entries
  // 0 to 3 with file names. The surface view is not among them.
  std::vector<View> views() const {
    const auto slice = [](const char* name, fvkSliceWindow* view) {
      return View{name, view->Interactor, view->Viewer->GetRenderWindow(),
                  view->Viewer->GetRenderer()};
    };
    const fvkSliceViews& slices = *window->SliceViews;
    const fvkVolumeWindow& volume = *window->VolumeWindow;
    return {slice("sagittal", slices.Sagittal.get()),
            slice("coronal", slices.Coronal.get()),
            slice("axial", slices.Axial.get()),
            {"volume", volume.Interactor, volume.RenderWindow, volume.Renderer}};
  }
  View axial() const { return views()[2]; }

  std::string status() const { return status_text(*window); }

  // Picks a menu entry whose file chooser the user answers with the path.
  void pick_choosing(const std::string& entry, const std::string& path) {
    // The answer is queued first because the chooser opens while the menu entry runs.
    choosers.answer(ChooserAnswer::choose({path}));
    pick_menu_entry(*window, entry);
  }

  // Members are destroyed in reverse order, so the window goes first, while the choosers, answers,
  // scratch folder and home it may use still exist. Keep the window last.
  ScratchHome home;
  TempDir out;
  ScriptedChoosers choosers;
  DialogAnswers answers;
  ModalWatchdog watchdog{120};
  std::unique_ptr<fvkMainWindow> window;
};

// The scopes form one sequence, each needing what the earlier ones left: the CT is what gets
// measured, the saved markups are loaded again after deletion, and the extracted surface is
// exported and then photographed. They cannot be reordered or run alone.
TEST_F(OnScreenMainRoad, ImportMeasureSaveReloadExtractExportAndShootThroughTheMenus) {
  OMBRELIS_REQUIRE_DATA(road_ct_folder);
  const std::vector<View> four = views();

  // What the empty views draw: at most their corner texts.
  std::vector<int> empty_drawn;
  // Taken before the import, in the order of the views, so that each view is later compared with
  // its own baseline.
  for (const View& view : four)
    empty_drawn.push_back(drawn_pixels(rendered_view(view.render_window), view.renderer));

  {
    SCOPED_TRACE("FILE / Volume View / Add DICOM...");
    pick_choosing("FILE/Volume View/Add DICOM...", test_data_path(road_ct_folder));
    // Fatal, because the next line reads the first request.
    ASSERT_EQ(choosers.requests.size(), 1u);
    EXPECT_EQ(choosers.requests[0].type, Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    ASSERT_EQ(window->VolumeWindow->Volumes.size(), 1u) << status();
    EXPECT_EQ(status(), "DICOMs have been added to the renderers successfully!");
    fvkVolume* ct = window->VolumeWindow->Volumes[0];
    EXPECT_EQ((std::array<int, 3>{ct->Dimensions[0], ct->Dimensions[1], ct->Dimensions[2]}),
              (std::array<int, 3>{512, 512, 8}));
    EXPECT_EQ(tree_labels(*window->ObjectTree, "Volume"), std::vector<std::string>{ct->Name});
    // Slices count from 0, so the 8 slices checked above end at 7.
    EXPECT_EQ(window->AxialSlider->maximum(), 7);

    // Each of the four views shows the CT over its background: thousands of
    // pixels more than its texts and markers drew when empty (the 8-slice
    // CT is a thin band across the sagittal and coronal views).
    for (std::size_t i = 0; i < four.size(); ++i) {
      const cv::Mat image = rendered_view(four[i].render_window);
      const int drawn = drawn_pixels(image, four[i].renderer);
      // A view that drew 500 pixels when empty must now draw more than 3500.
      EXPECT_GT(drawn, empty_drawn[i] + 3000) << four[i].name << " view";
    }
  }

  {
    SCOPED_TRACE("window and level dragged in the axial view");
    fvkResliceImageViewer& viewer = *window->SliceViews->Axial->Viewer;
    const double window_before = viewer.GetColorWindow(), level_before = viewer.GetColorLevel();
    const cv::Mat before = rendered_view(axial().render_window);
    // Away from the cursor lines through the middle, a drag sets window and level.
    Fl_Widget& widget = *axial().widget;
    // In a view of 500 by 400 the drag runs from (100, 80) to (180, 140). It moves along both axes
    // so that window and level both change.
    send_drag(widget, widget.w() / 5, widget.h() / 5, widget.w() / 5 + 80, widget.h() / 5 + 60);
    EXPECT_NE(viewer.GetColorWindow(), window_before);
    EXPECT_NE(viewer.GetColorLevel(), level_before);
    // Read in the CT's own units, Hounsfield units.
    const ValueUnits& units = window->VolumeWindow->Volumes[0]->Units;
    // The window is a width and the level a position on the scale, so they are converted by
    // different calls. The trailing space is part of the expected text.
    EXPECT_EQ(window->WindowLevelBox->text,
              "Window, Level : " + to_string_fixed(units.WidthToOwn(viewer.GetColorWindow()), 1) + ", " +
                  to_string_fixed(units.ToOwn(viewer.GetColorLevel()), 1) + " ");
    const cv::Mat after = rendered_view(axial().render_window);
    // The L1 norm sums the differences over all channels while total() counts pixels, so a view of
    // 100 by 100 must differ by more than 10000 in sum.
    EXPECT_GT(cv::norm(before, after, cv::NORM_L1) / before.total(), 1.0)
        << "the slice looks the same after the drag";
  }

  // Declared outside the scopes because the save and load steps compare against these positions
  // and labels after the markups themselves have been deleted.
  double fiducial_at[3];
  double ruler_ends[2][3];
  std::array<int, 2> ruler_on_screen[2];
  std::string fiducial_label, ruler_label;
  {
    SCOPED_TRACE("MARKUPS / Fiducial and Ruler placed by clicks in the axial view");
    Fl_Widget& widget = *axial().widget;
    // Off the middle, where the cursor lines run: a view of 600 by 400 gives (200, 150).
    const std::array<int, 2> seed = {widget.w() / 2 - widget.w() / 6,
                                     widget.h() / 2 - widget.h() / 8};
    pick_menu_entry(*window, "MARKUPS/Fiducial/Create by Mouse Click");
    send_pointed_click(widget, seed[0], seed[1]);
    ASSERT_EQ(window->FiducialManager->Markups.size(), 1u);
    fvkFiducialWidget* fiducial =
        window->FiducialManager->GetFirstWidget(window->FiducialManager->Markups[0]);
    ASSERT_NE(fiducial->GetHandleRepresentation(), nullptr) << "the click placed no seed";
    fiducial->GetHandleRepresentation()->GetWorldPosition(fiducial_at);
    // Projects the stored world position back to the screen; the 3 pixels leave room for rounding
    // on the way there and back.
    EXPECT_LT(distance(on_screen(axial(), fiducial_at), seed), 3) << "placed away from the click";
    fiducial_label = fiducial->Label;
    EXPECT_EQ(tree_labels(*window->ObjectTree, "Fiducials"),
              std::vector<std::string>{fiducial_label});

    // In a view of 600 by 400 these are (200, 266) and (400, 300), a slanted line below the middle
    // and clear of the fiducial.
    const std::array<int, 2> ends[2] = {{widget.w() / 3, widget.h() * 2 / 3},
                                        {widget.w() * 2 / 3, widget.h() * 3 / 4}};
    std::copy(std::begin(ends), std::end(ends), ruler_on_screen);
    pick_menu_entry(*window, "MARKUPS/Ruler/Create by Mouse Clicks");
    // The first click sets point 1 and the second point 2, which the check of the ends below
    // depends on.
    for (const auto& end : ends)
      send_pointed_click(widget, end[0], end[1]);
    ASSERT_EQ(window->RulerManager->Markups.size(), 1u);
    fvkDistanceWidget3D* ruler =
        window->RulerManager->GetFirstWidget(window->RulerManager->Markups[0]);
    ruler->GetDistanceRepresentation()->GetPoint1WorldPosition(ruler_ends[0]);
    ruler->GetDistanceRepresentation()->GetPoint2WorldPosition(ruler_ends[1]);
    for (int i = 0; i < 2; ++i)
      EXPECT_LT(distance(on_screen(axial(), ruler_ends[i]), ends[i]), 3) << "end " << i;
    // A length in world units, which catches a ruler whose two ends fell on the same place.
    EXPECT_GT(ruler->GetDistanceRepresentation()->GetDistance(), 10);
    ruler_label = ruler->Label;
    EXPECT_EQ(tree_labels(*window->ObjectTree, "Rulers"), std::vector<std::string>{ruler_label});
  }

  // How much of the ruler's line the axial view draws.
  const auto ruler_drawn = [&] {
    // Renders afresh at each call but samples between the clicked pixels, so it holds only while
    // the axial view keeps its size and camera.
    return ruler_pixels_between(rendered_view(axial().render_window), ruler_on_screen[0],
                                ruler_on_screen[1]);
  };
  const std::string markups_file = out.file("road.xml");
  {
    SCOPED_TRACE("MARKUPS / Save File As...");
    pick_choosing("MARKUPS/Save File As...", markups_file);
    EXPECT_EQ(choosers.requests.back().type, Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    EXPECT_EQ(status(), "All markups have been saved successfully!");
    // Parsed with pugixml directly, so the saved file is judged without the program's own loader.
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(markups_file.c_str())) << "no readable markups file";
    const auto labels = [&](const char* kind) {
      std::vector<std::string> found;
      // The kinds sit at the top of the document. A missing one is a null node with no children,
      // which gives an empty list rather than an error.
      for (pugi::xml_node markup : saved.child(kind).children())
        found.push_back(markup.attribute("label").value());
      return found;
    };
    EXPECT_EQ(labels("Fiducials"), std::vector<std::string>{fiducial_label});
    EXPECT_EQ(labels("Rulers"), std::vector<std::string>{ruler_label});
    // No angle or line was placed, so neither element may appear; a null pugixml node converts to
    // false.
    EXPECT_FALSE(saved.child("Angles") || saved.child("Lines"));
  }

  {
    SCOPED_TRACE("MARKUPS / Fiducial and Ruler / Delete All");
    // Of 101 samples more than 50 must match now and fewer than 20 after the deletion. The gap
    // leaves room for reddish CT pixels under the line, and this first check shows that the
    // measure does see the ruler.
    EXPECT_GT(ruler_drawn(), 50);
    for (const char* kind : {"Fiducial", "Ruler"}) {
      // Queued before the pick, since the question is asked while the command runs. The count of 2
      // below shows that each deletion asked once.
      answers.confirm_next();
      pick_menu_entry(*window, std::string("MARKUPS/") + kind + "/Delete All");
    }
    EXPECT_EQ(answers.answered, 2);
    EXPECT_TRUE(window->FiducialManager->Markups.empty());
    EXPECT_TRUE(window->RulerManager->Markups.empty());
    EXPECT_TRUE(tree_labels(*window->ObjectTree, "Fiducials").empty());
    EXPECT_TRUE(tree_labels(*window->ObjectTree, "Rulers").empty());
    EXPECT_LT(ruler_drawn(), 20);
  }

  {
    SCOPED_TRACE("MARKUPS / Load File...");
    pick_choosing("MARKUPS/Load File...", markups_file);
    EXPECT_EQ(choosers.requests.back().type, Fl_Native_File_Chooser::BROWSE_FILE);
    EXPECT_EQ(status(), "All Markups have been added to the views.");
    // Exactly one of each: the load must bring the markups back without duplicates.
    ASSERT_EQ(window->FiducialManager->Markups.size(), 1u);
    ASSERT_EQ(window->RulerManager->Markups.size(), 1u);
    fvkFiducialWidget* fiducial =
        window->FiducialManager->GetFirstWidget(window->FiducialManager->Markups[0]);
    fvkDistanceWidget3D* ruler =
        window->RulerManager->GetFirstWidget(window->RulerManager->Markups[0]);
    EXPECT_EQ(fiducial->Label, fiducial_label);
    EXPECT_EQ(ruler->Label, ruler_label);
    ASSERT_NE(fiducial->GetHandleRepresentation(), nullptr);
    double loaded[3][3];
    fiducial->GetHandleRepresentation()->GetWorldPosition(loaded[0]);
    ruler->GetDistanceRepresentation()->GetPoint1WorldPosition(loaded[1]);
    ruler->GetDistanceRepresentation()->GetPoint2WorldPosition(loaded[2]);
    // Listed in the same order as the rows of loaded: the fiducial, then the ruler's two ends.
    const double* placed[3] = {fiducial_at, ruler_ends[0], ruler_ends[1]};
    // Compared for exact equality, so the file must keep enough digits to give back the same
    // double; 17 significant digits are always enough.
    for (int p = 0; p < 3; ++p)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(loaded[p][c], placed[p][c]) << "point " << p << " coordinate " << c;
    EXPECT_EQ(tree_labels(*window->ObjectTree, "Fiducials"),
              std::vector<std::string>{fiducial_label});
    EXPECT_EQ(tree_labels(*window->ObjectTree, "Rulers"), std::vector<std::string>{ruler_label});
    EXPECT_GT(ruler_drawn(), 50) << "the ruler is not drawn";
  }

  fvkSurface* surface = nullptr;
  // Kept for the export step, which compares the STL file with this count.
  long triangles = 0;
  {
    SCOPED_TRACE("the panel's live preview, then Extract Surface");
    fvkVolume* ct = window->VolumeWindow->Volumes[0];
    // Bone and the head holder: well above soft tissue in the CT's range,
    // typed in Hounsfield units as the slider shows them.
    const int iso = static_cast<int>(
        std::lround(ct->Units.ToOwn(ct->ScalarRange[0] + 0.3 * (ct->ScalarRange[1] - ct->ScalarRange[0]))));
    type_into(*window->IsoSlider->input, std::to_string(iso));
    // Typing in the field must move the slider beside it as well.
    EXPECT_EQ(window->IsoSlider->slider->value(), iso);
    Fl_Check_Button& preview = *window->PreviewCheck;
    // Aimed 8 pixels in from the left edge, at the box rather than the middle of the label.
    send_click(preview, preview.x() + 8, preview.y() + preview.h() / 2);
    EXPECT_TRUE(preview.value());
    EXPECT_TRUE(ct->IsoSurfacePreview.Shown);
    // Looks in the renderer too, as the flag alone would not prove that the preview is part of the
    // scene.
    EXPECT_TRUE(window->VolumeWindow->Renderer->HasViewProp(ct->IsoSurfacePreview.LodProp.Get()));
    EXPECT_EQ(status(), "Live surface preview has turned on!");

    Fl_Widget& extract = *window->ExtractButton;
    send_click(extract, extract.x() + extract.w() / 2, extract.y() + extract.h() / 2);
    ASSERT_EQ(window->PolyWindow->Surfaces.size(), 1u) << status();
    surface = window->PolyWindow->Surfaces[0];
    triangles = surface->PolyData->GetNumberOfCells();
    EXPECT_GT(triangles, 1000);
    std::smatch said;
    // Needs a named string: the match results point into it and are read further down, so a
    // temporary would leave them dangling.
    const std::string message = status();
    ASSERT_TRUE(
        std::regex_search(message, said, std::regex(R"(\((\d+) triangles and (\d+) vertices)")))
        << message;
    // For a message with "(5210 triangles and 2607 vertices", group 1 is 5210 and group 2 is 2607;
    // both must agree with the mesh itself.
    EXPECT_EQ(std::stol(said[1]), triangles);
    EXPECT_EQ(std::stol(said[2]), surface->PolyData->GetNumberOfPoints());
    // Extraction switches the live preview off again, both in the check box and in the volume.
    EXPECT_FALSE(preview.value());
    EXPECT_FALSE(ct->IsoSurfacePreview.Shown);
    EXPECT_EQ(window->LayoutId, 2);
    EXPECT_EQ(tree_labels(*window->ObjectTree, "Surface"), std::vector<std::string>{surface->Name});
    // The layout has just changed, so the views must draw again before the surface view is read
    // back.
    ASSERT_TRUE(run_until([&] { return views_drawn(*window); }, 20));
    const cv::Mat image = rendered_view(window->PolyWindow->RenderWindow);
    // At least a fiftieth of the view: more than 9600 pixels in one of 800 by 600.
    EXPECT_GT(drawn_pixels(image, window->PolyWindow->Renderer), image.total() / 50)
        << "the surface view shows no surface";
  }

  {
    SCOPED_TRACE("FILE / Export / Surface... as STL, read back");
    // A folder of its own, so that the listing below shows exactly what this export wrote.
    const std::string meshes = out.file("meshes");
    fs::create_directories(meshes);
    pick_choosing("FILE/Export/Surface...", meshes + "/skin.stl");
    EXPECT_EQ(status(), "Surfaces have been exported successfully!");
    // The chosen name is a stem: the surface's index is added before the extension, even for a
    // single surface.
    EXPECT_EQ(files_in(meshes), std::vector<std::string>{"skin_0.stl"});
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName((meshes + "/skin_0.stl").c_str());
    reader->Update();
    // STL stores separate triangles without a shared vertex list, so the triangle count is
    // compared and the vertex count is not.
    EXPECT_EQ(reader->GetOutput()->GetNumberOfCells(), triangles);
  }

  {
    SCOPED_TRACE("FILE / Save Screenshot / All Views...");
    const std::string shots = out.file("shots");
    fs::create_directories(shots);
    pick_choosing("FILE/Save Screenshot/All Views...", shots + "/road.png");
    EXPECT_EQ(status(), "Screenshots have been saved!");
    // In alphabetical order. The chosen road.png is absent because the files are named after the
    // views and the choice supplies the folder.
    const std::vector<std::string> names = {"Axial_View.png", "Coronal_View.png",
                                            "Sagittal_View.png", "Surface_View.png",
                                            "Volume_View.png"};
    EXPECT_EQ(files_in(shots), names);
    const View surface_view{"surface", window->PolyWindow->Interactor,
                            window->PolyWindow->RenderWindow, window->PolyWindow->Renderer};
    // Must stay in step with the names above: axial, coronal, sagittal, surface, volume. A swapped
    // pair would compare a file with the wrong view.
    const View shown[] = {four[2], four[1], four[0], surface_view, four[3]};
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      // Read unchanged because OpenCV's default mode drops the alpha channel that is checked here.
      const cv::Mat png = cv::imread(shots + "/" + names[i], cv::IMREAD_UNCHANGED);
      // Fatal, because channel 3 is read below. An unreadable file also stops here, as OpenCV then
      // returns an empty image with one channel.
      ASSERT_EQ(png.channels(), 4);
      std::vector<cv::Mat> channels;
      cv::split(png, channels);
      // If the lowest alpha is 255, the whole picture is opaque.
      double lowest_alpha = 0;
      cv::minMaxLoc(channels[3], &lowest_alpha);
      EXPECT_EQ(lowest_alpha, 255) << "see-through pixels";
      const cv::Mat rgb = png_as_rgb(shots + "/" + names[i]);
      EXPECT_GT(drawn_pixels(rgb, shown[i].renderer), rgb.total() / 50) << "only background saved";
      // What the view shows, not some other picture of it.
      const cv::Mat on_screen = rendered_view(shown[i].render_window);
      // OpenCV throws when it compares images of different sizes, so this has to stop the test
      // first.
      ASSERT_EQ(rgb.size(), on_screen.size());
      // Dividing by three channels per pixel gives a mean difference per channel: for 100 by 100
      // pixels the sum must stay below 60000. Small rendering differences pass, another picture
      // does not.
      EXPECT_LT(cv::norm(rgb, on_screen, cv::NORM_L1) / (3.0 * rgb.total()), 2.0)
          << "the file differs from the view";
    }
  }
}

} // namespace
