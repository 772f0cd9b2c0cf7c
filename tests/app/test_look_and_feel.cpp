// The program-wide look set at start, read back from FLTK and VTK.
#include <vtkObject.h>

#include "FltkTestKit.h"
#include "fvkLookAndFeel.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Tooltip.H>

#include <gtest/gtest.h>

#include <string>

using namespace TVX;
using TVX::testing::Pixel;
using TVX::testing::pixel_of;

namespace {

// The bytes of an RGB colour itself, never a colour map entry.
Pixel theme_rgb_of(Fl_Color color) {
  // An FLTK colour holds red, green and blue in its top three bytes and a colour map index in the
  // lowest, so 0xF0F0F000 gives {240, 240, 240}. A colour stored as a bare index has zeros there
  // and reads as {0, 0, 0}.
  return {static_cast<int>((color >> 24) & 0xff), static_cast<int>((color >> 16) & 0xff),
          static_cast<int>((color >> 8) & 0xff)};
}

} // namespace

TEST(LookAndFeel, SetsSchemeFontsTooltipsColoursAndBoxTypes) {
  apply_look_and_feel();

  EXPECT_EQ(vtkObject::GetGlobalWarningDisplay(), 0);
  // FLTK returns null here while no scheme is set.
  ASSERT_NE(Fl::scheme(), nullptr);
  EXPECT_STREQ(Fl::scheme(), "gleam");
  EXPECT_FALSE(Fl::option(Fl::OPTION_VISIBLE_FOCUS));
  EXPECT_STREQ(Fl::get_font(FL_HELVETICA), "DejaVu Sans");
  EXPECT_EQ(FL_NORMAL_SIZE, 13);
  EXPECT_FLOAT_EQ(Fl_Tooltip::delay(), 0.5f);
  EXPECT_EQ(Fl_Tooltip::size(), 11);
  EXPECT_EQ(theme_rgb_of(Fl_Tooltip::color()), (Pixel{240, 240, 240}));
  EXPECT_EQ(theme_rgb_of(Fl_Tooltip::textcolor()), (Pixel{87, 87, 87}));
  EXPECT_EQ(Fl_Image::RGB_scaling(), FL_RGB_SCALING_BILINEAR);

  // These are colour map entries, looked up by index. FL_FOREGROUND_COLOR and FL_BLACK are
  // separate entries, which is how one can be pure black and the other a dark grey of 50.
  const struct {
    Fl_Color index;
    Pixel rgb;
  } colours[] = {{FL_BACKGROUND2_COLOR, {255, 255, 255}}, {FL_BACKGROUND_COLOR, {74, 84, 89}},
                 {FL_FOREGROUND_COLOR, {0, 0, 0}},        {FL_BLACK, {50, 50, 50}},
                 {FL_DARK3, {74, 84, 89}},                {FL_LIGHT3, {84, 94, 99}}};
  for (const auto& colour : colours)
    EXPECT_EQ(pixel_of(colour.index), colour.rgb) << "colour " << colour.index;

  // Each box type now draws as the one it was given.
  const struct {
    Fl_Boxtype box, drawn_as;
  } boxes[] = {{FL_UP_BOX, FL_FLAT_BOX},
               {FL_DOWN_BOX, FL_BORDER_BOX},
               {static_cast<Fl_Boxtype>(22), FL_BORDER_BOX},
               {static_cast<Fl_Boxtype>(23), FL_BORDER_BOX}};
  // FLTK's get_boxtype returns the drawing function, so equal results mean that both types draw
  // through the same code.
  for (const auto& box : boxes)
    EXPECT_EQ(Fl::get_boxtype(box.box), Fl::get_boxtype(box.drawn_as)) << "box " << box.box;
}
