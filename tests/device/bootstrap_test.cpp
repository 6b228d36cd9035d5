// The bootstrap table and its environment override.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/device/device.h"

namespace tavro::device {
namespace {

// The name must match exactly, case included. An empty name defers to TAVRO_DEVICE, and an unknown
// value there yields no device rather than falling back to the default.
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

// The rows fix which message wins. An empty variable counts as unset, and WAYLAND_DISPLAY matters
// only when DISPLAY is missing: ":4711" gives the same text with and without "wayland-0".
TEST(Bootstrap, X11WithoutADisplaySaysWhatIsMissing) {
  struct Case {
    const char* display;  // nullptr: unset
    const char* wayland;  // WAYLAND_DISPLAY; nullptr: unset
    const char* why;
  };
  const Case cases[] = {
      {nullptr, nullptr, "No X display: DISPLAY is not set."},
      {"", nullptr, "No X display: DISPLAY is not set."},
      {"", "", "No X display: DISPLAY is not set."},
      {nullptr, "wayland-0",
       "No X server: DISPLAY is not set, and this Wayland session (\"wayland-0\") runs no XWayland, which would "
       "provide one."},
      {":4711", nullptr, "Cannot open the X display \":4711\": no X server answers there."},
      {":4711", "wayland-0", "Cannot open the X display \":4711\": no X server answers there."},
      {"nonsense", nullptr, "Cannot open the X display \"nonsense\": the display name cannot be parsed."},
  };
  for (const Case& c : cases) {
    // Both variables are set or cleared for each row, so nothing leaks in from the row before or
    // from the session that runs the tests.
    for (auto [name, value] : {std::pair{"DISPLAY", c.display}, std::pair{"WAYLAND_DISPLAY", c.wayland}})
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    auto dev = CreateDevice("x11");
    ASSERT_TRUE(dev);
    std::string why;
    EXPECT_FALSE(dev->open(why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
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
  // A deadline of now makes this a poll, which comes back empty.
  EXPECT_FALSE(dev->waitEvent(e, dev->nowMs()));
  // Without a display and without a deadline nothing could ever end this wait, so the device
  // answers with Terminate.
  ASSERT_TRUE(dev->waitEvent(e, UINT64_MAX));
  EXPECT_EQ(e.kind, EventKind::Terminate);
}

}  // namespace
}  // namespace tavro::device
