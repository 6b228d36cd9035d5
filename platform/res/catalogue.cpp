#include "platform/res/catalogue.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <mutex>

namespace tavro::res {

namespace {

// The build's own program finds the build's catalogues beside it, and an
// installed one those of its own prefix (a staged or moved tree too).
std::string DefaultFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const char* relative : {"locale", "../share/locale"}) {
      std::filesystem::path folder = self.parent_path() / relative;
      if (std::filesystem::is_directory(folder, error)) return folder.lexically_normal().string();
    }
  }
  return TAVRO_LOCALEDIR;
}

struct Catalogue {
  std::once_flag started;
  std::string folder;

  void start() {
    std::call_once(started, [this] {
      if (folder.empty()) folder = DefaultFolder();
      bind();
    });
  }

  // Only the messages' locale is read from the environment: the texts come
  // out in UTF-8 whatever LC_CTYPE says, so its tables (half a megabyte of
  // the locale archive) are never loaded, and nothing reads or writes a
  // number with a decimal comma.
  void bind() {
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(kTextDomain, folder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    // The C library's own messages (strerror) as well.
    bind_textdomain_codeset("libc", "UTF-8");
  }
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

std::string Tr(const std::string& context, const std::string& english) {
  return Tr(context.c_str(), english.c_str());
}

const char* Tr(const char* context, const char* english) {
  if (!english || !*english) return english;
  TheCatalogue().start();
  // gettext's key for a text in a context: the context, EOT, the text.
  std::string key = std::string(context) + '\004' + english;
  const char* found = dgettext(kTextDomain, key.c_str());
  // A translation lives in the catalogue for the process's life; the key
  // comes back when there is none.
  return found == key.c_str() ? english : found;
}

std::string CatalogueLanguage() {
  TheCatalogue().start();
  // A catalogue's header is the translation of the empty text.
  std::string_view header = dgettext(kTextDomain, "");
  constexpr std::string_view kField = "Language: ";
  std::size_t at = header.find(kField);
  if (at == std::string_view::npos) return {};
  header.remove_prefix(at + kField.size());
  return std::string(header.substr(0, header.find('\n')));
}

std::string Filled(std::string_view text, std::initializer_list<std::string> values) {
  std::string out;
  const std::string* next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void UseCatalogueFolder(const std::string& folder) {
  Catalogue& c = TheCatalogue();
  c.folder = folder;
  std::call_once(c.started, [] {});
  c.bind();
}

void ChooseLanguageAgain() {
  Catalogue& c = TheCatalogue();
  c.start();
  c.bind();
}

}  // namespace tavro::res
