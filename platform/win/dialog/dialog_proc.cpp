// WinDefDlgProc: what a dialog does with the messages its procedure leaves
// to the platform. Commands end the dialog with their id; closing it is
// Cancel; the rest is the frame's.
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dispatch.h"
#include "platform/win/frame/frame.h"

using namespace tavro;
using namespace tavro::win;

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  Window* w = FindWindow(hwndDlg);
  if (!w) return 0;
  DialogState* state = DialogOf(hwndDlg);
  PFNWP base = state && state->frameProc ? state->frameProc : w->frame ? FrameWndProc : WinDefWindowProc;
  switch (msg) {
    case WM_INITDLG:
      return MRFROMSHORT(FALSE);
    case WM_COMMAND:
      WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
      return 0;
    case WM_CLOSE:
      // The window manager's close, Alt+F4 and the system menu's Close.
      PostMessage(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return 0;
    case WM_HELP:
    case WM_CONTROL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MATCHMNEMONIC:
    case WM_QUERYDLGCODE:
      return 0;
    case WM_CHAR:
      if (state && DialogKey(hwndDlg, mp1, mp2)) return MRFROMSHORT(TRUE);
      return base(hwndDlg, msg, mp1, mp2);
    case WM_PAINT:
      if (!state) return base(hwndDlg, msg, mp1, mp2);
      PaintDialog(hwndDlg);
      return 0;
    default:
      return base(hwndDlg, msg, mp1, mp2);
  }
}
