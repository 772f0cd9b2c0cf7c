// The slice views' colour bar: its numbers read in the image's own units,
// at the interface's font size, as many as fit without touching.
#include "ColourBarLabels.h"
#include "ValueUnits.h"
#include "fvkSliceDecorations.h"
#include "fvkUnitsScalarBarActor.h"

#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TVX;

namespace {

// Seven pixels a character, as a narrow font draws digits.
double seven_a_character(const std::string& text) { return 7.0 * text.size(); }

std::vector<std::string> texts_of(const std::vector<ColourBarLabel>& labels) {
  std::vector<std::string> texts;
  for (const ColourBarLabel& label : labels)
    texts.push_back(label.Text);
  return texts;
}

} // namespace

// A bar from x = 20 in a view whose left edge is x = 0.
TEST(ColourBarLabels, AsManyAsFitApartWithTheEndsAtTheBarsEnds) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* what;
    double low, high, length;
    int maximum;
    Texts expected;
    double first_left;
  } cases[] = {
      {"a long bar takes the maximum", 0, 100, 1000, 11,
       {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}, 20},
      {"a CT window on a short bar", -1024, 3071, 110, 11, {"-1024", "3071"}, 20},
      {"one more fits", -1024, 3071, 130, 11, {"-1024", "1024", "3071"}, 20},
      {"too short for both ends: the first reaches left", -1024, 3071, 60, 11, {"-1024", "3071"}, 10},
      {"not even so within the view", -1024, 3071, 30, 11, {}, 0},
      {"a maximum of one shows nothing", 0, 100, 1000, 1, {}, 0},
      {"small values keep their decimals", 0, 1, 400, 5, {"0.00", "0.25", "0.50", "0.75", "1.00"}, 20},
      {"not a number", 0, std::nan(""), 400, 5, {}, 0},
  };
  const double gap = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ColourBarLabel> labels = lay_out_colour_bar_labels(
        c.low, c.high, 20, 20 + c.length, 0, c.maximum, gap, seven_a_character);
    EXPECT_EQ(texts_of(labels), c.expected);
    if (labels.empty())
      continue;
    EXPECT_DOUBLE_EQ(labels.front().Left, c.first_left);
    EXPECT_DOUBLE_EQ(labels.back().Right, 20 + c.length);
    for (size_t i = 1; i < labels.size(); ++i)
      EXPECT_GE(labels[i].Left - labels[i - 1].Right, gap) << labels[i].Text;
    for (size_t i = 1; i + 1 < labels.size(); ++i) // the middle ones centred on their values
      EXPECT_NEAR((labels[i].Left + labels[i].Right) / 2, 20 + c.length * i / (labels.size() - 1), 1e-9);
  }
}

TEST(ColourBarLabels, TextShowsWhatTellsNeighboursApart) {
  struct Case {
    double value, step;
    const char* expected;
  } cases[] = {
      {-1024, 409.5, "-1024"}, {1023.5, 409.5, "1024"}, {-0.2, 409.5, "0"},  {0.25, 0.25, "0.25"},
      {-0.001, 0.25, "0.00"},  {12.5, 2.5, "12"},       {0.5, 0.5, "0.5"},   {3, 0, "3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colour_bar_label_text(c.value, c.step), c.expected) << c.value << " " << c.step;
}

namespace {

// A grey table over stored values 0..65535, as the volumes keep them.
vtkSmartPointer<vtkLookupTable> stored_grey_table() {
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  table->SetRange(0, 65535);
  table->SetSaturationRange(0, 0);
  table->SetValueRange(0, 1);
  table->Build();
  return table;
}

struct Ink {
  int top = -1, bottom = -1; // rows, top to bottom
  std::vector<std::pair<int, int>> runs; // column runs of text, left to right
};

// The white text in rows [from, to) of an RGB image read bottom-up from VTK;
// columns closer than min_gap belong to one run.
Ink ink_between(const std::vector<unsigned char>& rgb, int width, int height, int from, int to,
                int min_gap) {
  Ink ink;
  std::vector<bool> column(width, false);
  for (int row = from; row < to; ++row)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &rgb[3 * ((height - 1 - row) * width + x)];
      if (p[0] > 128 && p[1] > 128 && p[2] > 128) {
        column[x] = true;
        ink.top = ink.top < 0 ? row : ink.top;
        ink.bottom = row;
      }
    }
  int last = -min_gap - 1;
  for (int x = 0; x < width; ++x) {
    if (!column[x])
      continue;
    if (x - last > min_gap)
      ink.runs.push_back({x, x});
    ink.runs.back().second = x;
    last = x;
  }
  return ink;
}

} // namespace

// On a CT stretched to 0..65535 the bar's numbers are Hounsfield units, at
// the interface's font size, under the bar and inside the view, apart.
TEST(UnitsScalarBar, DrawsTheImagesUnitsUnderTheBarAtTheFontsSize) {
  vtkSmartPointer<vtkLookupTable> table = stored_grey_table();
  vtkSmartPointer<fvkUnitsScalarBarActor> bar = create_gray_bar(0.25, 0.15, 0.735, 0.91, table);
  bar->SetUnits(ValueUnits::OfStretch(-1024, 3071));
  bar->SetMaximumNumberOfLabels(11);
  bar->GetLabelTextProperty()->SetFontSize(13);
  vtkNew<vtkRenderer> renderer;
  renderer->AddViewProp(bar);
  vtkNew<vtkRenderWindow> window;
  window->OffScreenRenderingOn();
  window->AddRenderer(renderer);

  struct Case {
    int width, height;
    size_t labels;
  } cases[] = {{430, 460, 2}, {900, 500, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    window->SetSize(c.width, c.height);
    window->Render();
    const std::vector<std::string> shown = bar->GetShownLabels();
    ASSERT_EQ(shown.size(), c.labels);
    EXPECT_EQ(shown.front(), "-1024");
    EXPECT_EQ(shown.back(), "3071");

    vtkNew<vtkUnsignedCharArray> pixels;
    window->GetPixelData(0, 0, c.width - 1, c.height - 1, 0, pixels);
    const std::vector<unsigned char> rgb(pixels->GetPointer(0),
                                         pixels->GetPointer(0) + 3 * c.width * c.height);
    int rect[4];
    bar->GetScalarBarRect(rect, renderer);
    const int bar_bottom_row = c.height - rect[1];
    const Ink ink = ink_between(rgb, c.width, c.height, bar_bottom_row, c.height, 5);
    // Digits of a 13-pixel font are 9 or 10 pixels high; VTK's fitted labels
    // were 3 to 5.
    EXPECT_GE(ink.bottom - ink.top + 1, 9);
    EXPECT_LT(ink.bottom, bar_bottom_row + 20) << "right under the bar";
    ASSERT_EQ(ink.runs.size(), c.labels) << "each label apart from the next";
    EXPECT_GE(ink.runs.front().first, rect[0]);
    EXPECT_LE(ink.runs.back().second, rect[0] + rect[2]);
  }
}

TEST(UnitsScalarBar, WithoutUnitsTheNumbersFollowTheTablesRangeAndWithoutATableThereAreNone) {
  vtkNew<vtkLookupTable> table;
  table->SetRange(0, 255);
  table->Build();
  vtkSmartPointer<fvkUnitsScalarBarActor> bar = create_gray_bar(0.25, 0.15, 0.735, 0.91, table);
  bar->SetMaximumNumberOfLabels(11);
  vtkNew<vtkRenderer> renderer;
  renderer->AddViewProp(bar);
  vtkNew<vtkRenderWindow> window;
  window->OffScreenRenderingOn();
  window->AddRenderer(renderer);
  window->SetSize(900, 500);
  window->Render();
  const std::vector<std::string> shown = bar->GetShownLabels();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), "0");
  EXPECT_EQ(shown.back(), "255");

  table->SetRange(20, 100); // as a new window and level set it
  window->Render();
  EXPECT_EQ(bar->GetShownLabels().front(), "20");
  EXPECT_EQ(bar->GetShownLabels().back(), "100");

  bar->SetLookupTable(nullptr);
  window->Render();
  EXPECT_TRUE(bar->GetShownLabels().empty());
}
