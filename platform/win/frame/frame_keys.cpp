/*
 * Tests a key message against the frame's fixed keys and, on a match, rewrites it in place for the
 * caller to deliver. Menu bar keys change only the target window and stay WM_CHAR; the others
 * become WM_SYSCOMMAND to the frame.
 */
#include "platform/win/input.h"
#include "platform/win/frame/frame_keys.h"

#include "platform/win/desktop.h"
#include "platform/win/frame/frame.h"
#include "platform/win/menu/menu_session.h"

namespace tavro::win {

namespace {

struct SystemKey {
  USHORT vk;
  USHORT command;
};
constexpr SystemKey kAltKeys[] = {
    {VK_F4, SC_CLOSE},    {VK_F5, SC_RESTORE},  {VK_F7, SC_MOVE},
    {VK_F8, SC_SIZE},     {VK_F9, SC_MINIMIZE}, {VK_F10, SC_MAXIMIZE},
};

void ToSysCommand(HWND frame, QMSG& m, USHORT command) {
  m.hwnd = frame;
  m.msg = WM_SYSCOMMAND;
  m.mp1 = MPFROMSHORT(command);
  m.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
}

}  // namespace

bool TranslateFrameKeys(HWND frame, QMSG& m) {
  if (m.msg != WM_CHAR) return false;
  USHORT flags = SHORT1FROMMP(m.mp1);
  // The key code and the character count only when their flags are set; otherwise they are 0.
  USHORT vk = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(m.mp2) : 0;
  USHORT ch = (flags & KC_CHAR) ? SHORT1FROMMP(m.mp2) : 0;
  USHORT mods = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
  Window* f = Lookup(frame);
  if (!f) return false;
  bool minimized = f->style & WS_MINIMIZED;
  // Without a bar while minimized, F10 falls through to the system menu.
  HWND bar = minimized ? 0 : FrameChild(frame, FID_MENU);
  HWND sysMenu = FrameChild(frame, FID_SYSMENU);

  if (flags & KC_KEYUP) {
    // Alt pressed and let go alone selects the menu bar.
    if (!(flags & KC_LONEKEY) || vk != VK_ALT || !bar) return false;
    m.hwnd = bar;
    return true;
  }
  if (vk == VK_F10 && mods == 0) {
    if (bar) {
      m.hwnd = bar;
      return true;
    }
    if (!sysMenu) return false;
    ToSysCommand(frame, m, SC_SYSMENU);
    return true;
  }
  if ((vk == VK_SPACE && mods == KC_ALT) || (vk == VK_ESC && mods == KC_SHIFT)) {
    if (!sysMenu) return false;
    ToSysCommand(frame, m, SC_SYSMENU);
    return true;
  }
  // The modifiers must be Alt exactly, so Alt+Shift+F4 is not taken; unlike the keys above, these
  // need no system menu control.
  if (mods == KC_ALT) {
    for (const SystemKey& k : kAltKeys) {
      if (k.vk != vk) continue;
      ToSysCommand(frame, m, k.command);
      return true;
    }
  }
  // Alt with a letter: the bar item it is the mnemonic of.
  USHORT latin = LatinCharOf(m.mp1, m.mp2);
  // Shift may be held too, but Ctrl+Alt combinations pass through. The Latin character is tried
  // only when `ch` itself matches no item.
  if ((mods & (KC_ALT | KC_CTRL)) == KC_ALT && ch > ' ' && bar &&
      (MenuBarMnemonic(bar, ch) >= 0 || (latin && MenuBarMnemonic(bar, latin) >= 0))) {
    m.hwnd = bar;
    return true;
  }
  return false;
}

}  // namespace tavro::win
