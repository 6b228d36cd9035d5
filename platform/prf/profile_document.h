// The profile file's text as a sequence of lines: section headers
// ("[Application]"), entries ("Key=value") and everything else (blank lines,
// comments, lines that do not parse), which is kept exactly as it was so
// that a write never loses what it did not understand.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prf/profile_value.h"

namespace tavro::prf {

class ProfileDocument {
 public:
  static ProfileDocument Parse(std::string_view text);
  std::string text() const;

  // The value of the first well-formed entry for the key in any section of
  // the application; nullopt when there is none.
  std::optional<Bytes> find(std::string_view app, std::string_view key) const;

  // Replaces the first well-formed entry for the key, or adds one at the end
  // of the application's first section (adding the section when missing).
  // encodedValue is the value's text (see profile_value.h).
  void set(std::string_view app, std::string_view key, std::string_view encodedValue);
  // Removes every well-formed entry for the key.
  void remove(std::string_view app, std::string_view key);
  // Removes every well-formed entry of the application, and its section
  // headers where nothing but blank lines is left under them.
  void removeApplication(std::string_view app);

  // Whether a name can be written so that it reads back as itself.
  static bool IsWritableApplication(std::string_view app);
  static bool IsWritableKey(std::string_view key);

 private:
  // BrokenSection: a line that opens a section but does not parse ("[App"):
  // the entries below it belong to no application until the next header.
  enum class Kind { Section, BrokenSection, Entry, Other };
  struct Line {
    Kind kind = Kind::Other;
    std::string raw;   // the line as it stands in the file, without its newline
    std::string name;  // Section: the application; Entry: the key
    std::size_t section = 0;  // Entry and Other: index of the header above, npos before any
  };
  static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

  static Line ParseLine(std::string_view raw, std::size_t section);
  static bool StartsSection(const Line& line) { return line.kind == Kind::Section || line.kind == Kind::BrokenSection; }
  bool inApplication(const Line& line, std::string_view app) const;
  void reindexSections();
  // Erases the lines the predicate picks, deciding for every line before
  // any moves.
  void eraseLines(const std::function<bool(const Line&)>& doomed);

  std::vector<Line> lines_;
};

}  // namespace tavro::prf
