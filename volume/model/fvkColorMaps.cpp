/*
 * Fills lookup tables with one of thirteen colour maps and turns such a table into a colour
 * transfer function. build_color_map_table picks one of four ways by index: blending between
 * knots, stepping through hues, sampling fixed stops, or letting VTK build the table from ranges.
 * Whichever way is used, the end colours are fixed afterwards from the finished table.
 * color_map_row gives single rows of the knot maps without a table, and the table filler for those
 * maps uses it too.
 */
#include "fvkColorMaps.h"

#include <vtkColorTransferFunction.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkNew.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TVX {

namespace {

// The values are the public map indices, so their order must not change. is_knot_map also relies
// on Spectrum to Asymmetry being consecutive.
enum ColorMapIndex {
  BlackAndWhite = 0,
  BlackAndWhiteInverse,
  Rainbow,
  RGB,
  Spectrum,
  HotMetal,
  GEColors,
  Flow,
  Asymmetry,
  ROI,
  LONI,
  LONI2,
  PValue
};

// A 256-row map given by its knots: rows between two knots are linear
// blends of them. Integer maps (channels 0..255) round each blend.
struct Knot {
  int row;
  double r, g, b;
};

// Knots must be in ascending row order, because the lookup is a binary search. The maps here start
// at row 0 and end at row 255, so each row has a knot at or above it.
struct KnotMap {
  bool integer_channels;
  std::vector<Knot> knots;
};

// Any index without a case gets the LONI2 knots, so callers check is_knot_map first. The maps are
// built on the first call and then shared.
const KnotMap& knot_map(int index) {
  static const KnotMap spectrum{true,
                                {{0, 255, 0, 255},
                                 {40, 0, 0, 255},
                                 {64, 0, 65, 255},
                                 {100, 0, 255, 255},
                                 {128, 0, 255, 125},
                                 {150, 0, 255, 0},
                                 {192, 195, 255, 0},
                                 {210, 255, 255, 0},
                                 {255, 255, 0, 0}}};
  static const KnotMap hot_metal{true,
                                 {{0, 0, 0, 0},
                                  {64, 89, 0, 0},
                                  {128, 179, 0, 0},
                                  {182, 255, 151, 0},
                                  {192, 255, 179, 0},
                                  {219, 255, 255, 107},
                                  {255, 255, 255, 251}}};
  static const KnotMap ge_colors{true,
                                 {{0, 0, 0, 0},
                                  {64, 1, 126, 127},
                                  {128, 128, 0, 255},
                                  {192, 255, 128, 0},
                                  {255, 255, 255, 255}}};
  static const KnotMap flow{true,
                            {{0, 32, 200, 255},
                             {64, 19, 19, 244},
                             {128, 0, 0, 0},
                             {192, 255, 2, 0},
                             {224, 255, 160, 0},
                             {255, 255, 255, 255}}};
  // These channels are already fractions of 1, so the blends are neither rounded nor divided by
  // 255.
  static const KnotMap asymmetry{false,
                                 {{0, 0, 0, 1},
                                  {48, 0, 1, 1},
                                  {64, 0, 1, 0.7451},
                                  {96, 0, 1, 0.2353},
                                  {128, 0.5098, 1, 0},
                                  {160, 1, 1, 0},
                                  {192, 1, 0.2353, 0},
                                  {224, 1, 0, 0.5098},
                                  {255, 1, 0, 1}}};
  // Blue, cyan, green, yellow and red 41 rows apart, then on to magenta.
  static const KnotMap loni{false,
                            {{0, 0, 0, 1},
                             {60, 0, 1, 1},
                             {101, 0, 1, 0},
                             {142, 1, 1, 0},
                             {183, 1, 0, 0},
                             {192, 1, 0, 0},
                             {255, 1, 0, 1}}};
  // The same hues squeezed into rows 0..119; black above.
  static const KnotMap loni2{false,
                             {{0, 0, 0, 1},
                              {60, 0, 1, 1},
                              {69, 0, 1, 0},
                              {84, 1, 1, 0},
                              {99, 1, 0, 0},
                              {119, 1, 0, 1},
                              {120, 0, 0, 0},
                              {255, 0, 0, 0}}};
  switch (index) {
  case Spectrum:
    return spectrum;
  case HotMetal:
    return hot_metal;
  case GEColors:
    return ge_colors;
  case Flow:
    return flow;
  case Asymmetry:
    return asymmetry;
  case LONI:
    return loni;
  default:
    return loni2;
  }
}

bool is_knot_map(int index) {
  return (index >= Spectrum && index <= Asymmetry) || index == LONI || index == LONI2;
}

// Finds the first knot at or above the row and blends it with the one before. Spectrum row 20 lies
// halfway between knots 0 and 40: red is 127.5, rounded to 128 and stored as 128 / 255, about
// 0.502, while blue stays at 1.
std::array<double, 3> knot_map_row(const KnotMap& map, int row) {
  const std::vector<Knot>& knots = map.knots;
  auto upper = std::lower_bound(knots.begin(), knots.end(), row,
                                [](const Knot& knot, int r) { return knot.row < r; });
  if (upper == knots.end())
    upper = knots.end() - 1;
  const Knot& b = *upper;
  const Knot& a = upper == knots.begin() ? b : *(upper - 1);
  // A row that falls on a knot gives t = 1 and so exactly that knot's colour. At row 0 there is no
  // earlier knot, so a and b are the same and the division by zero is avoided.
  const double t = b.row == a.row ? 1.0 : double(row - a.row) / double(b.row - a.row);
  std::array<double, 3> colour = {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g),
                                  a.b + t * (b.b - a.b)};
  if (map.integer_channels)
    for (double& channel : colour)
      channel = std::round(channel) / 255.0;
  return colour;
}

void fill_256(vtkLookupTable* table, int index) {
  table->SetNumberOfTableValues(256);
  // Build comes before the loop, so the colours VTK generates from its ranges are overwritten by
  // the map's rows and not the other way round.
  table->Build();
  for (int i = 0; i < 256; ++i) {
    const std::array<double, 3> c = color_map_row(index, i);
    table->SetTableValue(i, c[0], c[1], c[2], 1.0);
  }
}

void fill_rgb_hues(vtkLookupTable* table) {
  table->SetNumberOfTableValues(256);
  table->Build();
  for (int k = 0; k < 256; ++k) {
    double rgb[3];
    // Hue runs from 0 to 1 inclusive, so the first and last entries are both red and entry 85, at
    // hue 1/3, is green.
    vtkMath::HSVToRGB(k * (1.0 / 255.0), 1.0, 1.0, &rgb[0], &rgb[1], &rgb[2]);
    // No channel goes below 0.01: pure red is stored as (1, 0.01, 0.01).
    for (double& channel : rgb)
      channel = std::max(channel, 0.01);
    table->SetTableValue(k, rgb[0], rgb[1], rgb[2], 1.0);
  }
}

// The twelve rainbow colours at their positions in the scalar range; entry
// k of the table is the blend of them at position k / 11.
void fill_rainbow(vtkLookupTable* table) {
  static const double stops[12][4] = {
      {0.0, 0.7, 0.4, 0.21}, {0.1, 0.8, 0.8, 0.8}, {0.2, 1, 0, 0},   {0.25, 0, 0.5, 0.5},
      {0.3, 0, 1, 0},        {0.4, 0.7, 0.4, 0.21}, {0.5, 0, 0, 1},  {0.6, 0, 1, 1},
      {0.7, 1, 1, 0},        {0.8, 1, 1, 0},        {0.9, 1, 1, 1},  {1.0, 1, 1, 1}};
  vtkNew<vtkColorTransferFunction> blend;
  for (const auto& stop : stops)
    blend->AddRGBPoint(stop[0], stop[1], stop[2], stop[3]);
  table->SetNumberOfTableValues(12);
  table->Build();
  // The stops are not spaced in elevenths, so most entries are blends. Entry 1, at 0.0909, lies
  // between the first two stops and comes out near (0.79, 0.76, 0.75); entries 0 and 11 match the
  // end stops.
  for (int k = 0; k < 12; ++k) {
    double rgb[3];
    blend->GetColor(k / 11.0, rgb);
    table->SetTableValue(k, rgb[0], rgb[1], rgb[2], 1.0);
  }
}

// A table VTK builds from ranges, deep-copied into the volume's table.
void fill_fresh(vtkLookupTable* table, int index) {
  vtkNew<vtkLookupTable> fresh;
  switch (index) {
  case BlackAndWhite:
  case BlackAndWhiteInverse:
    fresh->SetTableRange(0, 1);
    // With no saturation the result is grey whatever the hue, so only the value range tells the
    // two maps apart.
    fresh->SetSaturationRange(0, 0);
    fresh->SetHueRange(0, 0);
    if (index == BlackAndWhite)
      fresh->SetValueRange(0, 1);
    else
      fresh->SetValueRange(1, 0);
    break;
  case ROI:
    // Hue goes down from blue at 0.66667 to red at 0, passing through green.
    fresh->SetHueRange(0.66667, 0);
    fresh->SetSaturationRange(1, 1);
    fresh->SetValueRange(1, 1);
    fresh->SetAlphaRange(1, 1);
    fresh->SetNumberOfColors(256);
    break;
  case PValue:
    fresh->SetTableRange(0, 1);
    fresh->SetSaturationRange(1, 1.5);
    fresh->SetHueRange(0.666, 0.8333);
    fresh->SetValueRange(0.5, 1);
    break;
  }
  fresh->Build();
  // The copy replaces the table's settings as well as its colours, including its scalar range. A
  // caller that needs its own range must set it after this, whereas the other fillers leave the
  // range alone.
  table->DeepCopy(fresh);
}

// Values beyond the table's range take its end colours: above the window is
// the top colour (white in the grey maps). VTK maps 8- and 16-bit voxels
// through the table's special colours, which are transparent black unless
// set.
void hold_end_colours(vtkLookupTable* table) {
  double first[4], last[4];
  // Reads the finished entries, so this has to run after the table is filled.
  table->GetTableValue(0, first);
  table->GetTableValue(table->GetNumberOfTableValues() - 1, last);
  table->SetBelowRangeColor(first);
  table->SetAboveRangeColor(last);
  table->UseBelowRangeColorOn();
  table->UseAboveRangeColorOn();
  // The setters above only store the colours; this writes them into the table's special entries,
  // where the mapping looks them up.
  table->BuildSpecialColors();
}

} // namespace

std::array<double, 3> color_map_row(int index, int row) {
  // Maps without knots give black here, and a row outside 0..255 is moved to the nearest end: -5
  // reads row 0 and 300 reads row 255.
  if (!is_knot_map(index))
    return {0, 0, 0};
  return knot_map_row(knot_map(index), std::clamp(row, 0, 255));
}

bool build_color_map_table(int index, vtkLookupTable* table) {
  if (!table || index < 0 || index >= color_map_count)
    return false;
  // The indices left for the last branch are 0, 1, 9 and 12, the ones fill_fresh has cases for.
  if (is_knot_map(index))
    fill_256(table, index);
  else if (index == RGB)
    fill_rgb_hues(table);
  else if (index == Rainbow)
    fill_rainbow(table);
  else
    fill_fresh(table, index);
  hold_end_colours(table);
  return true;
}

void color_function_from_table(vtkLookupTable* table, const double range[2],
                               vtkColorTransferFunction* function) {
  function->RemoveAllPoints();
  const vtkIdType n = table->GetNumberOfTableValues();
  for (vtkIdType i = 0; i < n; ++i) {
    double rgba[4];
    table->GetTableValue(i, rgba);
    // Four entries over a range of 0 to 100 give points at 25, 50, 75 and 100. The last entry sits
    // on the maximum and none sits on the minimum; values below the first point take its colour.
    // The table's alpha is not carried over.
    function->AddRGBPoint(range[0] + double(i + 1) / double(n) * (range[1] - range[0]), rgba[0],
                          rgba[1], rgba[2]);
  }
}

} // namespace TVX
