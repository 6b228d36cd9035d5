// The fixture of a test of the real program on a private X server: the
// server (under a window manager when asked), a folder of the test's own
// for the profile, the program started and stopped, the screen read back
// and the program driven as a user would.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/e2e_support.h"
#include "support/x_screen.h"
#include "support/xvfb.h"

namespace tavro::test {

class ProgramOnX : public ::testing::Test {
 protected:
  explicit ProgramOnX(WindowManager wm = WindowManager::None) : wm_(wm) {}
  void SetUp() override;
  void TearDown() override;  // stops the program and the server, removes the folder

  // Starts the program on the x11 device with the profile in the test's
  // folder, at this TAVRO_TIME ("" for none: the system's clock), with more
  // settings of the environment and through a launcher when given.
  void start(const std::string& time = "2024-05-17T10:08:30", const Environment& more = {},
             const std::vector<std::string>& launcher = {});

  const std::string& display() const { return server_->display(); }
  std::uint32_t pel(int x, int y) { return ScreenPel(display(), x, y); }
  ScreenImage area(int x, int y, int width, int height);
  ScreenImage screen() { return area(0, 0, screen_.width, screen_.height); }
  void xdo(const std::string& args) { Xdotool(display(), args); }
  void shot(const std::string& name) { Screenshot(display(), name); }
  static bool waitUntil(const std::function<bool()>& condition) { return WaitUntil(condition); }

  WindowManager wm_;
  std::unique_ptr<XServer> server_;
  ScreenSize screen_;
  std::filesystem::path dir_, ini_;
  pid_t pid_ = -1;
};

}  // namespace tavro::test
