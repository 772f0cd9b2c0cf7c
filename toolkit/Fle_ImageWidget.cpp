/*
 * Turns an OpenCV picture into pixels FLTK can draw. draw hands the widget's rectangle to render,
 * which copies the visible part, computes the shown size, reduces deep pixels to 8 bits, scales,
 * swaps the channel order and passes the result to draw_picture. The public fields are read afresh
 * at each call, so a change shows at the next draw.
 */
#include "Fle_ImageWidget.h"

#include <FL/Fl_Image.H>
#include <FL/fl_draw.H>

#include <opencv2/imgproc.hpp>

#include <iostream>

namespace TVX {

Fle_ImageWidget::Fle_ImageWidget(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label) {}

Fle_ImageWidget::~Fle_ImageWidget() = default;

void Fle_ImageWidget::draw() {
  render(x(), y(), w(), h());
}

// Fits the width first: 400x200 in 100x100 gives t = 50, hence 100x50. For 200x400 t is 200, too
// high, so the height rules: 50x100. The image must not be empty, since both sides are divisors.
static cv::Size fit_keeping_aspect(cv::Size image_size, cv::Size area) {
  const double sw = image_size.width, sh = image_size.height;
  const double t = sh / sw * area.width;
  if (area.height >= t)
    return {area.width, static_cast<int>(t)};
  return {static_cast<int>(sw / sh * area.height), area.height};
}

cv::Size Fle_ImageWidget::fit_size(cv::Size image_size, cv::Size area) const {
  const bool empty_image = image_size.width <= 0 || image_size.height <= 0;
  switch (fit_mode) {
  case 0:
    return empty_image ? cv::Size(0, 0) : fit_keeping_aspect(image_size, area);
  case 1:
    return area;
  case 2:
    if (!empty_image && scale == 1.0 &&
        (image_size.width > area.width || image_size.height > area.height))
      return fit_keeping_aspect(image_size, area);
    return image_size;
  default:
    return image_size;
  }
}

cv::Mat to_8bit_over_range(const cv::Mat& picture) {
  double minimum = 0, maximum = 0;
  // minMaxLoc takes a single channel: look at all channels as one.
  cv::minMaxLoc(picture.reshape(1), &minimum, &maximum);
  cv::Mat result;
  if (maximum == minimum) {
    result = cv::Mat::zeros(picture.size(), CV_MAKETYPE(CV_8U, picture.channels()));
    return result;
  }
  // For values from 100 to 1120, alpha is 0.25 and the shift -25, so 100 becomes 0 and 1120
  // becomes 255. The equal case has returned above, as it would divide by zero.
  const double alpha = 255.0 / (maximum - minimum);
  picture.convertTo(result, CV_8U, alpha, -minimum * alpha);
  return result;
}

cv::Mat Fle_ImageWidget::visible_picture() const {
  // The default empty roi fails this test, which selects the whole image. Cloning keeps render's
  // in-place conversions away from `image`.
  const bool roi_valid = roi.x >= 0 && roi.y >= 0 && roi.x + roi.width <= image.cols &&
                         roi.y + roi.height <= image.rows && roi.width > 1 && roi.height > 1;
  return roi_valid ? image(roi).clone() : image.clone();
}

void Fle_ImageWidget::render(int X, int Y, int W, int H) {
  if (!image.data || image.dims == 0 || image.total() == 0 || image.cols == 0 || image.rows == 0)
    return;
  try {
    cv::Mat picture = visible_picture();
    const cv::Size shown = fit_size(picture.size(), cv::Size(W, H));
    // Truncation can bring a very thin picture to 0 pixels, which cannot be resized to.
    if (shown.width <= 0 || shown.height <= 0)
      return;
    if (picture.depth() != CV_8U && picture.depth() != CV_8S)
      picture = to_8bit_over_range(picture);
    cv::resize(picture, picture, shown, 0, 0, cv::INTER_LINEAR);
    if (picture.channels() == 4)
      cv::cvtColor(picture, picture, cv::COLOR_BGRA2RGBA);
    else if (picture.channels() == 3)
      cv::cvtColor(picture, picture, cv::COLOR_BGR2RGB);
    draw_picture(picture, X + (W - shown.width) / 2, Y + (H - shown.height) / 2, shown.width,
                 shown.height);
  } catch (const cv::Exception& e) {
    std::cerr << e.what() << "\n";
  }
}

void Fle_ImageWidget::draw_picture(const cv::Mat& picture, int X, int Y, int W, int H) {
  const int channels = picture.channels();
  const int stride = static_cast<int>(picture.step[0]);
  fl_push_clip(X, Y, W, H);
  if (channels == 4) {
    // The Fl_RGB_Image borrows the pixels, so picture must outlive the draw; it is used here
    // because it blends the alpha channel.
    Fl_RGB_Image rgba(picture.data, picture.cols, picture.rows, 4, stride);
    rgba.draw(X, Y, W, H);
  } else if (channels == 1 || channels == 3) {
    fl_draw_image(picture.data, X, Y, picture.cols, picture.rows, channels, stride);
  }
  fl_pop_clip();
}

} // namespace TVX
