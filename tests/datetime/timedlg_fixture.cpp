/*
 * Builds the Date/Time dialog's window for a test, then drives it and reads back what it draws.
 * SetUp fixes the clock and registers the class, and open must follow before the helpers below it,
 * since they all work on dlg. The profile file is shared state: SetUp creates it, open rewrites it
 * and USER_INI names it. Input goes in as field events or WM_CHAR messages, and results come back
 * as pels of the desktop.
 */
#include "datetime/timedlg_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace tavro::timedlgtest {

namespace {

struct Item {
  USHORT id;
  SHORT x, y, cx, cy;
};
// Template 100's group boxes and spin arrows, in dialog units.
constexpr Item kItems[] = {
    {IDD_TIMEGROUP, 30, 25, 76, 26},
    {IDD_TIMESCROLL, 98, 25, 8, 22},
    {IDD_DATEGROUP, 144, 25, 60, 26},
    {IDD_DATESCROLL, 196, 25, 8, 22},
};

}  // namespace

void TimeDlgTest::SetUp() {
  WinTest::SetUp();
  ::hab = hab;
  // The process-local clock: nothing here can reach the machine's.
  setenv("TAVRO_TIME", "2024-05-17T10:08:30", 1);
  // mkstemp writes the real name over the X's, so this must be a writable array, and profile_ can
  // only be taken from it after the call.
  char path[] = "/tmp/tavro-timedlg-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  profile_ = path;
  setenv("USER_INI", profile_.c_str(), 1);
  ASSERT_TRUE(WinRegisterClass(hab, "TimeDlg", TIMEDLGPROC, 0, 0));
}

void TimeDlgTest::TearDown() {
  if (dlg) WinDestroyWindow(dlg);
  hwndTimeDlg = 0;
  unsetenv("USER_INI");
  unlink(profile_.c_str());
  WinTest::TearDown();
}

void TimeDlgTest::open(const std::string& national) {
  // The stream is a temporary: it truncates the file and closes it at the end of this statement,
  // so the settings are on disk before WM_INITDLG is sent.
  std::ofstream(profile_) << "[PM_National]\n" << national << "\n";
  if (dlg) WinDestroyWindow(dlg);
  dlg = WinCreateWindow(HWND_DESKTOP, "TimeDlg", "", WS_VISIBLE, 50, 50, 600, 200, 0, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(dlg, 0u);
  for (const Item& item : kItems) {
    POINTL aptl[2] = {{item.x, item.y}, {item.cx, item.cy}};
    WinMapDlgPoints(dlg, aptl, 2, TRUE);
    HWND child = WinCreateWindow(dlg, "Quiet", "", WS_VISIBLE, (SHORT)aptl[0].x, (SHORT)aptl[0].y, (SHORT)aptl[1].x,
                                 (SHORT)aptl[1].y, dlg, HWND_TOP, item.id, nullptr, nullptr);
    ASSERT_NE(child, 0u);
  }
  WinSendMsg(dlg, WM_INITDLG, 0, 0);
  WinInvalidateRect(dlg, nullptr, TRUE);
  drain();
  dev().resetAlarmCount();
}

void TimeDlgTest::event(SHORT sEvent, SHORT sDigit) {
  HPS hpsDlg = WinGetPS(dlg);
  TimeDlgFieldEvent(hpsDlg, dlg, sEvent, sDigit);
  WinReleasePS(hpsDlg);
}

void TimeDlgTest::virtualKey(USHORT usVKey, UCHAR ucRepeat) {
  WinSendMsg(dlg, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, ucRepeat, 0), MPFROM2SHORT(0, usVKey));
}

void TimeDlgTest::character(char ch) {
  WinSendMsg(dlg, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT((UCHAR)ch, 0));
}

std::vector<std::uint32_t> TimeDlgTest::pels(const RECTL& rcl) {
  POINTL ptl = {0, 0};
  WinMapWindowPoints(dlg, HWND_DESKTOP, &ptl, 1);
  std::vector<std::uint32_t> out;
  for (LONG y = rcl.yBottom; y < rcl.yTop; y++)
    for (LONG x = rcl.xLeft; x < rcl.xRight; x++)
      out.push_back(dev().desktopPel({(int)(ptl.x + x), (int)(ptl.y + y)}));
  return out;
}

// Draws over the dialog itself and leaves the text there, so take the pels under test before
// calling this.
std::vector<std::uint32_t> TimeDlgTest::fieldPicture(const RECTL& rcl, const char* text, bool inverted) {
  RECTL r = rcl;
  HPS hpsDlg = WinGetPS(dlg);
  WinFillRect(hpsDlg, &r, SYSCLR_WINDOW);
  WinDrawText(hpsDlg, -1, const_cast<PCH>(text), &r, SYSCLR_WINDOWTEXT, SYSCLR_WINDOW, DT_CENTER | DT_VCENTER);
  if (inverted) WinInvertRect(hpsDlg, &r);
  WinReleasePS(hpsDlg);
  drain();
  return pels(rcl);
}

}  // namespace tavro::timedlgtest
