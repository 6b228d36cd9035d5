// WinAlarm: the device's short warning tone where there is audio (the
// headless device counts them). Every kind of alarm sounds the same tone.
#include "platform/base/error.h"
#include "platform/platform.h"
#include "pm/win.h"

BOOL APIENTRY WinAlarm(HWND hwndDesktop, USHORT rgfType) {
  if (hwndDesktop != HWND_DESKTOP) {
    tavro::SetLastError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (rgfType != WA_WARNING && rgfType != WA_NOTE && rgfType != WA_ERROR) {
    tavro::SetLastError(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  if (tavro::device::Device* desktop = tavro::CurrentDevice()) desktop->beep();
  return TRUE;
}
