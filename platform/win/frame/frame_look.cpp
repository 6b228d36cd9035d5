/*
 * Draws the frame's border and its title-bar buttons out of filled rectangles alone. Every shape
 * ends in Fill, which drops empty rectangles and hands the rest to WinFillRect. Coordinates grow
 * upward, and a rectangle's right and top edges lie just outside it, so its last column is xRight
 * - 1 and its top row yTop - 1. Later fills cover earlier ones, so the order of calls decides
 * which colour a shared pel keeps.
 */
#include "platform/win/frame/frame_look.h"

#include <algorithm>

#include "platform/win/rect_util.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::win::look {

void Fill(HPS hps, const Rect& r, LONG color) {
  if (r.empty()) return;
  RECTL rcl = RectlFromRect(r);
  WinFillRect(hps, &rcl, color);
}

void Outline(HPS hps, const Rect& r, LONG color) {
  Fill(hps, {r.xLeft, r.yTop - 1, r.xRight, r.yTop}, color);
  Fill(hps, {r.xLeft, r.yBottom, r.xRight, r.yBottom + 1}, color);
  Fill(hps, {r.xLeft, r.yBottom, r.xLeft + 1, r.yTop}, color);
  Fill(hps, {r.xRight - 1, r.yBottom, r.xRight, r.yTop}, color);
}

void Bevel(HPS hps, const Rect& r, bool raised) {
  LONG topLeft = raised ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
  LONG bottomRight = raised ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
  // The dark and light strips share no pel: the bottom right colour takes the full bottom row and
  // right column, and the other two stop a pel short of them.
  Fill(hps, {r.xLeft, r.yBottom, r.xRight, r.yBottom + 1}, bottomRight);
  Fill(hps, {r.xRight - 1, r.yBottom, r.xRight, r.yTop}, bottomRight);
  Fill(hps, {r.xLeft, r.yTop - 1, r.xRight - 1, r.yTop}, topLeft);
  Fill(hps, {r.xLeft, r.yBottom + 1, r.xLeft + 1, r.yTop}, topLeft);
}

namespace {

// A triangle of `rows` rows, its point up or down, its base 2 * rows - 1
// pels wide, centred on x; `y` is the row nearest the point.
void Triangle(HPS hps, int cx, int y, int rows, bool up) {
  for (int i = 0; i < rows; ++i) {
    int row = up ? y - i : y + i;
    Fill(hps, {cx - i, row, cx + i + 1, row + 1}, SYSCLR_WINDOWTEXT);
  }
}

void SystemMenuBar(HPS hps, const Rect& face) {
  // The | 1 makes the width odd: a face 18 wide gives 10, then 11.
  int w = std::max(5, face.width() * 3 / 5) | 1;
  int h = std::max(4, face.height() / 4);
  int x = face.xLeft + (face.width() - w) / 2;
  int y = face.yBottom + (face.height() - h) / 2;
  Rect bar{x, y, x + w, y + h};
  Fill(hps, bar.offset(1, -1), SYSCLR_BUTTONDARK);  // its shadow
  Fill(hps, bar, SYSCLR_BUTTONLIGHT);
  Outline(hps, bar, SYSCLR_WINDOWTEXT);
}

void PaintGlyph(HPS hps, const Rect& face, Glyph glyph) {
  int cx = face.xLeft + (face.width() - 1) / 2;
  int cy = face.yBottom + face.height() / 2;
  int rows = std::max(2, std::min(face.width(), face.height()) / 4);
  switch (glyph) {
    case Glyph::SystemMenu:
      SystemMenuBar(hps, face);
      return;
    case Glyph::Minimize:
      // The start row is shifted by half the height to centre the triangle: with cy 10 and 4 rows,
      // the point is at row 8 and the base at row 11.
      Triangle(hps, cx, cy - rows / 2, rows, false);
      return;
    case Glyph::Maximize:
      Triangle(hps, cx, cy + rows / 2, rows, true);
      return;
    case Glyph::Restore: {
      int small = std::max(2, rows - 1);
      // Row cy stays clear between the two: with cy 10 and small 3 they fill rows 13 to 11 and 7
      // to 9.
      Triangle(hps, cx, cy + small, small, true);
      Triangle(hps, cx, cy - small, small, false);
      return;
    }
  }
}

}  // namespace

void PaintButton(HPS hps, const Rect& r, Glyph glyph, bool pressed) {
  if (r.empty()) return;
  Fill(hps, r, SYSCLR_BUTTONMIDDLE);
  Bevel(hps, r, !pressed);
  Rect face{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
  PaintGlyph(hps, pressed ? face.offset(1, -1) : face, glyph);
}

void PaintBorder(HPS hps, Size frame, int width, int corner) {
  int w = frame.cx, h = frame.cy;
  Rect all{0, 0, w, h};
  if (width <= 0 || all.empty()) return;
  Outline(hps, all, SYSCLR_WINDOWFRAME);
  if (width < 3) {
    if (width == 2) Outline(hps, {1, 1, w - 1, h - 1}, SYSCLR_ACTIVEBORDER);
    return;
  }
  Rect band{1, 1, w - 1, h - 1};
  // The inner line is the border's last pel: at width 4 the outline is pel 0, the band pels 1 and
  // 2, and this line pel 3.
  Rect inner{width - 1, width - 1, w - width + 1, h - width + 1};
  for (const Rect& piece : Subtract(band, inner)) Fill(hps, piece, SYSCLR_ACTIVEBORDER);
  Bevel(hps, band, true);
  Outline(hps, inner, SYSCLR_WINDOWFRAME);
  // Below this size the notches of opposite corners would meet or cross; with corner 10 and w 22
  // they stand side by side at 10 and 11.
  if (corner <= 0 || w < 2 * corner + 2 || h < 2 * corner + 2) return;
  // Notches across the band where a corner's zone ends.
  int depth = width - 1;
  for (int x : {corner, w - corner - 1}) {
    Fill(hps, {x, 1, x + 1, depth}, SYSCLR_WINDOWFRAME);
    Fill(hps, {x, h - depth, x + 1, h - 1}, SYSCLR_WINDOWFRAME);
  }
  for (int y : {corner, h - corner - 1}) {
    Fill(hps, {1, y, depth, y + 1}, SYSCLR_WINDOWFRAME);
    Fill(hps, {w - depth, y, w - 1, y + 1}, SYSCLR_WINDOWFRAME);
  }
}

}  // namespace tavro::win::look
