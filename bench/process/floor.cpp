// The floor of a clock's cost: a client that does as little as a ticking
// second hand can. It wakes once a second, on the second, and has the
// server draw the hand's two lines with inverted core X lines (the old one
// away, the new one in), in one write, asking nothing back. It is the
// reference compare.sh measures the clocks against, never a clock itself.
// The hand has the analog face's proportions: from 15 to 74 hundredths of
// the face's radius either side of the centre.
//   floor WIDTHxHEIGHT+LEFT+TOP
#include <poll.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Hand {
  xcb_point_t ends[2];
};

Hand HandAt(int second, int width, int height) {
  constexpr double kPi = 3.14159265358979323846;
  double radius = (width < height ? width : height) / 2.0;
  double angle = second * kPi / 30;
  double dx = std::sin(angle), dy = -std::cos(angle);
  double cx = width / 2.0, cy = height / 2.0;
  auto at = [&](double r) {
    return xcb_point_t{static_cast<std::int16_t>(std::lround(cx + dx * r)),
                       static_cast<std::int16_t>(std::lround(cy + dy * r))};
  };
  return {{at(-0.15 * radius), at(0.74 * radius)}};
}

int MsToNextSecond() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return 1000 - static_cast<int>(now.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0, left = 0, top = 0;
  if (argc != 2 || std::sscanf(argv[1], "%dx%d+%d+%d", &width, &height, &left, &top) != 4) {
    std::fprintf(stderr, "usage: floor WIDTHxHEIGHT+LEFT+TOP\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "floor: no X display\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t window = xcb_generate_id(c);
  std::uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(left),
                    static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_gcontext_t gc = xcb_generate_id(c);
  std::uint32_t gcValues[] = {XCB_GX_INVERT, screen->black_pixel, 0};
  xcb_create_gc(c, gc, window, XCB_GC_FUNCTION | XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);
  xcb_map_window(c, window);
  xcb_flush(c);

  auto now = [] { return static_cast<int>(std::time(nullptr) % 60); };
  int shown = -1;  // the second whose hand is on the screen
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    int ready = poll(&fd, 1, MsToNextSecond());
    if (ready < 0) continue;
    if (ready > 0) {
      // Nothing covers the window on the benchmark's bare server: the one
      // exposure is the first, on a background without a hand.
      while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
      if (xcb_connection_has_error(c)) return 1;
      if (shown >= 0) continue;
    }
    int second = now();
    if (second == shown) continue;
    if (shown >= 0) {
      Hand old = HandAt(shown, width, height);
      xcb_poly_line(c, XCB_COORD_MODE_ORIGIN, window, gc, 2, old.ends);
    }
    Hand hand = HandAt(second, width, height);
    xcb_poly_line(c, XCB_COORD_MODE_ORIGIN, window, gc, 2, hand.ends);
    xcb_flush(c);
    shown = second;
  }
}
