// A real X server for tests that need one: a private Xvfb started for the
// lifetime of this object (on a display number the server picks itself, so
// parallel tests never collide), never the user's display.
#pragma once

#include <sys/types.h>

#include <string>

namespace tavro::test {

class XServer {
 public:
  XServer();
  ~XServer();  // stops the server it started and restores DISPLAY
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // why there is no server
  const std::string& display() const { return display_; }
  bool started() const { return pid_ > 0; }

 private:
  bool start();

  std::string display_;
  std::string previous_;  // DISPLAY before we set it
  bool hadPrevious_ = false;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace tavro::test
