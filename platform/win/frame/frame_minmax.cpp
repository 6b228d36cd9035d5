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
#include <algorithm>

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

// Where a maximized frame goes: where the desktop holds it when that made
// it maximized, else the whole monitor that holds most of it (a window
// manager then fits it to its work area).
Rect MaximizedRect(const Window& f) {
  if (f.nativeState == device::WindowState::Maximized && !f.nativeRect.empty()) return f.nativeRect;
  const Rect& normal = f.frame && !f.frame->restoreRect.empty() ? f.frame->restoreRect : f.rect;
  return device::MonitorHolding(CurrentDevice()->monitors(), normal);
}

bool OnSomeMonitor(const Rect& r) {
  for (const Rect& m : CurrentDevice()->monitors())
    if (!m.intersect(r).empty()) return true;
  return false;
}

// The rectangle moved (not resized) so that as much of it as fits lies on
// the primary monitor, its top left first.
Rect OntoPrimary(const Rect& r) {
  Rect m = CurrentDevice()->monitors().front();
  int x = std::max(m.xLeft, std::min(r.xLeft, m.xRight - r.width()));
  int top = std::min(m.yTop, std::max(r.yTop, m.yBottom + r.height()));
  return Rect::fromOriginSize(x, top - r.height(), r.width(), r.height());
}

// A frame entering a state before it ever showed (a record restored
// maximized or minimized) restores to the normal place of its last run.
void TakeSavedNormalPlace(HWND frame, Window& f) {
  if (f.style & WS_VISIBLE) return;
  Rect saved = SavedNormalPlace(frame);
  if (saved.empty()) return;
  f.frame->restoreRect = OnSomeMonitor(saved) ? saved : OntoPrimary(saved);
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
    if (!maximized) st.restoreRect = f->rect, TakeSavedNormalPlace(frame, *f);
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
    if (!minimized) st.restoreRect = f->rect, TakeSavedNormalPlace(frame, *f);
    st.restoreMaximized = false;
    EnterState(frame, swp, WS_MAXIMIZED, MaximizedRect(*f));
    return;
  }
  if (fs & SWP_RESTORE) {
    if (!minimized && !maximized) return;
    bool toMaximized = minimized && st.restoreMaximized && !(fs & (SWP_MOVE | SWP_SIZE));
    st.restoreMaximized = false;
    if (toMaximized) {
      EnterState(frame, swp, WS_MAXIMIZED, MaximizedRect(*f));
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

void FollowDesktopState(HWND frame, device::WindowState state, const Rect& now, const Rect& normal) {
  Window* f = Lookup(frame);
  if (!f || !f->frame) return;
  bool minimized = f->style & WS_MINIMIZED;
  bool maximized = f->style & WS_MAXIMIZED;
  switch (state) {
    case device::WindowState::Minimized:
      if (!minimized) WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
      return;
    case device::WindowState::Normal:
      if (minimized) {
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE);
      } else if (maximized) {
        f->nativeState = state;  // the desktop has it so already
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
      }
      return;
    case device::WindowState::Maximized:
      if (maximized || minimized) return;
      f->nativeState = state;
      f->nativeRect = now;
      WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
      if (Window* still = Lookup(frame); still && still->frame && !normal.empty()) still->frame->restoreRect = normal;
      return;
  }
}

void KeepFrameOnMonitors(HWND frame) {
  Window* f = Lookup(frame);
  if (!f || !f->frame || f->parent != HWND_DESKTOP) return;
  FrameState& st = *f->frame;
  bool normalOff = !st.restoreRect.empty() && !OnSomeMonitor(st.restoreRect);
  if (normalOff) st.restoreRect = OntoPrimary(st.restoreRect);
  if (f->style & WS_MAXIMIZED) {
    if (!OnSomeMonitor(f->rect) || normalOff) {
      // Maximized anew where its normal place now is.
      WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
      WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    }
    return;
  }
  if (OnSomeMonitor(f->rect)) return;
  Rect r = OntoPrimary(f->rect);
  WinSetWindowPos(frame, 0, static_cast<SHORT>(r.xLeft), static_cast<SHORT>(r.yBottom), 0, 0, SWP_MOVE);
}

}  // namespace tavro::win
