// The preferences store: what a first start gives, every key saved and read
// back exactly with its menu mark, and stored values outside the rules.
#include "Fle_MenuBar.h"
#include "FltkTestKit.h"
#include "ScratchHome.h"
#include "fvkMainWindow.h"
#include "fvkMenuMarks.h"
#include "fvkPolyWindow.h"
#include "fvkSliceViews.h"
#include "fvkVolume.h"
#include "fvkVolumeWindow.h"
#include "vtkFlRenderWindowInteractor.h"

#include <vtkCamera.h>
#include <vtkLegendScaleActor.h>
#include <vtkRenderer.h>

#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Preferences.H>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

// A path the menu lacks fails the test through the EXPECT and then counts as unmarked. So a check
// that an entry is not marked cannot pass merely because its path was mistyped.
bool entry_marked(fvkMainWindow& window, const std::string& path) {
  const int index = window.menu_bar->find_index(path.c_str());
  EXPECT_GE(index, 0) << path;
  return index >= 0 && window.menu_bar->menu()[index].value() != 0;
}

// The spaces and tabs are part of the entry's label, and find_index compares the text as it
// stands, so they have to follow the menu's own wording exactly.
std::string gradient(const char* label) {
  return std::string(" VOLUME /\t Gradient\t\t\t/    ") + label + "\t\t\t";
}

// Positions in this list are not the stored colour map numbers: setting 6 marks "GE Colors", which
// stands at index 5 here, and setting 4 marks "Spectrum", at index 3. Setting 2 marks none of
// them.
const char* const gradient_labels[] = {"Black and White", "Black and White Inverse",
                                       "RGB",             "Spectrum",
                                       "Hot Metal",       "GE Colors",
                                       "Flow",            "Asymmetry"};

// The Gradient entries that carry a mark.
std::vector<std::string> marked_gradients(fvkMainWindow& window) {
  // Collecting every marked label, in the list's order, lets one comparison catch a missing mark,
  // a wrong one and a second one left on.
  std::vector<std::string> labels;
  for (const char* label : gradient_labels)
    if (entry_marked(window, gradient(label)))
      labels.push_back(label);
  return labels;
}

const char* const cpu_entry = menu_path::volume_mapper_cpu;
const char* const maximum_intensity_entry =
    " VOLUME /\t Blending Mode\t\t\t/    Maximum Intensity\t\t\t";

// The first three numbers are the background colour and the last three the second colour of the
// gradient, in the same order as the arrays the tests compare with.
std::array<double, 6> backgrounds(vtkRenderer* renderer) {
  std::array<double, 6> colors{};
  renderer->GetBackground(colors.data());
  renderer->GetBackground2(colors.data() + 3);
  return colors;
}

bool parallel(vtkRenderer* renderer) {
  return renderer->GetActiveCamera()->GetParallelProjection() != 0;
}

// Both conditions count: a VTK prop is visible by default, so visibility alone would report a
// ruler that was never added to the renderer.
bool ruler_shown(const fvkRenderingWindow& view) {
  return view.Renderer->HasViewProp(view.Ruler) && view.Ruler->GetVisibility();
}

// FLTK keeps changed entries in memory and writes the file when the root object is destroyed. The
// store is therefore local: once this function returns, a window built afterwards finds the values
// on disk.
void store_preferences(const std::function<void(Fl_Preferences&)>& write) {
  Fl_Preferences store(Fl_Preferences::USER, "Talvex", "Ombrelis");
  write(store);
}

class Preferences : public ::testing::Test {
protected:
  // A new fixture is made for each test, and this member outlives the windows declared in the test
  // body, which are destroyed when the body ends.
  ScratchHome home;
};

} // namespace

TEST_F(Preferences, AFirstStartGivesTheDefaultsAndTheirMarks) {
  fvkMainWindow window(0, nullptr, 900, 700);
  window.LoadSettings();
  const fvkVolumeWindow& volume_view = *window.VolumeWindow;
  const fvkPolyWindow& surface_view = *window.PolyWindow;

  EXPECT_EQ(volume_view.MapperModeSetting, 0);
  EXPECT_FALSE(entry_marked(window, menu_path::volume_mapper_gpu));
  EXPECT_TRUE(entry_marked(window, cpu_entry));
  EXPECT_EQ(volume_view.BlendModeSetting, 1);
  EXPECT_TRUE(entry_marked(window, menu_path::volume_blending_composite));
  EXPECT_FALSE(entry_marked(window, maximum_intensity_entry));
  EXPECT_EQ(volume_view.ColorMapSetting, 6);
  EXPECT_EQ(marked_gradients(window), (std::vector<std::string>{"GE Colors"}));

  // Compared for exact equality, so the colours are written as the divisions by 255 and not as
  // rounded decimals.
  const std::array<double, 6> gradient_background = {193 / 255.0, 195 / 255.0, 232 / 255.0,
                                                     116 / 255.0, 120 / 255.0, 190 / 255.0};
  EXPECT_EQ(backgrounds(surface_view.Renderer), gradient_background);
  EXPECT_EQ(backgrounds(volume_view.Renderer), gradient_background);
  EXPECT_EQ(surface_view.Interactor->GetDesiredUpdateRate(), 40);
  EXPECT_EQ(volume_view.Interactor->GetDesiredUpdateRate(), 40);
  // The two views start out with different projections, so each has to be checked separately.
  EXPECT_FALSE(parallel(surface_view.Renderer));
  EXPECT_TRUE(parallel(volume_view.Renderer));
  EXPECT_EQ(window.SliceViews->Oblique, 0);
  EXPECT_FALSE(entry_marked(window, menu_path::slice_crosshair));
  EXPECT_EQ(volume_view.SlicePlaneOpacity, 1);
  EXPECT_FALSE(ruler_shown(surface_view));
  EXPECT_FALSE(ruler_shown(volume_view));
  EXPECT_EQ(std::vector<double>(volume_view.MagnificationFactors, volume_view.MagnificationFactors + 3),
            (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(window.LayoutId, 0);
  EXPECT_EQ(window.CrosshairThickness, 1);
}

TEST_F(Preferences, EveryKeyIsSavedAndReadBackExactlyWithItsMark) {
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  // Values such as 1/3, 2/7 and 0.1 + 0.2 have no short decimal form. A store that kept six digits
  // would give back 0.333333 for 1/3, and the exact comparisons below would fail.
  const std::array<double, 6> surface_colors = {0.1, 1 / 3.0, 0.7, 2 / 7.0, 0.05, 0.999};
  const std::array<double, 6> volume_colors = {1 / 255.0, 0.5, 0.25, 0.3, 0.6, 1 / 9.0};
  const double magnification[3] = {1 / 3.0, 2.5, 0.1 + 0.2};
  const std::string volume_path = test_data_path("volumes/heart.vti");
  {
    // This window lives in an inner block so that it is gone before the next one is built; what
    // the second window shows can then have come only through the store.
    fvkMainWindow window(0, nullptr, 900, 700);
    window.LoadSettings();
    fvkVolumeWindow& volume_view = *window.VolumeWindow;
    fvkPolyWindow& surface_view = *window.PolyWindow;
    window.resize(31, 42, 853, 641);
    // The values set from here on differ from those of a first start (mapper 0 to 1, blending 1 to
    // 0, colour map 6 to 4, layout 0 to 6), so a key that is not saved or not read shows up as its
    // default.
    volume_view.MapperModeSetting = 1;
    volume_view.BlendModeSetting = 0;
    volume_view.ColorMapSetting = 4;
    surface_view.Renderer->SetBackground(surface_colors.data());
    surface_view.Renderer->SetBackground2(surface_colors.data() + 3);
    volume_view.Renderer->SetBackground(volume_colors.data());
    volume_view.Renderer->SetBackground2(volume_colors.data() + 3);
    surface_view.Interactor->SetDesiredUpdateRate(0.1 + 0.2);
    volume_view.Interactor->SetDesiredUpdateRate(1 / 3.0);
    surface_view.Renderer->GetActiveCamera()->SetParallelProjection(1);
    volume_view.Renderer->GetActiveCamera()->SetParallelProjection(0);
    window.SliceViews->Oblique = 1;
    volume_view.SlicePlaneOpacity = 0.35;
    // The casts give both list elements one pointer type, without which the list's type could not
    // be deduced. Each ruler is added and made visible because ruler_shown asks for both.
    for (fvkRenderingWindow* view : {static_cast<fvkRenderingWindow*>(&surface_view),
                                     static_cast<fvkRenderingWindow*>(&volume_view)}) {
      view->Renderer->AddViewProp(view->Ruler);
      view->Ruler->VisibilityOn();
    }
    for (int i = 0; i < 3; ++i)
      volume_view.MagnificationFactors[i] = magnification[i];
    window.SetLayout(6);
    window.CrosshairThickness = 2.5;
    // Loaded before the save so that there is a recent file to store; the second window must come
    // back with this path.
    ASSERT_NE(volume_view.AddImageFileVolume("heart", volume_path, "vti"), nullptr);
    window.SaveSettings();
  }

  // Built at 900 by 700 like the first, so the geometry expected below can only come from the
  // saved settings.
  fvkMainWindow window(0, nullptr, 900, 700);
  window.LoadSettings();
  const fvkVolumeWindow& volume_view = *window.VolumeWindow;
  const fvkPolyWindow& surface_view = *window.PolyWindow;
  EXPECT_EQ(geometry(window), (Geometry{31, 42, 853, 641}));
  EXPECT_EQ(volume_view.MapperModeSetting, 1);
  EXPECT_TRUE(entry_marked(window, menu_path::volume_mapper_gpu));
  EXPECT_FALSE(entry_marked(window, cpu_entry));
  EXPECT_EQ(volume_view.BlendModeSetting, 0);
  EXPECT_FALSE(entry_marked(window, menu_path::volume_blending_composite));
  EXPECT_TRUE(entry_marked(window, maximum_intensity_entry));
  EXPECT_EQ(volume_view.ColorMapSetting, 4);
  EXPECT_EQ(marked_gradients(window), (std::vector<std::string>{"Spectrum"}));
  EXPECT_EQ(backgrounds(surface_view.Renderer), surface_colors);
  EXPECT_EQ(backgrounds(volume_view.Renderer), volume_colors);
  EXPECT_EQ(surface_view.Interactor->GetDesiredUpdateRate(), 0.1 + 0.2);
  EXPECT_EQ(volume_view.Interactor->GetDesiredUpdateRate(), 1 / 3.0);
  EXPECT_TRUE(parallel(surface_view.Renderer));
  EXPECT_FALSE(parallel(volume_view.Renderer));
  EXPECT_EQ(window.SliceViews->Oblique, 1);
  EXPECT_TRUE(entry_marked(window, menu_path::slice_crosshair));
  EXPECT_EQ(volume_view.SlicePlaneOpacity, 0.35);
  EXPECT_TRUE(ruler_shown(surface_view));
  EXPECT_TRUE(ruler_shown(volume_view));
  EXPECT_TRUE(entry_marked(window, menu_path::distance_ruler_surface_view));
  EXPECT_TRUE(entry_marked(window, menu_path::distance_ruler_volume_view));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(volume_view.MagnificationFactors[i], magnification[i]) << i;
  EXPECT_EQ(window.LayoutId, 6);
  EXPECT_EQ(window.CrosshairThickness, 2.5);
  EXPECT_EQ(window.RecentPath, volume_path);

  // Closing with no volume keeps the recent file of the run before.
  window.SaveSettings();
  // This window is still alive when the next one is built, so its entries must be written out now
  // and not left until it is destroyed.
  window.Preferences->flush();
  // LoadSettings is not called on this window: the recent path is already there after
  // construction.
  fvkMainWindow next(0, nullptr, 900, 700);
  EXPECT_EQ(next.RecentPath, volume_path);
}

TEST_F(Preferences, StoredValuesOutsideTheRulesAreReadSafely) {
  // One row writes raw keys to the store, bypassing SaveSettings, and then checks the window that
  // has loaded them.
  struct Case {
    const char* name;
    std::function<void(Fl_Preferences&)> store;
    std::function<void(fvkMainWindow&)> check;
  };
  // Two rows turn on their numbers: a stored transparency of 0.8 is read as an opacity of 1 - 0.8
  // = 0.2, compared with a tolerance because the subtraction is not exact in binary, and layout 12
  // is kept as the LayoutId, not replaced by the default 0.
  const Case cases[] = {
      {"magnification of zero or less",
       [](Fl_Preferences& s) {
         s.set("image_data_maginification_factor_x", 0.0);
         s.set("image_data_maginification_factor_y", -2.0);
         // Zero and -2 both come back as 1, which is also the default, so the 0.5 on z is what
         // proves that a stored factor is read and that a positive one below 1 is kept.
         s.set("image_data_maginification_factor_z", 0.5);
       },
       [](fvkMainWindow& w) {
         const double* factors = w.VolumeWindow->MagnificationFactors;
         EXPECT_EQ(std::vector<double>(factors, factors + 3), (std::vector<double>{1, 1, 0.5}));
       }},
      {"ruler stored as 2",
       [](Fl_Preferences& s) { s.set("ruler_visibility_volume_view", 2); },
       [](fvkMainWindow& w) {
         EXPECT_FALSE(ruler_shown(*w.VolumeWindow));
         EXPECT_FALSE(entry_marked(w, menu_path::distance_ruler_volume_view));
       }},
      {"a colour map no entry names",
       [](Fl_Preferences& s) { s.set("active_volume_lut", 2); },
       [](fvkMainWindow& w) {
         // The number itself survives loading; only the menu is left without a mark.
         EXPECT_EQ(w.VolumeWindow->ColorMapSetting, 2);
         EXPECT_TRUE(marked_gradients(w).empty());
       }},
      {"slice planes stored as a transparency, as every earlier run stored them",
       [](Fl_Preferences& s) { s.set("slice_planes3D_opacity", 0.8); },
       [](fvkMainWindow& w) { EXPECT_NEAR(w.VolumeWindow->SlicePlaneOpacity, 0.2, 1e-12); }},
      {"both cameras in perspective, as Projection Mode / Perspective leaves them",
       [](Fl_Preferences& s) {
         // Zero stands for perspective and 1 for parallel. An entry is marked only when both
         // cameras agree with it, which is why each of these rows sets both keys.
         s.set("projection_mode_surface_view", 0);
         s.set("projection_mode_volume_view", 0);
       },
       [](fvkMainWindow& w) {
         EXPECT_TRUE(entry_marked(w, menu_path::projection_perspective));
         EXPECT_FALSE(entry_marked(w, menu_path::projection_parallel));
       }},
      {"both cameras parallel",
       [](Fl_Preferences& s) {
         s.set("projection_mode_surface_view", 1);
         s.set("projection_mode_volume_view", 1);
       },
       [](fvkMainWindow& w) {
         EXPECT_TRUE(entry_marked(w, menu_path::projection_parallel));
         EXPECT_FALSE(entry_marked(w, menu_path::projection_perspective));
       }},
      {"cameras that differ: neither entry tells the truth of both",
       [](Fl_Preferences& s) {
         s.set("projection_mode_surface_view", 1);
         s.set("projection_mode_volume_view", 0);
       },
       [](fvkMainWindow& w) {
         EXPECT_FALSE(entry_marked(w, menu_path::projection_parallel));
         EXPECT_FALSE(entry_marked(w, menu_path::projection_perspective));
       }},
      {"an unknown layout",
       [](Fl_Preferences& s) { s.set("default_application_layout", 12); },
       [](fvkMainWindow& w) { EXPECT_EQ(w.LayoutId, 12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the store of the previous row's keys, so that whatever this row does not write is
    // read as its default. Each call closes its store before the next opens it.
    store_preferences([](Fl_Preferences& s) { s.clear(); });
    store_preferences(c.store);
    // Destroyed at the end of each pass, before the next row clears the store.
    fvkMainWindow window(0, nullptr, 900, 700);
    window.LoadSettings();
    c.check(window);
  }
}
