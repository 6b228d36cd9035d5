/*
 * Gives the readout tests a real window on a headless device and a clock they can move. A test
 * sets the time, has the readout painted through the window, then copies the device's pels and
 * compares them with reference text drawn in the same window. The constructor installs the device
 * before it initializes the window manager and creates the window; the destructor takes these down
 * in reverse. Drawing and colour queries each get a presentation space and release it before
 * returning.
 */
#include "readout_fixture.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace digitaltest {
namespace {

// The clock of this process only, never the machine's.
const bool kLocalClock = [] { return setenv("TAVRO_TIME", "2024-03-07T10:15:41", 1) == 0; }();

constexpr PCSZ kClass = "DigitalReadoutTest";

// The client of a digital clock: paints the readout, the rest by default.
MRESULT EXPENTRY DigitalTestWndProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) TavroPaintDigital(hwnd);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

bool SetClock(int hours, int minutes, int seconds, int day, int month, int year) {
  DATETIME dt = {};
  // Without the process-local clock nothing is set, so a failed setenv cannot lead to a change of
  // another clock.
  if (!kLocalClock) return false;
  // Reading first fills the DATETIME fields that are not overwritten below.
  DosGetDateTime(&dt);
  dt.hours = (UCHAR)hours, dt.minutes = (UCHAR)minutes, dt.seconds = (UCHAR)seconds, dt.hundredths = 0;
  dt.day = (UCHAR)day, dt.month = (UCHAR)month, dt.year = (USHORT)year;
  return DosSetDateTime(&dt) == 0;
}

DigitalWindow::DigitalWindow(int cx, int cy) {
  auto device = std::make_unique<tavro::device::HeadlessDevice>();
  // The raw pointer is taken before the move, which leaves the unique_ptr empty; device_ does not
  // own the device.
  device_ = device.get();
  tavro::InstallDevice(std::move(device));
  hab_ = WinInitialize(0);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  WinRegisterClass(hab_, kClass, DigitalTestWndProc, 0, 0);
  hwnd_ = WinCreateWindow(HWND_DESKTOP, kClass, "", WS_VISIBLE, 100, 100, (SHORT)cx, (SHORT)cy, 0, HWND_TOP, 1,
                          nullptr, nullptr);
  std::vector<tavro::device::NativeId> windows = device_->windows();
  // The window just created is taken to be the last one listed; 0 means the device lists none.
  native_ = windows.empty() ? 0 : windows.back();
}

DigitalWindow::~DigitalWindow() {
  WinDestroyWindow(hwnd_);
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
}

void DigitalWindow::resize(int cx, int cy) {
  WinSetWindowPos(hwnd_, 0, 100, 100, (SHORT)cx, (SHORT)cy, SWP_SIZE | SWP_MOVE);
}

RECTL DigitalWindow::client() const {
  RECTL rcl = {};
  WinQueryWindowRect(hwnd_, &rcl);
  return rcl;
}

void DigitalWindow::fill(LONG clr) { fillRect(client(), clr); }

void DigitalWindow::fillRect(RECTL rcl, LONG clr) {
  HPS hpsTest = WinGetPS(hwnd_);
  WinFillRect(hpsTest, &rcl, clr);
  WinReleasePS(hpsTest);
}

std::uint32_t DigitalWindow::rgb(LONG clr) const {
  HPS hpsTest = WinGetPS(hwnd_);
  LONG lRgb = GpiQueryRGBColor(hpsTest, 0, clr);
  WinReleasePS(hpsTest);
  return (std::uint32_t)lRgb;
}

Image DigitalWindow::snap() const {
  Image image;
  tavro::device::PixelBuffer buffer = device_->backing(native_);
  // The image stays 0 by 0 with no pels, so at() must not be called on it.
  if (!buffer.valid()) return image;
  image.cx = buffer.width, image.cy = buffer.height;
  image.pels.resize(static_cast<size_t>(image.cx) * image.cy);
  // Rows are copied singly, at four bytes a pel: 330 pels wide makes 1320 bytes a row.
  for (int y = 0; y < image.cy; y++) std::memcpy(&image.pels[static_cast<size_t>(y) * image.cx], buffer.row(y), image.cx * 4);
  return image;
}

bool DigitalWindow::writePng(const std::string& path) const { return device_->writePng(native_, path); }

void DigitalWindow::drawText(RECTL rcl, const char* pszText, SIZEF sizfxBox) {
  HPS hpsTest = WinGetPS(hwnd_);
  // The character box scales the text in this mode.
  GpiSetCharMode(hpsTest, CM_MODE3);
  GpiSetCharBox(hpsTest, &sizfxBox);
  WinDrawText(hpsTest, (LONG)std::strlen(pszText), const_cast<PCH>(pszText), &rcl, prefs.clrMinuteHand,
              prefs.clrBackground, DT_CENTER | DT_VCENTER);
  WinReleasePS(hpsTest);
}

RECTL DigitalWindow::extent(RECTL rcl, const char* pszText, SIZEF sizfxBox) {
  HPS hpsTest = WinGetPS(hwnd_);
  GpiSetCharMode(hpsTest, CM_MODE3);
  GpiSetCharBox(hpsTest, &sizfxBox);
  // DT_QUERYEXTENT draws nothing and puts the text's bounding box into rcl, a by-value copy; the
  // other flags match drawText so that both place the text alike.
  WinDrawText(hpsTest, (LONG)std::strlen(pszText), const_cast<PCH>(pszText), &rcl, prefs.clrMinuteHand,
              prefs.clrBackground, DT_CENTER | DT_VCENTER | DT_QUERYEXTENT);
  WinReleasePS(hpsTest);
  return rcl;
}

}  // namespace digitaltest
