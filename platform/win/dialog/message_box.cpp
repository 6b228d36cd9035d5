// WinMessageBox: the box is a dialog of the dialog manager, so Enter, Esc,
// Tab, the arrows and the buttons' mnemonics work as in any dialog, and its
// modal loop keeps every other window of the thread ticking and painting
// while the owner takes no input.
#include <cstdio>
#include <map>
#include <string>

#include "platform/base/error.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dialog/message_box.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {

constexpr USHORT kTextId = 0xFFFE, kIconId = 0xFFFD;

// The style of each box being shown (boxes may nest).
std::map<HWND, USHORT>& Styles() {
  static std::map<HWND, USHORT> styles;
  return styles;
}

bool HasButton(USHORT style, USHORT id) {
  for (const MessageBoxButton& b : MessageBoxButtons(style))
    if (b.id == id) return true;
  return false;
}

MRESULT EXPENTRY MessageBoxProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  auto found = Styles().find(hwnd);
  USHORT style = found == Styles().end() ? MB_OK : found->second;
  switch (msg) {
    case WM_COMMAND: {
      USHORT id = SHORT1FROMMP(mp1);
      // Esc and the window's close come as Cancel, which a box may not have.
      if (id == DID_CANCEL && !HasButton(style, MBID_CANCEL)) id = MessageBoxEscape(style);
      if (HasButton(style, id)) WinDismissDlg(hwnd, id);
      return 0;
    }
    case WM_CHAR:
      // Each button is a tab stop of its own; the arrows walk them too.
      if ((SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && !(SHORT1FROMMP(mp1) & (KC_CTRL | KC_ALT))) {
        USHORT vk = SHORT2FROMMP(mp2);
        bool back = vk == VK_LEFT || vk == VK_UP, forward = vk == VK_RIGHT || vk == VK_DOWN;
        if (back || forward) mp2 = MPFROM2SHORT(SHORT1FROMMP(mp2), back ? VK_BACKTAB : VK_TAB);
      }
      break;
    case WM_TRACKFRAME:
      if (!(style & MB_MOVEABLE)) return MRFROMSHORT(FALSE);
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND Control(HWND dlg, PCSZ cls, const char* text, ULONG style, const Rect& r, USHORT id) {
  return WinCreateWindow(dlg, cls, text, style | WS_VISIBLE, static_cast<SHORT>(r.xLeft),
                         static_cast<SHORT>(r.yBottom), static_cast<SHORT>(r.width()),
                         static_cast<SHORT>(r.height()), dlg, HWND_BOTTOM, id, nullptr, nullptr);
}

// The box, hidden, with its controls in place, and its default button;
// 0 if it could not be made.
HWND MakeBox(HWND parent, HWND owner, const std::string& text, PCSZ caption, USHORT id, USHORT style,
             HWND& focus) {
  ULONG fcf = FCF_TITLEBAR | FCF_DLGBORDER | ((style & MB_MOVEABLE) ? FCF_SYSMENU : 0);
  FRAMECDATA fcd{sizeof(FRAMECDATA), fcf, 0, 0};
  ULONG frameStyle = WS_SAVEBITS | FS_DLGBORDER | FS_NOBYTEALIGN;
  HWND dlg = WinCreateWindow(parent, WC_FRAME, caption ? caption : "", frameStyle, 0, 0, 1, 1, owner, HWND_TOP,
                             id, &fcd, nullptr);
  if (!dlg) return 0;
  MakeDialog(dlg, MessageBoxProc);
  Styles()[dlg] = style;

  HPS hps = WinGetPS(dlg);
  MessageBoxLayout layout =
      LayOutMessageBox(hps, text, style, FrameBorderWidth(frameStyle), static_cast<int>(SysValue(SV_CYTITLEBAR)));
  WinReleasePS(hps);
  Point at = MessageBoxOrigin(owner, layout.frame);
  WinSetWindowPos(dlg, HWND_TOP, static_cast<SHORT>(at.x), static_cast<SHORT>(at.y),
                  static_cast<SHORT>(layout.frame.cx), static_cast<SHORT>(layout.frame.cy), SWP_MOVE | SWP_SIZE);

  if (SHORT iptr = MessageBoxIcon(style)) {
    char name[8];
    std::snprintf(name, sizeof name, "#%d", iptr);
    Control(dlg, WC_STATIC, name, SS_SYSICON, layout.icon, kIconId);
  }
  Control(dlg, WC_STATIC, text.c_str(), SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, layout.text, kTextId);
  std::vector<MessageBoxButton> buttons = MessageBoxButtons(style);
  std::size_t chosen = (style & 0x0F00) >> 8;
  if (chosen >= buttons.size()) chosen = 0;
  focus = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ULONG bs = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | (i == chosen ? BS_DEFAULT : 0);
    HWND b = Control(dlg, WC_BUTTON, buttons[i].text, bs, layout.buttons[i], buttons[i].id);
    if (i == chosen) focus = b;
  }
  LayoutFrame(dlg);
  if (Lookup(dlg) && Lookup(focus)) return dlg;
  Styles().erase(dlg);
  if (Lookup(dlg)) WinDestroyWindow(dlg);
  return 0;
}

}  // namespace

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

USHORT APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, USHORT idWindow,
                              USHORT flStyle) {
  if (!CheckQueue()) return MBID_ERROR;
  if (hwndParent == 0) hwndParent = HWND_DESKTOP;
  if (!FindAny(hwndParent) || (hwndOwner && hwndOwner != HWND_DESKTOP && !FindWindow(hwndOwner))) return MBID_ERROR;
  if (MessageBoxButtons(flStyle).empty()) return SetLastError(PMERR_INVALID_PARAMETER), MBID_ERROR;
  HWND owner = hwndOwner == HWND_DESKTOP ? 0 : hwndOwner;
  HWND focus = 0;
  HWND dlg = MakeBox(hwndParent, owner, pszText ? pszText : "", pszCaption, idWindow, flStyle, focus);
  if (!dlg) return MBID_ERROR;
  WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  if (Lookup(focus)) SetFocusTo(focus);
  USHORT result = WinProcessDlg(dlg);
  Styles().erase(dlg);
  if (Lookup(dlg)) WinDestroyWindow(dlg);
  return result;
}
