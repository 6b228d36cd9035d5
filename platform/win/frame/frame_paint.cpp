// The frame paints its border and whatever part of it no child covers: its
// children paint themselves, and the frame never paints over them.
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/rect_util.h"
#include "platform/win/sysvalues.h"
#include "pm/gpi.h"

namespace tavro::win {

void PaintFrame(HWND frame) {
  RECTL rclUpdate;
  HPS hps = WinBeginPaint(frame, 0, &rclUpdate);
  if (!hps) return;
  Window* f = Lookup(frame);
  std::vector<Rect> pieces{RectFromRectl(rclUpdate).intersect(f->bounds())};
  for (HWND c : f->children)
    if (Window* cw = Lookup(c); cw && cw->visibleFlag()) pieces = Subtract(pieces, cw->rect);
  for (const Rect& piece : pieces) look::Fill(hps, piece, SYSCLR_ACTIVEBORDER);
  // The border lies outside the children; an icon is all client.
  if (!(f->style & WS_MINIMIZED)) {
    int b = FrameBorderWidth(f->style);
    int corner = (f->style & FS_SIZEBORDER) ? b + SysValue(SV_CYTITLEBAR) : 0;
    look::PaintBorder(hps, f->size(), b, corner);
  }
  WinEndPaint(hps);
}

}  // namespace tavro::win
