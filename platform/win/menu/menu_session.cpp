/*
 * Runs the menus of one frame while the user is in them. Start lists the system menu and the bar's
 * items as entries of a session kept in Desk(), then moves the focus and the capture to one of the
 * menu windows. Select moves between entries, closing one pulldown before OpenPulldown measures,
 * places and shows the next. Choosing an item ends the session first and then posts the command.
 * EndMenuSession hides the pulldown and gives capture and focus back; since focus changes can end
 * a session too, Start checks that its own is still the current one.
 */
#include "platform/win/menu/menu_session.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/a11y/a11y.h"
#include "platform/base/case_fold.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame.h"
#include "platform/win/frame/frame_controls.h"
#include "platform/win/menu/menu_bar.h"
#include "platform/win/menu/menu_session_state.h"
#include "platform/win/paint.h"
#include "platform/win/menu/system_menu.h"

namespace tavro::win {

namespace menu_session {

MenuSession* Current() { return Desk().menuSession.get(); }

namespace {

// One window shows every pulldown: made on first use, hidden when a
// pulldown closes, moved, sized and shown when one opens. Native windows
// are not made and unmade for each menu the user opens, which is quicker
// and spares the windowing system messages still on their way to a window
// that is gone. It belongs to the frame whose menus it shows, so that the
// desktop keeps it with that frame.
HWND PulldownWindow(const Rect& r, HWND frame) {
  // A reference to the desktop's field, so a window made below is found again by the next
  // pulldown.
  HWND& p = Desk().pulldown;
  auto x = static_cast<SHORT>(r.xLeft), y = static_cast<SHORT>(r.yBottom);
  auto cx = static_cast<SHORT>(r.width()), cy = static_cast<SHORT>(r.height());
  if (Lookup(p) && !Lookup(p)->destroying) {
    WinSetWindowPos(p, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    return p;
  }
  p = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, x, y, cx, cy, frame, HWND_TOP, 0, nullptr, nullptr);
  return p;
}

// Below the anchor, or above it where there is no room below; a minimized
// frame's menu goes above its icon first. Kept on the screen sideways.
Rect PlacePulldown(const Rect& anchor, Size size, bool aboveFirst) {
  Size screen = CurrentDevice()->screenSize();
  // The inner max keeps the upper limit from falling below 0, as std::clamp requires; a pulldown
  // wider than the screen starts at its left edge.
  int x = std::clamp(anchor.xLeft, 0, std::max(0, screen.cx - size.cx));
  bool fitsBelow = anchor.yBottom - size.cy >= 0;
  bool fitsAbove = anchor.yTop + size.cy <= screen.cy;
  bool above = aboveFirst ? fitsAbove || !fitsBelow : !fitsBelow && fitsAbove;
  // y grows upwards. On a screen 600 high, an anchor from 100 to 120 with a pulldown 150 high has
  // no room below (100 - 150 < 0), so it goes above, at y = 120. If neither side fits and below
  // comes first, y is 0 and the pulldown overlaps the anchor.
  int y = above ? anchor.yTop : std::max(0, anchor.yBottom - size.cy);
  return Rect::fromOriginSize(x, y, size.cx, size.cy);
}

}  // namespace

bool Choosable(const MenuItem& item) {
  return !item.isSeparator() && !item.isDisabled() && !(item.style & MIS_STATIC);
}

bool HasMnemonic(const MenuItem& item, USHORT ch) {
  if (item.isSeparator()) return false;
  std::string_view text = item.text;
  // Cut at the tab, so that a '~' in the accelerator text is not taken for the mnemonic.
  return IsMnemonicKey(MnemonicOf(text.substr(0, text.find('\t'))), ch);
}

// The result points into a model: the session's own for the system menu, the menu window's for a
// bar item. Ending the session may free the former, so copy the item first.
const MenuItem* TopItem(const MenuSession& s, const MenuEntry& e) {
  const MenuModel* model = e.system ? &s.systemMenu : QueryMenuModel(e.anchor);
  return model ? model->at(e.item) : nullptr;
}

std::span<const MenuItem> PulldownItems(const MenuSession& s) {
  if (s.current < 0) return {};
  const MenuItem* top = TopItem(s, s.entries[s.current]);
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

// Runs parallel to s.entries; an entry whose window is gone, or whose item is past the layout,
// keeps an empty rectangle. The bar is measured once for consecutive entries with the same anchor.
std::vector<Rect> EntryRects(const MenuSession& s) {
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
  for (USHORT id : {FID_SYSMENU, FID_MENU})
    if (HWND h = FrameChild(s.frame, id)) InvalidateWindow(h, nullptr, false);
}

// Finds the next choosable item in direction dir, wrapping at the ends; the start itself is tried
// last. With 4 items, going back from 0 gives (-1 % 4 + 4) % 4 = 3. A negative from begins outside
// the list, so the first try is item 0 going forward or the last going back. An empty list gives
// -1.
int Step(std::span<const MenuItem> items, int from, int dir) {
  int n = static_cast<int>(items.size());
  if (from < 0) from = dir > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    int i = ((from + dir * k) % n + n) % n;
    if (Choosable(items[i])) return i;
  }
  return -1;
}

void SetHighlight(MenuSession& s, int item) {
  if (item == s.highlighted) return;
  s.highlighted = item;
  if (s.pulldown) InvalidateWindow(s.pulldown, nullptr, false);
  // Packs both positions into one number: bar item 2 with pulldown item 3 gives 2 * 256 + 4 = 516,
  // and no highlight (-1) gives 512.
  a11y::Notify(s.entries[s.current].anchor, a11y::Change::MenuHighlight, s.entries[s.current].item * 256 + item + 1);
}

// The session's fields are cleared before the window is hidden, so whatever runs during the hiding
// finds no open pulldown. s.current must still be the entry that opened it, because the notice
// names that entry.
void ClosePulldown(MenuSession& s) {
  HWND p = s.pulldown;
  s.pulldown = 0;
  s.highlighted = -1;
  s.layout = {};
  if (p && Lookup(p)) WinShowWindow(p, FALSE);
  if (p) a11y::Notify(s.entries[s.current].anchor, a11y::Change::MenuClosed, s.entries[s.current].item);
}

void OpenPulldown(MenuSession& s, bool highlightFirst) {
  ClosePulldown(s);
  const MenuEntry& e = s.entries[s.current];
  const MenuItem* top = TopItem(s, e);
  if (!top || !top->hasSubmenu() || top->isDisabled() || top->submenu.empty()) return;
  Rect anchor = EntryRects(s)[s.current];
  if (anchor.empty() && !e.system) {
    // A bar item that does not fit the bar: its pulldown hangs from the
    // bar's right end.
    Rect bar = DesktopRectOf(e.anchor);
    anchor = {bar.xRight - 1, bar.yBottom, bar.xRight, bar.yTop};
  }
  HPS hps = WinGetPS(s.frame);
  PulldownLayout layout = LayoutPulldown(hps, top->submenu, e.system ? 0 : anchor.width());
  WinReleasePS(hps);
  Rect r = PlacePulldown(anchor, layout.size, e.system && IsMinimized(s.frame));
  HWND p = PulldownWindow(r, s.frame);
  if (!p) return;
  // Set before the window is shown: PaintOpenPulldown draws only the window recorded here, using
  // this layout and highlight.
  s.pulldown = p;
  s.layout = std::move(layout);
  s.highlighted = highlightFirst ? Step(top->submenu, -1, 1) : -1;
  WinShowWindow(p, TRUE);
  WinUpdateWindow(p);  // drawn before it is first presented
  a11y::Notify(e.anchor, a11y::Change::MenuOpened, e.item);
}

// Selecting the current entry again leaves an open pulldown as it is. On a change, the old
// pulldown closes before s.current moves, and the anchors are repainted after it.
void Select(MenuSession& s, int index, bool open, bool highlightFirst) {
  if (index != s.current) {
    ClosePulldown(s);
    s.current = index;
    InvalidateAnchors(s);
  }
  if (open && !s.pulldown) OpenPulldown(s, highlightFirst);
}

void Choose(MenuSession& s, const MenuItem& item, bool system, bool byPointer) {
  // Copied out before EndMenuSession, which may destroy the session and, with it, a system menu
  // item.
  USHORT id = item.id;
  USHORT style = item.style;
  HWND frame = s.frame;
  HWND owner = frame;
  if (!system)
    if (Window* bar = Lookup(s.entries[s.current].anchor); bar && Lookup(bar->owner)) owner = bar->owner;
  // Ended before posting, so the focus and the capture are given back by the time the command is
  // handled.
  EndMenuSession();
  USHORT msg = (style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (style & MIS_HELP) ? WM_HELP : WM_COMMAND;
  PostMessage(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, byPointer ? TRUE : FALSE));
}

bool ChooseBarItem(MenuSession& s, bool byPointer) {
  const MenuEntry& e = s.entries[s.current];
  const MenuItem* top = TopItem(s, e);
  if (!top || top->hasSubmenu() || !Choosable(*top)) return false;
  MenuItem chosen = *top;
  Choose(s, chosen, e.system, byPointer);
  return true;
}

void ChooseHighlighted(MenuSession& s, bool byPointer) {
  auto items = PulldownItems(s);
  if (s.highlighted < 0 || s.highlighted >= static_cast<int>(items.size())) return;
  MenuItem chosen = items[s.highlighted];
  if (Choosable(chosen)) Choose(s, chosen, s.entries[s.current].system, byPointer);
}

int ChoosableAt(const MenuSession& s, int item) {
  auto items = PulldownItems(s);
  return item >= 0 && item < static_cast<int>(items.size()) && Choosable(items[item]) ? item : -1;
}

// A menu replaced by another under the same id counts as detached too, since the window handles
// differ.
bool StillAttached(const MenuSession& s) {
  for (const MenuEntry& e : s.entries)
    if (FrameChild(s.frame, e.system ? FID_SYSMENU : FID_MENU) != e.anchor) return false;
  return true;
}

}  // namespace menu_session

using namespace menu_session;

namespace {

// Takes the focus and the capture for a new session on the frame; the menu
// it starts in holds them.
std::shared_ptr<MenuSession> Start(HWND frame, bool inBar) {
  // An earlier session gives the focus back here, before focusBefore is read below.
  EndMenuSession();
  Window* f = Lookup(frame);
  if (!f || !f->frame) return nullptr;
  HWND bar = FrameChild(frame, FID_MENU);
  HWND sys = FrameChild(frame, FID_SYSMENU);
  HWND holder = inBar && bar ? bar : sys ? sys : bar;
  if (!holder) return nullptr;
  auto s = std::make_shared<MenuSession>();
  s->frame = frame;
  s->holder = holder;
  HWND focus = Desk().focus;
  s->focusBefore = focus && IsDescendant(focus, frame) ? focus : FrameChild(frame, FID_CLIENT);
  if (sys) {
    s->systemMenu = SystemMenuFor(frame);
    s->entries.push_back({sys, 0, true});
  }
  // A minimized frame adds no bar entries. Separators are skipped, so an entry's index can differ
  // from its item's position in the model.
  if (const MenuModel* model = bar && !IsMinimized(frame) ? QueryMenuModel(bar) : nullptr) {
    auto items = model->items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!items[i].isSeparator()) s->entries.push_back({bar, static_cast<int>(i), false});
  }
  if (s->entries.empty()) return nullptr;
  // Stored before the focus moves, so that code run by the focus change can find and end the
  // session; the local pointer keeps it alive for the comparison.
  Desk().menuSession = s;
  SetFocusTo(holder);
  if (Desk().menuSession != s) return nullptr;  // the focus change ended it
  SetCaptureTo(holder);
  const InputState& in = Desk().input;
  s->buttonHeld = (in.buttons & 1u) != 0;
  s->pressTime = in.lastClickTime;
  s->pressPos = in.lastClickPos;
  return s;
}

// A negative item finds the first entry of that window.
int EntryIndex(const MenuSession& s, HWND anchor, int item) {
  for (std::size_t i = 0; i < s.entries.size(); ++i)
    if (s.entries[i].anchor == anchor && (item < 0 || s.entries[i].item == item)) return static_cast<int>(i);
  return -1;
}

void PaintOpenPulldown(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  if (MenuSession* s = Current(); s && s->pulldown == hwnd)
    PaintPulldown(hps, PulldownItems(*s), s->layout, s->highlighted);
  WinEndPaint(hps);
}

}  // namespace

void OpenSystemMenu(HWND frame, bool byPointer) {
  std::shared_ptr<MenuSession> s = Start(frame, false);
  // Start adds the system menu first, so entry 0 shows whether the frame has one.
  if (!s || !s->entries[0].system) return EndMenuSession();
  s->openedByPress = byPointer;
  Select(*s, 0, true, !byPointer);
}

void OpenMenuBar(HWND menuBar, int item, bool byPointer) {
  HWND frame = ControlFrame(menuBar);
  if (!frame || FrameChild(frame, FID_MENU) != menuBar) return;
  std::shared_ptr<MenuSession> s = Start(frame, true);
  if (!s) return;
  int index = EntryIndex(*s, menuBar, item);
  if (index < 0) return EndMenuSession();
  s->openedByPress = byPointer;
  // With a negative item the first bar entry is selected but its pulldown stays closed. Opened by
  // keyboard, a pulldown starts with its first choosable item highlighted.
  Select(*s, index, item >= 0, !byPointer);
  // From the keyboard, a bar item without a submenu is carried out at once; for one with a submenu
  // this does nothing.
  if (item >= 0 && !byPointer) ChooseBarItem(*s, false);
}

void EndMenuSession() {
  // Taken out of the desktop first, so a nested call during the steps below finds no session and
  // returns at once.
  std::shared_ptr<MenuSession> s = std::move(Desk().menuSession);
  Desk().menuSession.reset();
  if (!s) return;
  ClosePulldown(*s);
  if (Desk().capture == s->holder) SetCaptureTo(0);
  // The keyboard goes back where it was, unless it has gone elsewhere.
  Desktop& d = Desk();
  // No focus at all also counts as ours while the frame is still active.
  bool ours = d.focus == s->holder || d.focus == s->frame || (d.focus == 0 && d.active == s->frame);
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

int HighlightedBarItem(HWND menuBar) {
  MenuSession* s = Current();
  if (!s || s->current < 0) return -1;
  const MenuEntry& e = s->entries[s->current];
  // Gives the position in the model, which PaintMenuBar compares with, not the entry index: behind
  // a system menu entry, entry 1 can be bar item 0.
  return !e.system && e.anchor == menuBar ? e.item : -1;
}

bool SystemMenuShowing(HWND sysMenuButton) {
  MenuSession* s = Current();
  if (!s || s->current < 0) return false;
  const MenuEntry& e = s->entries[s->current];
  return e.system && e.anchor == sysMenuButton;
}

void MenuChanged(HWND menu) {
  MenuSession* s = Current();
  if (!s || !s->pulldown || s->current < 0 || s->entries[s->current].anchor != menu) return;
  // The item now at this position may be gone, disabled or a separator; the highlight is dropped
  // before the repaint uses it.
  if (ChoosableAt(*s, s->highlighted) < 0) s->highlighted = -1;
  InvalidateWindow(s->pulldown, nullptr, false);
}

bool IsPulldown(HWND hwnd) {
  MenuSession* s = Current();
  // A closed pulldown is recorded as 0, so a null hwnd must be ruled out first.
  return s && hwnd && s->pulldown == hwnd;
}

MRESULT PulldownMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) return PaintOpenPulldown(hwnd), MRESULT(0);
  // WM_SETFOCUS goes to the default procedure, as the session's focus belongs to its holder, not
  // to the pulldown.
  if (IsMenuSessionInput(msg) && msg != WM_SETFOCUS) return MenuSessionInput(hwnd, msg, mp1, mp2);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace tavro::win
