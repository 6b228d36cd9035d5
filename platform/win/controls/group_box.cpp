// The group box: a one-pel frame with its caption set into the top edge.
// It leaves its inside alone, so what its parent draws there (and the
// controls in it) shows through. With the focus, a dotted frame rings the
// caption.
#include "platform/win/controls/control_look.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame_look.h"

namespace tavro::win::controls {

namespace {

constexpr int kCaptionIndent = 6;  // from the frame's left edge to the caption's gap
constexpr int kCaptionPad = 2;     // gap on each side of the caption text

}  // namespace

int GroupBoxWidthFor(HPS hps, std::string_view caption) {
  // The caption's gap, indented alike from both edges.
  return 2 * kCaptionIndent + 2 * kCaptionPad + LabelExtent(hps, caption).cx;
}

void PaintGroupBox(HWND hwnd, HPS hps) {
  Window* w = Lookup(hwnd);
  Rect all = w->bounds();
  if (all.empty()) return;
  int textHeight = LabelExtent(hps, "Mg").cy;
  Size caption = LabelExtent(hps, w->text);
  int lineY = w->text.empty() ? all.yTop - 1 : std::max(all.yBottom, all.yTop - (textHeight + 1) / 2);
  look::Outline(hps, {all.xLeft, all.yBottom, all.xRight, lineY + 1}, SYSCLR_WINDOWFRAME);
  if (w->text.empty()) return;
  Rect gap{all.xLeft + kCaptionIndent, std::max(all.yBottom, all.yTop - textHeight),
           std::min(all.xRight - 1, all.xLeft + kCaptionIndent + caption.cx + 2 * kCaptionPad), all.yTop};
  look::Fill(hps, gap, kControlBackground);
  bool disabled = (w->style & WS_DISABLED) != 0;
  Rect text{gap.xLeft + kCaptionPad, gap.yBottom, gap.xRight - kCaptionPad, gap.yTop};
  DrawLabel(hps, w->text, text, DT_LEFT | DT_VCENTER, disabled, SYSCLR_WINDOWTEXT, kControlBackground);
  if (Desk().focus == hwnd) FocusFrame(hps, gap);
}

}  // namespace tavro::win::controls
