// The private X server of the tests: never the desktop DISPLAY names, even
// when that one is live, and a window manager on it when asked.
#include "support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/x_client.h"
#include "support/x_screen.h"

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
  for (WindowManager wm : {WindowManager::Openbox, WindowManager::Icewm, WindowManager::Xfwm4}) {
    XServer server(wm);
    ASSERT_TRUE(server.ok()) << server.error();
    EXPECT_EQ(WindowManagerName(server.display()).rfind(WindowManagerTitle(wm), 0), 0u)
        << WindowManagerName(server.display());
  }
}

TEST(PrivateXServer, NestsAServerOfTwoHeadsInOneOfItsOwn) {
  std::string outer = Env("DISPLAY");
  auto server = XServer::Nested(WindowManager::None, {"+xinerama", "-screen", "1024x768", "-screen", "1024x768"});
  ASSERT_TRUE(server->ok()) << server->error();
  EXPECT_EQ(Env("DISPLAY"), server->display());
  ScreenSize size = QueryScreenSize(server->display());
  EXPECT_EQ(size.width, 2048);
  EXPECT_EQ(size.height, 768);
  server.reset();
  EXPECT_EQ(Env("DISPLAY"), outer);
}

}  // namespace
}  // namespace tavro::test
