// The numbers the panel and the status bar show and take are the image's
// own: Hounsfield units on a real CT, the file's values on volume files,
// whatever the program stores its voxels as.
#include "CommandTestKit.h"
#include "ViewContext.h"
#include "ShownWindowTestKit.h"
#include "Fle_InputSlider.h"
#include "fvkIsoSurfacePreview.h"
#include "fvkResliceImageViewer.h"
#include "fvkSliceViews.h"
#include "fvkSliceWindow.h"
#include "Fle_Box.h"
#include "NumberText.h"
#include "ViewPixels.h"
#include "fvkUnitsScalarBarActor.h"
#include "vtkFlRenderWindowInteractor.h"

#include <gdcmTrace.h>
#include <itkImageFileReader.h>
#include <itkGDCMImageIO.h>
#include <itkImageRegionConstIterator.h>

#include <vtkContourValues.h>
#include <vtkDataArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkInteractorStyleImage.h>
#include <vtkMetaImageReader.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>
#include <vtkVolumeProperty.h>
#include <vtkXMLImageDataReader.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_draw.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace TVX;
using namespace TVX::testing;

namespace {

const char* const units_ct_series = "dicom/philips_ct_ax8";

// Every voxel of the series in Hounsfield units, as plain ITK reads each
// file with its rescale slope and intercept.
std::vector<float> series_hounsfield_units(const std::string& folder) {
  gdcm::Trace::WarningOff();
  std::vector<float> values;
  for (const std::string& name : files_in(folder)) {
    using Image = itk::Image<float, 2>;
    auto reader = itk::ImageFileReader<Image>::New();
    reader->SetImageIO(itk::GDCMImageIO::New());
    reader->SetFileName(folder + "/" + name);
    reader->Update();
    itk::ImageRegionConstIterator<Image> voxel(reader->GetOutput(), reader->GetOutput()->GetLargestPossibleRegion());
    for (; !voxel.IsAtEnd(); ++voxel)
      values.push_back(voxel.Get());
  }
  return values;
}

struct Range {
  double low, high;
};

Range range_of(const std::vector<float>& values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return {*low, *high};
}

template <class Reader>
Range file_range(const std::string& path) {
  auto reader = vtkSmartPointer<Reader>::New();
  reader->SetFileName(path.c_str());
  reader->Update();
  double range[2];
  reader->GetOutput()->GetPointData()->GetScalars()->GetRange(range);
  return {range[0], range[1]};
}

double preview_iso(const fvkVolume& volume) {
  return volume.IsoSurfacePreview.Property->GetIsoSurfaceValues()->GetValue(0);
}

int64_t voxels_from(const fvkVolume& volume, double stored) {
  const auto* voxel = static_cast<const unsigned short*>(volume.ImageData->GetScalarPointer());
  return std::count_if(voxel, voxel + volume.NumberOfVoxels, [&](unsigned short v) { return v >= stored; });
}

int64_t values_from(const std::vector<float>& values, double own) {
  return std::count_if(values.begin(), values.end(), [&](float v) { return v >= own; });
}

// A CT, a float and an 8-bit volume, with the values each file holds:
// Hounsfield units on the CT, the file's own values on the others.
struct OwnValues {
  const char* name;
  const char* relative;
  const char* extension;
  Range own;
};

std::vector<OwnValues> three_kinds_of_volume() {
  return {
      {"ct", units_ct_series, "", range_of(series_hounsfield_units(test_data_path(units_ct_series)))},
      {"heart (float)", "volumes/heart.vti", "vti",
       file_range<vtkXMLImageDataReader>(test_data_path("volumes/heart.vti"))},
      {"brain (8-bit)", "volumes/BrainProtonDensity3Slices.mha", "mhd",
       file_range<vtkMetaImageReader>(test_data_path("volumes/BrainProtonDensity3Slices.mha"))},
  };
}

class ImageUnits : public ShownWindowTest {
protected:
  fvkVolume* import(const std::string& name, const std::string& relative, const std::string& extension) {
    fvkVolume* volume = extension.empty()
                            ? window.VolumeWindow->AddDicomVolume(name, test_data_path(relative))
                            : window.VolumeWindow->AddImageFileVolume(name, test_data_path(relative), extension);
    if (volume)
      window.ActivateImportedVolume(volume);
    return volume;
  }
};

} // namespace

// The sliders span the values the file holds: HU from air to bone on the CT
// (its voxels are stored stretched to 0..65535), the file's own values on
// an 8-bit and a float volume.
TEST_F(ImageUnits, SlidersSpanTheFilesOwnValues) {
  OMBRELIS_REQUIRE_DATA(units_ct_series);
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  const std::vector<OwnValues> cases = three_kinds_of_volume();
  ASSERT_LT(cases[0].own.low, -500) << "a CT holds air";
  for (const OwnValues& c : cases) {
    SCOPED_TRACE(c.name);
    fvkVolume* volume = import(c.name, c.relative, c.extension);
    ASSERT_NE(volume, nullptr);
    for (const Fle_InputSlider* slider : {window.Otf1Slider, window.Otf2Slider, window.IsoSlider}) {
      EXPECT_NEAR(slider->slider->minimum(), c.own.low, 1);
      EXPECT_NEAR(slider->slider->maximum(), c.own.high, 1);
    }
    // The start values lie inside the image's values, and so do the
    // thresholds the volume is drawn with.
    for (const Fle_InputSlider* slider : {window.Otf1Slider, window.Otf2Slider, window.IsoSlider}) {
      EXPECT_GE(slider->value(), c.own.low - 1);
      EXPECT_LE(slider->value(), c.own.high + 1);
    }
    double node[4];
    volume->OpacityFunction->GetNodeValue(1, node);
    EXPECT_NEAR(volume->Units.ToOwn(node[0]), window.Otf1Slider->value(), 1);
  }
}

// Typing 300 HU gives the surface of what is 300 HU or more in the file:
// bone, not air and noise.
TEST_F(ImageUnits, AnIsoValueTypedInHounsfieldUnitsCutsTheCtThere) {
  OMBRELIS_REQUIRE_DATA(units_ct_series);
  const std::vector<float> hu = series_hounsfield_units(test_data_path(units_ct_series));
  fvkVolume* ct = import("ct", units_ct_series, "");
  ASSERT_NE(ct, nullptr);
  window.PreviewCheck->value(1);
  window.PreviewCheck->do_callback();
  ASSERT_TRUE(ct->IsoSurfacePreview.Shown);

  for (const int typed : {300, -500, 0}) {
    SCOPED_TRACE(typed);
    type_into(*window.IsoSlider->input, std::to_string(typed));
    EXPECT_EQ(window.IsoSlider->slider->value(), typed);
    const double stored = preview_iso(*ct);
    EXPECT_NEAR(ct->Units.ToOwn(stored), typed, 1e-6);
    // Voxels of the value itself may fall either side of the stretch's
    // rounding: the count lies between those from the value and from the
    // next one up.
    const int64_t cut = voxels_from(*ct, stored);
    EXPECT_LE(cut, values_from(hu, typed));
    EXPECT_GE(cut, values_from(hu, typed + 1));
    EXPECT_GT(cut, 0);
  }
}

// The window and level readout turns the slice views' stored window and
// level into HU: a drag in a slice view posts them so.
TEST_F(ImageUnits, WindowLevelReadoutShowsHounsfieldUnits) {
  OMBRELIS_REQUIRE_DATA(units_ct_series);
  const Range hu = range_of(series_hounsfield_units(test_data_path(units_ct_series)));
  fvkVolume* ct = import("ct", units_ct_series, "");
  ASSERT_NE(ct, nullptr);
  vtkFlRenderWindowInteractor& axial = *window.SliceViews->Axial->Interactor;
  ASSERT_TRUE(run_until([&] { return has_context_or_draws(axial); }, 30));
  send_drag(axial, axial.w() / 2, axial.h() / 2, axial.w() / 2 + 40, axial.h() / 2 - 30);

  fvkResliceImageViewer* viewer = window.SliceViews->Axial->Viewer;
  const double per_step = (hu.high - hu.low) / 65535;
  const double window_hu = viewer->GetColorWindow() * per_step;
  const double level_hu = hu.low + viewer->GetColorLevel() * per_step;
  ASSERT_NE(viewer->GetColorWindow(), ct->DefaultWindow) << "the drag changed the window";
  EXPECT_EQ(window.WindowLevelBox->text,
            "Window, Level : " + to_string_fixed(window_hu, 1) + ", " + to_string_fixed(level_hu, 1) + " ");
  // A CT's window on screen is a few thousand HU at most, not tens of
  // thousands of stored steps.
  EXPECT_LT(window_hu, 5000);
}

namespace {

// A label's number and half its last shown digit.
struct LabelNumber {
  double value, rounding;
};

LabelNumber label_number(const std::string& text) {
  const size_t point = text.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  return {std::stod(text), 0.5 * std::pow(10.0, -decimals)};
}

// How tall the interface's font draws digits, in pixels.
int interface_digit_height() {
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  int dx, dy, w, h;
  fl_text_extents("0123456789", dx, dy, w, h);
  return h;
}

// The rows of white text under the bar, top to bottom, in a view's picture.
int label_ink_height(const cv::Mat& rgb, const int bar[4]) {
  const int below_bar = rgb.rows - bar[1];
  int top = -1, bottom = -1;
  for (int row = below_bar; row < std::min(rgb.rows, below_bar + 40); ++row)
    for (int col = bar[0]; col < bar[0] + bar[2]; ++col) {
      const cv::Vec3b& p = rgb.at<cv::Vec3b>(row, col);
      if (p[0] > 128 && p[1] > 128 && p[2] > 128) {
        top = top < 0 ? row : top;
        bottom = row;
      }
    }
  return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

// With the window over every stored value, the ends of the slice views'
// colour bars are the lowest and highest values of the file: Hounsfield
// units on the CT, the file's values on the 8-bit and float volumes. Their
// numbers are at least as tall as the interface's text.
TEST_F(ImageUnits, ColourBarNumbersReadTheFilesOwnValues) {
  OMBRELIS_REQUIRE_DATA(units_ct_series);
  OMBRELIS_REQUIRE_DATA("volumes/heart.vti");
  OMBRELIS_REQUIRE_DATA("volumes/BrainProtonDensity3Slices.mha");
  const std::vector<OwnValues> cases = three_kinds_of_volume();
  fvkSliceWindow& coronal = *window.SliceViews->Coronal;
  auto* shown = vtkGenericOpenGLRenderWindow::SafeDownCast(coronal.Viewer->GetRenderWindow());
  for (const OwnValues& c : cases) {
    SCOPED_TRACE(c.name);
    fvkVolume* volume = import(c.name, c.relative, c.extension);
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(run_until([&] { return has_context_or_draws(*coronal.Interactor); }, 30));
    const double* stored = volume->ScalarRange;
    window.SliceViews->SetWindowLevel(volume, stored[1] - stored[0], (stored[0] + stored[1]) / 2);
    const cv::Mat picture = rendered_view(shown);

    const std::vector<std::string> labels = coronal.GreyBar->GetShownLabels();
    ASSERT_GE(labels.size(), 2u);
    const LabelNumber low = label_number(labels.front()), high = label_number(labels.back());
    EXPECT_NEAR(low.value, c.own.low, low.rounding + 1e-9) << labels.front();
    EXPECT_NEAR(high.value, c.own.high, high.rounding + 1e-9) << labels.back();

    // Under the CT's bar lies only the black around its thin coronal slab.
    if (&c == &cases[0]) {
      int bar[4];
      coronal.GreyBar->GetScalarBarRect(bar, coronal.Viewer->GetRenderer());
      EXPECT_GE(label_ink_height(picture, bar), interface_digit_height());
    }
  }
}
