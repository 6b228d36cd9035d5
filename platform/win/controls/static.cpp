/*
 * Paints a static by the kind in the low bits of its style and answers the few messages whose
 * default would not do. The kind is read from the style again at each message, so a static keeps
 * no state of its own here. Creation does work only for icons, which may need a size.
 */
#include "platform/win/controls/static.h"

#include "platform/win/controls/control_look.h"
#include "platform/win/desktop.h"
#include "platform/win/paint.h"

namespace tavro::win::controls {

namespace {

ULONG KindOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & kStaticKindMask; }

void Paint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  switch (KindOf(hwnd)) {
    case SS_GROUPBOX: PaintGroupBox(hwnd, hps); break;
    case SS_ICON:
    case SS_SYSICON: PaintIcon(hwnd, hps); break;
    case SS_TEXT: PaintStaticText(hwnd, hps); break;
    default: {
      // Kinds without a look of their own show the dialog's grey.
      RECTL all;
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, kControlBackground);
      break;
    }
  }
  WinEndPaint(hps);
}

}  // namespace

MRESULT EXPENTRY StaticProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      if (KindOf(hwnd) == SS_ICON || KindOf(hwnd) == SS_SYSICON) SizeIconStatic(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SETFOCUS:
      // The focus message comes both on gaining and on losing the focus, so one repaint serves to
      // show the mark and to remove it.
      if (KindOf(hwnd) == SS_GROUPBOX) InvalidateWindow(hwnd, nullptr, false);
      return 0;
    case WM_CHAR:
      // The owner's answer is returned as the static's own, so the sender learns whether the key
      // was used.
      return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER, FALSE), WM_CHAR, mp1, mp2);
    case WM_QUERYDLGCODE:
      return MRFROMSHORT(DLGC_STATIC);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win::controls
