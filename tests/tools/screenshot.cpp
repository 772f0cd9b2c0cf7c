// Saves the whole X screen as a PNG: screenshot OUT.png
// Used to look at the running program under Xvfb.
#include <opencv2/imgcodecs.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot OUT.png\n");
    return 2;
  }
  // Null means the display named by the DISPLAY variable, such as the one Xvfb serves.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screenshot: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes,
                            ZPixmap);
  cv::Mat picture(attributes.height, attributes.width, CV_8UC3);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // The low byte goes first because OpenCV keeps a colour as blue, green, red: pixel 0x112233
      // becomes 0x33, 0x22, 0x11.
      picture.at<cv::Vec3b>(y, x) = cv::Vec3b(pixel & 0xff, (pixel >> 8) & 0xff, (pixel >> 16) & 0xff);
    }
  XDestroyImage(image);
  XCloseDisplay(display);
  // imwrite picks the format from the extension of the name given. A failed write exits with 1,
  // wrong usage with 2.
  return cv::imwrite(argv[1], picture) ? 0 : 1;
}
