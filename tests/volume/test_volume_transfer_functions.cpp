/*
 * Checks the colour maps and rendering presets directly on VTK tables and functions, without an
 * image or a window. A map index first fills a lookup table, and that table is then spread over a
 * scalar range as a colour function. Presets edit a colour function, an opacity function and a
 * volume property together, and return the blend mode to use. Indices outside the known ones must
 * be reported and leave the objects as they were.
 */
#include "fvkColorMaps.h"
#include "fvkRenderingPresets.h"

#include <vtkColorTransferFunction.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolumeMapper.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <array>

using namespace TVX;

namespace {

// One colour map with the values expected at five sample rows. The rows are divided by scale
// before comparison, so 89 with scale 255 means about 0.349.
struct TellingRows {
  const char* name;
  int index;
  double scale; // 255 for maps written in bytes, 1 for maps in 0..1
  std::array<std::array<double, 3>, 5> rows; // rows 0, 64, 128, 192, 255
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TellingRows& c, std::ostream* out) { *out << c.name; }

class ColorMapRows : public ::testing::TestWithParam<TellingRows> {};

} // namespace

TEST_P(ColorMapRows, TableHoldsTheMapsTellingRows) {
  const TellingRows& c = GetParam();
  vtkNew<vtkLookupTable> table;
  // Both of these stop the case on failure, since reading rows from a table that was not built, or
  // is too short, would tell nothing.
  ASSERT_TRUE(build_color_map_table(c.index, table));
  ASSERT_EQ(table->GetNumberOfTableValues(), 256);
  const int rows[5] = {0, 64, 128, 192, 255};
  // A lookup table stores bytes: half a step of 1/255 is exact enough.
  for (int i = 0; i < 5; ++i) {
    double rgba[4];
    table->GetTableValue(rows[i], rgba);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(rgba[ch], c.rows[i][ch] / c.scale, 0.5 / 255) << "row " << rows[i] << " ch " << ch;
    // Full opacity is the byte 255, which converts back to exactly 1, so no tolerance is needed.
    EXPECT_EQ(rgba[3], 1.0);
  }
}

// The maps written in 0..1 are rounded to four digits, as in 0.7451 for 190 / 255, which is well
// within the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Maps, ColorMapRows,
    ::testing::Values(
        TellingRows{"Spectrum", 4, 255, {{{255, 0, 255}, {0, 65, 255}, {0, 255, 125}, {195, 255, 0}, {255, 0, 0}}}},
        TellingRows{"HotMetal", 5, 255, {{{0, 0, 0}, {89, 0, 0}, {179, 0, 0}, {255, 179, 0}, {255, 255, 251}}}},
        TellingRows{"GEColors", 6, 255, {{{0, 0, 0}, {1, 126, 127}, {128, 0, 255}, {255, 128, 0}, {255, 255, 255}}}},
        TellingRows{"Flow", 7, 255, {{{32, 200, 255}, {19, 19, 244}, {0, 0, 0}, {255, 2, 0}, {255, 255, 255}}}},
        TellingRows{"Asymmetry", 8, 1, {{{0, 0, 1}, {0, 1, 0.7451}, {0.5098, 1, 0}, {1, 0.2353, 0}, {1, 0, 1}}}},
        TellingRows{"LONI", 10, 1, {{{0, 0, 1}, {0, 1, 0.9024}, {0.6585, 1, 0}, {1, 0, 0}, {1, 0, 1}}}},
        TellingRows{"LONI2", 11, 1, {{{0, 0, 1}, {0, 1, 0.5556}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorMaps, Loni2EndsInMagentaAtRow119AndIsBlackAbove) {
  // The extra parentheses keep the macro from splitting the array type and its values at their
  // commas.
  EXPECT_EQ(color_map_row(11, 119), (std::array<double, 3>{1, 0, 1}));
  for (int row = 120; row < 256; ++row)
    EXPECT_EQ(color_map_row(11, row), (std::array<double, 3>{0, 0, 0})) << row;
}

TEST(ColorMaps, RangeBuiltMapsAndRgbHues) {
  vtkNew<vtkLookupTable> table;
  double rgba[4];
  ASSERT_TRUE(build_color_map_table(0, table)); // black to white
  table->GetTableValue(0, rgba);
  EXPECT_DOUBLE_EQ(rgba[0] + rgba[1] + rgba[2], 0.0);
  // The last index is taken from the table because not every map has 256 entries; map 2 below has
  // 12.
  table->GetTableValue(table->GetNumberOfTableValues() - 1, rgba);
  EXPECT_DOUBLE_EQ(rgba[0] + rgba[1] + rgba[2], 3.0);
  ASSERT_TRUE(build_color_map_table(1, table)); // inverse
  table->GetTableValue(0, rgba);
  EXPECT_DOUBLE_EQ(rgba[0], 1.0);

  ASSERT_TRUE(build_color_map_table(3, table));
  ASSERT_EQ(table->GetNumberOfTableValues(), 256);
  for (int k = 0; k < 256; ++k) {
    table->GetTableValue(k, rgba);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_GE(rgba[ch], 0.01);
  }
  table->GetTableValue(0, rgba); // hue 0 is red
  EXPECT_DOUBLE_EQ(rgba[0], 1.0);

  ASSERT_TRUE(build_color_map_table(2, table)); // rainbow
  EXPECT_EQ(table->GetNumberOfTableValues(), 12);
  table->GetTableValue(0, rgba);
  // 0.7 of 255 is 178.5, between two bytes, so the stored value is about half a step off whichever
  // way it is rounded.
  EXPECT_NEAR(rgba[0], 0.7, 0.5 / 255);
}

TEST(ColorMaps, IndexOutsideTheMapsLeavesTheTable) {
  vtkNew<vtkLookupTable> table;
  ASSERT_TRUE(build_color_map_table(5, table));
  EXPECT_FALSE(build_color_map_table(13, table));
  EXPECT_FALSE(build_color_map_table(-1, table));
  double rgba[4];
  // Entry 64 of map 5 has red 89. Still finding it shows that neither failed call touched the
  // table.
  table->GetTableValue(64, rgba);
  EXPECT_NEAR(rgba[0], 89 / 255.0, 1e-9);
}

TEST(ColorMaps, ColourFunctionStartsOneStepAboveTheMinimumAndEndsAtTheMaximum) {
  vtkNew<vtkLookupTable> table;
  ASSERT_TRUE(build_color_map_table(11, table));
  vtkNew<vtkColorTransferFunction> function;
  function->AddRGBPoint(-5000, 1, 1, 1); // replaced, not kept
  const double range[2] = {0, 65535};
  color_function_from_table(table, range, function);
  ASSERT_EQ(function->GetSize(), 256);
  double node[6];
  function->GetNodeValue(0, node);
  // Entry i sits at min + (i + 1) * (max - min) / 256: entry 0 at about 256 and entry 255 at
  // exactly 65535.
  EXPECT_DOUBLE_EQ(node[0], 65535.0 / 256);
  function->GetNodeValue(255, node);
  EXPECT_DOUBLE_EQ(node[0], 65535.0);
  // LONI2 is black from entry 120 on: the upper 136 steps of the range.
  double rgb[3];
  // Entry 120 sits at 65535 * 121 / 256, about 30975.5. The check is made just above it because
  // between entries 119 and 120 the function still fades from magenta to black.
  function->GetColor(65535.0 * 121 / 256 + 1, rgb);
  EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0.0);
}

// Starts with one colour point inside 0..255 and one on either side, plus an opacity point far
// below the window, so a test can see which old points a preset keeps.
struct PresetFixture : ::testing::Test {
  PresetFixture() {
    colour->AddRGBPoint(-2000, 0.1, 0.2, 0.3);
    colour->AddRGBPoint(100, 0.5, 0.5, 0.5);
    colour->AddRGBPoint(3000, 0.9, 0.8, 0.7);
    opacity->AddPoint(-2000, 0.3);
  }
  // Window 400 and level 1000 are fixed for the presets, and the result is the VTK blend mode or
  // -1.
  int apply(int preset) { return apply_rendering_preset(preset, 400, 1000, colour, opacity, property); }
  vtkNew<vtkColorTransferFunction> colour;
  vtkNew<vtkPiecewiseFunction> opacity;
  vtkNew<vtkVolumeProperty> property;
};

TEST_F(PresetFixture, MaximumIntensityReplacesOnlyColoursBetween0And255) {
  EXPECT_EQ(apply(0), vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
  double rgb[3];
  colour->GetColor(100, rgb);
  EXPECT_EQ(rgb[0], 1.0);
  colour->GetColor(-2000, rgb);
  EXPECT_DOUBLE_EQ(rgb[0], 0.1);
  colour->GetColor(3000, rgb);
  EXPECT_DOUBLE_EQ(rgb[0], 0.9);
  // Opacity ramps over the window around the level: 800 to 1200.
  EXPECT_DOUBLE_EQ(opacity->GetValue(800), 0.0);
  EXPECT_DOUBLE_EQ(opacity->GetValue(1200), 1.0);
  // The old opacity point lies outside the ramp and must survive.
  EXPECT_DOUBLE_EQ(opacity->GetValue(-2000), 0.3);
}

TEST_F(PresetFixture, Muscle2KeepsTheColoursAndSetsItsOpacityPeaks) {
  EXPECT_EQ(apply(6), vtkVolumeMapper::COMPOSITE_BLEND);
  EXPECT_EQ(colour->GetSize(), 3);
  EXPECT_EQ(opacity->GetSize(), 12);
  EXPECT_DOUBLE_EQ(opacity->GetValue(200), 0.4);
  // Unshaded and 1.0 are also VTK's initial values, so these two checks show that the preset does
  // not bring in the tissue look.
  EXPECT_FALSE(property->GetShade());
  EXPECT_DOUBLE_EQ(property->GetScalarOpacityUnitDistance(), 1.0);
}

TEST_F(PresetFixture, TissuePresetsShareTheShadedLook) {
  for (int preset : {3, 4, 5}) {
    // Shading is switched off before each preset, so that one cannot pass on what the previous one
    // left behind.
    property->ShadeOff();
    EXPECT_EQ(apply(preset), vtkVolumeMapper::COMPOSITE_BLEND);
    EXPECT_TRUE(property->GetShade());
    EXPECT_DOUBLE_EQ(property->GetAmbient(), 0.1);
    EXPECT_DOUBLE_EQ(property->GetSpecularPower(), 10.0);
    EXPECT_DOUBLE_EQ(property->GetScalarOpacityUnitDistance(), 0.8919);
    double node[6];
    colour->GetNodeValue(0, node);
    // The first point lies below the fixture's own at -2000 and the last ends at 3071, so the span
    // comes from the preset.
    EXPECT_EQ(node[0], -3024);
    EXPECT_EQ(colour->GetRange()[1], 3071);
  }
  // Preset 5 ran last. Points left over from the fixture or from the two presets before it would
  // raise the count above five.
  EXPECT_EQ(colour->GetSize(), 5); // "Muscle" has five points
}

TEST_F(PresetFixture, UnknownPresetChangesNothing) {
  // The numbers just past both ends, 7 and -1, are tried; the starting three colour points and one
  // opacity point must remain.
  EXPECT_EQ(apply(7), -1);
  EXPECT_EQ(apply(-1), -1);
  EXPECT_EQ(colour->GetSize(), 3);
  EXPECT_EQ(opacity->GetSize(), 1);
}

// The menu order is not VTK's own: index 1 is additive, for instance, whereas 1 in VTK's
// enumeration is maximum intensity. Passing an index straight to a mapper would select the wrong
// mode.
TEST(BlendModes, MenuIndicesMapToVtkModes) {
  EXPECT_EQ(vtk_blend_mode_of(0), vtkVolumeMapper::COMPOSITE_BLEND);
  EXPECT_EQ(vtk_blend_mode_of(1), vtkVolumeMapper::ADDITIVE_BLEND);
  EXPECT_EQ(vtk_blend_mode_of(2), vtkVolumeMapper::MAXIMUM_INTENSITY_BLEND);
  EXPECT_EQ(vtk_blend_mode_of(3), vtkVolumeMapper::MINIMUM_INTENSITY_BLEND);
  EXPECT_EQ(vtk_blend_mode_of(4), -1);
}
