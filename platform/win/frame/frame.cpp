/*
 * Implements the frame window's procedure and the creation of a standard window, that is a frame
 * with its controls and client. The frame is created hidden and its WM_CREATE makes the controls
 * the creation flags ask for; then come the client, the layout and, last, showing and activating.
 * From then on FrameWndProc handles sizing, painting and tracking through helpers and passes
 * commands and WM_CLOSE on to the client. Children are looked up by id at each use, and flags,
 * resource ids and the saved focus live in the frame's FrameState.
 */
#include "platform/win/frame/frame.h"

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/test_support.h"
#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/desktop_ending.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame_controls.h"
#include "platform/win/frame/frame_keys.h"
#include "platform/win/menu/menu_accel.h"
#include "platform/win/menu/menu_session.h"
#include "platform/win/paint.h"
#include "platform/win/positions.h"
#include "platform/win/sysvalues.h"

// Menus live in their own layer, which a test of the window core may link
// without: the frame asks for a menu only when that layer is there.
HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, USHORT idMenu) __attribute__((weak));

namespace tavro::win {

// A child being destroyed is skipped, so a frame whose client is going away behaves as one without
// a client.
HWND FrameChild(HWND frame, USHORT id) {
  Window* f = Lookup(frame);
  if (!f) return 0;
  for (HWND c : f->children)
    if (Window* w = Lookup(c); w && w->id == id && !w->destroying) return c;
  return 0;
}

// The first matching style wins: a frame with both FS_SIZEBORDER and FS_DLGBORDER gets the sizing
// width.
int FrameBorderWidth(ULONG frameStyle) {
  if (frameStyle & FS_SIZEBORDER) return SysValue(SV_CXSIZEBORDER);
  if (frameStyle & FS_DLGBORDER) return SysValue(SV_CXDLGFRAME);
  if (frameStyle & FS_BORDER) return SysValue(SV_CXBORDER);
  return 0;
}

namespace {

ULONG FrameStyleOf(ULONG fcf) {
  ULONG fs = 0;
  if (fcf & FCF_SIZEBORDER) fs |= FS_SIZEBORDER;
  if (fcf & FCF_DLGBORDER) fs |= FS_DLGBORDER;
  if (fcf & FCF_BORDER) fs |= FS_BORDER;
  return fs;
}

// The control starts without a size and gets its place from LayoutFrame. The frame is its owner as
// well as its parent, so ControlFrame still finds the frame after the control has moved to another
// parent.
void CreateControl(HWND frame, PCSZ cls, USHORT id) {
  WinCreateWindow(frame, cls, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, id, nullptr, nullptr);
}

void FrameCreate(HWND frame, const FRAMECDATA* fcd) {
  Window* f = Lookup(frame);
  f->frame = std::make_unique<FrameState>();
  // Without creation data the flags are 0: no border style is added, and no controls, menu or
  // accelerators are made.
  ULONG fcf = fcd ? fcd->flCreateFlags : 0;
  f->frame->createFlags = fcf;
  f->frame->hmod = fcd ? fcd->hmodResources : 0;
  f->frame->idResources = fcd ? fcd->idResources : 0;
  f->style |= FrameStyleOf(fcf);
  if (fcf & FCF_SYSMENU) CreateControl(frame, kSysMenuClass, FID_SYSMENU);
  if (fcf & FCF_TITLEBAR) CreateControl(frame, WC_TITLEBAR, FID_TITLEBAR);
  if (fcf & FCF_MINMAX) CreateControl(frame, kMinMaxClass, FID_MINMAX);
  if ((fcf & FCF_MENU) && WinLoadMenu) WinLoadMenu(frame, f->frame->hmod, f->frame->idResources);
  if (fcf & FCF_ACCELTABLE) LoadFrameAccelerators(frame, f->frame->hmod, f->frame->idResources);
}

void FrameActivate(HWND frame, bool active) {
  Window* f = Lookup(frame);
  if (!f || !f->frame) return;
  Desktop& d = Desk();
  auto within = [frame](HWND h) { return h && (h == frame || IsDescendant(h, frame)); };
  if (active) {
    // The focus goes where WinSetFocus asked, else back where it was, else
    // to the client.
    HWND target = 0;
    if (within(d.focusRequest)) target = d.focusRequest;
    else if (within(f->frame->focusSave) && Lookup(f->frame->focusSave)) target = f->frame->focusSave;
    else if (HWND client = FrameChild(frame, FID_CLIENT)) target = client;
    // For a top-level frame SetActive has already stored it as active before sending WM_ACTIVATE,
    // so this call moves the focus without activating again. A focus already inside the frame
    // stays where it is.
    if (target && !within(d.focus)) SetFocusTo(target);
  } else if (within(d.focus)) {
    // This relies on SetActive sending the deactivation before it takes the focus away; in the
    // other order there would be nothing left to save.
    f->frame->focusSave = d.focus;
  }
  if (HWND title = FrameChild(frame, FID_TITLEBAR)) InvalidateWindow(title, nullptr, false);
}

// The main frame is the one WinCreateStdWindow recorded on the desktop, and closing it ends the
// desktop's run instead. Other frames get WM_CLOSE through the queue, so it is handled after the
// current message has returned.
void PostClose(HWND frame) {
  if (frame == Desk().mainFrame)
    DesktopEnding();
  else
    PostMessage(frame, WM_CLOSE, MPVOID, MPVOID);
}

MRESULT FrameSysCommand(HWND frame, MPARAM mp1, MPARAM mp2) {
  switch (SHORT1FROMMP(mp1)) {
    case SC_MINIMIZE:
      WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE);
      return 0;
    case SC_CLOSE:
      PostClose(frame);
      return 0;
    case SC_MOVE:
      TrackFrame(frame, TF_MOVE);
      return 0;
    case SC_SIZE:
      TrackFrameSize(frame);
      return 0;
    case SC_SYSMENU:
      OpenSystemMenu(frame, false);
      return 0;
    case SC_APPMENU:
      if (HWND bar = FrameChild(frame, FID_MENU)) OpenMenuBar(bar, -1, false);
      return 0;
    default:
      // A command not listed above is offered to the client, whose result is returned.
      if (HWND client = FrameChild(frame, FID_CLIENT)) return SendMessage(client, WM_SYSCOMMAND, mp1, mp2);
      return 0;
  }
}

// Which edges the pointer holds at a point of the sizing border.
ULONG BorderEdges(const Window& f, Point p) {
  int b = FrameBorderWidth(f.style);
  // Near a corner the press takes two edges, over a stretch longer than the border is wide. With a
  // border of 4 and a title bar of 20, corner is 24: in a frame 400 wide and 300 high, a press at
  // (2, 10) gives TF_LEFT and TF_BOTTOM, while one at (2, 100) gives TF_LEFT alone.
  int corner = b + SysValue(SV_CYTITLEBAR);
  ULONG edges = 0;
  int w = f.rect.width(), h = f.rect.height();
  // Coordinates count from the lower left, and width and height lie one past the last pel: in a
  // frame 400 wide with a border of 4, the right border is 396 to 399.
  bool onBorder = p.x < b || p.y < b || p.x >= w - b || p.y >= h - b;
  if (!onBorder) return 0;
  if (p.x < corner) edges |= TF_LEFT;
  if (p.x >= w - corner) edges |= TF_RIGHT;
  if (p.y < corner) edges |= TF_BOTTOM;
  if (p.y >= h - corner) edges |= TF_TOP;
  return edges;
}

MRESULT FrameButtonDown(HWND frame, MPARAM mp1) {
  Window* f = Lookup(frame);
  if (f->parent == HWND_DESKTOP && Desk().active != frame) SetActive(frame);
  // Activation ran window procedures that may have destroyed the frame, so the pointer is fetched
  // again before its style is read.
  if (!(f = Lookup(frame))) return MRFROMSHORT(TRUE);
  if (f->style & WS_MINIMIZED) {
    // An icon follows the pointer; clicked without being moved, it shows
    // its system menu.
    Rect before = f->rect;
    TrackFrame(frame, TF_MOVE);
    // Tracking lasts until the pointer lets go, and the frame may be gone by then.
    Window* after = Lookup(frame);
    if (after && after->rect == before && !(Desk().input.buttons & 1u)) OpenSystemMenu(frame, true);
  } else if ((f->style & FS_SIZEBORDER) && !(f->style & WS_MAXIMIZED)) {
    // A press off the border yields no edges and starts no tracking.
    if (ULONG edges = BorderEdges(*f, PointerPos(mp1))) TrackFrame(frame, edges);
  }
  return MRFROMSHORT(TRUE);
}

}  // namespace

// Messages with a case here are answered without the default procedure, except WM_CLOSE when the
// frame has no client.
MRESULT EXPENTRY FrameWndProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      FrameCreate(hwnd, static_cast<const FRAMECDATA*>(PVOIDFROMMP(mp1)));
      return 0;
    case WM_SIZE:
      LayoutFrame(hwnd);
      return MRFROMSHORT(TRUE);
    case WM_UPDATEFRAME:
      // The menu code hears of the change first, because the layout asks the menu bar how many
      // rows it needs.
      MenuFrameChanged(hwnd);
      LayoutFrame(hwnd);
      return MRFROMSHORT(TRUE);
    case WM_PAINT:
      PaintFrame(hwnd);
      return 0;
    case WM_ADJUSTWINDOWPOS:
      AdjustFramePosition(hwnd, *static_cast<PSWP>(PVOIDFROMMP(mp1)));
      return 0;
    case WM_MINMAXFRAME:
      return MRFROMSHORT(FALSE);
    case WM_TRACKFRAME:
      return MRFROMSHORT(TrackFrame(hwnd, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
    case WM_QUERYTRACKINFO:
      if (auto* ti = static_cast<PTRACKINFO>(PVOIDFROMMP(mp2))) {
        QueryFrameTrackInfo(hwnd, SHORT1FROMMP(mp1), *ti);
        return MRFROMSHORT(TRUE);
      }
      return MRFROMSHORT(FALSE);
    case WM_ACTIVATE:
      FrameActivate(hwnd, SHORT1FROMMP(mp1) != 0);
      return 0;
    case WM_SYSCOMMAND:
      return FrameSysCommand(hwnd, mp1, mp2);
    case WM_COMMAND:
    case WM_HELP:
      // Commands from the menu and the accelerators are the client's.
      if (HWND client = FrameChild(hwnd, FID_CLIENT)) return SendMessage(client, msg, mp1, mp2);
      return 0;
    case WM_TRANSLATEACCEL:
      // The accelerator table is tried first and the built-in keys only when it declines, so a
      // table entry for Alt+F4 takes the place of Close.
      if (QMSG* m = static_cast<QMSG*>(PVOIDFROMMP(mp1)))
        return MRFROMSHORT(TranslateFrameAccel(hwnd, m) || TranslateFrameKeys(hwnd, *m) ? TRUE : FALSE);
      return MRFROMSHORT(FALSE);
    case WM_CLOSE:
      // Whether to close is up to the client: its result is returned and the frame does no default
      // closing of its own.
      if (HWND client = FrameChild(hwnd, FID_CLIENT)) return SendMessage(client, WM_CLOSE, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
      return FrameButtonDown(hwnd, mp1);
    case WM_BUTTON1DBLCLK:
      if (Window* f = Lookup(hwnd); f && (f->style & WS_MINIMIZED))
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
      return MRFROMSHORT(TRUE);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                 PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, USHORT idResources,
                                 PHWND phwndClient) {
  // Cleared first, so each failing return leaves the caller with 0 instead of an old value.
  if (phwndClient) *phwndClient = 0;
  if (detail::ShouldFail("WinCreateStdWindow")) return SetLastError(PMERR_INVALID_PARAMETER), HWND(0);
  if (!CheckQueue() || !FindAny(hwndParent)) return 0;
  std::string clientKey = ClassKey(pszClientClass);
  // Checked before anything is created, so an unknown client class fails without a frame having to
  // be torn down. An empty class name asks for a frame without a client.
  if (!clientKey.empty() && !Desk().classes.find(clientKey)) return SetLastError(PMERR_CLASS_NOT_FOUND), HWND(0);
  ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
  FRAMECDATA fcd{sizeof(FRAMECDATA), fcf, hmod, idResources};
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, HWND_TOP, 0,
                               &fcd, nullptr);
  if (!frame) return 0;
  // Only a frame placed directly on the desktop can become the main one, and a later frame takes
  // the role once the earlier one is gone. It is recorded before the client exists, so the
  // client's WM_CREATE already finds it.
  bool first = !Lookup(Desk().mainFrame) && hwndParent == HWND_DESKTOP;
  if (first) Desk().mainFrame = frame;
  HWND client = 0;
  if (!clientKey.empty()) {
    // The client shows with its frame whatever style it is given.
    client = WinCreateWindow(frame, pszClientClass, nullptr, flStyleClient | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_BOTTOM,
                             FID_CLIENT, nullptr, nullptr);
    if (!client) {
      // Destroying the frame runs further code that can change the last error, so the reason for
      // the failure is taken out first and set again afterwards.
      ERRORID why = TakeLastError();
      WinDestroyWindow(frame);
      SetLastError(why ? why : PMERR_INVALID_PARAMETER);
      return 0;
    }
  }
  if (!Lookup(frame)) return 0;  // the client's creation destroyed it
  LayoutFrame(frame);
  if (fcf & FCF_SHELLPOSITION) {
    Window* f = Lookup(frame);
    // A frame that got a size during creation, for instance from the client's WM_CREATE, keeps it.
    // Otherwise it gets five eighths of the screen each way: on 1024 by 768 that is 640 by 480 at
    // (128, 192), leaving 96 pels above it.
    if (f->rect.empty()) {
      Size s = CurrentDevice()->screenSize();
      WinSetWindowPos(frame, 0, static_cast<SHORT>(s.cx / 8), static_cast<SHORT>(s.cy / 4),
                      static_cast<SHORT>(s.cx * 5 / 8), static_cast<SHORT>(s.cy * 5 / 8), SWP_SIZE | SWP_MOVE);
    }
  }
  if (flStyle & WS_VISIBLE) WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
  // Showing the frame ran window procedures, so the client may be gone; the caller then gets 0,
  // not a dead handle.
  if (phwndClient) *phwndClient = Lookup(client) ? client : 0;
  detail::RecordLifecycle("WinCreateStdWindow", frame, clientKey);
  return frame;
}
