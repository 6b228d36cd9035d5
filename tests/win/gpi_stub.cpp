// Until the graphics engine lands: presentation spaces that draw nothing.
#include "platform/gpi/gpi_internal.h"
#include "pm/pm.h"

namespace tavro::gpi {
HPS AcquireCachePS(HWND) { return 0x7000; }
void ReleaseCachePS(HPS) {}
HPS BeginWindowPaint(HWND, HPS hps, const Region&) { return hps ? hps : 0x7001; }
void EndWindowPaint(HPS) {}
void ForgetWindow(HWND) {}
}  // namespace tavro::gpi
BOOL APIENTRY WinFillRect(HPS, PRECTL, LONG) { return TRUE; }
LONG APIENTRY WinDrawText(HPS, LONG, PCH, PRECTL, LONG, LONG, ULONG) { return 0; }
