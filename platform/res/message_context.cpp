/*
 * Builds the keys for a translation lookup: a context string naming the resource, and a message id
 * in which the first dotted number gives way to "%s". KeyOf takes the number out before the lookup
 * and WithNumber puts it back afterwards, so both must work with the same key.
 */
#include "platform/res/message_context.h"

#include "pm/win.h"

namespace tavro::res {

namespace {

constexpr std::uint16_t kStaticAtom = 5;  // WC_STATIC

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string MenuContext(std::uint16_t menuId) { return "menu " + std::to_string(menuId); }

std::string StringContext(std::uint16_t stringId) { return "string " + std::to_string(stringId); }

std::string DialogTitleContext(std::uint16_t dialogId) { return "dialog " + std::to_string(dialogId) + ", title"; }

std::string DialogControlContext(std::uint16_t dialogId, int cx) {
  return "dialog " + std::to_string(dialogId) + ", " + std::to_string(cx) + " units wide";
}

bool HasWords(const DialogItem& control) {
  if (control.text.empty()) return false;
  // The kind is the low seven bits of the style, so other style flags must be masked off before
  // comparing.
  bool icon = control.classAtom == kStaticAtom && (control.style & 0x7F) == SS_ICON;
  return !icon;
}

MessageKey KeyOf(std::string_view text) {
  // digits '.' digits [...], not inside a longer word
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDigit(text[i]) || (i > 0 && (IsDigit(text[i - 1]) || text[i - 1] == '.'))) continue;
    std::size_t end = i, dots = 0;
    // A dot belongs to the number only when a digit follows: "Version 1.0." gives "Version %s."
    // and "1.0", with the full stop left in the message id.
    while (end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && end + 1 < text.size() && IsDigit(text[end + 1]))))
      dots += text[end++] == '.';
    if (dots == 0) {
      i = end;
      continue;
    }
    std::string msgid(text.substr(0, i));
    msgid.append("%s").append(text.substr(end));
    return {msgid, std::string(text.substr(i, end - i))};
  }
  return {std::string(text), {}};
}

std::string WithNumber(std::string_view translation, const MessageKey& key) {
  std::string out(translation);
  if (key.number.empty()) return out;
  // The fallback below recurses at most once for a key from KeyOf, whose msgid contains "%s"
  // whenever number is not empty.
  std::size_t at = out.find("%s");
  // A translation that lost its number is no translation of this text.
  if (at == std::string::npos) return WithNumber(key.msgid, key);
  return out.replace(at, 2, key.number);
}

}  // namespace tavro::res
