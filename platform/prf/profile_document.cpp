/*
 * Parses a profile's text into a vector of lines, edits that vector and joins it back into text.
 * An entry does not hold its application's name: it holds the index of the header line above it,
 * and lookups go through that index. Inserting or erasing lines shifts those indices, so both
 * kinds of edit end by working them out again. Values are decoded to test a line while parsing and
 * again on lookup; what the lines store is text.
 */
#include "platform/prf/profile_document.h"

#include <algorithm>

namespace tavro::prf {

namespace {

// Drops the return of a CRLF line. Trim strips only spaces and tabs, so without this a header
// would not end in ']' and a plain value would carry the return as data.
std::string_view WithoutCarriageReturn(std::string_view raw) {
  if (raw.ends_with('\r')) raw.remove_suffix(1);
  return raw;
}

bool IsBlankLine(std::string_view raw) { return Trim(WithoutCarriageReturn(raw)).empty(); }

bool HasLineBreak(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// The section argument is the index of the header above, or kNoSection. The full header test comes
// first: "[ App ]" names App, while "[App] x" does not end in a bracket and becomes a
// BrokenSection.
ProfileDocument::Line ProfileDocument::ParseLine(std::string_view raw, std::size_t section) {
  Line line;
  line.raw = std::string(raw);
  line.section = section;
  std::string_view text = Trim(WithoutCarriageReturn(raw));
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    line.kind = Kind::Section;
    line.name = std::string(Trim(text.substr(1, text.size() - 2)));
    return line;
  }
  if (text.starts_with('[')) {
    line.kind = Kind::BrokenSection;
    return line;
  }
  if (section == kNoSection || text.empty() || text.front() == ';' || text.front() == '#') return line;
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return line;
  std::string_view key = Trim(text.substr(0, eq));
  // A value that does not decode leaves the line as Other, so find passes over it and set does not
  // overwrite it.
  if (key.empty() || !DecodeValue(text.substr(eq + 1))) return line;
  line.kind = Kind::Entry;
  line.name = std::string(key);
  return line;
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
  ProfileDocument doc;
  std::size_t section = kNoSection;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    doc.lines_.push_back(ParseLine(raw, section));
    const Line& line = doc.lines_.back();
    if (line.kind == Kind::Section) section = doc.lines_.size() - 1;
    if (line.kind == Kind::BrokenSection) section = kNoSection;
  }
  return doc;
}

std::string ProfileDocument::text() const {
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.raw.size() + 1;
  std::string out;
  out.reserve(size);
  for (const Line& line : lines_) {
    out += line.raw;
    out.push_back('\n');
  }
  return out;
}

bool ProfileDocument::inApplication(const Line& line, std::string_view app) const {
  // The kNoSection test must come first, as that value would index far past the vector. Comparing
  // names rather than indices joins repeated sections of one application.
  return line.section != kNoSection && lines_[line.section].name == app;
}

std::optional<Bytes> ProfileDocument::find(std::string_view app, std::string_view key) const {
  for (const Line& line : lines_) {
    if (line.kind != Kind::Entry || line.name != key || !inApplication(line, app)) continue;
    std::string_view raw = WithoutCarriageReturn(line.raw);
    // Cuts at the first '=', as ParseLine did, so "k=a=b" gives "a=b" and its closing null.
    return DecodeValue(raw.substr(raw.find('=') + 1));
  }
  return std::nullopt;
}

void ProfileDocument::set(std::string_view app, std::string_view key, std::string_view encodedValue) {
  std::string raw = std::string(key) + "=" + std::string(encodedValue);
  for (Line& line : lines_) {
    if (line.kind == Kind::Entry && line.name == key && inApplication(line, app)) {
      line.raw = std::move(raw);
      return;
    }
  }
  // After the last non-blank line of the application's first section, so
  // that blank lines separating it from the next section stay where they are.
  auto header = std::find_if(lines_.begin(), lines_.end(),
                             [&](const Line& l) { return l.kind == Kind::Section && l.name == app; });
  std::size_t at = lines_.size();
  std::size_t section = kNoSection;
  if (header != lines_.end()) {
    section = static_cast<std::size_t>(header - lines_.begin());
    at = section + 1;
    // With the header at 3, an entry at 4, a blank line at 5 and the next header at 6, the
    // insertion point ends as 5: the new entry goes there and the blank line moves to 6.
    for (std::size_t i = section + 1; i < lines_.size() && !StartsSection(lines_[i]); ++i)
      if (!IsBlankLine(lines_[i].raw)) at = i + 1;
  } else {
    Line head;
    head.kind = Kind::Section;
    head.raw = "[" + std::string(app) + "]";
    head.name = std::string(app);
    lines_.push_back(std::move(head));
    section = lines_.size() - 1;
    at = lines_.size();
  }
  Line entry;
  entry.kind = Kind::Entry;
  entry.raw = std::move(raw);
  entry.name = std::string(key);
  entry.section = section;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  reindexSections();
}

void ProfileDocument::remove(std::string_view app, std::string_view key) {
  eraseLines([&](const Line& l) { return l.kind == Kind::Entry && l.name == key && inApplication(l, app); });
}

void ProfileDocument::removeApplication(std::string_view app) {
  // Entries must go first: the scan below keeps a header as long as any line that is not blank
  // stands under it.
  eraseLines([&](const Line& l) { return l.kind == Kind::Entry && inApplication(l, app); });
  // A header goes only when what is left below it is blank: an unparsable
  // line stays under its own header.
  std::vector<bool> drop(lines_.size(), false);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::Section || lines_[i].name != app) continue;
    std::size_t end = i + 1;
    bool onlyBlank = true;
    for (; end < lines_.size() && !StartsSection(lines_[end]); ++end)
      onlyBlank = onlyBlank && IsBlankLine(lines_[end].raw);
    if (onlyBlank) std::fill(drop.begin() + static_cast<std::ptrdiff_t>(i), drop.begin() + static_cast<std::ptrdiff_t>(end), true);
  }
  // The predicate sees the elements of lines_ themselves, before any is moved, so the address
  // difference is the line's index into drop.
  eraseLines([&](const Line& l) { return drop[static_cast<std::size_t>(&l - lines_.data())]; });
}

void ProfileDocument::eraseLines(const std::function<bool(const Line&)>& doomed) {
  // Decide first, erase after: the decision looks up each line's header by
  // index, and erasing moves the lines under those indices.
  std::vector<bool> erase(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) erase[i] = doomed(lines_[i]);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (erase[i]) continue;
    if (kept != i) lines_[kept] = std::move(lines_[i]);
    ++kept;
  }
  lines_.resize(kept);
  reindexSections();
}

// Must run after any change in the number or order of lines. A broken header resets the index,
// just as it does in Parse.
void ProfileDocument::reindexSections() {
  std::size_t section = kNoSection;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section) {
      section = i;
    } else if (lines_[i].kind == Kind::BrokenSection) {
      section = kNoSection;
    } else {
      lines_[i].section = section;
    }
  }
}

// ParseLine trims the name inside the brackets and Parse splits at newlines, so " App" would read
// back as "App".
bool ProfileDocument::IsWritableApplication(std::string_view app) {
  return !app.empty() && Trim(app) == app && !HasLineBreak(app);
}

// An '=' would end the key early, and a leading '[', ';' or '#' would make the line a header,
// whole or broken, or a comment.
bool ProfileDocument::IsWritableKey(std::string_view key) {
  return !key.empty() && Trim(key) == key && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
         key.front() != '[' && key.front() != ';' && key.front() != '#';
}

}  // namespace tavro::prf
