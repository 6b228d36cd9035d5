// The frame paints its border and whatever part of it no child covers: its
// children paint themselves, and the frame never paints over them.
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/frame.h"
#include "platform/win/rect_util.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {
void Fill(HPS hps, const std::vector<Rect>& pieces, const Rect& area, LONG color) {
  for (const Rect& p : pieces) {
    Rect r = p.intersect(area);
    if (r.empty()) continue;
    RECTL rcl = RectlFromRect(r);
    WinFillRect(hps, &rcl, color);
  }
}
}  // namespace

void PaintFrame(HWND frame) {
  RECTL rclUpdate;
  HPS hps = WinBeginPaint(frame, 0, &rclUpdate);
  if (!hps) return;
  Window* f = Lookup(frame);
  std::vector<Rect> pieces{RectFromRectl(rclUpdate).intersect(f->bounds())};
  for (HWND c : f->children)
    if (Window* cw = Lookup(c); cw && cw->visibleFlag()) pieces = Subtract(pieces, cw->rect);

  bool active = Desk().active == frame;
  Fill(hps, pieces, f->bounds(), active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER);
  int b = FrameBorderWidth(f->style);
  if (b > 0) {
    // A dark line round the outside, and one round the inside of a border
    // wide enough to show it.
    int w = f->rect.width(), h = f->rect.height();
    std::vector<Rect> lines{{0, 0, w, 1}, {0, h - 1, w, h}, {0, 0, 1, h}, {w - 1, 0, w, h}};
    if (b >= 3)
      for (Rect r : {Rect{b - 1, b - 1, w - b + 1, b}, Rect{b - 1, h - b, w - b + 1, h - b + 1},
                     Rect{b - 1, b - 1, b, h - b + 1}, Rect{w - b, b - 1, w - b + 1, h - b + 1}})
        lines.push_back(r);
    for (const Rect& line : lines) Fill(hps, pieces, line, SYSCLR_WINDOWFRAME);
  }
  WinEndPaint(hps);
}

}  // namespace tavro::win
