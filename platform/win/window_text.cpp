// Window texts: a frame's title (shown by its title bar and by the native
// window), a control's label.
#include <algorithm>

#include "platform/a11y/a11y.h"
#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/base/utf8.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/paint.h"

using namespace tavro;
using namespace tavro::win;

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  w->text = pszText ? pszText : "";
  a11y::Notify(hwnd, a11y::Change::Text);
  if (w->native) CurrentDevice()->setTitle(w->native, TitleText(w->text));
  // The system's classes ("#n") show their text; a program's own window
  // draws what it likes, and a new text is no reason to repaint it (the
  // face's text changes every minute).
  if (w->className.starts_with('#')) InvalidateWindow(hwnd, nullptr, false);
  // A frame's title bar shows the frame's text.
  for (HWND c : w->children)
    if (Window* cw = Lookup(c); cw && cw->id == FID_TITLEBAR) InvalidateWindow(c, nullptr, false);
  return TRUE;
}

// Asked of the window, as a program's procedure may say more than it
// stored (the face answers with the second its text leaves out).
SHORT APIENTRY WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  if (!pchBuffer || cchBufferMax <= 0) return SetLastError(PMERR_INVALID_PARAMETER), 0;
  WNDPARAMS wp{WPM_TEXT, static_cast<USHORT>(cchBufferMax), pchBuffer};
  pchBuffer[0] = 0;
  if (SHORT1FROMMR(SendMessage(hwnd, WM_QUERYWINDOWPARAMS, &wp, MPVOID)) && FindWindow(hwnd))
    return static_cast<SHORT>(std::min<int>(wp.cchText, cchBufferMax - 1));
  if (!(w = FindWindow(hwnd))) return 0;
  return static_cast<SHORT>(CopyUtf8Prefix(w->text, pchBuffer, static_cast<std::size_t>(cchBufferMax)));
}

USHORT APIENTRY WinQueryCp(HMQ) { return kCodePageUtf8; }

SHORT APIENTRY WinQueryWindowTextLength(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  WNDPARAMS wp{WPM_CCHTEXT, 0, nullptr};
  if (SHORT1FROMMR(SendMessage(hwnd, WM_QUERYWINDOWPARAMS, &wp, MPVOID)))
    return static_cast<SHORT>(std::min<int>(wp.cchText, 0x7FFF));
  w = FindWindow(hwnd);
  return w ? static_cast<SHORT>(std::min<std::size_t>(w->text.size(), 0x7FFF)) : 0;
}
