// The auto radio button: a round mark left of its text, filled while it is
// checked. Clicked, it checks itself and clears the other radio buttons of
// its group, then tells its owner (WM_CONTROL BN_CLICKED). A group runs, in
// child order, from a window with WS_GROUP up to the next one.
#include <algorithm>

#include "platform/win/controls/button.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/sysvalues.h"

namespace tavro::win::controls {

namespace {

// 96-dpi pels; a finer display scales them (DisplayPels).
constexpr int kTextGap = 5;   // between the mark and the text
constexpr int kFocusGap = 1;
constexpr int kMinMark = 9, kMaxMark = 15;  // the mark's diameter follows the text within these

bool StartsGroup(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_GROUP) != 0; }

HWND FirstOfGroup(HWND hwnd) {
  HWND first = hwnd;
  while (!StartsGroup(first))
    if (HWND prev = WinQueryWindow(first, QW_PREV, FALSE))
      first = prev;
    else
      break;
  return first;
}

bool IsAutoRadio(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w && w->className == ClassKey(WC_BUTTON) && (w->style & 0x000F) == BS_AUTORADIOBUTTON;
}

// The mark's diameter follows the text's height.
int MarkDiameter(HPS hps) {
  int textHeight = LabelExtent(hps, "Mg").cy;
  return std::clamp(textHeight * 3 / 4, static_cast<int>(DisplayPels(kMinMark)), static_cast<int>(DisplayPels(kMaxMark))) |
         1;
}

}  // namespace

int RadioButtonWidthFor(HPS hps, std::string_view text) {
  return DisplayPels(1) + MarkDiameter(hps) + DisplayPels(kTextGap) + LabelExtent(hps, text).cx +
         DisplayPels(kFocusGap) + 2;
}

void PaintRadioButton(HWND hwnd, HPS hps, const ButtonState& s) {
  Window* w = Lookup(hwnd);
  Rect all = w->bounds();
  look::Fill(hps, all, kControlBackground);
  bool disabled = (w->style & WS_DISABLED) != 0;
  int ring = DisplayPels(1);
  int d = MarkDiameter(hps);
  d = std::min(d, std::max(1, std::min(all.width(), all.height())));
  int x = all.xLeft + ring, y = all.yBottom + (all.height() - d) / 2;
  LONG ink = disabled ? SYSCLR_BUTTONDARK : SYSCLR_WINDOWTEXT;
  Disc(hps, x, y, d, ink);
  Disc(hps, x + ring, y + ring, d - 2 * ring, s.hilited ? SYSCLR_BUTTONMIDDLE : SYSCLR_WINDOW);
  if (s.checked) {
    int dot = std::max(3 * ring, d - 6 * ring);
    int inset = (d - dot) / 2;
    Disc(hps, x + inset, y + inset, dot, ink);
  }
  Rect textArea{x + d + static_cast<int>(DisplayPels(kTextGap)), all.yBottom, all.xRight, all.yTop};
  Rect text = DrawLabel(hps, w->text, textArea, DT_LEFT | DT_VCENTER, disabled, SYSCLR_WINDOWTEXT, kControlBackground);
  if (Desk().focus == hwnd && !text.empty()) {
    int gap = DisplayPels(kFocusGap);
    Rect frame{text.xLeft - gap - 1, text.yBottom - gap, text.xRight + gap + 1, text.yTop + gap};
    FocusFrame(hps, frame.intersect(all));
  }
}

void ClickRadioButton(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return;
  USHORT id = w->id;
  if ((w->style & 0x000F) == BS_AUTORADIOBUTTON) {
    WinSendMsg(hwnd, BM_SETCHECK, MPFROMSHORT(TRUE), MPVOID);
    HWND first = FirstOfGroup(hwnd);
    for (HWND c = first; c; c = WinQueryWindow(c, QW_NEXT, FALSE)) {
      if (c != first && StartsGroup(c)) break;
      if (c != hwnd && IsAutoRadio(c) && WinSendMsg(c, BM_QUERYCHECK, MPVOID, MPVOID))
        WinSendMsg(c, BM_SETCHECK, MPFROMSHORT(FALSE), MPVOID);
    }
  }
  if (HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE))
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
}

}  // namespace tavro::win::controls
