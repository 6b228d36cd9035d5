#include "platform/win/menu/menu_window.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/a11y/a11y.h"
#include "platform/win/class_registry.h"
#include "platform/win/desktop.h"
#include "platform/win/menu/menu_accel.h"
#include "platform/win/menu/menu_bar.h"
#include "platform/win/menu/menu_session.h"

namespace tavro::win {

namespace {

// Models by menu window. The entries belong to the desktop's windows: one is
// added when a menu is loaded and removed when its window is destroyed.
std::map<HWND, MenuModel>& Models() {
  static std::map<HWND, MenuModel> models;
  return models;
}

bool SearchFlag(MPARAM mp1) { return SHORT2FROMMP(mp1) != 0; }

MRESULT SetItemAttr(HWND hwnd, MenuModel& model, MPARAM mp1, MPARAM mp2) {
  MenuItem* item = model.find(SHORT1FROMMP(mp1), SearchFlag(mp1));
  if (!item) return MRFROMSHORT(FALSE);
  USHORT before = item->attribute;
  item->attribute = ApplyItemAttributes(before, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
  // Shown at once wherever the menu is; a detached menu has nothing to show,
  // and invalidating it is harmless.
  if (item->attribute != before) {
    WinInvalidateRect(hwnd, nullptr, TRUE);
    MenuChanged(hwnd);  // an open pulldown of this menu too
    a11y::Notify(hwnd, a11y::Change::ItemAttributes, item->id);
  }
  return MRFROMSHORT(TRUE);
}

MRESULT QueryItemText(const MenuModel& model, MPARAM mp1, MPARAM mp2) {
  const MenuItem* item = model.find(SHORT1FROMMP(mp1), true);
  auto cchMax = static_cast<SHORT>(SHORT2FROMMP(mp1));
  auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
  if (!item || !buffer || cchMax <= 0) return MRFROMSHORT(0);
  std::size_t n = std::min<std::size_t>(item->text.size(), static_cast<std::size_t>(cchMax - 1));
  std::memcpy(buffer, item->text.data(), n);
  buffer[n] = '\0';
  return MRFROMSHORT(n);
}

MRESULT MenuMessage(HWND hwnd, MenuModel& model, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MM_SETITEMATTR:
      return SetItemAttr(hwnd, model, mp1, mp2);
    case MM_QUERYITEMATTR: {
      const MenuItem* item = model.find(SHORT1FROMMP(mp1), SearchFlag(mp1));
      return MRFROMSHORT(item ? item->attribute & SHORT1FROMMP(mp2) : 0);
    }
    case MM_QUERYITEMCOUNT:
      return MRFROMSHORT(model.items().size());
    case MM_QUERYITEMTEXT:
      return QueryItemText(model, mp1, mp2);
    case MM_QUERYITEMTEXTLENGTH: {
      const MenuItem* item = model.find(SHORT1FROMMP(mp1), true);
      return MRFROMSHORT(item ? item->text.size() : 0);
    }
    case MM_ITEMIDFROMPOSITION: {
      const MenuItem* item = model.at(static_cast<SHORT>(SHORT1FROMMP(mp1)));
      return MRFROMSHORT(item ? item->id : MIT_ERROR);
    }
    case MM_ITEMPOSITIONFROMID: {
      auto items = model.items();
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == SHORT1FROMMP(mp1)) return MRFROMSHORT(i);
      return MRFROMSHORT(MIT_NONE);
    }
    case MM_ISITEMVALID:
      return MRFROMSHORT(model.isSelectable(SHORT1FROMMP(mp1), SearchFlag(mp1)));
  }
  return nullptr;
}

bool IsMenuMessage(USHORT msg) { return msg >= MM_INSERTITEM && msg <= MM_ISITEMVALID; }

}  // namespace

MenuModel* QueryMenuModel(HWND hwndMenu) {
  auto it = Models().find(hwndMenu);
  return it == Models().end() ? nullptr : &it->second;
}

void AttachMenuModel(HWND hwndMenu, MenuModel model) { Models()[hwndMenu] = std::move(model); }

MRESULT EXPENTRY MenuWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  // An open pulldown, and the menu bar while the user is in the menus, are
  // the menu session's.
  if (IsPulldown(hwnd)) return PulldownMessage(hwnd, msg, mp1, mp2);
  if (MenuSessionOwns(hwnd) && IsMenuSessionInput(msg)) return MenuSessionInput(hwnd, msg, mp1, mp2);
  MenuModel* model = QueryMenuModel(hwnd);
  if (IsMenuMessage(msg)) return model ? MenuMessage(hwnd, *model, msg, mp1, mp2) : nullptr;
  switch (msg) {
    case WM_PAINT:
      PaintMenuBar(hwnd, model);
      return nullptr;
    case WM_SIZE:
      // Another width may wrap the items onto other rows.
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);  // activates the frame
      MenuBarButtonDown(hwnd, PointerPos(mp1));
      return MRFROMSHORT(TRUE);
    case WM_CHAR:
      // F10, Alt alone or Alt with a mnemonic, handed over by the frame.
      MenuBarChar(hwnd, mp1, mp2);
      return MRFROMSHORT(TRUE);
    case WM_DESTROY:
      if (MenuSessionOwns(hwnd) || HighlightedBarItem(hwnd) >= 0) EndMenuSession();
      Models().erase(hwnd);
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A class of the desktop itself: registered with the other built-in classes,
// not through the program's WinRegisterClass.
void RegisterMenuClass(HAB) { Desk().classes.add({ClassKey(WC_MENU), MenuWindowProc, CS_SYNCPAINT, 0}); }

}  // namespace tavro::win
