/*
 * Turns the messages collected from a resource script into the text of a gettext template. A first
 * pass merges messages with equal context and text into one entry, gathering their source places
 * and notes; a second writes the fixed header and then the entries in order of first appearance.
 */
#include "pot.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace rcc {

namespace {

// Escapes text for a quoted PO string: a tab becomes the two characters \t, and other bytes, UTF-8
// included, pass through.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Points into the caller's messages, which must stay in place until the text is built.
struct Entry {
  const Message* first;
  std::vector<std::string> references;
  std::vector<std::string> comments;
};

}  // namespace

std::string PotText(std::span<const Message> messages, const std::string& root) {
  std::vector<Entry> entries;
  std::map<std::pair<std::string, std::string>, std::size_t> index;
  for (const Message& m : messages) {
    std::string file = std::filesystem::path(m.file).lexically_relative(root).generic_string();
    // The relative path is empty when none can be formed, for instance from an absolute file and a
    // relative root; the path as read is used then.
    std::string reference = (file.empty() ? m.file : file) + ":" + std::to_string(m.line);
    // For a new key the index is the position the entry is about to take; for a known key emplace
    // changes nothing and yields the earlier position.
    auto [at, fresh] = index.emplace(std::pair{m.context, m.msgid}, entries.size());
    if (fresh) entries.push_back({&m, {}, {}});
    Entry& e = entries[at->second];
    e.references.push_back(reference);
    if (std::find(e.comments.begin(), e.comments.end(), m.comment) == e.comments.end()) e.comments.push_back(m.comment);
  }
  std::string out =
      "# The texts of Tavro for translation.\n"
      "# This file is distributed under the same license as the tavro package.\n"
      "#\n"
      "# '~' marks a mnemonic: unique within each menu, the menu bar and each\n"
      "# dialog. Japanese and Chinese put a Latin one in parentheses: \"設定(~S)\".\n"
      "# A dialog text's context gives its control's width in dialog units (an\n"
      "# average character is 4 wide); a longer text makes the dialog grow.\n"
      "# Keep every %s, in its order.\n"
      "#\n"
      "#, fuzzy\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: tavro\\n\"\n"
      "\"Report-Msgid-Bugs-To: \\n\"\n"
      "\"Language: \\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const Entry& e : entries) {
    out += "\n";
    for (const std::string& c : e.comments) out += "#. " + c + "\n";
    for (const std::string& r : e.references) out += "#: " + r + "\n";
    if (e.first->hasNumber) out += "#. %s is the program's version number\n#, c-format\n";
    out += "msgctxt " + Quoted(e.first->context) + "\n";
    out += "msgid " + Quoted(e.first->msgid) + "\n";
    out += "msgstr \"\"\n";
  }
  return out;
}

}  // namespace rcc
