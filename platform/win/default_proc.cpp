// What a window does with a message its procedure leaves to the platform.
#include <algorithm>

#include "platform/base/utf8.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/paint.h"

using namespace tavro;
using namespace tavro::win;

MRESULT APIENTRY WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  Window* w = FindAny(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_PAINT:
      // Nothing to draw: what needed it counts as repainted.
      ClearUpdate(hwnd, false);
      return 0;
    case WM_CLOSE:
      PostMessage(hwnd, WM_QUIT, MPVOID, MPVOID);
      return 0;
    case WM_QUERYWINDOWPARAMS: {
      // The text WinSetWindowText stored, cut where a character ends.
      auto* pwp = static_cast<PWNDPARAMS>(mp1);
      if (!pwp) return MRFROMSHORT(FALSE);
      if (pwp->fsStatus & WPM_TEXT) {
        if (!pwp->pszText || pwp->cchText == 0) return MRFROMSHORT(FALSE);
        pwp->cchText = static_cast<USHORT>(CopyUtf8Prefix(w->text, pwp->pszText, pwp->cchText));
        return MRFROMSHORT(TRUE);
      }
      if (pwp->fsStatus & WPM_CCHTEXT) {
        pwp->cchText = static_cast<USHORT>(std::min<std::size_t>(w->text.size(), 0x7FFF));
        return MRFROMSHORT(TRUE);
      }
      return MRFROMSHORT(FALSE);
    }
    case WM_TRANSLATEACCEL:
      // Up the tree to the frame, whose accelerator table decides.
      if (w->parent && !IsRoot(w->parent)) return SendMessage(w->parent, msg, mp1, mp2);
      return MRFROMSHORT(FALSE);
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: {
      // A click brings the window's frame to the front.
      HWND top = TopLevelOf(hwnd);
      if (Window* t = Lookup(top); t && t->parent == HWND_DESKTOP && Desk().active != top) SetActive(top);
      return MRFROMSHORT(FALSE);
    }
    default:
      return 0;
  }
}
