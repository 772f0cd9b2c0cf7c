#pragma once

#include <FL/Fl_Widget.H>

#include <opencv2/core.hpp>

#include <string>

namespace TVX {

// Draws an OpenCV image (8 bits or deeper; 1, 3 or 4 channels in BGR(A)
// order) fitted into an area. Only ever built as part of an Fle_Box.
class Fle_ImageWidget : public Fl_Widget {
public:
  ~Fle_ImageWidget() override;

  // The size at which a picture of image_size is shown in area, by fit_mode:
  // 0 keeps the aspect ratio, 1 stretches, 2 keeps the aspect ratio and
  // never enlarges (only while scale is 1.0).
  cv::Size fit_size(cv::Size image_size, cv::Size area) const;

  // Draws the image (or its valid roi) centred in the rectangle. Never throws.
  void render(int X, int Y, int W, int H);

  cv::Mat image;
  double zoom_in_factor = 1.1;
  double zoom_out_factor = 0.9;
  int fit_mode = 0;
  std::string name;
  double scale = 1.0;
  cv::Rect roi;

protected:
  Fle_ImageWidget(int x, int y, int w, int h, const char* label);
  void draw() override;

private:
  cv::Mat visible_picture() const;
  void draw_picture(const cv::Mat& picture, int X, int Y, int W, int H);
};

// Stretches a picture deeper than 8 bits per channel over its own range to
// 8 bits, all channels together; a flat picture (max = min) becomes black.
cv::Mat to_8bit_over_range(const cv::Mat& picture);

} // namespace TVX
