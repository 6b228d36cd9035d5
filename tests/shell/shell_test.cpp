// The task list shown as native title and taskbar presence, stale handles,
// and the alarm counted by the headless device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/shell/switch_list.h"
#include "platform/win/win_internal.h"
#include "win/win_fixture.h"

namespace tavro::shell {
namespace {

// Drives the switch-entry calls and checks each result twice, in TaskList().entries() and in the
// headless device's record of the native window. Every task list test starts from an empty list
// and one frame window that has a native counterpart. The list is reached through a free function
// rather than owned by the fixture, so it is cleared on both sides of a test. The alarm tests at
// the end need no frame and read only the device's alarm count.
class TaskListTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    TaskList().clear();
    frame = logger(HWND_DESKTOP, 10, 10, 200, 100);
    ASSERT_NE(win::NativeOf(frame), 0u);
  }
  void TearDown() override {
    TaskList().clear();
    WinTest::TearDown();
  }

  static SWCNTRL Control(HWND hwnd, const char* title, UCHAR visibility = SWL_VISIBLE, UCHAR jump = SWL_JUMPABLE) {
    SWCNTRL swctl{};
    swctl.hwnd = hwnd;
    swctl.uchVisibility = visibility;
    swctl.fbJump = jump;
    // Copies at most MAXNAMEL bytes into a zeroed record, so a longer title is cut and the field's
    // last byte stays null.
    std::strncpy(swctl.szSwtitle, title, MAXNAMEL);
    return swctl;
  }
  // Dereferences the state unchecked, so call it only while the frame exists; the tests that
  // destroy the frame do not use it afterwards.
  const device::HeadlessDevice::WindowState& native() { return *dev().state(win::NativeOf(frame)); }

  HWND frame = 0;
};

TEST_F(TaskListTest, AnEntryIsTheNativeTitleAndTaskbarPresence) {
  SWCNTRL swctl = Control(frame, "Tavro");
  HSWITCH hsw = WinAddSwitchEntry(&swctl);
  ASSERT_NE(hsw, 0u);
  EXPECT_EQ(native().title, "Tavro");
  EXPECT_TRUE(native().inTaskbar);
  auto entries = TaskList().entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].handle, hsw);
  EXPECT_EQ(entries[0].hwnd, frame);
  EXPECT_EQ(entries[0].title, "Tavro");
  EXPECT_EQ(entries[0].visibility, SWL_VISIBLE);
  EXPECT_EQ(entries[0].jump, SWL_JUMPABLE);

  // Zero means success here, while from WinAddSwitchEntry zero means failure.
  EXPECT_EQ(WinRemoveSwitchEntry(hsw), 0);
  EXPECT_TRUE(TaskList().entries().empty());
  EXPECT_FALSE(native().inTaskbar);  // no entry, no place in the task list
}

TEST_F(TaskListTest, AnInvisibleEntryKeepsTheWindowOutOfTheTaskbar) {
  SWCNTRL swctl = Control(frame, "Hidden", SWL_INVISIBLE, SWL_NOTJUMPABLE);
  ASSERT_NE(WinAddSwitchEntry(&swctl), 0u);
  EXPECT_EQ(native().title, "Hidden");
  EXPECT_FALSE(native().inTaskbar);
}

TEST_F(TaskListTest, TitlesAreUtf8AndBoundedByTheirField) {
  SWCNTRL swctl = Control(frame, "Horloge \xc3\xa9t\xc3\xa9");
  ASSERT_NE(WinAddSwitchEntry(&swctl), 0u);
  EXPECT_EQ(native().title, "Horloge \xc3\xa9t\xc3\xa9");
  // A title filling its whole field without a terminating null.
  std::memset(swctl.szSwtitle, 'x', sizeof swctl.szSwtitle);
  // A nonzero byte outside the title, so that reading past an unterminated field would not stop at
  // a convenient null.
  swctl.fReserved = 'y';
  ASSERT_NE(WinAddSwitchEntry(&swctl), 0u);
  EXPECT_EQ(native().title, std::string(MAXNAMEL + 1, 'x'));
}

TEST_F(TaskListTest, StaleAndUnknownHandlesAreErrors) {
  SWCNTRL swctl = Control(frame, "Tavro");
  HSWITCH first = WinAddSwitchEntry(&swctl);
  ASSERT_EQ(WinRemoveSwitchEntry(first), 0);
  EXPECT_NE(WinRemoveSwitchEntry(first), 0);
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_HSWITCH));
  EXPECT_NE(WinRemoveSwitchEntry(0), 0);
  EXPECT_NE(WinRemoveSwitchEntry(0x12345678), 0);

  // The slot is used again, under a new handle the old one cannot remove.
  HSWITCH second = WinAddSwitchEntry(&swctl);
  ASSERT_NE(second, 0u);
  // A repeated handle value would let the stale one remove the new entry.
  EXPECT_NE(second, first);
  EXPECT_NE(WinRemoveSwitchEntry(first), 0);
  EXPECT_EQ(TaskList().entries().size(), 1u);
  EXPECT_EQ(WinRemoveSwitchEntry(second), 0);
}

TEST_F(TaskListTest, RecordsThatNameNoWindowAreRefused) {
  EXPECT_EQ(WinAddSwitchEntry(nullptr), 0u);
  SWCNTRL swctl = Control(frame, "Gone");
  ASSERT_TRUE(WinDestroyWindow(frame));
  // The record still holds the old, nonzero window handle, so the refusal depends on the window
  // being gone.
  EXPECT_EQ(WinAddSwitchEntry(&swctl), 0u);
  EXPECT_TRUE(TaskList().entries().empty());
}

TEST_F(TaskListTest, TheNewestEntryOfAWindowShows) {
  SWCNTRL a = Control(frame, "First");
  // Differs from the first entry in both title and visibility, so removing it must bring both back
  // from the entry left.
  SWCNTRL b = Control(frame, "Second", SWL_INVISIBLE);
  HSWITCH ha = WinAddSwitchEntry(&a);
  HSWITCH hb = WinAddSwitchEntry(&b);
  EXPECT_EQ(native().title, "Second");
  EXPECT_FALSE(native().inTaskbar);
  ASSERT_EQ(WinRemoveSwitchEntry(hb), 0);
  EXPECT_EQ(native().title, "First");
  EXPECT_TRUE(native().inTaskbar);
  ASSERT_EQ(WinRemoveSwitchEntry(ha), 0);
}

TEST_F(TaskListTest, RemovingAfterTheWindowIsGoneIsHarmless) {
  SWCNTRL swctl = Control(frame, "Tavro");
  HSWITCH hsw = WinAddSwitchEntry(&swctl);
  ASSERT_TRUE(WinDestroyWindow(frame));
  // The entry's handle stays valid after its window is destroyed, and removal still reports
  // success.
  EXPECT_EQ(WinRemoveSwitchEntry(hsw), 0);
}

using AlarmTest = wintest::WinTest;

TEST_F(AlarmTest, TheDesktopSoundsEachKindOfAlarmOnce) {
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_WARNING));
  EXPECT_EQ(dev().alarmCount(), 1);
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_NOTE));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  // The count accumulates: one from the warning, then two more.
  EXPECT_EQ(dev().alarmCount(), 3);
}

TEST_F(AlarmTest, OnlyTheDesktopSoundsAlarms) {
  HWND hwnd = logger(HWND_DESKTOP, 0, 0, 50, 50);
  EXPECT_FALSE(WinAlarm(hwnd, WA_WARNING));
  EXPECT_FALSE(WinAlarm(0, WA_WARNING));
  // The desktop is the right target here, so only the alarm kind can cause the refusal.
  EXPECT_FALSE(WinAlarm(HWND_DESKTOP, 7));
  EXPECT_EQ(dev().alarmCount(), 0);
}

}  // namespace
}  // namespace tavro::shell
