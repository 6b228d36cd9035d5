#include "platform/win/sysvalues.h"

#include <unistd.h>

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
}  // namespace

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
    if (m.index == index) return m.value;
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
