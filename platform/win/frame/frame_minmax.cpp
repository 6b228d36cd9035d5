// Minimized, maximized and normal frames. The frame sees every SWP record
// meant for it in WM_ADJUSTWINDOWPOS and turns SWP_MINIMIZE, SWP_MAXIMIZE and
// SWP_RESTORE into the rectangle of that state: the icon (at the given place,
// else where it was last, else at the desktop's lower-left corner), the whole
// desktop, or the rectangle kept from before. A frame minimized while
// maximized is restored maximized, and keeps its normal rectangle for the
// restore after that. The frame hears of the change
// in WM_MINMAXFRAME first, and its state is set before the new size reaches
// the frame and the client, so a client asking the frame's position in its
// WM_SIZE already finds SWP_MINIMIZE or SWP_MAXIMIZE.
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/frame/frame.h"
#include "platform/win/paint.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {
constexpr ULONG kStateBits = WS_MINIMIZED | WS_MAXIMIZED;

void SetRect(SWP& swp, const Rect& r) {
  swp.x = static_cast<SHORT>(r.xLeft);
  swp.y = static_cast<SHORT>(r.yBottom);
  swp.cx = static_cast<SHORT>(r.width());
  swp.cy = static_cast<SHORT>(r.height());
  swp.fs |= SWP_MOVE | SWP_SIZE;
}

Rect ScreenRect() {
  Size s = CurrentDevice()->screenSize();
  return {0, 0, s.cx, s.cy};
}

// Where a restored frame goes when it never had a normal rectangle.
Rect FallbackRestore() {
  Size s = CurrentDevice()->screenSize();
  return Rect::fromOriginSize(s.cx / 8, s.cy / 4, s.cx / 2, s.cy / 2);
}

void EnterState(HWND frame, SWP& swp, ULONG state, const Rect& r) {
  SetRect(swp, r);
  SendMessage(frame, WM_MINMAXFRAME, MPFROMP(&swp), MPVOID);
  Window* f = Lookup(frame);
  if (!f) return;
  f->style = (f->style & ~kStateBits) | state;
  if (r.width() == f->rect.width() && r.height() == f->rect.height()) {
    // No WM_SIZE will come to lay the frame out for its new state.
    LayoutFrame(frame);
    InvalidateWindow(frame, nullptr, true);
  }
}
}  // namespace

void AdjustFramePosition(HWND frame, SWP& swp) {
  Window* f = Lookup(frame);
  if (!f || !f->frame) return;
  FrameState& st = *f->frame;
  bool minimized = f->style & WS_MINIMIZED;
  bool maximized = f->style & WS_MAXIMIZED;
  USHORT fs = swp.fs;

  if (fs & SWP_MINIMIZE) {
    if (minimized) {
      if (fs & SWP_MOVE) st.iconPos = {swp.x, swp.y};
      swp.fs &= ~SWP_SIZE;  // an icon keeps its size
      return;
    }
    if (!maximized) st.restoreRect = f->rect;
    st.restoreMaximized = maximized;
    if (fs & SWP_MOVE) {
      st.iconPos = {swp.x, swp.y};
      st.iconPlaced = true;
    } else if (!st.iconPlaced) {
      st.iconPos = {0, 0};
      st.iconPlaced = true;
    }
    EnterState(frame, swp, WS_MINIMIZED,
               Rect::fromOriginSize(st.iconPos.x, st.iconPos.y, SysValue(SV_CXICON), SysValue(SV_CYICON)));
    return;
  }
  if (fs & SWP_MAXIMIZE) {
    if (maximized) return;
    if (!minimized) st.restoreRect = f->rect;
    st.restoreMaximized = false;
    EnterState(frame, swp, WS_MAXIMIZED, ScreenRect());
    return;
  }
  if (fs & SWP_RESTORE) {
    if (!minimized && !maximized) return;
    bool toMaximized = minimized && st.restoreMaximized && !(fs & (SWP_MOVE | SWP_SIZE));
    st.restoreMaximized = false;
    if (toMaximized) {
      EnterState(frame, swp, WS_MAXIMIZED, ScreenRect());
      return;
    }
    Rect r = st.restoreRect.empty() ? FallbackRestore() : st.restoreRect;
    if (fs & SWP_MOVE) r = Rect::fromOriginSize(swp.x, swp.y, r.width(), r.height());
    if (fs & SWP_SIZE) r = Rect::fromOriginSize(r.xLeft, r.yBottom, swp.cx, swp.cy);
    EnterState(frame, swp, 0, r);
    return;
  }
  if (minimized) {
    // Placing an icon moves it; a size given meanwhile is the size to
    // restore to.
    if (fs & SWP_SIZE) {
      st.restoreRect = Rect::fromOriginSize(st.restoreRect.xLeft, st.restoreRect.yBottom, swp.cx, swp.cy);
      swp.fs &= ~SWP_SIZE;
    }
    if (fs & SWP_MOVE) st.iconPos = {swp.x, swp.y};
  }
}

}  // namespace tavro::win
