// The menu session's input: the pointer (a press opens, a release over an
// item chooses, a press outside ends) and the keys (arrows, Enter,
// mnemonics, Esc, F10, Alt alone), and what the menu bar does with its own
// input outside a session.
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/input.h"
#include "platform/win/menu/menu_bar.h"
#include "platform/win/menu/menu_session.h"
#include "platform/win/menu/menu_session_state.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

using namespace menu_session;

namespace {

// A second press on the system menu soon after the one that opened it: a
// double click, which restores a minimized frame and closes any other.
void AnchorDoubleClick(MenuSession& s) {
  HWND frame = s.frame;
  USHORT command = IsMinimized(frame) ? SC_RESTORE : SC_CLOSE;
  // The session ends first, so the frame carries out the command with the menus already closed.
  EndMenuSession();
  SendMessage(frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

// Both tests measure from the press that opened the menus: with a double-click time of 500 and
// that press at 1000, a click at 1500 counts and one at 1501 does not. Testing now >= pressTime
// first keeps the unsigned subtraction from wrapping to a huge number.
bool SoonAfterOpeningPress(const MenuSession& s, Point p) {
  if (!s.openedByPress) return false;
  std::uint64_t now = Desk().input.lastClickTime;
  return now >= s.pressTime && now - s.pressTime <= static_cast<std::uint64_t>(SysValue(SV_DBLCLKTIME)) &&
         std::abs(p.x - s.pressPos.x) <= SysValue(SV_CXDBLCLK) && std::abs(p.y - s.pressPos.y) <= SysValue(SV_CYDBLCLK);
}

enum class HitKind { None, Entry, Pulldown };
struct Hit {
  HitKind kind = HitKind::None;
  int index = -1;  // the entry, or the pulldown item (-1 between items)
};

// The point is in desktop coordinates. The pulldown is tested first, so it takes the hit where it
// overlaps an entry, and a point between its items still counts as inside it.
Hit HitTest(const MenuSession& s, Point p) {
  if (s.pulldown) {
    Rect r = DesktopRectOf(s.pulldown);
    if (r.contains(p)) return {HitKind::Pulldown, PulldownItemAt(s.layout, {p.x - r.xLeft, p.y - r.yBottom})};
  }
  std::vector<Rect> rects = EntryRects(s);
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(p)) return {HitKind::Entry, static_cast<int>(i)};
  return {};
}


// A press outside the menus ends them. While a pulldown shows, the press
// only closes it; with none (entered from the keyboard, or left by Esc) it
// also goes where it was aimed, as the user meant it.
void PressOutside(MenuSession& s, USHORT msg, Point p, MPARAM mp2) {
  // Asked before the session ends, because ending it closes the pulldown.
  bool handOn = !s.pulldown;
  EndMenuSession();
  if (handOn) HandOnPointer(msg, p, mp2);
}

void ButtonDown(MenuSession& s, USHORT msg, Point p, MPARAM mp2) {
  // Worked out before openedByPress is cleared, so only the first press after the opening one can
  // count by time and place; later ones need WM_BUTTON1DBLCLK.
  bool again = msg == WM_BUTTON1DBLCLK || SoonAfterOpeningPress(s, p);
  s.openedByPress = false;
  s.buttonHeld = true;
  Hit hit = HitTest(s, p);
  switch (hit.kind) {
    case HitKind::Entry:
      // Must come before the next test: a quick second press on the system menu restores or closes
      // the frame, while a slower one only ends the session.
      if (hit.index == s.current && again && s.entries[hit.index].system) return AnchorDoubleClick(s);
      if (hit.index == s.current && s.pulldown) return EndMenuSession();  // a press on the open item closes it
      return Select(s, hit.index, true, false);
    case HitKind::Pulldown:
      return SetHighlight(s, ChoosableAt(s, hit.index));
    case HitKind::None:
      return PressOutside(s, msg, p, mp2);
  }
}

void ButtonUp(MenuSession& s, Point p) {
  // Remembered because the flag is cleared before the cases run: a release outside ends the
  // session only if a press in the menus was still held.
  bool wasHeld = s.buttonHeld;
  s.buttonHeld = false;
  Hit hit = HitTest(s, p);
  switch (hit.kind) {
    case HitKind::Pulldown:
      if (ChoosableAt(s, hit.index) >= 0) {
        s.highlighted = hit.index;
        ChooseHighlighted(s, true);
      }
      return;
    case HitKind::Entry:
      if (hit.index == s.current) ChooseBarItem(s, true);
      return;
    case HitKind::None:
      if (wasHeld) EndMenuSession();  // dragged out of the menus and let go
      return;
  }
}

// With no pulldown open and no button held, passing over another entry changes nothing, so a bar
// selected by F10 does not follow the pointer. Off the pulldown, the highlight is cleared only
// while the button is held.
void PointerMove(MenuSession& s, Point p) {
  Hit hit = HitTest(s, p);
  if (hit.kind == HitKind::Pulldown)
    SetHighlight(s, ChoosableAt(s, hit.index));
  else if (hit.kind == HitKind::Entry && hit.index != s.current && (s.pulldown || s.buttonHeld))
    Select(s, hit.index, true, false);
  else if (s.buttonHeld)
    SetHighlight(s, -1);
}

MRESULT Pointer(MenuSession& s, USHORT msg, Point p, MPARAM mp2) {
  switch (msg) {
    case WM_MOUSEMOVE:
      PointerMove(s, p);
      break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      ButtonDown(s, msg, p, mp2);
      break;
    case WM_BUTTON1UP:
      ButtonUp(s, p);
      break;
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
      if (HitTest(s, p).kind == HitKind::None) PressOutside(s, msg, p, mp2);
      break;
    default:
      break;
  }
  return MRFROMSHORT(TRUE);
}

void Move(MenuSession& s, int dir) {
  int n = static_cast<int>(s.entries.size());
  bool open = s.pulldown != 0;
  // The second modulo corrects the negative remainder: with 4 entries, going left from 0 gives -1
  // % 4 = -1, then 3. There must be at least one entry. The new entry's pulldown opens only if one
  // was open before.
  Select(s, ((s.current + dir) % n + n) % n, open, true);
}

void UpDown(MenuSession& s, int dir) {
  if (s.pulldown) {
    if (int next = Step(PulldownItems(s), s.highlighted, dir); next >= 0) SetHighlight(s, next);
    return;
  }
  OpenPulldown(s, false);
  // Starting from -1, Down highlights the first choosable item and Up the last. An entry without a
  // pulldown leaves nothing to highlight.
  if (s.pulldown) SetHighlight(s, Step(PulldownItems(s), -1, dir));
}

void Enter(MenuSession& s) {
  if (s.pulldown) return ChooseHighlighted(s, false);
  if (!ChooseBarItem(s, false)) OpenPulldown(s, true);
}

// Whether an item answered to the character.
bool Mnemonic(MenuSession& s, USHORT ch) {
  if (s.pulldown) {
    auto items = PulldownItems(s);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Disabled items are passed over, so a later item with the same mnemonic can still answer.
      if (!HasMnemonic(items[i], ch) || !Choosable(items[i])) continue;
      s.highlighted = static_cast<int>(i);
      ChooseHighlighted(s, false);
      return true;
    }
    return false;
  }
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const MenuItem* top = TopItem(s, s.entries[i]);
    if (!top || !HasMnemonic(*top, ch)) continue;
    Select(s, static_cast<int>(i), true, true);
    ChooseBarItem(s, false);
    return true;
  }
  return false;
}

MRESULT Key(MenuSession& s, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  USHORT ch = SHORT1FROMMP(mp2);
  if (flags & KC_KEYUP) {
    if ((flags & KC_LONEKEY) && vk == VK_ALT) EndMenuSession();  // Alt alone leaves the menus
    return MRFROMSHORT(TRUE);
  }
  if (flags & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_ESC:
        // The first Esc closes the pulldown but keeps its entry selected; the next one ends the
        // session.
        if (!s.pulldown) return EndMenuSession(), MRFROMSHORT(TRUE);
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
  // Control characters and the space are not tried as mnemonics. The second character is tried
  // only when the typed one matched nothing, so one key cannot choose twice.
  if ((flags & KC_CHAR) && ch > ' ' && !Mnemonic(s, ch))
    if (USHORT latin = LatinCharOf(mp1, mp2)) Mnemonic(s, latin);
  return MRFROMSHORT(TRUE);
}

}  // namespace

bool MenuSessionOwns(HWND hwnd) {
  MenuSession* s = Current();
  // The pulldown handle is 0 while none is open, so without the test of hwnd a null handle would
  // count as the session's.
  return s && hwnd && (hwnd == s->holder || hwnd == s->pulldown);
}

bool IsMenuSessionInput(USHORT msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_CHAR) || msg == WM_SETFOCUS || msg == WM_TRANSLATEACCEL;
}

MRESULT MenuSessionInput(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<MenuSession> s = Desk().menuSession;  // alive while this runs, even once ended
  if (!s) return 0;
  if (!StillAttached(*s)) return EndMenuSession(), MRESULT(0);
  switch (msg) {
    case WM_SETFOCUS:
      // A zero low half of mp2 means the window is losing the focus; only the holder's loss ends
      // the session.
      if (hwnd == s->holder && !SHORT1FROMMP(mp2)) EndMenuSession();
      return 0;
    case WM_TRANSLATEACCEL:
      return MRFROMSHORT(FALSE);  // in the menus every key is the menus'
    case WM_CHAR:
      return Key(*s, mp1, mp2);
    default: {
      Point o = DesktopOrigin(hwnd);
      // The casts keep the sign: under capture the pointer can be left of or below the window, so
      // with the origin at 200, 0xFFFB is -5 and gives 195, not 65731.
      Point p{o.x + static_cast<SHORT>(SHORT1FROMMP(mp1)), o.y + static_cast<SHORT>(SHORT2FROMMP(mp1))};
      return Pointer(*s, msg, p, mp2);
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
  // Without KC_VIRTUALKEY the key code is taken as 0, so a plain character message cannot pass for
  // Alt or F10.
  USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  bool up = flags & KC_KEYUP;
  if ((up && (flags & KC_LONEKEY) && vk == VK_ALT) || (!up && vk == VK_F10)) return OpenMenuBar(menuBar, -1, false);
  if (up || !(flags & KC_ALT) || !(flags & KC_CHAR)) return;
  int item = MenuBarMnemonic(menuBar, SHORT1FROMMP(mp2));
  // LatinCharOf may yield 0 for no character; MenuBarMnemonic answers -1 to that, and the key does
  // nothing.
  if (item < 0) item = MenuBarMnemonic(menuBar, LatinCharOf(mp1, mp2));
  if (item >= 0) OpenMenuBar(menuBar, item, false);
}

int MenuBarMnemonic(HWND menuBar, USHORT ch) {
  const MenuModel* model = QueryMenuModel(menuBar);
  if (!model || ch <= ' ') return -1;
  auto items = model->items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (HasMnemonic(items[i], ch)) return static_cast<int>(i);
  return -1;
}

}  // namespace tavro::win
