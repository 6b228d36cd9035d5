// How a resource's text is found among the translations (po/tavro.pot):
// the context names the resource, and for a dialog control its width, so
// that a translator sees the room there is; the message id is the English
// of the resource script in UTF-8. The resource compiler writes these keys
// and the loaders look them up, so both use this one definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/res/dialog_format.h"

namespace tavro::res {

std::string MenuContext(std::uint16_t menuId);                     // "menu 1"
std::string StringContext(std::uint16_t stringId);                 // "string 301"
std::string DialogTitleContext(std::uint16_t dialogId);            // "dialog 100, title"
std::string DialogControlContext(std::uint16_t dialogId, int cx);  // "dialog 11, 50 units wide"

// An icon static's "#id" and an empty text are no words.
bool HasWords(const DialogItem& control);

// A version number in a text ("Version 1.0") stands as "%s" in its message
// id, so that every language shows the build's own version.
struct MessageKey {
  std::string msgid;
  std::string number;  // what "%s" stands for; empty when there is none
};
MessageKey KeyOf(std::string_view utf8);
// The translation with the number put back in place of its "%s".
std::string WithNumber(std::string_view translation, const MessageKey& key);

}  // namespace tavro::res
