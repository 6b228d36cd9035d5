#include "platform/win/sysvalues.h"

#include <unistd.h>

#include <cmath>

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "pm/win.h"

namespace tavro::win {

namespace {
struct Metric {
  SHORT index;
  LONG value;
};
constexpr Metric kMetrics[] = {
    {SV_SWAPBUTTON, 0},     {SV_DBLCLKTIME, 500},     {SV_CXDBLCLK, 4},         {SV_CYDBLCLK, 4},
    {SV_CXSIZEBORDER, 4},   {SV_CYSIZEBORDER, 4},     {SV_ALARM, 1},            {SV_CXMINMAXBUTTON, 20},
    {SV_CYMINMAXBUTTON, 20}, {SV_CYMENU, 20},         {SV_CYTITLEBAR, 20},      {SV_CXICON, 64},
    {SV_CYICON, 64},        {SV_CXBORDER, 1},         {SV_CYBORDER, 1},         {SV_CXDLGFRAME, 3},
    {SV_CYDLGFRAME, 3},
};

// The metrics above are for a 96-dpi screen; a finer one scales them by
// its resolution in quarter steps (192 dpi: twice the size), never below
// their 96-dpi size, so that frame controls and menus keep their size on
// the desk. The system font follows the resolution by itself.
bool Scales(SHORT index) {
  switch (index) {
    case SV_CXSIZEBORDER: case SV_CYSIZEBORDER: case SV_CXMINMAXBUTTON: case SV_CYMINMAXBUTTON:
    case SV_CYMENU: case SV_CYTITLEBAR: case SV_CXBORDER: case SV_CYBORDER: case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: case SV_CXDBLCLK: case SV_CYDBLCLK:
      return true;
    default:
      return false;
  }
}

LONG Scaled(LONG value, const device::Device* dev) {
  int pelsPerMetre = dev ? dev->verticalResolution() : 0;
  if (pelsPerMetre <= 0) return value;
  constexpr double kPelsPerMetreAt96 = 96 / 0.0254;
  long quarters = std::lround(4 * pelsPerMetre / kPelsPerMetreAt96);
  if (quarters <= 4) return value;
  return static_cast<LONG>((value * quarters + 2) / 4);
}
}  // namespace

LONG DisplayPels(LONG pelsAt96) { return Scaled(pelsAt96, CurrentDevice()); }

LONG SysValue(SHORT index) {
  device::Device* dev = CurrentDevice();
  switch (index) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN:
      return dev ? dev->screenSize().cx : 0;
    case SV_CYSCREEN:
      return dev ? dev->screenSize().cy : 0;
    case SV_CYFULLSCREEN:
      return dev ? dev->screenSize().cy - SysValue(SV_CYTITLEBAR) : 0;
    default:
      break;
  }
  for (const Metric& m : kMetrics)
    if (m.index == index) return Scales(index) ? Scaled(m.value, dev) : m.value;
  return 0;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, SHORT iSysValue) {
  if (hwndDesktop != HWND_DESKTOP && hwndDesktop != 0) return SetLastError(PMERR_INVALID_HWND), 0;
  if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES) return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), 0;
  return SysValue(iSysValue);
}

BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) {
  if (!FindAny(hwnd)) return FALSE;
  if (ppid) *ppid = static_cast<PID>(getpid());
  if (ptid) *ptid = 1;  // one thread
  return TRUE;
}
