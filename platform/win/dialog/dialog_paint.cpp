#include <vector>

#include "platform/win/class_registry.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/rect_util.h"
#include "pm/gpi.h"

namespace tavro::win {

namespace {

bool IsGroupBox(const Window* w) {
  return w->className == ClassKey(WC_STATIC) && (w->style & controls::kStaticKindMask) == SS_GROUPBOX;
}

}  // namespace

// The dialog's face shows wherever no control covers it; the controls
// paint themselves. A group box draws only its frame and caption and leaves
// its inside to the dialog, so the face shows through it too.
void PaintDialog(HWND dlg) {
  RECTL rclUpdate;
  HPS hps = WinBeginPaint(dlg, 0, &rclUpdate);
  if (!hps) return;
  Window* d = Lookup(dlg);
  std::vector<Rect> pieces{RectFromRectl(rclUpdate).intersect(d->bounds())};
  for (HWND c : d->children)
    if (Window* cw = Lookup(c); cw && cw->visibleFlag() && !IsGroupBox(cw)) pieces = Subtract(pieces, cw->rect);
  for (const Rect& piece : pieces) look::Fill(hps, piece, SYSCLR_DIALOGBACKGROUND);
  if (!(d->style & WS_MINIMIZED)) look::PaintBorder(hps, d->size(), FrameBorderWidth(d->style), 0);
  WinEndPaint(hps);
}

}  // namespace tavro::win
