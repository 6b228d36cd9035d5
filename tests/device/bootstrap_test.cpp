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
  EXPECT_EQ(dev->name(), "x11");  // the default: real windows
}

TEST(Bootstrap, X11WithoutADisplaySaysWhatIsMissing) {
  struct Case {
    const char* display;  // nullptr: unset
    const char* why;
  };
  const Case cases[] = {
      {nullptr, "No X display: DISPLAY is not set."},
      {"", "No X display: DISPLAY is not set."},
      {":4711", "Cannot open the X display \":4711\": no X server answers there."},
      {"nonsense", "Cannot open the X display \"nonsense\": the display name cannot be parsed."},
  };
  for (const Case& c : cases) {
    if (c.display)
      setenv("DISPLAY", c.display, 1);
    else
      unsetenv("DISPLAY");
    auto dev = CreateDevice("x11");
    ASSERT_TRUE(dev);
    std::string why;
    EXPECT_FALSE(dev->open(why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
  unsetenv("DISPLAY");
  auto dev = CreateDevice("x11");
  std::string why;
  ASSERT_FALSE(dev->open(why));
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
