// A connection to a test's X server for one look at it. The program may
// destroy a window at any moment (a dialog closing while the test reads
// it): the request about it then fails, where Xlib's own error handler
// would end the test process.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace tavro::test {

// nullptr when the server cannot be reached.
Display* OpenDisplay(const std::string& display);

}  // namespace tavro::test
