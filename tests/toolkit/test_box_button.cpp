/*
 * Checks the box and button widgets by drawing them into an image or sending them mouse events,
 * then reading back geometry, state and pixels. A box settles its size while it draws, so the size
 * tests call capture_widget before they look. Pixels a widget leaves alone come back magenta (255,
 * 0, 255), which tells unpainted areas from painted ones.
 */
#include "Fle_Box.h"
#include "Fle_Button.h"
#include "FltkTestKit.h"
#include "TestData.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/fl_draw.H>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

using namespace TVX;
using namespace TVX::testing;

TEST(FleBox, ConstructionIgnoresPositionAndDrawsNoLabel) {
  Fle_Box box(30, 40, 50, 60, "label");
  EXPECT_EQ(box.x(), 0);
  EXPECT_EQ(box.y(), 0);
  EXPECT_EQ(box.w(), 50);
  EXPECT_EQ(box.h(), 60);
  EXPECT_EQ(box.box(), FL_NO_BOX);
  EXPECT_EQ(box.align(), 240);
  EXPECT_TRUE(box.text.empty());
  EXPECT_EQ(box.border_color, fl_rgb_color(0, 255, 0));
  // The default limit is far wider than the screen, so it restrains nothing until a caller lowers
  // it.
  EXPECT_EQ(box.max_w, Fl::w() + 10000000);
}

TEST(FleBox, FitToTextTakesTheMeasuredTextPlusMargins) {
  Fle_Box box(0, 0, 200, 100);
  box.text = "OK";
  box.fit_to_text = true;
  box.margin_left = 3;
  box.margin_right = 5;
  box.margin_top = 2;
  box.margin_bottom = 4;
  capture_widget(box);

  // fl_measure uses the current font, so the box's own must be selected first; a starting width of
  // 0 turns wrapping off. The margins then add 3 + 5 = 8 to the width and 2 + 4 = 6 to the height.
  fl_font(box.text_font, box.text_size);
  int text_w = 0, text_h = 0;
  fl_measure("OK", text_w, text_h, 1);
  EXPECT_EQ(box.w(), text_w + 8);
  EXPECT_EQ(box.h(), text_h + 6);
}

TEST(FleBox, DrawingKeepsTheSizeLimitsAndFixedPosition) {
  Fle_Box box(0, 0, 5, 500);
  box.min_w = 20;
  box.max_h = 40;
  box.fix_x = true;
  box.fixed_x = 7;
  capture_widget(box);
  // The width of 5 is raised to min_w and the height of 500 cut to max_h.
  EXPECT_EQ(box.w(), 20);
  EXPECT_EQ(box.h(), 40);
  EXPECT_EQ(box.x(), 7);
  EXPECT_EQ(box.y(), 0);
}

TEST(FleBox, DrawsBoxTextAndBorder) {
  Fle_Box box(0, 0, 60, 30);
  box.box(FL_FLAT_BOX);
  box.color(FL_WHITE);
  box.margin_left = 10;
  box.text = "W";
  box.text_size = 20;
  box.text_color = FL_BLACK;
  box.show_border = true;
  box.border_x = 0;
  box.border_y = 0;
  box.border_w = 60;
  box.border_h = 30;

  cv::Mat drawn = capture_widget(box);
  EXPECT_EQ(pixel_at(drawn, 0, 15), (Pixel{0, 255, 0})) << "border";
  EXPECT_EQ(pixel_at(drawn, 59, 15), (Pixel{0, 255, 0})) << "border";
  // x = 5 falls inside the 10 pixel left margin, x = 12 just past it.
  EXPECT_EQ(pixel_at(drawn, 5, 5), (Pixel{255, 0, 255})) << "left margin left unpainted";
  EXPECT_EQ(pixel_at(drawn, 12, 3), (Pixel{255, 255, 255})) << "box inside the margins";
  EXPECT_GT(count_pixels(drawn, {0, 0, 0}), 5) << "text";

  box.show_text = false;
  drawn = capture_widget(box);
  EXPECT_EQ(count_pixels(drawn, {0, 0, 0}), 0);
}

namespace {

// The colour is in OpenCV's blue, green, red order. FLTK can open a PNG by name only after
// fl_register_images.
Fl_Shared_Image* solid_image(const TempDir& dir, const std::string& name, cv::Scalar bgr) {
  const std::string path = dir.file(name + ".png");
  cv::imwrite(path, cv::Mat(10, 10, CV_8UC3, bgr));
  fl_register_images();
  return Fl_Shared_Image::get(path.c_str());
}

} // namespace

TEST(FleButton, IgnoresPositionAndHeight) {
  Fle_Button button(5, 6, 90, 50, "Apply");
  EXPECT_EQ(button.x(), 0);
  EXPECT_EQ(button.y(), 0);
  EXPECT_EQ(button.w(), 90);
  EXPECT_EQ(button.h(), 22);
  EXPECT_EQ(button.box(), FL_GLEAM_UP_BOX);
  EXPECT_TRUE(button.state);
  EXPECT_TRUE(button.toggle);
}

TEST(FleButton, PlainButtonStateFollowsPressAndReleaseInside) {
  Fl_Double_Window window(200, 100);
  // The window owns its child and deletes it, so the test does not.
  auto* button = new Fle_Button(0, 0, 90, 22, "Go");
  window.end();
  button->toggle = false;

  send_mouse(*button, FL_PUSH, 10, 10);
  EXPECT_FALSE(button->state);
  send_mouse(*button, FL_RELEASE, 150, 80);
  EXPECT_FALSE(button->state) << "released outside";

  send_mouse(*button, FL_PUSH, 10, 10);
  // The 90 by 22 button covers x 0 to 89 and y 0 to 21, so this is its last inside pixel.
  send_mouse(*button, FL_RELEASE, 89, 21);
  EXPECT_TRUE(button->state) << "released inside";
}

TEST(FleButton, ToggleButtonAlternatesItsPictures) {
  TempDir dir;
  Fl_Double_Window window(200, 100);
  auto* button = new Fle_Button(0, 0, 40, 22);
  window.end();
  button->image_on = solid_image(dir, "on", cv::Scalar(0, 0, 255));
  button->image_off = solid_image(dir, "off", cv::Scalar(255, 0, 0));
  ASSERT_NE(button->image_on, nullptr);
  ASSERT_NE(button->image_off, nullptr);

  // Pixel is red, green, blue, so the picture saved as Scalar(0, 0, 255) reads back as 255, 0, 0.
  const Pixel on_colour{255, 0, 0}, off_colour{0, 0, 255};
  EXPECT_EQ(pixel_at(capture_widget(*button), 20, 11), on_colour);
  send_click(*button, 5, 5);
  EXPECT_FALSE(button->state);
  EXPECT_EQ(pixel_at(capture_widget(*button), 20, 11), off_colour);
  send_click(*button, 5, 5);
  EXPECT_TRUE(button->state);
  EXPECT_EQ(pixel_at(capture_widget(*button), 20, 11), on_colour);
}

TEST(FleButton, HiddenButtonDrawsNothing) {
  Fle_Button button(0, 0, 40, 22, "X");
  button.type(FL_HIDDEN_BUTTON);
  const cv::Mat drawn = capture_widget(button);
  EXPECT_EQ(count_pixels(drawn, {255, 0, 255}), 40 * 22);
}
