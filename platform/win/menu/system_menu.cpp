/*
 * Builds a frame's system menu afresh from one constant table and then disables the commands that
 * do not suit the frame's style and creation flags. The result is a snapshot: a later change of
 * the frame does not alter a menu already built.
 */
#include "platform/win/menu/system_menu.h"

#include "platform/win/desktop.h"

namespace tavro::win {

namespace {

struct SystemItem {
  // The table's order is the menu's order, and a null text marks the separator.
  USHORT command;
  const char* text;
};
constexpr SystemItem kItems[] = {
    {SC_RESTORE, "~Restore\tAlt+F5"},  {SC_MOVE, "~Move\tAlt+F7"},          {SC_SIZE, "~Size\tAlt+F8"},
    {SC_MINIMIZE, "Mi~nimize\tAlt+F9"}, {SC_MAXIMIZE, "Ma~ximize\tAlt+F10"}, {0, nullptr},
    {SC_CLOSE, "~Close\tAlt+F4"},
};

MenuModel Build() {
  std::vector<MenuItem> items;
  for (const SystemItem& s : kItems) {
    if (!s.text)
      items.push_back({MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, {}, {}});
    else
      items.push_back({MIS_TEXT | MIS_SYSCOMMAND, 0, s.command, s.text, {}});
  }
  // The outer item has no text of its own; it exists so that the menu has the same shape as a bar
  // item with a pulldown.
  return MenuModel({{MIS_SUBMENU | MIS_SYSCOMMAND, 0, SC_SYSMENU, {}, std::move(items)}});
}

bool Allowed(USHORT command, ULONG frameStyle, ULONG createFlags) {
  bool minimized = frameStyle & WS_MINIMIZED;
  bool maximized = frameStyle & WS_MAXIMIZED;
  switch (command) {
    case SC_RESTORE:
      return minimized || maximized;
    case SC_MOVE:
      return !maximized;
    case SC_SIZE:
      return !minimized && !maximized && (frameStyle & FS_SIZEBORDER);
    case SC_MINIMIZE:
      return !minimized && (createFlags & FCF_MINBUTTON);
    case SC_MAXIMIZE:
      return !maximized && (createFlags & FCF_MAXBUTTON);
    default:
      return true;
  }
}

}  // namespace

MenuModel SystemMenuFor(HWND frame) {
  MenuModel menu = Build();
  Window* f = Lookup(frame);
  // A missing frame counts as style 0 without buttons, which leaves Move and Close enabled.
  ULONG style = f ? f->style : 0;
  ULONG fcf = f && f->frame ? f->frame->createFlags : 0;
  for (const SystemItem& s : kItems) {
    if (!s.text || Allowed(s.command, style, fcf)) continue;
    // Found for certain, since the menu was built from this same table.
    MenuItem* item = menu.find(s.command, true);
    item->attribute = ApplyItemAttributes(item->attribute, MIA_DISABLED, MIA_DISABLED);
  }
  return menu;
}

}  // namespace tavro::win
