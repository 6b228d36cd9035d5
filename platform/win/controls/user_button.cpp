// The user button: its owner draws it. At every paint and at every change
// of its state the owner gets WM_CONTROL BN_PAINT with a USERBUTTON record
// (the button, a presentation space on it, the new and the old state);
// clicked, it sends WM_CONTROL BN_CLICKED. It keeps a check for owners that
// show one (BM_SETCHECK, BM_QUERYCHECK).
#include "platform/win/controls/button.h"
#include "platform/win/desktop.h"

namespace tavro::win::controls {

USHORT UserButtonDrawState(HWND hwnd, const ButtonState& s) {
  USHORT state = 0;
  if (s.hilited) state |= BDS_HILITED;
  if (!WinIsWindowEnabled(hwnd)) state |= BDS_DISABLED;
  if (s.defaultEmphasis) state |= BDS_DEFAULT;
  return state;
}

void SendUserButtonPaint(HWND hwnd, HPS hps, USHORT fsState, USHORT fsStateOld) {
  Window* w = Lookup(hwnd);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
  if (!w || !owner) return;
  bool own = hps == 0;
  if (own) hps = WinGetPS(hwnd);
  if (!hps) return;
  USERBUTTON ub{hwnd, hps, fsState, fsStateOld};
  WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(w->id, BN_PAINT), MPFROMP(&ub));
  if (own) WinReleasePS(hps);
}

void ClickUserButton(HWND hwnd) {
  Window* w = Lookup(hwnd);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
  if (w && owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(w->id, BN_CLICKED), MPFROMHWND(hwnd));
}

}  // namespace tavro::win::controls
