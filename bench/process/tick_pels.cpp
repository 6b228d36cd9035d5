// The pels a clock's tick changes on the screen, as an outside observer
// sees them: reads a rectangle of the screen back five times a second and
// prints, for each read that differs from the one before, how many pels
// differ. A tick takes far less than the time between reads, so each line
// is one tick (its phase against the wall clock does not matter).
//   tick_pels X Y WIDTH HEIGHT SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr long kReadEveryNs = 200000000L;

// The rectangle's pel values, rows top first, whatever the screen's depth.
bool Read(Display* d, int x, int y, int width, int height, std::vector<std::uint32_t>& pels) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  pels.resize(static_cast<std::size_t>(width) * height);
  if (image->bits_per_pixel == 32) {
    for (int row = 0; row < height; ++row)
      std::memcpy(&pels[static_cast<std::size_t>(row) * width],
                  image->data + static_cast<long>(row) * image->bytes_per_line, static_cast<std::size_t>(width) * 4);
  } else {
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        pels[static_cast<std::size_t>(row) * width + col] = static_cast<std::uint32_t>(XGetPixel(image, col, row));
  }
  XDestroyImage(image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: tick_pels X Y WIDTH HEIGHT SECONDS\n");
    return 2;
  }
  int x = std::atoi(argv[1]), y = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  int seconds = std::atoi(argv[5]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "tick_pels: no X display\n");
    return 2;
  }
  std::vector<std::uint32_t> before, after;
  if (!Read(d, x, y, width, height, before)) return 1;
  for (long i = 0; i < seconds * (1000000000L / kReadEveryNs); ++i) {
    timespec wait{0, kReadEveryNs};
    nanosleep(&wait, nullptr);
    if (!Read(d, x, y, width, height, after)) return 1;
    long changed = 0;
    for (std::size_t k = 0; k < after.size(); ++k) changed += after[k] != before[k];
    if (changed) std::printf("%ld\n", changed);
    std::fflush(stdout);
    before.swap(after);
  }
  XCloseDisplay(d);
  return 0;
}
