// The push button: a grey raised face in a black outline with its corners
// cut, the text centred on it. The default button's outline is two pels
// thick; pressed, the face sinks and the text moves a pel down and right.
// Its command goes to the owner when it is let go (WM_HELP for BS_HELP).
#include "platform/win/controls/button.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/sysvalues.h"

namespace tavro::win::controls {

namespace {

constexpr int kFocusGap = 2;  // between the text and the dotted focus frame

Rect Inset(const Rect& r, int by) { return {r.xLeft + by, r.yBottom + by, r.xRight - by, r.yTop - by}; }

void CutCorners(HPS hps, const Rect& r) {
  for (Point p : {Point{r.xLeft, r.yBottom}, Point{r.xRight - 1, r.yBottom}, Point{r.xLeft, r.yTop - 1},
                  Point{r.xRight - 1, r.yTop - 1}})
    look::Fill(hps, {p.x, p.y, p.x + 1, p.y + 1}, kControlBackground);
}

// Raised: a light line at the top and left, a two-pel shadow at the bottom
// and right. Sunken: one dark line at the top and left.
void Face(HPS hps, const Rect& face, bool pressed) {
  look::Fill(hps, face, SYSCLR_BUTTONMIDDLE);
  if (pressed) {
    look::Fill(hps, {face.xLeft, face.yTop - 1, face.xRight, face.yTop}, SYSCLR_BUTTONDARK);
    look::Fill(hps, {face.xLeft, face.yBottom, face.xLeft + 1, face.yTop}, SYSCLR_BUTTONDARK);
    return;
  }
  look::Fill(hps, {face.xLeft, face.yBottom, face.xRight, face.yBottom + 2}, SYSCLR_BUTTONDARK);
  look::Fill(hps, {face.xRight - 2, face.yBottom, face.xRight, face.yTop}, SYSCLR_BUTTONDARK);
  look::Fill(hps, {face.xLeft, face.yTop - 1, face.xRight - 2, face.yTop}, SYSCLR_BUTTONLIGHT);
  look::Fill(hps, {face.xLeft, face.yBottom + 2, face.xLeft + 1, face.yTop}, SYSCLR_BUTTONLIGHT);
}

}  // namespace

void PaintPushButton(HWND hwnd, HPS hps, const ButtonState& s) {
  Window* w = Lookup(hwnd);
  Rect all = w->bounds();
  look::Fill(hps, all, kControlBackground);
  if (all.width() < 4 || all.height() < 4) return;
  int border = s.defaultEmphasis ? 2 : 1;
  look::Outline(hps, all, SYSCLR_WINDOWFRAME);
  if (border == 2) look::Outline(hps, Inset(all, 1), SYSCLR_WINDOWFRAME);
  CutCorners(hps, all);
  Rect face = Inset(all, border);
  Face(hps, face, s.hilited);
  bool disabled = (w->style & WS_DISABLED) != 0;
  Rect textArea = s.hilited ? face.offset(1, -1) : Rect{face.xLeft, face.yBottom + 1, face.xRight - 1, face.yTop};
  Rect text = DrawLabel(hps, w->text, Inset(textArea, 1), DT_CENTER | DT_VCENTER, disabled, SYSCLR_WINDOWTEXT,
                        SYSCLR_BUTTONMIDDLE);
  if (Desk().focus == hwnd && !text.empty()) {
    Rect frame{text.xLeft - kFocusGap, text.yBottom - kFocusGap + 1, text.xRight + kFocusGap,
               text.yTop + kFocusGap - 1};
    FocusFrame(hps, frame.intersect(Inset(face, 1)));
  }
}

int PushButtonWidthFor(HPS hps, std::string_view text) {
  // The default outline, the face's edges, the focus frame and its gap on
  // each side, and a pel of air beyond it.
  constexpr int kEachSide = 2 + 1 + kFocusGap + 1 + 2;
  return LabelExtent(hps, text).cx + 2 * DisplayPels(kEachSide) + 1;
}

void ClickPushButton(HWND hwnd, bool byPointer) {
  Window* w = Lookup(hwnd);
  if (!w) return;
  USHORT msg = (w->style & BS_HELP) ? WM_HELP : WM_COMMAND;
  if (HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE))
    WinPostMsg(owner, msg, MPFROMSHORT(w->id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
}

}  // namespace tavro::win::controls
