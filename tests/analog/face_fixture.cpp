#include "face_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/win/win_internal.h"

namespace facetest {
namespace {

// The clock is the process-local one from the start, so that setting it
// never reaches the machine's.
const bool kLocalClock = [] {
  setenv("TAVRO_TIME", "2024-05-15T10:15:00", 1);
  return true;
}();

const char kClass[] = "TavroFaceTest";

// Routes as the program's window procedure does for the face.
MRESULT EXPENTRY FaceWndProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_SIZE:
      TavroSize(hwnd);
      return 0;
    case WM_PAINT:
      TavroPaint(hwnd);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_TIMER:
      TavroTimer(hwnd);
      return 0;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void DefaultPreferences() {
  prefs = {};
  prefs.usMajorTickPref = TICKS_ALWAYS;
  prefs.usMinorTickPref = TICKS_NOTICONIC;
  prefs.clrBackground = CLR_DARKCYAN;
  prefs.clrFace = CLR_CYAN;
  prefs.clrTickMarks = CLR_PINK;
  prefs.clrMinuteHand = CLR_DARKPINK;
  prefs.usDispMode = DM_TIME | DM_ANALOG;
}

}  // namespace

void FaceTest::SetUp() {
  (void)kLocalClock;
  auto device = std::make_unique<tavro::device::HeadlessDevice>(tavro::Size{2400, 1800}, 3780);
  device_ = device.get();
  tavro::InstallDevice(std::move(device));

  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, kClass, FaceWndProc, 0, 0);
  DefaultPreferences();
  // Colours whose companions are all distinct colours of the sixteen, so
  // that every bevel shows; the default face's light companion is the face
  // colour itself.
  prefs.clrFace = CLR_PALEGRAY;
  prefs.clrTickMarks = CLR_DARKGRAY;
  std::memset(szPrevDate, 0, sizeof szPrevDate);

  ULONG flCreate = 0;
  hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flCreate, kClass, "", 0, 0, 0, &hwndClient_);
  ASSERT_NE(hwndFrame, 0u);
  ASSERT_NE(hwndClient_, 0u);

  hdc = WinOpenWindowDC(hwndClient_);
  SIZEL sizlPage = {200, 200};
  hps = GpiCreatePS(hab, hdc, &sizlPage, PU_ARBITRARY | GPIT_MICRO | GPIA_ASSOC);
  ASSERT_NE(hps, 0u);
  DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 1, &lHorzRes);
  DevQueryCaps(hdc, CAPS_VERTICAL_RESOLUTION, 1, &lVertRes);
  DeriveShades();
  WinShowWindow(hwndFrame, TRUE);
  SizeClient(402, 402);
  SetClock(10, 15, 0);
  SetLast(10, 15, 0);
}

void FaceTest::TearDown() {
  if (hps) GpiDestroyPS(hps);
  if (hwndFrame) WinDestroyWindow(hwndFrame);
  hps = 0;
  hwndFrame = 0;
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

void FaceTest::SizeClient(int cx, int cy) {
  // The frame's border is whatever the window core gives a frame without
  // controls: measure it once and size the frame around the wanted client.
  SWP swp = {};
  WinQueryWindowPos(hwndFrame, &swp);
  RECTL rcl = {};
  WinQueryWindowRect(hwndClient_, &rcl);
  int cxBorder = swp.cx - (rcl.xRight - rcl.xLeft);
  int cyBorder = swp.cy - (rcl.yTop - rcl.yBottom);
  WinSetWindowPos(hwndFrame, 0, 10, 10, (SHORT)(cx + cxBorder), (SHORT)(cy + cyBorder),
                  SWP_SIZE | SWP_MOVE | SWP_SHOW);
  WinQueryWindowRect(hwndClient_, &rcl);
  cxClient_ = rcl.xRight - rcl.xLeft;
  cyClient_ = rcl.yTop - rcl.yBottom;
  ASSERT_EQ(cxClient_, cx);
  ASSERT_EQ(cyClient_, cy);
}

void FaceTest::Minimize() {
  WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  RECTL rcl = {};
  WinQueryWindowRect(hwndClient_, &rcl);
  cxClient_ = rcl.xRight - rcl.xLeft;
  cyClient_ = rcl.yTop - rcl.yBottom;
}

void FaceTest::Restore() {
  WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_RESTORE);
  RECTL rcl = {};
  WinQueryWindowRect(hwndClient_, &rcl);
  cxClient_ = rcl.xRight - rcl.xLeft;
  cyClient_ = rcl.yTop - rcl.yBottom;
}

void FaceTest::SetClock(int h, int m, int s, int day, int month, int year) {
  DATETIME dt = {};
  dt.hours = (UCHAR)h;
  dt.minutes = (UCHAR)m;
  dt.seconds = (UCHAR)s;
  dt.hundredths = 0;  // a whole second ahead before the clock moves on
  dt.day = (UCHAR)day;
  dt.month = (UCHAR)month;
  dt.year = (USHORT)year;
  ASSERT_EQ(DosSetDateTime(&dt), 0);
}

void FaceTest::SetLast(int h, int m, int s) {
  dtLast.hours = HourHandPosition((UCHAR)h, (UCHAR)m);
  dtLast.minutes = (UCHAR)m;
  dtLast.seconds = (UCHAR)s;
}

void FaceTest::Paint() {
  WinInvalidateRect(hwndClient_, nullptr, FALSE);
  WinUpdateWindow(hwndClient_);
}

void FaceTest::Tick() {
  WinPostMsg(hwndClient_, WM_TIMER, MPFROMSHORT(1), 0);
  QMSG qmsg = {};
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
}

Pel FaceTest::PageToPel(double x, double y) const {
  double cx = rclViewport.xRight - rclViewport.xLeft;
  double cy = rclViewport.yTop - rclViewport.yBottom;
  // Device coordinates name pel centres: the pel nearest to the point.
  return {(int)std::lround(rclViewport.xLeft + x * cx / 200.0),
          (int)std::lround(rclViewport.yBottom + y * cy / 200.0)};
}

void FaceTest::FaceToPage(double fx, double fy, int k, double& px, double& py) {
  double theta = k * 6.0 * M_PI / 180.0;
  px = 100.0 + fx * std::cos(theta) + fy * std::sin(theta);
  py = 100.0 - fx * std::sin(theta) + fy * std::cos(theta);
}

std::uint32_t FaceTest::ClientPel(Pel p) const {
  tavro::win::DrawTarget target;
  if (!tavro::win::QueryDrawTarget(hwndClient_, target)) return 0xFF000000u;
  if (p.x < 0 || p.y < 0 || p.x >= target.size.cx || p.y >= target.size.cy) return 0xFF000000u;
  return target.buffer.at(target.origin.x + p.x, target.origin.y + p.y) & 0x00FFFFFF;
}

std::uint32_t FaceTest::PagePel(double x, double y) const { return ClientPel(PageToPel(x, y)); }

std::uint32_t FaceTest::FacePel(double fx, double fy, int k) const {
  double px, py;
  FaceToPage(fx, fy, k, px, py);
  return PagePel(px, py);
}

bool FaceTest::NearPage(double x, double y, std::uint32_t rgb, int radius) const {
  Pel c = PageToPel(x, y);
  for (int dy = -radius; dy <= radius; dy++)
    for (int dx = -radius; dx <= radius; dx++)
      if (ClientPel({c.x + dx, c.y + dy}) == rgb) return true;
  return false;
}

std::vector<std::uint32_t> FaceTest::Snapshot() const {
  std::vector<std::uint32_t> pels;
  pels.reserve((size_t)cxClient_ * cyClient_);
  for (int y = 0; y < cyClient_; y++)
    for (int x = 0; x < cxClient_; x++) pels.push_back(ClientPel({x, y}));
  return pels;
}

void FaceTest::ExpectSameAsFreshPaint(const char* what) {
  std::vector<std::uint32_t> before = Snapshot();
  Paint();
  std::vector<std::uint32_t> painted = Snapshot();
  ASSERT_EQ(before.size(), painted.size());
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < before.size(); i++)
    if (before[i] != painted[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << what << ": first at x " << first % cxClient_ << " y " << first / cxClient_;
}

std::uint32_t FaceTest::Rgb(LONG clr) { return (std::uint32_t)GpiQueryRGBColor(hps, 0, clr) & 0x00FFFFFF; }

bool FaceTest::WritePng(const char* name) const {
  return device_->writePng(tavro::win::NativeOf(hwndClient_), name);
}

}  // namespace facetest
