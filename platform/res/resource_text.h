// A resource's texts as the program sees them: in the process code page
// (UTF-8) and in the user's language. The loaders convert each text from
// its resource's code page and look it up under the key the resource
// compiler wrote into po/tavro.pot (message_context.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/res/dialog_format.h"
#include "platform/res/menu_format.h"

namespace tavro::res {

// From a resource's code page (850, or 1208 for UTF-8) to UTF-8.
std::string ProcessText(std::uint16_t codepage, const std::string& text);

// A menu item: the label translated, the accelerator text after a tab kept
// as the template has it, so no translation can change a key.
std::string MenuItemText(std::uint16_t codepage, std::uint16_t menuId, const std::string& text);
std::string StringText(std::uint16_t codepage, std::uint16_t stringId, const std::string& text);

// Every text of a template, in place; the template is then UTF-8 (1208).
void Localize(MenuTemplate& menu, std::uint16_t menuId);
void Localize(DialogTemplate& dialog, std::uint16_t dialogId);

}  // namespace tavro::res
