// Where the frame puts its children: the sizing border all round, the title
// bar row on top (system menu left, minimize and maximize right, title bar
// between), the menu bar below it in as many rows as its items need at the
// frame's width, the client in the rest. Only controls
// attached to the frame take room. A minimized frame is an icon: the
// controls get no room and the client fills it.
#include <algorithm>

#include "platform/win/desktop.h"
#include "platform/win/frame/frame.h"
#include "platform/win/menu/menu_bar.h"
#include "platform/win/positions.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {
void Place(HWND hwnd, Rect r) {
  if (!hwnd) return;
  r.xRight = std::max(r.xRight, r.xLeft);
  r.yTop = std::max(r.yTop, r.yBottom);
  SWP swp{SWP_MOVE | SWP_SIZE | SWP_NOADJUST,
          static_cast<SHORT>(r.height()),
          static_cast<SHORT>(r.width()),
          static_cast<SHORT>(r.yBottom),
          static_cast<SHORT>(r.xLeft),
          0,
          hwnd};
  SetWindowPosition(swp);
}

int MinMaxButtons(const Window& frame) {
  ULONG fcf = frame.frame ? frame.frame->createFlags : FCF_MINMAX;
  int n = ((fcf & FCF_MINBUTTON) ? 1 : 0) + ((fcf & FCF_MAXBUTTON) ? 1 : 0);
  return n ? n : 2;
}
}  // namespace

void LayoutFrame(HWND frame) {
  Window* f = Lookup(frame);
  if (!f) return;
  HWND sysMenu = FrameChild(frame, FID_SYSMENU);
  HWND titleBar = FrameChild(frame, FID_TITLEBAR);
  HWND minMax = FrameChild(frame, FID_MINMAX);
  HWND menu = FrameChild(frame, FID_MENU);
  HWND client = FrameChild(frame, FID_CLIENT);
  Rect all = f->bounds();

  if (f->style & WS_MINIMIZED) {
    for (HWND control : {sysMenu, titleBar, minMax, menu}) Place(control, Rect{});
    Place(client, all);
    return;
  }

  int b = FrameBorderWidth(f->style);
  Rect inner{b, b, std::max(b, all.xRight - b), std::max(b, all.yTop - b)};
  int top = inner.yTop;
  if (sysMenu || titleBar || minMax) {
    int row = SysValue(SV_CYTITLEBAR);
    int bottom = std::max(inner.yBottom, top - row);
    int left = inner.xLeft, right = inner.xRight;
    if (sysMenu) {
      int w = std::min(row, right - left);
      Place(sysMenu, {left, bottom, left + w, top});
      left += w;
    }
    if (minMax) {
      int w = std::min(MinMaxButtons(*Lookup(frame)) * static_cast<int>(SysValue(SV_CXMINMAXBUTTON)), right - left);
      Place(minMax, {right - w, bottom, right, top});
      right -= w;
    }
    Place(titleBar, {left, bottom, right, top});
    top = bottom;
  }
  if (menu) {
    int rows = MenuBarRows(menu, inner.width());
    int bottom = std::max(inner.yBottom, top - rows * static_cast<int>(SysValue(SV_CYMENU)));
    Place(menu, {inner.xLeft, bottom, inner.xRight, top});
    top = bottom;
  }
  Place(client, {inner.xLeft, inner.yBottom, inner.xRight, top});
}

}  // namespace tavro::win
