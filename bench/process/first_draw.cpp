// Time to the first drawn clock, as a person would see it: starts a program
// and reads one pel of the screen back, as fast as the server answers,
// until it is no longer the empty screen's black. Prints the milliseconds
// from the start of the program to then, and leaves the program running
// (its pid on the second line) for the caller to measure further or end.
// With --whole-screen each read is of the whole screen, as an observer that
// grabs the screen sees it: the clock shows at the end of the first grab
// begun after it was drawn, so the figure adds up to two grabs' time.
//   first_draw [--whole-screen] X Y -- program [arguments...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
  bool wholeScreen = argc > 1 && std::string_view(argv[1]) == "--whole-screen";
  if (wholeScreen) --argc, ++argv;
  if (argc < 5 || std::string_view(argv[3]) != "--") {
    std::fprintf(stderr, "usage: first_draw [--whole-screen] X Y -- program [arguments...]\n");
    return 2;
  }
  int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_draw: no X display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // Its output must not hold the caller's pipe open.
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  for (;;) {
    XImage* image = wholeScreen ? XGetImage(d, root, 0, 0, static_cast<unsigned>(DisplayWidth(d, DefaultScreen(d))),
                                            static_cast<unsigned>(DisplayHeight(d, DefaultScreen(d))), AllPlanes, ZPixmap)
                                : XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pel = image ? XGetPixel(image, wholeScreen ? x : 0, wholeScreen ? y : 0) : 0;
    if (image) XDestroyImage(image);
    if (pel != 0) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
      std::fprintf(stderr, "first_draw: nothing drawn at %d,%d in 10 s\n", x, y);
      return 1;
    }
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f\n%d\n", ms, static_cast<int>(pid));
  XCloseDisplay(d);
  return 0;
}
