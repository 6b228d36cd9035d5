/*
 * Converts resource texts to UTF-8 and then swaps in their translations, in that order because
 * message ids are UTF-8. The single-text functions return a new string, while the Localize
 * overloads rewrite a template in place and change its codepage last, since each of its texts is
 * still converted by the old value.
 */
#include "platform/res/resource_text.h"

#include "platform/base/cp850.h"
#include "platform/base/utf8.h"
#include "platform/res/catalogue.h"
#include "platform/res/message_context.h"

namespace tavro::res {

namespace {

std::string Translated(const std::string& context, const std::string& utf8) {
  MessageKey key = KeyOf(utf8);
  std::string found = Tr(context, key.msgid);
  // A text without a translation stays exactly as the template has it.
  return found == key.msgid ? utf8 : WithNumber(found, key);
}

void LocalizeItems(std::vector<MenuTemplateItem>& items, std::uint16_t codepage, std::uint16_t menuId) {
  for (MenuTemplateItem& item : items) {
    item.text = MenuItemText(codepage, menuId, item.text);
    // Submenus at every depth are looked up under the top menu's id, so one context covers the
    // whole tree.
    LocalizeItems(item.submenu, codepage, menuId);
  }
}

}  // namespace

std::string ProcessText(std::uint16_t codepage, const std::string& text) {
  return codepage == kCodePageUtf8 ? text : Utf8FromCp850(text);
}

std::string MenuItemText(std::uint16_t codepage, std::uint16_t menuId, const std::string& text) {
  std::string utf8 = ProcessText(codepage, text);
  std::size_t tab = utf8.find('\t');
  // Only the part before the tab is looked up: "Open\tCtrl+O" translates "Open" and gets
  // "\tCtrl+O" back unchanged. Without a tab, substr takes the whole text.
  std::string label = Translated(MenuContext(menuId), utf8.substr(0, tab));
  return tab == std::string::npos ? label : label + utf8.substr(tab);
}

std::string StringText(std::uint16_t codepage, std::uint16_t stringId, const std::string& text) {
  return Translated(StringContext(stringId), ProcessText(codepage, text));
}

void Localize(MenuTemplate& menu, std::uint16_t menuId) {
  LocalizeItems(menu.items, menu.codepage, menuId);
  menu.codepage = kCodePageUtf8;
}

void Localize(DialogTemplate& dialog, std::uint16_t dialogId) {
  dialog.frame.text = Translated(DialogTitleContext(dialogId), ProcessText(dialog.codepage, dialog.frame.text));
  for (DialogItem& control : dialog.children) {
    std::string utf8 = ProcessText(dialog.codepage, control.text);
    control.text = HasWords(control) ? Translated(DialogControlContext(dialogId, control.cx), utf8) : utf8;
  }
  // Once marked as UTF-8, a second pass would not convert the texts from code page 850 again.
  dialog.codepage = kCodePageUtf8;
}

}  // namespace tavro::res
