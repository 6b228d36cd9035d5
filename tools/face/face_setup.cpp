/*
 * Builds the analog face in a real frame and client on a headless device, then lets callers size,
 * paint, tick and read it back. The window handles, presentation space, preferences and last drawn
 * time are the program's own globals, so only one FaceSetup can be in use at a time. FaceWndProc
 * passes sizing, painting and timer messages to the program's routines. SizeClient has to run
 * before width and height mean anything, since both start at 0.
 */
#include "face_setup.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/win/win_internal.h"

namespace facetest {
namespace {

const char kClass[] = "TavroFace";

MRESULT EXPENTRY FaceWndProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SIZE:
      TavroSize(hwnd);
      return 0;
    case WM_PAINT:
      TavroPaint(hwnd);
      // Painting goes on to the default procedure once TavroPaint is done, while sizes and ticks
      // end here.
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_TIMER:
      TavroTimer(hwnd);
      return 0;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

FaceSetup::FaceSetup(int cxScreen, int cyScreen) {
  setenv("TAVRO_TIME", "2024-05-15T10:15:00", 1);  // never the machine's clock
  auto device = std::make_unique<tavro::device::HeadlessDevice>(tavro::Size{cxScreen, cyScreen}, 3780);
  // The device belongs to the platform after the next line; this pointer only serves device() and
  // WritePng.
  device_ = device.get();
  tavro::InstallDevice(std::move(device));

  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, kClass, FaceWndProc, 0, 0);
  TavroLoadNational();
  // The preferences are global and outlive this object, so they are cleared first. Otherwise
  // fields not set below would keep the values of an earlier setup.
  prefs = {};
  prefs.usMajorTickPref = TICKS_ALWAYS;
  prefs.usMinorTickPref = TICKS_NOTICONIC;
  prefs.clrBackground = CLR_DARKCYAN;
  prefs.clrFace = CLR_CYAN;
  prefs.clrTickMarks = CLR_PINK;
  prefs.clrMinuteHand = CLR_DARKPINK;
  prefs.usDispMode = DM_TIME | DM_ANALOG;

  ULONG flCreate = 0;
  hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, kClass, "", 0, 0, 0, &hwndClient_);
  hdc = WinOpenWindowDC(hwndClient_);
  SIZEL sizlPage = {200, 200};
  // GPIT_MICRO with GPIA_ASSOC ties the space to the client's DC at creation, so the DC has to be
  // opened first.
  hps = GpiCreatePS(hab, hdc, &sizlPage, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
  DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1, &lHorzRes);
  DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 1, &lVertRes);
  DeriveShades();
  std::memset(szPrevDate, 0, sizeof szPrevDate);
  // The frame is shown last, when the presentation space, resolutions and shades that painting may
  // need are in place.
  WinShowWindow(hwndFrame, TRUE);
}

FaceSetup::~FaceSetup() {
  // Taken down in reverse: the presentation space goes while its window still exists, and the
  // queue and anchor block go after the window.
  GpiDestroyPS(hps);
  WinDestroyWindow(hwndFrame);
  hps = 0;
  hwndFrame = 0;
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

// The shades come from the preferences, so they must be derived again after a change. Nothing is
// repainted until Paint is called.
void FaceSetup::UseColours(LONG clrFace, LONG clrTickMarks) {
  prefs.clrFace = clrFace;
  prefs.clrTickMarks = clrTickMarks;
  DeriveShades();
}

bool FaceSetup::SizeClient(int cx, int cy) {
  SWP swp = {};
  WinQueryWindowPos(hwndFrame, &swp);
  RECTL rcl = {};
  WinQueryWindowRect(hwndClient_, &rcl);
  // The frame takes up a fixed amount around the client. If the frame is 210 x 230 and the client
  // 200 x 200, the borders are 10 and 30, and a 400 x 400 client needs a 410 x 430 frame.
  int cxBorder = swp.cx - rcl.xRight, cyBorder = swp.cy - rcl.yTop;
  WinSetWindowPos(hwndFrame, 0, 10, 10, (SHORT)(cx + cxBorder), (SHORT)(cy + cyBorder), SWP_SIZE | SWP_MOVE | SWP_SHOW);
  // The size is read back rather than assumed. When the result is false, width() and height()
  // still give the size the client really got.
  WinQueryWindowRect(hwndClient_, &rcl);
  cx_ = rcl.xRight;
  cy_ = rcl.yTop;
  return cx_ == cx && cy_ == cy;
}

bool FaceSetup::SetClock(int h, int m, int s, int day, int month, int year) {
  DATETIME dt = {};
  dt.hours = (UCHAR)h;
  dt.minutes = (UCHAR)m;
  dt.seconds = (UCHAR)s;
  dt.hundredths = 0;  // a whole second ahead before the clock moves on
  dt.day = (UCHAR)day;
  dt.month = (UCHAR)month;
  dt.year = (USHORT)year;
  return DosSetDateTime(&dt) == 0;
}

void FaceSetup::SetLast(int h, int m, int s) {
  // The hours field holds the hour hand's position, worked out from hour and minute, not the hour
  // itself.
  dtLast.hours = HourHandPosition((UCHAR)h, (UCHAR)m);
  dtLast.minutes = (UCHAR)m;
  dtLast.seconds = (UCHAR)s;
}

void FaceSetup::Paint() {
  // This only marks the client as damaged; the loop below delivers the WM_PAINT, along with
  // anything else that is queued, before the call returns.
  WinInvalidateRect(hwndClient_, nullptr, FALSE);
  QMSG qmsg = {};
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
}

void FaceSetup::Tick() {
  // The tick is posted by hand, so no timer has to run and no time has to pass.
  WinPostMsg(hwndClient_, WM_TIMER, MPFROMSHORT(1), 0);
  QMSG qmsg = {};
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
}

bool FaceSetup::WritePng(const char* path) const {
  return device_->writePng(tavro::win::NativeOf(hwndClient_), path);
}

std::uint32_t FaceSetup::Pel(int x, int y) const {
  tavro::win::DrawTarget target;
  // A window without a draw target gives 0, the same value as a black pel.
  if (!tavro::win::QueryDrawTarget(hwndClient_, target)) return 0;
  // The origin is the client's place in the shared buffer. The mask drops the top byte, so
  // 0xFF00FFFF reads as 0x0000FFFF.
  return target.buffer.at(target.origin.x + x, target.origin.y + y) & 0x00FFFFFF;
}

}  // namespace facetest
