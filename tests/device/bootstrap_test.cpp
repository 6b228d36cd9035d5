// The bootstrap table and its environment override.
#include <gtest/gtest.h>

#include <cstdlib>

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
}

}  // namespace
}  // namespace tavro::device
