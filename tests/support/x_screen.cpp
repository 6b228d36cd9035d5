/*
 * Reads the size and the pels of a test server's default screen, over a connection opened for each
 * call and closed on every way out.
 */
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/x_display.h"

namespace tavro::test {

ScreenSize QueryScreenSize(const std::string& display) {
  Display* d = OpenDisplay(display);
  if (!d) return {};
  ScreenSize s{DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
  XCloseDisplay(d);
  return s;
}

bool ReadScreen(const std::string& display, int x, int y, int width, int height, ScreenImage& out) {
  Display* d = OpenDisplay(display);
  if (!d) return false;
  // Outside the screen XGetImage fails: such an area is refused here.
  int screenW = DisplayWidth(d, DefaultScreen(d));
  int screenH = DisplayHeight(d, DefaultScreen(d));
  // The right and bottom edges may touch the screen's: at a width of 1024, x 1000 with width 24
  // passes and 25 is refused.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > screenW || y + height > screenH) {
    XCloseDisplay(d);
    return false;
  }
  XSync(d, False);
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) {
    XCloseDisplay(d);
    return false;
  }
  // Written only once the image is there, so a failed read leaves the caller's data alone. The
  // rows follow in the order ScreenImage::at() expects.
  out = {x, y, width, height, {}};
  out.pels.reserve(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      out.pels.push_back(static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
  XDestroyImage(image);
  XCloseDisplay(d);
  return true;
}

}  // namespace tavro::test
