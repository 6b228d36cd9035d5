// Setting the clock through the time-date service, against a stand-in
// service on a private bus: what SetTime carries, and that every way of not
// setting the clock (a refusal, no service, no bus) is a non-zero result.
// There is no desktop here, so nobody can be asked about network time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/timedate_service.h"
#include "pm/dos.h"
#include "support/timedate_standin.h"

namespace tavro::dos {
namespace {

// 2024-05-17 10:08:30.250 UTC, wanted when the clock said 90.5 s later.
constexpr Instant kWhen = 1715940510250;
constexpr Instant kNow = kWhen + 90'500;

TEST(TimedateService, SetTimeCarriesTheOffsetInMicrosecondsRelativeAndInteractive) {
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  EXPECT_EQ(SetTimeThroughService(kWhen, kNow), NO_ERROR);
  auto calls = service.setTimeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].usec, -90'500'000);
  EXPECT_TRUE(calls[0].relative) << "the time the password prompt takes is not lost";
  EXPECT_TRUE(calls[0].interactive) << "the user gets the system's password prompt";
}

TEST(TimedateService, NetworkTimeStaysOnWhenNobodyCanBeAsked) {
  test::TimedateStandIn service(true, true);
  ASSERT_TRUE(service.ok()) << service.error();
  ASSERT_TRUE(service.answerLikeTimedated(0));
  EXPECT_EQ(SetTimeThroughService(kWhen, kNow), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(service.setNtpCalls().empty());
  EXPECT_TRUE(service.ntp());
}

TEST(TimedateService, EveryRefusalIsNonZero) {
  struct Case {
    const char* error;
    USHORT rc;
  };
  const Case cases[] = {
      {"org.freedesktop.DBus.Error.AccessDenied", ERROR_ACCESS_DENIED},
      {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", ERROR_ACCESS_DENIED},
      {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled", ERROR_ACCESS_DENIED},
      {"org.freedesktop.DBus.Error.Failed", ERROR_TS_DATETIME},
  };
  test::TimedateStandIn service;
  ASSERT_TRUE(service.ok()) << service.error();
  for (const Case& c : cases) {
    ASSERT_TRUE(service.refuseWith(c.error)) << c.error;
    EXPECT_EQ(SetTimeThroughService(kWhen, kNow), c.rc) << c.error;
  }
}

TEST(TimedateService, NoServiceOrNoBusIsNonZero) {
  {
    test::TimedateStandIn busAlone(false);
    ASSERT_TRUE(busAlone.ok()) << busAlone.error();
    EXPECT_EQ(SetTimeThroughService(kWhen, kNow), ERROR_TS_DATETIME) << "nobody owns the service's name";
  }
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tavro-bus", 1);
  EXPECT_EQ(SetTimeThroughService(kWhen, kNow), ERROR_TS_DATETIME) << "no bus";
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
}  // namespace tavro::dos
