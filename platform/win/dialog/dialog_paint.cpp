#include <vector>

#include "platform/win/controls/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/paint.h"
#include "platform/win/rect_util.h"
#include "pm/gpi.h"

namespace tavro::win {

// The dialog's face shows wherever no control covers it, and inside the
// controls that leave their inside alone (group boxes); those then draw
// their outline again on top. The other controls paint themselves.
void PaintDialog(HWND dlg) {
  RECTL rclUpdate;
  HPS hps = WinBeginPaint(dlg, 0, &rclUpdate);
  if (!hps) return;
  Window* d = Lookup(dlg);
  Rect update = RectFromRectl(rclUpdate).intersect(d->bounds());
  std::vector<Rect> pieces{update};
  std::vector<HWND> seeThrough;
  for (HWND c : d->children) {
    Window* cw = Lookup(c);
    if (!cw || !cw->visibleFlag()) continue;
    if (LeavesItsInsideToItsParent(c))
      seeThrough.push_back(c);
    else
      pieces = Subtract(pieces, cw->rect);
  }
  for (const Rect& piece : pieces) look::Fill(hps, piece, SYSCLR_DIALOGBACKGROUND);
  for (HWND c : seeThrough) {
    Window* cw = Lookup(c);
    Rect over = update.intersect(cw->rect);
    if (over.empty()) continue;
    Rect inChild = over.offset(-cw->rect.xLeft, -cw->rect.yBottom);
    InvalidateWindow(c, &inChild, false);
  }
  if (!(d->style & WS_MINIMIZED)) look::PaintBorder(hps, d->size(), FrameBorderWidth(d->style), 0);
  WinEndPaint(hps);
}

}  // namespace tavro::win
