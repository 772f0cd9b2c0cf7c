#pragma once

// What the views draw over their backgrounds, read back from their render
// windows or from the PNG files they were saved to.

#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace TVX::testing {

// The view rendered now and read back: RGB, rows top to bottom.
inline cv::Mat rendered_view(vtkRenderWindow* window) {
  window->Render();
  const int* size = window->GetSize();
  vtkNew<vtkUnsignedCharArray> rgb;
  window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 0, rgb);
  const cv::Mat bottom_up(size[1], size[0], CV_8UC3, rgb->GetPointer(0));
  cv::Mat image;
  cv::flip(bottom_up, image, 0);
  return image;
}

// A PNG file as RGB rows top to bottom; empty when it cannot be read.
inline cv::Mat png_as_rgb(const std::string& path) {
  const cv::Mat bgr = cv::imread(path, cv::IMREAD_COLOR);
  cv::Mat rgb;
  if (!bgr.empty())
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
  return rgb;
}

// How many pixels of a view's image are not its renderer's background: a
// flat colour, or a gradient from Background at the bottom row to
// Background2 at the top. Text, lines, images and meshes all count.
inline int drawn_pixels(const cv::Mat& rgb, vtkRenderer* renderer, int tolerance = 24) {
  double bottom[3], top[3];
  renderer->GetBackground(bottom);
  renderer->GetBackground2(top);
  const bool gradient = renderer->GetGradientBackground();
  int drawn = 0;
  for (int row = 0; row < rgb.rows; ++row) {
    const double up = gradient && rgb.rows > 1 ? 1.0 - double(row) / (rgb.rows - 1) : 0.0;
    int expected[3];
    for (int c = 0; c < 3; ++c)
      expected[c] = static_cast<int>(255 * (bottom[c] + (top[c] - bottom[c]) * up) + 0.5);
    for (int col = 0; col < rgb.cols; ++col) {
      const cv::Vec3b& p = rgb.at<cv::Vec3b>(row, col);
      int off = 0;
      for (int c = 0; c < 3; ++c)
        off = std::max(off, std::abs(p[c] - expected[c]));
      drawn += off > tolerance;
    }
  }
  return drawn;
}

} // namespace TVX::testing
