// The private X server of the tests: never the desktop DISPLAY names, even
// when that one is live, and a window manager on it when asked.
#include "support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/x_client.h"

namespace tavro::test {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "(unset)";
}

TEST(PrivateXServer, IgnoresTheUsersDisplayAndRestoresIt) {
  XServer desktop;  // stands for the user's own, live server
  ASSERT_TRUE(desktop.ok()) << desktop.error();
  ASSERT_EQ(Env("DISPLAY"), desktop.display());
  setenv("WAYLAND_DISPLAY", "wayland-7", 1);
  {
    XServer server;
    ASSERT_TRUE(server.ok()) << server.error();
    EXPECT_NE(server.display(), desktop.display());
    EXPECT_EQ(Env("DISPLAY"), server.display());
    EXPECT_EQ(Env("WAYLAND_DISPLAY"), "(unset)");
    EXPECT_EQ(WindowManagerName(server.display()), "");
  }
  EXPECT_EQ(Env("DISPLAY"), desktop.display());
  EXPECT_EQ(Env("WAYLAND_DISPLAY"), "wayland-7");
  unsetenv("WAYLAND_DISPLAY");
}

TEST(PrivateXServer, RunsAWindowManagerWhenAsked) {
  XServer server(WindowManager::Openbox);
  ASSERT_TRUE(server.ok()) << server.error();
  EXPECT_EQ(WindowManagerName(server.display()), "Openbox");
}

}  // namespace
}  // namespace tavro::test
