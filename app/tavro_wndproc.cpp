// The main client window's procedure: routes each message to its handler.
#include "tavro.h"

HDC hdc;
HPS hps;
LONG lHorzRes;
LONG lVertRes;
DATETIME dtLast;
HWND hwndTimeDlg;

MRESULT EXPENTRY TAVROWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      TavroCreate(hwnd);
      TavroDescribeFace(hwnd);
      return 0;

    case WM_SIZE:
      TavroSize(hwnd);
      return 0;

    case WM_COMMAND:
      TavroCommand(hwnd, mp1);
      return 0;

    case WM_PAINT:
      TavroPaint(hwnd);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);

    case WM_TIMER:
      TavroTimer(hwnd);
      TavroDescribeFace(hwnd);
      if (hwndTimeDlg) WinSendMsg(hwndTimeDlg, WM_TIMER, mp1, mp2);
      return 0;

    case WM_QUERYWINDOWPARAMS:
      return TavroQueryWindowParams(hwnd, (PWNDPARAMS)mp1);

    case WM_SAVEAPPLICATION:
      return MRFROMSHORT(TavroSaveApplication(hwndFrame));

    // The frame owns the accelerator table, also while its controls are
    // detached.
    case WM_TRANSLATEACCEL:
      return WinSendMsg(hwndFrame, WM_TRANSLATEACCEL, mp1, mp2);

    // A press anywhere on the face drags the whole frame.
    case WM_BUTTON1DOWN:
      return WinSendMsg(hwndFrame, WM_TRACKFRAME, MPFROM2SHORT(SHORT1FROMMP(mp2) | TF_MOVE, 0), 0);

    case WM_BUTTON1DBLCLK:
      if (prefs.fControlsHidden)
        TavroShowFrameControls(hwndFrame);
      else
        TavroHideFrameControls(hwndFrame);
      return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
