// FILE / Save Screenshot on a real main window showing a real volume: which
// files are written where, what they hold, and what the status bar says.
// The views must be drawn to have pixels to save, so the suite runs alone:
// another test's window covering a view keeps it from being drawn.
#include "Fle_Box.h"
#include "Fle_MenuBar.h"
#include "Fle_StatusBar.h"
#include "CommandTestKit.h"
#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "ScriptedNativeChooser.h"
#include "TestData.h"
#include "fvkLayoutPlan.h"
#include "fvkLookAndFeel.h"
#include "fvkMainWindow.h"
#include "fvkVolume.h"
#include "fvkPolyWindow.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "fvkVolumeWindow.h"

#include <vtkGenericOpenGLRenderWindow.h>

#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;
namespace fs = std::filesystem;

namespace {

const std::string shot_menu = " FILE /\t Save Screenshot\t\t\t/    ";
const std::vector<std::string> view_files = {"Surface_View.png", "Volume_View.png",
                                             "Sagittal_View.png", "Coronal_View.png",
                                             "Axial_View.png"};

class OnScreenScreenshotCommands : public ::testing::Test {
protected:
  void SetUp() override {
    apply_look_and_feel();
    window.show();
    ASSERT_TRUE(run_until([&] { return window.shown() && window.visible(); }, 5));
  }

  void show_heart() {
    fvkVolume* volume = window.VolumeWindow->AddImageFileVolume(
        "heart", test_data_path("volumes/heart.vti"), "vti");
    ASSERT_NE(volume, nullptr);
    window.ActivateImportedVolume(volume);
    show_all_five();
  }

  // The layout that shows the surface view beside the volume and slices.
  void show_all_five() {
    window.SetLayout(LayoutSurfaceVolumeSlices);
    views_drawn();
  }

  // A view has pixels to save once FLTK has shown and drawn it; a loaded
  // machine takes its time.
  void views_drawn() {
    const auto ready = [](vtkRenderWindow* w) {
      auto* generic = vtkGenericOpenGLRenderWindow::SafeDownCast(w);
      return generic && generic->GetReadyForRendering();
    };
    ASSERT_TRUE(run_until(
        [&] {
          return ready(window.PolyWindow->RenderWindow) &&
                 ready(window.VolumeWindow->RenderWindow) &&
                 ready(window.SliceViews->Sagittal->Viewer->GetRenderWindow()) &&
                 ready(window.SliceViews->Coronal->Viewer->GetRenderWindow()) &&
                 ready(window.SliceViews->Axial->Viewer->GetRenderWindow());
        },
        60));
    ASSERT_TRUE(run_until_views_rest(window));
  }

  void pick(const std::string& item) {
    const std::string path = shot_menu + item + "\t\t\t";
    const int index = window.menu_bar->find_index(path.c_str());
    ASSERT_GE(index, 0) << path;
    window.menu_bar->picked(&window.menu_bar->menu()[index]);
  }

  std::string status() const { return window.status_bar->message_box->text; }

  ScratchHome home;
  ScriptedChoosers choosers;
  TempDir out;
  fvkMainWindow window{0, nullptr, 1000, 700};
};

// What a viewer of the file would see: a picture, every pixel opaque.
void expect_opaque_png(const std::string& path) {
  const cv::Mat png = cv::imread(path, cv::IMREAD_UNCHANGED);
  ASSERT_FALSE(png.empty()) << path << " is not a readable PNG";
  EXPECT_GT(png.cols, 50) << path;
  EXPECT_GT(png.rows, 50) << path;
  ASSERT_EQ(png.channels(), 4) << path;
  std::vector<cv::Mat> channels;
  cv::split(png, channels);
  double lowest_alpha = 0;
  cv::minMaxLoc(channels[3], &lowest_alpha);
  EXPECT_EQ(lowest_alpha, 255) << path << " has see-through pixels";
}

} // namespace

TEST_F(OnScreenScreenshotCommands, EachViewIsSavedUnderTheChosenNameAsAnOpaquePng) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  show_heart();
  const std::vector<std::string> items = {"Surface View...", "Volume View...",
                                          "Sagittal View...", "Coronal View...",
                                          "Axial View..."};
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i]);
    // No extension is added: the name is written as chosen.
    const std::string path = out.file("view" + std::to_string(i));
    choosers.answer(ChooserAnswer::choose({path}));
    pick(items[i]);
    ASSERT_FALSE(choosers.requests.empty());
    const ChooserRequest& asked = choosers.requests.back();
    EXPECT_EQ(asked.type, Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    EXPECT_EQ(asked.title, "Save Screenshot");
    EXPECT_EQ(asked.preset.value_or(""), view_files[i]);
    EXPECT_EQ(status(), "Screenshot has been saved!");
    expect_opaque_png(path);
  }
  EXPECT_EQ(choosers.live, 0);
}

TEST_F(OnScreenScreenshotCommands, TheSavedVolumeViewShowsItsBackground) {
  views_drawn();
  choosers.answer(ChooserAnswer::choose({out.file("volume.png")}));
  pick("Volume View...");
  const cv::Mat png = cv::imread(out.file("volume.png"), cv::IMREAD_COLOR);
  ASSERT_FALSE(png.empty());
  // The gradient's top colour in the top row, its bottom colour at the bottom.
  double top[3], bottom[3];
  vtkRenderer* renderer = window.VolumeWindow->Renderer;
  renderer->GetBackground2(top);
  renderer->GetBackground(bottom);
  const auto expect_colour = [](const cv::Vec3b& bgr, const double* rgb, const char* where) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(bgr[2 - c], rgb[c] * 255, 6) << where << " channel " << c;
  };
  expect_colour(png.at<cv::Vec3b>(0, png.cols / 2), top, "top");
  expect_colour(png.at<cv::Vec3b>(png.rows - 1, png.cols / 2), bottom, "bottom");
}

TEST_F(OnScreenScreenshotCommands, AllViewsWritesTheFiveViewsIntoTheChosenFolder) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  show_heart();
  choosers.answer(ChooserAnswer::choose({out.file("shot1.png")}));
  pick("All Views...");
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].preset.value_or(""), "All_Views_X.png");
  EXPECT_EQ(status(), "Screenshots have been saved!");
  EXPECT_FALSE(fs::exists(out.file("shot1.png")));
  for (const std::string& name : view_files)
    expect_opaque_png(out.file(name));
}

TEST_F(OnScreenScreenshotCommands, CancelWritesNothingAndFailuresAreSaid) {
  show_all_five();
  const std::string before = status();
  choosers.answer(ChooserAnswer::cancel());
  pick("Axial View...");
  EXPECT_EQ(status(), before);
  EXPECT_TRUE(fs::is_empty(out.path()));

  const std::string missing = out.file("no such folder/");
  choosers.answer(ChooserAnswer::choose({missing + "axial.png"}));
  pick("Axial View...");
  EXPECT_EQ(status(), "Failed to save the screenshot!");

  choosers.answer(ChooserAnswer::choose({missing + "all.png"}));
  pick("All Views...");
  EXPECT_EQ(status(), "5 of 5 screenshots could not be saved!");
  EXPECT_TRUE(fs::is_empty(out.path()));
}

// A view that the layout leaves out has no picture: its own command says
// so without asking for a file, and All Views saves the others.
TEST_F(OnScreenScreenshotCommands, AViewHiddenByTheLayoutIsNeverSaved) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  show_heart();
  window.SetLayout(LayoutSurfaceOnly);
  run_for(0.2);
  pick("Axial View...");
  EXPECT_EQ(status(), "Couldn't save the screenshot: the Axial View is hidden in this layout!");
  EXPECT_TRUE(choosers.requests.empty());

  choosers.answer(ChooserAnswer::choose({out.file("all.png")}));
  pick("All Views...");
  EXPECT_EQ(status(), "Screenshots have been saved! (hidden in this layout, not saved: Volume View, "
                      "Sagittal View, Coronal View, Axial View)");
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(out.path()))
    written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"Surface_View.png"});
  expect_opaque_png(out.file("Surface_View.png"));
}
