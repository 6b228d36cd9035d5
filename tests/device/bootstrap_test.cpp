// The bootstrap table and its environment override.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/device/device.h"

namespace tavro::device {
namespace {

TEST(Bootstrap, ChoosesByNameThenEnvironment) {
  auto dev = CreateDevice("headless");
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->name(), "headless");
  EXPECT_EQ(CreateDevice("vga"), nullptr);
  EXPECT_EQ(CreateDevice("Headless"), nullptr);

  setenv("TAVRO_DEVICE", "headless", 1);
  dev = CreateDevice("");
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->name(), "headless");
  setenv("TAVRO_DEVICE", "nonesuch", 1);
  EXPECT_EQ(CreateDevice(""), nullptr);
  unsetenv("TAVRO_DEVICE");
  dev = CreateDevice("");
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->name(), "sdl");  // the default: real windows
}

TEST(Bootstrap, SdlWithoutADisplaySaysWhatIsMissing) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  auto dev = CreateDevice("sdl");
  ASSERT_TRUE(dev);
  std::string why;
  EXPECT_FALSE(dev->open(why));
  EXPECT_EQ(why, "No X display: DISPLAY is not set.");
  // Nothing works, nothing crashes, and a wait does not hang.
  WindowSpec spec;
  spec.rect = {0, 0, 10, 10};
  EXPECT_EQ(dev->createWindow(spec), 0u);
  EXPECT_FALSE(dev->backing(1).valid());
  dev->present(1, {0, 0, 5, 5});
  Event e;
  EXPECT_FALSE(dev->waitEvent(e, dev->nowMs()));
  ASSERT_TRUE(dev->waitEvent(e, UINT64_MAX));
  EXPECT_EQ(e.kind, EventKind::Terminate);
}

}  // namespace
}  // namespace tavro::device
