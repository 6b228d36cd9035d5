// Texts in the user's language: the translations of the gettext domain
// "tavro" (po/ in the source tree), looked up at run time, so that one
// binary speaks every language. The English is the message id and the text
// under C/POSIX or where no catalogue has it.
//
// The language is the C library's choice, as for every gettext program:
// LANGUAGE (a list), else LC_ALL, LC_MESSAGES, LANG; de_AT falls back to
// de. Only LC_MESSAGES is taken from the environment: texts are UTF-8
// whatever LC_CTYPE says, and no number is read or written with a decimal
// comma.
//
// Platform texts are marked for xgettext (po/CMakeLists.txt): Tr and
// TrNoop, the context first.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavro::res {

inline constexpr const char* kTextDomain = "tavro";

struct TextId {
  const char* context;
  const char* english;
};

// Marks a text of a constant table; Tr(TextId) translates it where shown.
constexpr TextId TrNoop(const char* context, const char* english) { return {context, english}; }

// The translation in UTF-8, or `english` itself.
const char* Tr(const char* context, const char* english);
inline const char* Tr(TextId text) { return Tr(text.context, text.english); }
// The same for keys built at run time (the program's resources).
std::string Tr(const std::string& context, const std::string& english);

// The language of the catalogue the texts come from ("ja", "pt_BR"), "" for
// the English.
std::string CatalogueLanguage();

// The text with each "%s" in turn replaced by the next value: translations
// keep the English's placeholders, in the English's order.
std::string Filled(std::string_view text, std::initializer_list<std::string> values);

// The folder holding LANG/LC_MESSAGES/tavro.mo. Chosen at the first lookup:
// a "locale" folder beside the executable (the build tree's), else
// ../share/locale from it (an installed tree), else the configured one. Tests name theirs before the first lookup, or in between
// to read the language from a changed environment again.
void UseCatalogueFolder(const std::string& folder);
// Reads the language from the environment again (tests).
void ChooseLanguageAgain();

}  // namespace tavro::res
