#include <vector>

#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/paint.h"
#include "platform/win/rect_util.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

// A group box draws only its frame and caption: its inside is the dialog's.
bool IsGroupBox(const Window& w) {
  return w.className == ClassKey(WC_STATIC) && (w.style & 0x000F) == SS_GROUPBOX;
}

}  // namespace

// The dialog's face shows wherever no control covers it, and inside group
// boxes; the controls paint themselves.
void PaintDialog(HWND dlg) {
  RECTL rclUpdate;
  HPS hps = WinBeginPaint(dlg, 0, &rclUpdate);
  if (!hps) return;
  Window* d = Lookup(dlg);
  std::vector<Rect> pieces{RectFromRectl(rclUpdate).intersect(d->bounds())};
  for (HWND c : d->children)
    if (Window* cw = Lookup(c); cw && cw->visibleFlag() && !IsGroupBox(*cw)) pieces = Subtract(pieces, cw->rect);
  for (const Rect& piece : pieces) look::Fill(hps, piece, SYSCLR_DIALOGBACKGROUND);
  // Where the face went over a group box, the box draws its frame and caption
  // again; children paint after their parent.
  for (HWND c : d->children) {
    Window* cw = Lookup(c);
    if (!cw || !cw->visibleFlag() || !IsGroupBox(*cw)) continue;
    for (const Rect& piece : pieces) {
      Rect over = piece.intersect(cw->rect).offset(-cw->rect.xLeft, -cw->rect.yBottom);
      if (!over.empty()) InvalidateWindow(c, &over, false);
    }
  }
  if (!(d->style & WS_MINIMIZED)) look::PaintBorder(hps, d->size(), FrameBorderWidth(d->style), 0);
  WinEndPaint(hps);
}

}  // namespace tavro::win
