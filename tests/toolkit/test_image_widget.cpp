/*
 * Checks an image box in two steps: first the size it computes for a picture in an area, then the
 * pixels it leaves when drawn. The drawing tests set the image, mode or region on the box, capture
 * it and probe a few points. Most pictures come from one helper, red on the left and blue on the
 * right, so a probe tells which part of the picture landed there and whether the channel order
 * survived.
 */
#include "Fle_Box.h"
#include "FltkTestKit.h"

#include <gtest/gtest.h>

using namespace TVX;
using namespace TVX::testing;

namespace {

// Pixels are red first, unlike the blue-first matrices below. Magenta is what a probe reads where
// the box drew nothing, and it occurs in no test picture.
const Pixel red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0}, unpainted{255, 0, 255};

// A picture whose left half is red and right half blue, in BGR(A) order.
cv::Mat red_blue(int rows, int cols, int depth, int channels) {
  // Only 16-bit pictures get 65535; another depth gets 255 as its full value.
  const double full = depth == CV_16U ? 65535.0 : 255.0;
  cv::Mat picture(rows, cols, CV_MAKETYPE(depth, channels), cv::Scalar::all(0));
  const cv::Scalar red_bgra(0, 0, full, full), blue_bgra(full, 0, 0, full);
  picture(cv::Rect(0, 0, cols / 2, rows)).setTo(red_bgra);
  // Taking the rest of the columns, not cols / 2 again, covers the last one when the width is odd.
  picture(cv::Rect(cols / 2, 0, cols - cols / 2, rows)).setTo(blue_bgra);
  return picture;
}

} // namespace

TEST(ImageWidgetFitSize, ModesByImageAndArea) {
  Fle_Box box(0, 0, 10, 10);
  // Mode 0 fits both ways: 400x200 in 100x100 takes the smaller ratio, 0.25, giving 100x50, while
  // 50x50 grows to 100x100. Mode 1 ignores proportions. Mode 2 shrinks but does not enlarge at
  // scale 1.0, and an unlisted mode such as 7 keeps the picture's own size.
  const struct {
    int mode;
    double scale;
    cv::Size image, area, expected;
  } cases[] = {
      {0, 1.0, {400, 200}, {100, 100}, {100, 50}},
      {1, 1.0, {400, 200}, {100, 100}, {100, 100}},
      {2, 1.0, {400, 200}, {100, 100}, {100, 50}},
      {2, 2.0, {400, 200}, {100, 100}, {400, 200}},
      {2, 1.0, {50, 50}, {100, 100}, {50, 50}},
      {0, 1.0, {50, 50}, {100, 100}, {100, 100}},
      {0, 1.0, {100, 400}, {100, 100}, {25, 100}},
      {7, 1.0, {30, 20}, {100, 100}, {30, 20}},
      {0, 1.0, {0, 0}, {100, 100}, {0, 0}},
  };
  for (const auto& c : cases) {
    box.fit_mode = c.mode;
    box.scale = c.scale;
    EXPECT_EQ(box.fit_size(c.image, c.area), c.expected)
        << "mode " << c.mode << " image " << c.image << " scale " << c.scale;
  }
}

TEST(ImageWidgetRender, DeepMultiChannelPicturesDrawInTheirColours) {
  for (int channels : {3, 4}) {
    Fle_Box box(0, 0, 40, 20);
    box.image = red_blue(20, 40, CV_16U, channels);
    const cv::Mat drawn = capture_widget(box);
    EXPECT_EQ(pixel_at(drawn, 5, 10), red) << channels << " channels";
    EXPECT_EQ(pixel_at(drawn, 35, 10), blue) << channels << " channels";
  }
}

TEST(ImageWidgetRender, FlatDeepPictureDrawsBlackWithoutThrowing) {
  for (int type : {CV_16UC1, CV_16UC3, CV_32FC1, CV_64FC3}) {
    Fle_Box box(0, 0, 20, 20);
    // With one value everywhere there is no contrast to spread over the output range; clamping
    // 1000 to 8 bits would give white instead.
    box.image = cv::Mat(20, 20, type, cv::Scalar::all(1000));
    const cv::Mat drawn = capture_widget(box);
    EXPECT_EQ(pixel_at(drawn, 10, 10), black) << "type " << type;
  }
}

TEST(ImageWidgetRender, FlatDeepPictureWithAlphaIsTransparent) {
  Fle_Box box(0, 0, 20, 20);
  // The alpha channel is as flat as the colours, so it ends at zero and the background stays.
  box.image = cv::Mat(20, 20, CV_16UC4, cv::Scalar::all(1000));
  EXPECT_EQ(pixel_at(capture_widget(box), 10, 10), unpainted);
}

TEST(ImageWidgetRender, KeepsAspectCentredInTheArea) {
  Fle_Box box(0, 0, 100, 100);
  // The 400x200 picture becomes 100x50, leaving 25 rows free above and below; rows 10 and 90 fall
  // in those bands.
  box.image = red_blue(200, 400, CV_8U, 3);
  const cv::Mat drawn = capture_widget(box);
  EXPECT_EQ(pixel_at(drawn, 50, 10), unpainted);
  EXPECT_EQ(pixel_at(drawn, 10, 50), red);
  EXPECT_EQ(pixel_at(drawn, 90, 50), blue);
  EXPECT_EQ(pixel_at(drawn, 50, 90), unpainted);
}

TEST(ImageWidgetRender, ShowsAValidRegionOnlyAndIgnoresAThinOne) {
  Fle_Box box(0, 0, 40, 20);
  box.fit_mode = 1;
  box.image = red_blue(20, 40, CV_8U, 3);

  // Columns 25 to 34 lie in the blue half, which starts at 20, so blue at both ends means only the
  // region was stretched over the box.
  box.roi = cv::Rect(25, 0, 10, 20);
  cv::Mat drawn = capture_widget(box);
  EXPECT_EQ(pixel_at(drawn, 2, 10), blue);
  EXPECT_EQ(pixel_at(drawn, 37, 10), blue);

  // One column is too thin, 35 + 10 passes the width of 40, and -1 starts outside; red on the left
  // shows that the whole picture came back.
  for (const cv::Rect& ignored : {cv::Rect(25, 0, 1, 20), cv::Rect(35, 0, 10, 20),
                                  cv::Rect(-1, 0, 10, 20)}) {
    box.roi = ignored;
    drawn = capture_widget(box);
    EXPECT_EQ(pixel_at(drawn, 2, 10), red) << ignored;
    EXPECT_EQ(pixel_at(drawn, 37, 10), blue) << ignored;
  }
}

TEST(ImageWidgetRender, EmptyOrUnusualPicturesDrawNothing) {
  Fle_Box box(0, 0, 20, 20);
  EXPECT_EQ(pixel_at(capture_widget(box), 10, 10), unpainted);
  box.image = cv::Mat(20, 20, CV_8UC2, cv::Scalar::all(100));
  EXPECT_EQ(pixel_at(capture_widget(box), 10, 10), unpainted);
}
