/*
 * Runs menu mode around one session record that the desktop owns. Start collects the frame's menus
 * as a list of entries and takes the focus and the capture; the input messages then reach
 * MenuSessionInput, which turns them into changes of the selected entry, the pulldown and the
 * highlight. A choice is copied out, the session is ended, and the command is posted after that,
 * so the owner meets it with the menus closed. Ending can happen inside nearly any step, so code
 * that goes on afterwards must hold its own reference to the record.
 */
#include "platform/win/menu_session.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame.h"
#include "platform/win/frame_controls.h"
#include "platform/win/menu_bar.h"
#include "platform/win/menu_pulldown.h"
#include "platform/win/paint.h"
#include "platform/win/sysvalues.h"
#include "platform/win/system_menu.h"

namespace tavro::win {

// One top-level choice of the session: the system menu, or one item of the
// menu bar.
struct MenuEntry {
  HWND anchor = 0;  // the system menu button or the menu bar
  int item = 0;     // the bar item (0 for the system menu)
  bool system = false;
};

struct MenuSession {
  HWND frame = 0;
  HWND holder = 0;       // has the focus and the capture
  HWND focusBefore = 0;  // gets the focus back at the end
  // Filled once at the start: the system menu first, if the frame has one, then the bar items
  // without separators. An index here is therefore not a bar item's number.
  std::vector<MenuEntry> entries;
  // Stays -1 until the first Select.
  int current = -1;      // the selected entry
  // 0 while none is open; the layout and the highlight have meaning only while it is set.
  HWND pulldown = 0;     // the open pulldown's window
  PulldownLayout layout;
  int highlighted = -1;  // in the pulldown
  // Built when the session starts, so its enabled items reflect the frame as it was then.
  MenuModel systemMenu;
  bool buttonHeld = false;  // a press in the menus not let go yet
  // Cleared by the next press, whatever that press hits.
  bool openedByPress = false;
  std::uint64_t pressTime = 0;  // the press that opened the menus
  Point pressPos;
};

namespace {

// A borrowed pointer: it dangles once the session ends, unless a caller holds a shared reference.
MenuSession* Current() { return Desk().menuSession.get(); }

bool Choosable(const MenuItem& item) {
  return !item.isSeparator() && !item.isDisabled() && !(item.style & MIS_STATIC);
}

bool HasMnemonic(const MenuItem& item, UCHAR ch) {
  if (item.isSeparator()) return false;
  MenuText t = SplitMenuText(item.text);
  if (t.mnemonic < 0) return false;
  // Folds the letters A to Z only: 'N' (78) becomes 78 - 65 + 97 = 110, the same as 'n'. Other
  // characters must match exactly.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return lower(static_cast<unsigned char>(t.label[t.mnemonic])) == lower(ch);
}

const MenuItem* TopItem(const MenuSession& s, const MenuEntry& e) {
  // The pointer returned leads into the session's own system menu or the bar's model, so it must
  // not be used after either is gone.
  const MenuModel* model = e.system ? &s.systemMenu : QueryMenuModel(e.anchor);
  return model ? model->at(e.item) : nullptr;
}

std::span<const MenuItem> PulldownItems(const MenuSession& s) {
  if (s.current < 0) return {};
  const MenuItem* top = TopItem(s, s.entries[s.current]);
  // A view of the item's submenu, not a copy; empty when nothing is selected or the bar has lost
  // its model.
  return top ? std::span<const MenuItem>(top->submenu) : std::span<const MenuItem>();
}

Rect DesktopRectOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return {};
  Point o = DesktopOrigin(hwnd);
  return w->bounds().offset(o.x, o.y);
}

bool IsMinimized(HWND frame) {
  Window* f = Lookup(frame);
  return f && (f->style & WS_MINIMIZED);
}

// Where each entry lies on the desktop: the system menu button (the icon of
// a minimized frame), the bar items as the bar lays them out.
std::vector<Rect> EntryRects(const MenuSession& s) {
  // One rectangle for each entry in the same order; an entry whose bar or place cannot be found
  // keeps an empty one.
  std::vector<Rect> rects(s.entries.size());
  std::vector<Rect> bar;
  HWND barWindow = 0;
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const MenuEntry& e = s.entries[i];
    if (e.system) {
      rects[i] = DesktopRectOf(IsMinimized(s.frame) ? s.frame : e.anchor);
      continue;
    }
    const MenuModel* model = QueryMenuModel(e.anchor);
    if (!model || !Lookup(e.anchor)) continue;
    // The bar is measured once and the layout reused for its following items, since measuring
    // needs a presentation space and the text widths.
    if (barWindow != e.anchor) {
      barWindow = e.anchor;
      HPS hps = WinGetPS(e.anchor);
      bar = LayoutMenuBar(hps, *model, Lookup(e.anchor)->bounds());
      WinReleasePS(hps);
    }
    if (e.item < static_cast<int>(bar.size())) {
      Point o = DesktopOrigin(e.anchor);
      rects[i] = bar[e.item].offset(o.x, o.y);
    }
  }
  return rects;
}

void InvalidateAnchors(const MenuSession& s) {
  // Both are repainted whichever entry changed, as the selection may have moved from one to the
  // other.
  for (USHORT id : {FID_SYSMENU, FID_MENU})
    if (HWND h = FrameChild(s.frame, id)) InvalidateWindow(h, nullptr, false);
}

// The next choosable item from `from` in direction `dir`, wrapping round;
// from -1 the first (dir 1) or the last (dir -1). -1 when none is.
int Step(std::span<const MenuItem> items, int from, int dir) {
  int n = static_cast<int>(items.size());
  // Starts just outside the list so that the first step lands on an end: with 5 items, going up
  // from -1 begins at 5 and tries 4 first.
  if (from < 0) from = dir > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    // Wraps in both directions: with 5 items, down from 4 gives 5 % 5 = 0. The last round comes
    // back to the starting item, so a sole choosable item yields itself.
    int i = ((from + dir * k) % n + n) % n;
    if (Choosable(items[i])) return i;
  }
  return -1;
}

void SetHighlight(MenuSession& s, int item) {
  // Pointer moves within one item end here and cost no repaint.
  if (item == s.highlighted) return;
  s.highlighted = item;
  if (s.pulldown) InvalidateWindow(s.pulldown, nullptr, false);
}

void ClosePulldown(MenuSession& s) {
  HWND p = s.pulldown;
  // The record is cleared before the window is destroyed, so messages sent during the destruction
  // no longer find it to be the session's pulldown. The highlight goes too; callers that need it
  // must read it earlier.
  s.pulldown = 0;
  s.highlighted = -1;
  s.layout = {};
  if (p && Lookup(p)) WinDestroyWindow(p);
}

// Below the anchor, or above it where there is no room below; a minimized
// frame's menu goes above its icon first. Kept on the screen sideways.
Rect PlacePulldown(const Rect& anchor, Size size, bool aboveFirst) {
  Size screen = CurrentDevice()->screenSize();
  // The inner maximum keeps the clamp's bounds in order when the pulldown is wider than the
  // screen. On a screen 1024 wide, a pulldown of 200 at 900 is moved to 824.
  int x = std::clamp(anchor.xLeft, 0, std::max(0, screen.cx - size.cx));
  // Heights count upward from the bottom of the screen. For a pulldown 200 high on a screen of
  // 768, an anchor from 700 to 720 puts it at 500, just below; one from 100 to 120 has no room
  // below and puts it at 120, on top of the anchor.
  bool fitsBelow = anchor.yBottom - size.cy >= 0;
  bool fitsAbove = anchor.yTop + size.cy <= screen.cy;
  bool above = aboveFirst ? fitsAbove || !fitsBelow : !fitsBelow && fitsAbove;
  // When it fits neither way, a bar item's pulldown rests on the bottom edge of the screen.
  int y = above ? anchor.yTop : std::max(0, anchor.yBottom - size.cy);
  return Rect::fromOriginSize(x, y, size.cx, size.cy);
}

void OpenPulldown(MenuSession& s, bool highlightFirst) {
  // An entry must be selected. Any early return below leaves no pulldown open, which callers
  // detect by the handle being 0.
  ClosePulldown(s);
  const MenuEntry& e = s.entries[s.current];
  const MenuItem* top = TopItem(s, e);
  if (!top || !top->hasSubmenu() || top->isDisabled() || top->submenu.empty()) return;
  Rect anchor = EntryRects(s)[s.current];
  HPS hps = WinGetPS(s.frame);
  PulldownLayout layout = LayoutPulldown(hps, top->submenu, e.system ? 0 : anchor.width());
  WinReleasePS(hps);
  Rect r = PlacePulldown(anchor, layout.size, e.system && IsMinimized(s.frame));
  HWND p = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, static_cast<SHORT>(r.xLeft),
                           static_cast<SHORT>(r.yBottom), static_cast<SHORT>(r.width()),
                           static_cast<SHORT>(r.height()), s.holder, HWND_TOP, 0, nullptr, nullptr);
  if (!p) return;
  // The window is still hidden here. The record must be complete before it is shown, because
  // painting takes the items, the layout and the highlight from the session.
  s.pulldown = p;
  s.layout = std::move(layout);
  s.highlighted = highlightFirst ? Step(top->submenu, -1, 1) : -1;
  WinShowWindow(p, TRUE);
}

void Select(MenuSession& s, int index, bool open, bool highlightFirst) {
  // Selecting the current entry again leaves an open pulldown and its highlight as they are.
  if (index != s.current) {
    ClosePulldown(s);
    s.current = index;
    InvalidateAnchors(s);
  }
  if (open && !s.pulldown) OpenPulldown(s, highlightFirst);
}

// Whether every menu of the session is still attached to its frame.
bool StillAttached(const MenuSession& s) {
  // The handles are compared with what the frame has now, so a menu that was replaced counts as
  // detached just like one that was removed.
  for (const MenuEntry& e : s.entries)
    if (FrameChild(s.frame, e.system ? FID_SYSMENU : FID_MENU) != e.anchor) return false;
  return true;
}

// Takes the focus and the capture for a new session on the frame; the menu
// it starts in holds them.
std::shared_ptr<MenuSession> Start(HWND frame, bool inBar) {
  // Done first, so that an earlier session returns the focus before this one notes who has it.
  EndMenuSession();
  Window* f = Lookup(frame);
  if (!f || !f->frame) return nullptr;
  HWND bar = FrameChild(frame, FID_MENU);
  HWND sys = FrameChild(frame, FID_SYSMENU);
  // The system menu button stands in when there is no bar, and the bar when there is no button. A
  // frame with neither cannot enter menu mode.
  HWND holder = inBar && bar ? bar : sys ? sys : bar;
  if (!holder) return nullptr;
  auto s = std::make_shared<MenuSession>();
  s->frame = frame;
  s->holder = holder;
  HWND focus = Desk().focus;
  // A focus outside this frame is not remembered; the client window gets it at the end instead.
  s->focusBefore = focus && IsDescendant(focus, frame) ? focus : FrameChild(frame, FID_CLIENT);
  if (sys) {
    s->systemMenu = SystemMenuFor(frame);
    s->entries.push_back({sys, 0, true});
  }
  // A minimized frame offers its system menu alone.
  if (const MenuModel* model = bar && !IsMinimized(frame) ? QueryMenuModel(bar) : nullptr) {
    auto items = model->items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!items[i].isSeparator()) s->entries.push_back({bar, static_cast<int>(i), false});
  }
  if (s->entries.empty()) return nullptr;
  // Installed before the focus moves, since the messages that the move causes may look for the
  // session or end it.
  Desk().menuSession = s;
  SetFocusTo(holder);
  if (Desk().menuSession != s) return nullptr;  // the focus change ended it
  SetCaptureTo(holder);
  const InputState& in = Desk().input;
  s->buttonHeld = (in.buttons & 1u) != 0;
  // Whatever press came last, even for a session begun from the keyboard; openedByPress decides
  // whether it counts.
  s->pressTime = in.lastClickTime;
  s->pressPos = in.lastClickPos;
  return s;
}

int EntryIndex(const MenuSession& s, HWND anchor, int item) {
  for (std::size_t i = 0; i < s.entries.size(); ++i)
    if (s.entries[i].anchor == anchor && (item < 0 || s.entries[i].item == item)) return static_cast<int>(i);
  return -1;
}

void Choose(MenuSession& s, const MenuItem& item, bool system, bool byPointer) {
  // All that is needed from the item and the session is taken before the session ends.
  USHORT id = item.id;
  USHORT style = item.style;
  HWND frame = s.frame;
  HWND owner = frame;
  if (!system)
    if (Window* bar = Lookup(s.entries[s.current].anchor); bar && Lookup(bar->owner)) owner = bar->owner;
  EndMenuSession();
  // The system command style wins when an item has the help style as well.
  USHORT msg = (style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (style & MIS_HELP) ? WM_HELP : WM_COMMAND;
  // Posted rather than sent, so the owner handles it after the present input message is finished.
  PostMessage(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, byPointer ? TRUE : FALSE));
}

// Enter, or a release over the selected bar item: a bar item without a
// pulldown is chosen itself.
bool ChooseBarItem(MenuSession& s, bool byPointer) {
  const MenuEntry& e = s.entries[s.current];
  const MenuItem* top = TopItem(s, e);
  if (!top || top->hasSubmenu() || !Choosable(*top)) return false;
  // Copied because the original lives in a model that may not outlast the end of the session.
  MenuItem chosen = *top;
  Choose(s, chosen, e.system, byPointer);
  return true;
}

void ChooseHighlighted(MenuSession& s, bool byPointer) {
  auto items = PulldownItems(s);
  // The items are fetched again and the index checked, because the menu may have changed since the
  // highlight was set.
  if (s.highlighted < 0 || s.highlighted >= static_cast<int>(items.size())) return;
  MenuItem chosen = items[s.highlighted];
  if (Choosable(chosen)) Choose(s, chosen, s.entries[s.current].system, byPointer);
}

// A second press on the system menu soon after the one that opened it: a
// double click, which restores a minimized frame and closes any other.
void AnchorDoubleClick(MenuSession& s) {
  HWND frame = s.frame;
  USHORT command = IsMinimized(frame) ? SC_RESTORE : SC_CLOSE;
  // The caller's reference keeps the record alive through this; the frame is used from its copy.
  EndMenuSession();
  SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

bool SoonAfterOpeningPress(const MenuSession& s, Point p) {
  if (!s.openedByPress) return false;
  std::uint64_t now = Desk().input.lastClickTime;
  // The press must also lie near the first one. With a limit of 4 across, a press 4 away still
  // pairs and one 5 away starts anew.
  return now >= s.pressTime && now - s.pressTime <= static_cast<std::uint64_t>(SysValue(SV_DBLCLKTIME)) &&
         std::abs(p.x - s.pressPos.x) <= SysValue(SV_CXDBLCLK) && std::abs(p.y - s.pressPos.y) <= SysValue(SV_CYDBLCLK);
}

enum class HitKind { None, Entry, Pulldown };
struct Hit {
  HitKind kind = HitKind::None;
  int index = -1;  // the entry, or the pulldown item (-1 between items)
};

Hit HitTest(const MenuSession& s, Point p) {
  if (s.pulldown) {
    // The pulldown is a window of its own, so its items are found relative to its lower left
    // corner, while the entries are compared in desktop coordinates.
    Rect r = DesktopRectOf(s.pulldown);
    if (r.contains(p)) return {HitKind::Pulldown, PulldownItemAt(s.layout, {p.x - r.xLeft, p.y - r.yBottom})};
  }
  std::vector<Rect> rects = EntryRects(s);
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(p)) return {HitKind::Entry, static_cast<int>(i)};
  return {};
}

int ChoosableAt(const MenuSession& s, int item) {
  auto items = PulldownItems(s);
  // Takes -1 from a hit between items, and an index past the end, without reading the list.
  return item >= 0 && item < static_cast<int>(items.size()) && Choosable(items[item]) ? item : -1;
}

void ButtonDown(MenuSession& s, Point p, bool doubleClick) {
  bool again = doubleClick || SoonAfterOpeningPress(s, p);
  s.openedByPress = false;
  s.buttonHeld = true;
  Hit hit = HitTest(s, p);
  switch (hit.kind) {
    case HitKind::Entry:
      // Only the system menu has a double click; on a bar item the second press falls through and
      // closes the pulldown.
      if (hit.index == s.current && again && s.entries[hit.index].system) return AnchorDoubleClick(s);
      if (hit.index == s.current && s.pulldown) return EndMenuSession();  // a press on the open item closes it
      return Select(s, hit.index, true, false);
    case HitKind::Pulldown:
      // Pressing on a separator or a disabled item clears the highlight and keeps the menus open.
      return SetHighlight(s, ChoosableAt(s, hit.index));
    case HitKind::None:
      return EndMenuSession();  // a press outside the menus ends them
  }
}

void ButtonUp(MenuSession& s, Point p) {
  bool wasHeld = s.buttonHeld;
  s.buttonHeld = false;
  Hit hit = HitTest(s, p);
  switch (hit.kind) {
    case HitKind::Pulldown:
      if (ChoosableAt(s, hit.index) >= 0) {
        // Set without a repaint, as choosing closes the pulldown at once.
        s.highlighted = hit.index;
        ChooseHighlighted(s, true);
      }
      return;
    case HitKind::Entry:
      if (hit.index == s.current) ChooseBarItem(s, true);
      return;
    case HitKind::None:
      // A session opened by a press starts with the button held, so press, drag away and release
      // in one motion cancels it.
      if (wasHeld) EndMenuSession();  // dragged out of the menus and let go
      return;
  }
}

void PointerMove(MenuSession& s, Point p) {
  Hit hit = HitTest(s, p);
  if (hit.kind == HitKind::Pulldown)
    SetHighlight(s, ChoosableAt(s, hit.index));
  else if (hit.kind == HitKind::Entry && hit.index != s.current && (s.pulldown || s.buttonHeld))
    Select(s, hit.index, true, false);
  else if (s.buttonHeld)
    SetHighlight(s, -1);
}

MRESULT Pointer(MenuSession& s, USHORT msg, Point p) {
  switch (msg) {
    case WM_MOUSEMOVE:
      PointerMove(s, p);
      break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      ButtonDown(s, p, msg == WM_BUTTON1DBLCLK);
      break;
    case WM_BUTTON1UP:
      ButtonUp(s, p);
      break;
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
      // Over the menus the other buttons do nothing.
      if (HitTest(s, p).kind == HitKind::None) EndMenuSession();
      break;
    default:
      break;
  }
  return MRFROMSHORT(TRUE);
}

void Move(MenuSession& s, int dir) {
  int n = static_cast<int>(s.entries.size());
  bool open = s.pulldown != 0;
  // With a single entry the index does not change, and an open pulldown simply stays.
  Select(s, ((s.current + dir) % n + n) % n, open, true);
}

void UpDown(MenuSession& s, int dir) {
  if (s.pulldown) {
    // Nothing changes when no item is choosable.
    if (int next = Step(PulldownItems(s), s.highlighted, dir); next >= 0) SetHighlight(s, next);
    return;
  }
  OpenPulldown(s, false);
  if (s.pulldown) SetHighlight(s, Step(PulldownItems(s), -1, dir));
}

void Enter(MenuSession& s) {
  if (s.pulldown) return ChooseHighlighted(s, false);
  if (!ChooseBarItem(s, false)) OpenPulldown(s, true);
}

void Mnemonic(MenuSession& s, UCHAR ch) {
  if (s.pulldown) {
    auto items = PulldownItems(s);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!HasMnemonic(items[i], ch) || !Choosable(items[i])) continue;
      s.highlighted = static_cast<int>(i);
      return ChooseHighlighted(s, false);
    }
    return;
  }
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const MenuItem* top = TopItem(s, s.entries[i]);
    if (!top || !HasMnemonic(*top, ch)) continue;
    Select(s, static_cast<int>(i), true, true);
    // Chooses a bar item that has no pulldown; for one that has, the pulldown opened by the line
    // above stays.
    ChooseBarItem(s, false);
    return;
  }
}

MRESULT Key(MenuSession& s, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  UCHAR ch = static_cast<UCHAR>(SHORT1FROMMP(mp2) & 0xFF);
  if (flags & KC_KEYUP) {
    if ((flags & KC_LONEKEY) && vk == VK_ALT) EndMenuSession();  // Alt alone leaves the menus
    return MRFROMSHORT(TRUE);
  }
  if (flags & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_ESC:
        if (!s.pulldown) return EndMenuSession(), MRFROMSHORT(TRUE);
        // The entry stays selected, so the arrows and Enter go on from it and a second Esc leaves
        // the menus.
        ClosePulldown(s);
        InvalidateAnchors(s);
        return MRFROMSHORT(TRUE);
      case VK_F10:
        return EndMenuSession(), MRFROMSHORT(TRUE);
      case VK_LEFT:
      case VK_RIGHT:
        return Move(s, vk == VK_RIGHT ? 1 : -1), MRFROMSHORT(TRUE);
      case VK_UP:
      case VK_DOWN:
        return UpDown(s, vk == VK_DOWN ? 1 : -1), MRFROMSHORT(TRUE);
      case VK_NEWLINE:
      case VK_ENTER:
        return Enter(s), MRFROMSHORT(TRUE);
      case VK_SPACE:
        if ((flags & KC_ALT) && s.entries[0].system) Select(s, 0, true, true);
        return MRFROMSHORT(TRUE);
      default:
        break;
    }
  }
  if ((flags & KC_CHAR) && ch > ' ') Mnemonic(s, ch);
  return MRFROMSHORT(TRUE);
}

void PaintOpenPulldown(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  // The paint is begun and ended even if the window is no longer the session's pulldown, which
  // clears its update region and stops the paint messages.
  if (MenuSession* s = Current(); s && s->pulldown == hwnd)
    PaintPulldown(hps, PulldownItems(*s), s->layout, s->highlighted);
  WinEndPaint(hps);
}

}  // namespace

void OpenSystemMenu(HWND frame, bool byPointer) {
  std::shared_ptr<MenuSession> s = Start(frame, false);
  // A frame without a system menu button may still start a session on its bar; it is ended again
  // here.
  if (!s || !s->entries[0].system) return EndMenuSession();
  s->openedByPress = byPointer;
  // From the keyboard the first choosable item is highlighted; by pointer the highlight waits for
  // the pointer.
  Select(*s, 0, true, !byPointer);
}

void OpenMenuBar(HWND menuBar, int item, bool byPointer) {
  HWND frame = ControlFrame(menuBar);
  if (!frame || FrameChild(frame, FID_MENU) != menuBar) return;
  std::shared_ptr<MenuSession> s = Start(frame, true);
  if (!s) return;
  int index = EntryIndex(*s, menuBar, item);
  // Reached for a separator, or for a bar with no items to select.
  if (index < 0) return EndMenuSession();
  s->openedByPress = byPointer;
  Select(*s, index, item >= 0, !byPointer);
  // A mnemonic chooses an item without a pulldown straight away; by pointer that waits for the
  // release.
  if (item >= 0 && !byPointer) ChooseBarItem(*s, false);
}

void EndMenuSession() {
  // Taken off the desktop first, so that a nested call caused by the focus or window messages
  // below finds no session and returns. The local reference keeps the record usable to the end.
  std::shared_ptr<MenuSession> s = std::move(Desk().menuSession);
  Desk().menuSession.reset();
  if (!s) return;
  ClosePulldown(*s);
  // Left alone if another window has taken the capture meanwhile.
  if (Desk().capture == s->holder) SetCaptureTo(0);
  // The keyboard goes back where it was, unless it has gone elsewhere.
  Desktop& d = Desk();
  // The last case is a frame that is active while no window has the focus.
  bool ours = d.focus == s->holder || d.focus == s->frame || (d.focus == 0 && d.active == s->frame);
  // 0 when that window has been destroyed or moved out of the desktop; the frame itself then gets
  // the focus.
  HWND back = Lookup(s->focusBefore) && !IsUnderObject(s->focusBefore) ? s->focusBefore : 0;
  if (ours && Lookup(s->frame)) SetFocusTo(back ? back : s->frame);
  // A frame deactivated meanwhile must not give the menus the focus back
  // when it is activated again.
  if (Window* f = Lookup(s->frame); f && f->frame && f->frame->focusSave == s->holder) f->frame->focusSave = back;
  InvalidateAnchors(*s);
}

bool MenuSessionActive() { return Current() != nullptr; }

void MenuFrameChanged(HWND frame) {
  if (MenuSession* s = Current(); s && s->frame == frame && !StillAttached(*s)) EndMenuSession();
}

bool MenuSessionOwns(HWND hwnd) {
  MenuSession* s = Current();
  return s && hwnd && (hwnd == s->holder || hwnd == s->pulldown);
}

bool IsMenuSessionInput(USHORT msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_CHAR) || msg == WM_SETFOCUS || msg == WM_TRANSLATEACCEL;
}

MRESULT MenuSessionInput(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  // Handlers below may end the session and still touch the record as they return.
  std::shared_ptr<MenuSession> s = Desk().menuSession;  // alive while this runs, even once ended
  if (!s) return 0;
  if (!StillAttached(*s)) return EndMenuSession(), MRESULT(0);
  switch (msg) {
    case WM_SETFOCUS:
      // The pulldown never counts here, as its focus messages are not passed on to the session.
      if (hwnd == s->holder && !SHORT1FROMMP(mp2)) EndMenuSession();
      return 0;
    case WM_TRANSLATEACCEL:
      return MRFROMSHORT(FALSE);  // in the menus every key is the menus'
    case WM_CHAR:
      return Key(*s, mp1, mp2);
    default: {
      Point o = DesktopOrigin(hwnd);
      // Both windows report points relative to themselves, so these are turned into desktop points
      // before the hit test. The signed casts matter under capture, where a point may be negative.
      Point p{o.x + static_cast<SHORT>(SHORT1FROMMP(mp1)), o.y + static_cast<SHORT>(SHORT2FROMMP(mp1))};
      return Pointer(*s, msg, p);
    }
  }
}

void MenuBarButtonDown(HWND menuBar, Point p) {
  const MenuModel* model = QueryMenuModel(menuBar);
  Window* w = Lookup(menuBar);
  if (!model || !w) return;
  HPS hps = WinGetPS(menuBar);
  int item = MenuBarItemAt(hps, *model, w->bounds(), p);
  WinReleasePS(hps);
  if (item >= 0) OpenMenuBar(menuBar, item, true);
}

void MenuBarChar(HWND menuBar, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  bool up = flags & KC_KEYUP;
  // Outside menu mode Alt alone enters on release and F10 on press; within it the same keys leave.
  if ((up && (flags & KC_LONEKEY) && vk == VK_ALT) || (!up && vk == VK_F10)) return OpenMenuBar(menuBar, -1, false);
  if (up || !(flags & KC_ALT) || !(flags & KC_CHAR)) return;
  int item = MenuBarMnemonic(menuBar, static_cast<UCHAR>(SHORT1FROMMP(mp2) & 0xFF));
  if (item >= 0) OpenMenuBar(menuBar, item, false);
}

int MenuBarMnemonic(HWND menuBar, UCHAR ch) {
  const MenuModel* model = QueryMenuModel(menuBar);
  if (!model || ch <= ' ') return -1;
  auto items = model->items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (HasMnemonic(items[i], ch)) return static_cast<int>(i);
  return -1;
}

int HighlightedBarItem(HWND menuBar) {
  MenuSession* s = Current();
  if (!s || s->current < 0) return -1;
  const MenuEntry& e = s->entries[s->current];
  // The number of the item in the bar, not the entry's index. It is reported without an open
  // pulldown too, as after F10.
  return !e.system && e.anchor == menuBar ? e.item : -1;
}

bool SystemMenuShowing(HWND sysMenuButton) {
  MenuSession* s = Current();
  if (!s || s->current < 0) return false;
  const MenuEntry& e = s->entries[s->current];
  // Follows the selected entry, so it stays true after Esc has closed the pulldown.
  return e.system && e.anchor == sysMenuButton;
}

void MenuChanged(HWND menu) {
  MenuSession* s = Current();
  if (!s || !s->pulldown || s->current < 0 || s->entries[s->current].anchor != menu) return;
  // A highlighted item that has just been disabled loses its highlight; the repaint below shows
  // both changes.
  if (ChoosableAt(*s, s->highlighted) < 0) s->highlighted = -1;
  InvalidateWindow(s->pulldown, nullptr, false);
}

bool IsPulldown(HWND hwnd) {
  MenuSession* s = Current();
  return s && hwnd && s->pulldown == hwnd;
}

MRESULT PulldownMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) return PaintOpenPulldown(hwnd), MRESULT(0);
  // Focus changes of the pulldown go to the default handling, so they cannot be taken for the
  // holder losing the keyboard.
  if (IsMenuSessionInput(msg) && msg != WM_SETFOCUS) return MenuSessionInput(hwnd, msg, mp1, mp2);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace tavro::win
