// The dialog's keyboard: Tab and Backtab walk the tab stops, the arrows walk
// the group that holds the focus, Enter presses the default push button, Esc
// is Cancel, and a mnemonic clicks its button. Controls keep the keys they
// use and hand the rest to the dialog; the dialog asks each control what it
// is with WM_QUERYDLGCODE.
#include <algorithm>

#include "platform/win/input.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"

namespace tavro::win {

namespace {

ULONG StyleOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w ? w->style : 0;
}

int IndexOf(const std::vector<HWND>& items, HWND hwnd) {
  auto it = std::find(items.begin(), items.end(), hwnd);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Start and end (exclusive) of the WS_GROUP group holding items[i].
std::pair<int, int> GroupAround(const std::vector<HWND>& items, int i) {
  int first = i;
  while (first > 0 && !(StyleOf(items[first]) & WS_GROUP)) --first;
  int end = i + 1;
  while (end < static_cast<int>(items.size()) && !(StyleOf(items[end]) & WS_GROUP)) ++end;
  return {first, end};
}

void FocusItem(HWND item) { SetFocusTo(item); }

// Tab into a group of radio buttons lands on the checked one.
HWND CheckedRadioOfGroup(const std::vector<HWND>& items, int i) {
  auto [first, end] = GroupAround(items, i);
  for (int k = first; k < end; ++k)
    if (ItemUsable(items[k]) && (DialogCode(items[k]) & DLGC_RADIOBUTTON) &&
        SendMessage(items[k], BM_QUERYCHECK, MPVOID, MPVOID))
      return items[k];
  return items[i];
}

void MoveTab(HWND dlg, int step) {
  std::vector<HWND> items = DialogItems(dlg);
  int n = static_cast<int>(items.size());
  if (n == 0) return;
  int at = IndexOf(items, FocusedItem(dlg));
  // The tab stop of the focus's own group is where the focus already is.
  auto [groupFirst, groupEnd] = at < 0 ? std::pair{0, 0} : GroupAround(items, at);
  if (at < 0) at = step > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    int i = ((at + step * k) % n + n) % n;
    if (i >= groupFirst && i < groupEnd && k < n) continue;
    if (!ItemUsable(items[i]) || !(StyleOf(items[i]) & WS_TABSTOP)) continue;
    HWND target = items[i];
    if (DialogCode(target) & DLGC_RADIOBUTTON) target = CheckedRadioOfGroup(items, i);
    FocusItem(target);
    return;
  }
}

void MoveInGroup(HWND dlg, int step) {
  std::vector<HWND> items = DialogItems(dlg);
  int at = IndexOf(items, FocusedItem(dlg));
  if (at < 0) return;
  auto [first, end] = GroupAround(items, at);
  int n = end - first;
  for (int k = 1; k < n; ++k) {
    int i = first + (((at - first) + step * k) % n + n) % n;
    if (!ItemUsable(items[i])) continue;
    ULONG code = DialogCode(items[i]);
    if (code & DLGC_STATIC) continue;
    FocusItem(items[i]);
    // An automatic radio button moved to is chosen, as by a click.
    if ((code & DLGC_RADIOBUTTON) && Lookup(items[i])) SendMessage(items[i], BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    return;
  }
}

bool IsPushButton(HWND item) { return item && (DialogCode(item) & DLGC_PUSHBUTTON); }

// What Enter presses: the focused push button, else the one showing the
// default emphasis, else the one the template made the default.
HWND DefaultButton(HWND dlg) {
  HWND focus = FocusedItem(dlg);
  if (IsPushButton(focus)) return focus;
  std::vector<HWND> items = DialogItems(dlg);
  for (HWND item : items)
    if (ItemUsable(item) && (DialogCode(item) & DLGC_DEFAULT)) return item;
  for (HWND item : items)
    if (ItemUsable(item) && IsPushButton(item) && (StyleOf(item) & BS_DEFAULT)) return item;
  return 0;
}

void PressButton(HWND dlg, HWND button) {
  USHORT id = Lookup(button)->id;
  ULONG style = StyleOf(button);
  USHORT msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
  PostMessage(dlg, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

bool Mnemonic(HWND dlg, USHORT ch) {
  std::vector<HWND> items = DialogItems(dlg);
  int n = static_cast<int>(items.size());
  int at = IndexOf(items, FocusedItem(dlg));
  for (int k = 1; k <= n; ++k) {
    int i = ((at + k) % n + n) % n;
    HWND item = items[i];
    if (!ItemUsable(item) || !SendMessage(item, WM_MATCHMNEMONIC, MPFROMSHORT(ch), MPVOID)) continue;
    ULONG code = DialogCode(item);
    if (code & DLGC_STATIC) {
      // A label's mnemonic goes to the control after it.
      for (int j = 1; j < n; ++j) {
        HWND next = items[(i + j) % n];
        if (ItemUsable(next) && !(DialogCode(next) & DLGC_STATIC)) {
          FocusItem(next);
          break;
        }
      }
      return true;
    }
    if (!(StyleOf(item) & BS_NOPOINTERFOCUS)) FocusItem(item);
    if (Lookup(item)) SendMessage(item, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    return true;
  }
  return false;
}

}  // namespace

bool DialogKey(HWND dlg, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  if (flags & KC_KEYUP) return false;
  USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
  USHORT ch = (flags & KC_CHAR) ? SHORT1FROMMP(mp2) : 0;
  USHORT mods = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
  bool plain = !(mods & (KC_CTRL | KC_ALT));
  switch (vk) {
    case VK_TAB:
      if (!plain) return false;
      MoveTab(dlg, +1);
      return true;
    case VK_BACKTAB:
      if (!plain) return false;
      MoveTab(dlg, -1);
      return true;
    case VK_LEFT:
    case VK_UP:
      if (!plain) return false;
      MoveInGroup(dlg, -1);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      if (!plain) return false;
      MoveInGroup(dlg, +1);
      return true;
    case VK_NEWLINE:
    case VK_ENTER:
      if (!plain) return false;
      if (HWND button = DefaultButton(dlg)) PressButton(dlg, button);
      return true;
    case VK_ESC:
      if (mods) return false;
      PostMessage(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return true;
    default:
      break;
  }
  if (ch <= ' ' || (mods & KC_CTRL)) return false;
  bool withAlt = (mods & KC_ALT) != 0;
  HWND focus = FocusedItem(dlg);
  if (!withAlt && !(focus && (DialogCode(focus) & DLGC_BUTTON))) return false;
  if (Mnemonic(dlg, ch)) return true;
  USHORT latin = LatinCharOf(mp1, mp2);
  return latin && Mnemonic(dlg, latin);
}

void DialogFocusMoved(HWND to) {
  Window* w = Lookup(to);
  if (!w || IsRoot(to)) return;
  HWND dlg = DialogOf(to) ? to : w->parent;
  if (!DialogOf(dlg)) return;
  bool toPushButton = dlg != to && IsPushButton(to);
  for (HWND item : DialogItems(dlg)) {
    ULONG code = DialogCode(item);
    if (!(code & DLGC_PUSHBUTTON)) continue;
    bool want = toPushButton ? item == to : (StyleOf(item) & BS_DEFAULT) != 0;
    if (want != ((code & DLGC_DEFAULT) != 0)) SendMessage(item, BM_SETDEFAULT, MPFROMSHORT(want ? TRUE : FALSE), MPVOID);
  }
}

}  // namespace tavro::win
