/*
 * Measures and draws labels through WinDrawText and builds the focus frame, discs and triangles
 * from filled rectangles. Measuring and drawing treat the mnemonic marker alike, so an extent
 * matches what appears. Rectangles leave out their right and top edges, and y grows upwards.
 */
#include "platform/win/controls/control_look.h"

#include <cmath>
#include <string>

#include "platform/base/case_fold.h"
#include "platform/win/frame/frame_look.h"

namespace tavro::win::controls {

namespace {

// WinDrawText takes a non-const pointer. The length goes with it, as a string_view need not end in
// a zero.
PCH Chars(std::string_view text) { return const_cast<PCH>(text.data()); }

}  // namespace

Size LabelExtent(HPS hps, std::string_view text) {
  if (text.empty()) return {};
  // A box large enough that the measurement is not limited by it.
  RECTL extent{0, 0, 0x7FFF, 0x7FFF};
  WinDrawText(hps, static_cast<LONG>(text.size()), Chars(text), &extent, 0, 0,
              DT_LEFT | DT_BOTTOM | DT_QUERYEXTENT | DT_MNEMONIC);
  return {static_cast<int>(extent.xRight - extent.xLeft), static_cast<int>(extent.yTop - extent.yBottom)};
}

Rect DrawLabel(HPS hps, std::string_view text, const Rect& r, ULONG align, bool disabled, LONG fore, LONG back) {
  if (text.empty() || r.empty()) return {};
  RECTL rcl{r.xLeft, r.yBottom, r.xRight, r.yTop};
  // A label too wide to fit keeps its beginning in view.
  if ((align & (DT_CENTER | DT_RIGHT)) && LabelExtent(hps, text).cx > r.width()) align &= ~(DT_CENTER | DT_RIGHT);
  ULONG flags = align | DT_MNEMONIC | (disabled ? DT_HALFTONE : 0);
  RECTL covered = rcl;
  // The first call only measures, replacing `covered` with the text's rectangle; the second draws.
  WinDrawText(hps, static_cast<LONG>(text.size()), Chars(text), &covered, fore, back, flags | DT_QUERYEXTENT);
  WinDrawText(hps, static_cast<LONG>(text.size()), Chars(text), &rcl, fore, back, flags);
  Rect c{static_cast<int>(covered.xLeft), static_cast<int>(covered.yBottom), static_cast<int>(covered.xRight),
         static_cast<int>(covered.yTop)};
  return c.intersect(r);
}

void FocusFrame(HPS hps, const Rect& r) {
  if (r.empty()) return;
  auto dot = [&](int x, int y) { look::Fill(hps, {x, y, x + 1, y + 1}, SYSCLR_WINDOWTEXT); };
  // A rectangle 5 pels wide from x = 0 gets dots at 0, 2 and 4 along its bottom and top.
  for (int x = r.xLeft; x < r.xRight; x += 2) {
    dot(x, r.yBottom);
    dot(x, r.yTop - 1);
  }
  for (int y = r.yBottom; y < r.yTop; y += 2) {
    dot(r.xLeft, y);
    dot(r.xRight - 1, y);
  }
}

void Disc(HPS hps, int x, int y, int diameter, LONG color) {
  if (diameter <= 0) return;
  double radius = diameter / 2.0;
  for (int row = 0; row < diameter; ++row) {
    // Each row is as wide as the circle at the row's middle. Diameter 4 gives rows of 2, 4, 4 and
    // 2 pels.
    double dy = row + 0.5 - radius;
    double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
    int from = static_cast<int>(std::lround(radius - half));
    int to = static_cast<int>(std::lround(radius + half));
    if (to > from) look::Fill(hps, {x + from, y + row, x + to, y + row + 1}, color);
  }
}

void Triangle(HPS hps, int cx, int y, int rows, bool up, LONG color) {
  for (int i = 0; i < rows; ++i) {
    int row = up ? y - i : y + i;
    // Row i is 2 * i + 1 pels wide, so three rows are 1, 3 and 5 wide, going down from the point
    // when `up` is set.
    look::Fill(hps, {cx - i, row, cx + i + 1, row + 1}, color);
  }
}

bool MnemonicMatches(std::string_view text, USHORT ch) { return IsMnemonicKey(MnemonicOf(text), ch); }

}  // namespace tavro::win::controls
