// Start-up failures: whichever step of the initialisation fails, the program
// ends with exit code 0, shows nothing, and releases what it made in reverse
// order (a registered class stays registered).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/shell/switch_list.h"
#include "platform/test_support.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;

// The lifecycle events the program's own calls cause, as "call what": the
// platform's own class registrations are left out.
std::vector<std::string> ProgramLifecycle() {
  std::vector<std::string> out;
  for (const auto& e : testing::Lifecycle()) {
    // Without this filter the exact comparison with the expected lists would also see the
    // platform's registrations; "Tavro" is the one class name let through.
    if (e.call == "WinRegisterClass" && e.what != "Tavro") continue;
    // An event that names nothing gives the bare call, so the tables hold "WinInitialize" but
    // "WinRegisterClass Tavro".
    out.push_back(e.what.empty() ? e.call : e.call + " " + e.what);
  }
  return out;
}

TEST(InitFailure, EachFailingStepEndsWithExitCodeZeroAndReleasesInReverseOrder) {
  struct Case {
    const char* call;
    std::vector<std::string> lifecycle;
  };
  // Each list holds the calls that succeeded before the failing one, then their releases. The
  // failing call is not in it: when WinCreateMsgQueue fails, only WinInitialize and its
  // WinTerminate remain. The two window cases expect the same list, with no window created or
  // destroyed in it.
  const Case cases[] = {
      {"WinInitialize", {}},
      {"WinCreateMsgQueue", {"WinInitialize", "WinTerminate"}},
      {"WinRegisterClass", {"WinInitialize", "WinCreateMsgQueue", "WinDestroyMsgQueue", "WinTerminate"}},
      {"WinCreateStdWindow",
       {"WinInitialize", "WinCreateMsgQueue", "WinRegisterClass Tavro", "WinDestroyMsgQueue", "WinTerminate"}},
      {"WinCreateWindow",
       {"WinInitialize", "WinCreateMsgQueue", "WinRegisterClass Tavro", "WinDestroyMsgQueue", "WinTerminate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    auto r = RunTavro({.beforeStart =
                           [&] {
                             // Recording and the failure are both set up before the program
                             // starts, so that its very first call can already be recorded or made
                             // to fail.
                             testing::RecordLifecycle(true);
                             testing::FailNext(c.call);
                           },
                       .afterEnd =
                           [&](int) {
                             // Whole lists are compared, so an extra, missing or misplaced call
                             // fails the case.
                             EXPECT_EQ(ProgramLifecycle(), c.lifecycle);
                             auto* dev = testing::Headless();
                             ASSERT_NE(dev, nullptr);
                             // A window may still be known to the device here; it must just not be
                             // visible.
                             for (auto id : dev->windows()) EXPECT_FALSE(dev->state(id)->visible);
                             EXPECT_TRUE(shell::TaskList().entries().empty());
                           },
                       .endsEarly = true},
                      {[](Desk&) { ADD_FAILURE() << "the program ran its loop"; }});
    EXPECT_EQ(r.crash, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.stderrText, "");
  }
}

// A normal end: the task-list entry goes first, then the frame (with its
// client and controls), the queue, the anchor block.
TEST(InitFailure, TeardownReleasesInReverseOrderAfterExit) {
  // Set by the step while the program runs and read after its end, to tell the frame's events from
  // those of other windows.
  HWND frame = 0;
  auto r = RunTavro({.beforeStart = [] { testing::RecordLifecycle(true); },
                     .afterEnd =
                         [&](int) {
                           auto events = testing::Lifecycle();
                           // Gives the index of the first matching event, or the number of events
                           // if there is none; handle 0 matches any handle.
                           auto at = [&](const std::string& call, ULONG handle) {
                             return std::find_if(events.begin(), events.end(), [&](const auto& e) {
                                      return e.call == call && (handle == 0 || e.handle == handle);
                                    }) -
                                    events.begin();
                           };
                           auto end = static_cast<std::ptrdiff_t>(events.size());
                           // Stops here if the frame's destruction was not recorded, which also
                           // keeps back() below from being called on an empty list.
                           ASSERT_LT(at("WinDestroyWindow", frame), end);
                           // An absent event has the index `end`, which is less than no other, so
                           // each strict comparison also proves that its left-hand event took
                           // place.
                           EXPECT_LT(at("WinCreateStdWindow", frame), at("WinAddSwitchEntry", 0));
                           EXPECT_LT(at("WinAddSwitchEntry", 0), at("WinRemoveSwitchEntry", 0));
                           EXPECT_LT(at("WinRemoveSwitchEntry", 0), at("WinDestroyWindow", frame));
                           EXPECT_LT(at("WinDestroyWindow", frame), at("WinDestroyMsgQueue", 0));
                           EXPECT_LT(at("WinDestroyMsgQueue", 0), at("WinTerminate", 0));
                           EXPECT_EQ(events.back().call, "WinTerminate");
                         }},
                    {[&](Desk& d) {
                      frame = d.frame();
                      d.command(IDM_EXIT);
                    }});
  EXPECT_EQ(r.crash, "");
  EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace tavro
