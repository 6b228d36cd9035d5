// The graphics engine's side of the window core's painting calls.
#include "platform/gpi/gpi_internal.h"

#include "platform/gpi/graphics.h"

namespace tavro::gpi {

HPS AcquireCachePS(HWND hwnd) { return Graphics::Get().acquireCache(hwnd); }
void ReleaseCachePS(HPS hps) { Graphics::Get().releaseCache(hps); }
HPS BeginWindowPaint(HWND hwnd, HPS hps, const Region& update) { return Graphics::Get().beginPaint(hwnd, hps, update); }
void EndWindowPaint(HPS hps) { Graphics::Get().endPaint(hps); }
void ForgetWindow(HWND hwnd) { Graphics::Get().forgetWindow(hwnd); }
void ForgetDesktop() { Graphics::Get().clear(); }

}  // namespace tavro::gpi
