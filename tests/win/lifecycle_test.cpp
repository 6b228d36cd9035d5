// The test controls the program's scenario tests rely on: failures on demand,
// the record of what was made and released, and a fresh desktop per install.
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

MRESULT EXPENTRY Plain(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

// What a PM program's start-up does, releasing in reverse order on failure.
bool StartUp(HAB& hab, HMQ& hmq, HWND& frame) {
  hab = WinInitialize(0);
  if (!hab) return false;
  hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return false;
  }
  if (!WinRegisterClass(hab, "App", Plain, CS_SIZEREDRAW, 0)) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return false;
  }
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
  HWND client;
  frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "App", "App", 0, 0, 1, &client);
  if (!frame) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return false;
  }
  return true;
}

std::vector<std::string> Calls() {
  std::vector<std::string> calls;
  for (const auto& e : tavro::testing::Lifecycle())
    if (e.call != "WinCreateWindow" && e.call != "WinDestroyWindow") calls.push_back(e.call);
  return calls;
}

class Lifecycle : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    InstallDevice(std::make_unique<device::HeadlessDevice>());
    tavro::testing::RecordLifecycle(true);
  }
  void TearDown() override {
    tavro::testing::RecordLifecycle(false);
    InstallDevice(nullptr);
  }
};

TEST_P(Lifecycle, AFailingStepReleasesWhatCameBeforeInReverseOrder) {
  std::string failing = GetParam();
  tavro::testing::FailNext(failing);
  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = 0;
  ASSERT_FALSE(StartUp(hab, hmq, frame));
  std::vector<std::string> steps{"WinInitialize", "WinCreateMsgQueue", "WinRegisterClass", "WinCreateStdWindow"};
  std::vector<std::string> expected;
  for (const auto& s : steps) {
    if (s == failing) break;
    expected.push_back(s);
  }
  // Released in reverse (a class is not unregistered).
  if (std::find(expected.begin(), expected.end(), "WinCreateMsgQueue") != expected.end())
    expected.push_back("WinDestroyMsgQueue");
  if (!expected.empty()) expected.push_back("WinTerminate");
  EXPECT_EQ(Calls(), expected);
  EXPECT_TRUE(tavro::testing::Headless()->windows().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, Lifecycle,
                         ::testing::Values("WinInitialize", "WinCreateMsgQueue", "WinRegisterClass",
                                           "WinCreateStdWindow"));

TEST(Desktop, InstallingADeviceStartsAFreshDesktop) {
  tavro::testing::RecordLifecycle(true);
  InstallDevice(std::make_unique<device::HeadlessDevice>());
  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = 0;
  ASSERT_TRUE(StartUp(hab, hmq, frame));
  WinStartTimer(hab, frame, 1, 10);
  // A second program in the same process, without the first cleaning up.
  InstallDevice(std::make_unique<device::HeadlessDevice>());
  EXPECT_FALSE(WinIsWindow(hab, frame));
  EXPECT_TRUE(tavro::testing::Lifecycle().empty());
  HAB hab2 = 0;
  HMQ hmq2 = 0;
  HWND frame2 = 0;
  ASSERT_TRUE(StartUp(hab2, hmq2, frame2));
  EXPECT_NE(hab2, hab);
  EXPECT_EQ(tavro::testing::Headless()->windows().size(), 0u) << "the new frame is still zero-sized";
  WinDestroyWindow(frame2);
  WinDestroyMsgQueue(hmq2);
  WinTerminate(hab2);
  auto& events = tavro::testing::Lifecycle();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 2].call, "WinDestroyMsgQueue");
  EXPECT_EQ(events.back().call, "WinTerminate");
  tavro::testing::RecordLifecycle(false);
  InstallDevice(nullptr);
}

// Without a test asking for it nothing is recorded: a program that runs all
// day keeps no trace of the windows it made.
TEST(Desktop, NothingIsRecordedUnlessATestAsks) {
  InstallDevice(std::make_unique<device::HeadlessDevice>());
  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = 0;
  ASSERT_TRUE(StartUp(hab, hmq, frame));
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  EXPECT_TRUE(tavro::testing::Lifecycle().empty());
  InstallDevice(nullptr);
}

TEST(Desktop, AMissingDisplayFailsTheLoaderCheckWithAReason) {
  auto device = std::make_unique<device::HeadlessDevice>();
  device->failOpen("no X display (DISPLAY is not set)");
  InstallDevice(std::move(device));
  char reason[80];
  EXPECT_FALSE(PmLoaderCheck(reason, sizeof reason));
  EXPECT_STREQ(reason, "no X display (DISPLAY is not set)");
  EXPECT_EQ(WinInitialize(0), 0u);
  InstallDevice(std::make_unique<device::HeadlessDevice>());
  EXPECT_TRUE(PmLoaderCheck(reason, sizeof reason));
  // A device nobody knows is named as what is wrong.
  setenv("TAVRO_DEVICE", "bogus", 1);
  InstallDevice(nullptr);
  EXPECT_FALSE(PmLoaderCheck(reason, sizeof reason));
  EXPECT_STREQ(reason, "TAVRO_DEVICE=bogus names no known device (use x11 or headless)");
  EXPECT_EQ(WinInitialize(0), 0u);
  setenv("TAVRO_DEVICE", "headless", 1);
  InstallDevice(nullptr);
  EXPECT_TRUE(PmLoaderCheck(reason, sizeof reason));
  InstallDevice(nullptr);
}

}  // namespace
}  // namespace tavro::wintest
