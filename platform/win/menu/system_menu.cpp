/*
 * Builds a frame's system menu afresh on each call, from a fixed table of commands, translatable
 * texts and key names. The whole table is first turned into menu items, then a second pass over
 * the same table disables the commands that the frame's style and creation flags rule out. No
 * state is kept between calls, so a menu built earlier does not follow later changes of the frame.
 */
#include "platform/win/menu/system_menu.h"

#include "platform/res/catalogue.h"
#include "platform/win/desktop.h"

namespace tavro::win {

namespace {

using res::TrNoop;

// The key after the tab is the frame's own and is never translated.
struct SystemItem {
  USHORT command;
  res::TextId text;
  const char* key;
};
constexpr SystemItem kItems[] = {
    {SC_RESTORE, TrNoop("system menu", "~Restore"), "Alt+F5"},
    {SC_MOVE, TrNoop("system menu", "~Move"), "Alt+F7"},
    {SC_SIZE, TrNoop("system menu", "~Size"), "Alt+F8"},
    {SC_MINIMIZE, TrNoop("system menu", "Mi~nimize"), "Alt+F9"},
    {SC_MAXIMIZE, TrNoop("system menu", "Ma~ximize"), "Alt+F10"},
    {0, {}, nullptr},
    {SC_CLOSE, TrNoop("system menu", "~Close"), "Alt+F4"},
};

MenuModel Build() {
  std::vector<MenuItem> items;
  for (const SystemItem& s : kItems) {
    // A null key marks the separator, in this loop and in SystemMenuFor.
    if (!s.key)
      items.push_back({MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, {}, {}});
    else
      items.push_back({MIS_TEXT | MIS_SYSCOMMAND, 0, s.command, std::string(res::Tr(s.text)) + '\t' + s.key, {}});
  }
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
  // An unknown frame counts as having no styles or flags, which leaves only Move and Close
  // enabled.
  ULONG style = f ? f->style : 0;
  ULONG fcf = f && f->frame ? f->frame->createFlags : 0;
  for (const SystemItem& s : kItems) {
    if (!s.key || Allowed(s.command, style, fcf)) continue;
    // The result is used unchecked: Build made an item for each command in the table, so a command
    // must not be left out there.
    MenuItem* item = menu.find(s.command, true);
    item->attribute = ApplyItemAttributes(item->attribute, MIA_DISABLED, MIA_DISABLED);
  }
  return menu;
}

}  // namespace tavro::win
