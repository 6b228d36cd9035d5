#include "support/x_display.h"

namespace tavro::test {

namespace {

// The request that caused the error returns its failure to the caller.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

Display* OpenDisplay(const std::string& display) {
  static const bool installed = (XSetErrorHandler(IgnoreError), true);
  (void)installed;
  return XOpenDisplay(display.c_str());
}

}  // namespace tavro::test
