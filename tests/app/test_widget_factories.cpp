/*
 * Checks the widget factories through the geometry, text, ranges and pixels of the widgets they
 * return. FLTK adds a new widget to the current group, so a widget made inside an open window
 * belongs to that window, while one made outside has no parent and is deleted by its test. Windows
 * are closed with end() before the checks so that later widgets do not join them.
 */
#include "Fle_Box.h"
#include "Fle_InputSlider.h"
#include "FltkTestKit.h"
#include "WidgetFactories.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <gtest/gtest.h>

using namespace TVX;
using namespace TVX::testing;

TEST(WidgetFactories, MadeWidgetsJoinTheCurrentGroup) {
  Fl_Double_Window window(400, 300);
  Fle_Box* box = make_label_box(220, 41, "");
  Fl_Value_Slider* slider = make_value_slider(200);
  Fle_InputSlider* input_slider = make_input_slider(200, 25, 10, 255, 45);
  window.end();
  EXPECT_EQ(box->parent(), &window);
  EXPECT_EQ(slider->parent(), &window);
  EXPECT_EQ(input_slider->parent(), &window);
  // The window has no parent, so end() leaves no current group behind for the next test.
  EXPECT_EQ(Fl_Group::current(), nullptr);
}

TEST(WidgetFactories, LabelBoxIsAFlatBlueBoxWithClippedWrappedLeftText) {
  Fle_Box* box = make_label_box(600, 41, "Ready");
  EXPECT_EQ(box->w(), 600);
  EXPECT_EQ(box->h(), 41);
  EXPECT_EQ(box->box(), FL_FLAT_BOX);
  EXPECT_EQ(box->text, "Ready");
  EXPECT_EQ(box->text_size, 12);
  EXPECT_EQ(box->text_color, FL_BLACK);
  EXPECT_EQ(box->text_align, 244);
  EXPECT_FALSE(box->fit_to_text);
  EXPECT_EQ(box->margin_left + box->margin_right + box->margin_top + box->margin_bottom, 0);

  const cv::Mat drawn = capture_widget(*box);
  EXPECT_EQ(pixel_at(drawn, 0, 0), (Pixel{0, 122, 204})) << "no margin around the colour";
  EXPECT_EQ(pixel_at(drawn, 599, 40), (Pixel{0, 122, 204}));
  const int blue_pixels = count_pixels(drawn, Pixel{0, 122, 204});
  // The image is split at column 60: the left part has 60 * 41 = 2460 pixels, of which more than
  // 30 must be text. The other 540 columns must be blue throughout, 22140 pixels.
  const int blue_at_left = count_pixels(drawn(cv::Rect(0, 0, 60, 41)), Pixel{0, 122, 204});
  EXPECT_GT(60 * 41 - blue_at_left, 30) << "the text starts at the left edge";
  EXPECT_EQ(blue_pixels - blue_at_left, 540 * 41) << "and stays there";
  delete box;
}

TEST(WidgetFactories, ValueSliderIsAVerticalPercentSliderAtZero) {
  Fl_Value_Slider* slider = make_value_slider(300);
  EXPECT_EQ(slider->w(), 22);
  EXPECT_EQ(slider->h(), 300);
  EXPECT_EQ(slider->type(), FL_VERT_SLIDER);
  EXPECT_EQ(slider->box(), FL_UP_BOX);
  EXPECT_EQ(slider->labelsize(), 12);
  EXPECT_EQ(slider->textsize(), 12);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(slider->step(), 1);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 100);
  delete slider;
}

TEST(WidgetFactories, InputSliderShowsItsValueBeforeAnyCallbackAndSpansToTheMaximum) {
  Fl_Double_Window window(300, 40);
  Fle_InputSlider* widget = make_input_slider(260, 25, 50, 100, 60);
  window.end();
  window.show();

  EXPECT_EQ(widget->w(), 260);
  // The 60 pixels of the input come out of the total: 260 - 60 = 200 for the slider, and the input
  // starts where the slider ends.
  EXPECT_EQ(widget->slider->w(), 200);
  EXPECT_EQ(widget->input->x(), 200);
  EXPECT_EQ(widget->input->w(), 60);
  EXPECT_STREQ(widget->input->value(), "50");
  EXPECT_EQ(widget->value(), 50);
  EXPECT_EQ(widget->slider->value(), 50);
  EXPECT_EQ(widget->slider->minimum(), 0);
  EXPECT_EQ(widget->slider->maximum(), 100);
  EXPECT_EQ(widget->labelsize(), 12);
  EXPECT_EQ(widget->input->textsize(), 12);

  // A value beyond the old 0 .. 99 bounds is reachable by dragging.
  send_mouse(*widget->slider, FL_PUSH, 190, 12);
  // Column 199 is the slider's last one, so the drag has to end exactly on the maximum.
  send_mouse(*widget->slider, FL_DRAG, 199, 12);
  send_mouse(*widget->slider, FL_RELEASE, 199, 12);
  EXPECT_EQ(widget->slider->value(), 100);
  EXPECT_STREQ(widget->input->value(), "100");
}
