// The x11 device's watch of the zone file, on the real file system: a zone
// file replaced as timedatectl replaces it is news, other files in its
// directory are not, and which file is watched follows TZ.
#include "platform/device/clock_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavro::device {
namespace {

class ClockWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    dir_ = ::testing::TempDir() + "clock_watch_XXXXXX";
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    zone_ = dir_ + "/localtime";
    ASSERT_EQ(symlink("/usr/share/zoneinfo/Europe/Berlin", zone_.c_str()), 0);
  }
  void TearDown() override {
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    std::string rm = "rm -rf '" + dir_ + "'";
    [[maybe_unused]] int ignored = std::system(rm.c_str());
  }
  // The kernel queues a watch's events within the call that changed the
  // directory: what is news is there without waiting.
  static bool News(ClockWatch& watch) {
    pollfd fds[2];
    int n = watch.addTo(fds);
    if (poll(fds, static_cast<nfds_t>(n), 0) <= 0) return false;
    return watch.takeChange(fds, n);
  }
  void replace(const std::string& file, const char* target) {
    std::string next = file + ".new";
    ASSERT_EQ(symlink(target, next.c_str()), 0);
    ASSERT_EQ(rename(next.c_str(), file.c_str()), 0);
  }

  std::optional<std::string> savedTz_;
  std::string dir_;
  std::string zone_;
};

TEST_F(ClockWatchTest, TheZoneFileFollowsTz) {
  struct Case {
    const char* tz;  // nullptr: unset
    const char* file;
  } cases[] = {{nullptr, "/etc/localtime"},
               {":/etc/localtime", "/etc/localtime"},
               {"/some/zone", "/some/zone"},
               {"Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin"},
               {"CET-1CEST", ""},
               {":", ""}};
  for (const Case& c : cases) {
    if (c.tz)
      setenv("TZ", c.tz, 1);
    else
      unsetenv("TZ");
    EXPECT_EQ(ZoneFile(), c.file) << (c.tz ? c.tz : "unset");
  }
}

TEST_F(ClockWatchTest, AReplacedZoneFileIsNewsAndItsNeighboursAreNot) {
  setenv("TZ", (":" + zone_).c_str(), 1);
  ClockWatch watch;
  pollfd fds[2];
  ASSERT_EQ(watch.addTo(fds), 2) << "the step timer and the zone watch";
  replace(dir_ + "/adjtime", "/dev/null");  // another file of the directory
  EXPECT_FALSE(News(watch));
  replace(zone_, "/usr/share/zoneinfo/America/New_York");
  EXPECT_TRUE(News(watch));
  EXPECT_FALSE(News(watch)) << "told once";
  replace(zone_, "/usr/share/zoneinfo/Europe/Berlin");
  EXPECT_TRUE(News(watch)) << "and again at the next change";
}

}  // namespace
}  // namespace tavro::device
