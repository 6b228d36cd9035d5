// xshot: writes the X screen (or a part of it) to a PNG file, for looking at
// the program as a user sees it and for the end-to-end tests.
//   xshot out.png [x y width height]      (X11 coordinates: origin top left)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// A pel value as the screen shows it, 0x00RRGGBB, whatever its depth: the
// channels at a true-colour visual's masks widened to 8 bits, else what the
// colormap holds for it (a DirectColor map need not be the identity).
class Colors {
 public:
  explicit Colors(Display* d) : display_(d), visual_(DefaultVisual(d, DefaultScreen(d))) {}
  unsigned long rgb(unsigned long pixel) {
    if (visual_->c_class == TrueColor)
      return channel(pixel, visual_->red_mask) << 16 | channel(pixel, visual_->green_mask) << 8 |
             channel(pixel, visual_->blue_mask);
    auto known = cells_.find(pixel);
    if (known != cells_.end()) return known->second;
    XColor c{};
    c.pixel = pixel;
    XQueryColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &c);
    return cells_[pixel] = static_cast<unsigned long>(c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8);
  }

 private:
  static unsigned long channel(unsigned long pixel, unsigned long mask) {
    const unsigned long top = mask >> std::countr_zero(mask);
    return (((pixel & mask) >> std::countr_zero(mask)) * 255 + top / 2) / top;
  }
  Display* display_;
  Visual* visual_;
  std::map<unsigned long, unsigned long> cells_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: xshot out.png [x y width height]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xshot: cannot open the X display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  XWindowAttributes attrs;
  XGetWindowAttributes(display, root, &attrs);
  int x = 0, y = 0, width = attrs.width, height = attrs.height;
  if (argc == 6) {
    x = std::atoi(argv[2]);
    y = std::atoi(argv[3]);
    width = std::atoi(argv[4]);
    height = std::atoi(argv[5]);
  }
  XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "xshot: cannot read the screen\n");
    return 1;
  }
  Colors colors(display);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<unsigned int*>(data + row * stride);
    for (int col = 0; col < width; ++col) out[col] = static_cast<unsigned int>(colors.rgb(XGetPixel(image, col, row)));
  }
  cairo_surface_mark_dirty(surface);
  cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  XDestroyImage(image);
  XCloseDisplay(display);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
