// WinLoadMenu: a menu window made from a menu template of the executable.
#include "platform/base/error.h"
#include "platform/res/menu_format.h"
#include "platform/res/resource_text.h"
#include "platform/res/resources.h"
#include "platform/win/menu/menu_window.h"

HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, USHORT idMenu) {
  using namespace tavro;
  // Only the executable carries resources: module handle 0.
  auto menu = hmod == 0 ? res::ParseMenuTemplate(res::Find(res::Type::Menu, idMenu)) : std::nullopt;
  if (!menu) {
    SetLastError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  res::Localize(*menu, idMenu);
  HWND hwndMenu = WinCreateWindow(hwndFrame, WC_MENU, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP,
                                  FID_MENU, nullptr, nullptr);
  if (!hwndMenu) return NULLHANDLE;
  win::AttachMenuModel(hwndMenu, win::MenuModel::FromTemplate(*menu));
  // A frame makes room for its new menu bar; other windows ignore the message.
  if (hwndFrame != HWND_DESKTOP && hwndFrame != HWND_OBJECT)
    WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
  return hwndMenu;
}
