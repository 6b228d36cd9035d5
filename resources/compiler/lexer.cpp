/*
 * Turns a resource script into a token list, which callers then read through the accept and expect
 * calls. The constructor reads the whole script at once, so bad characters, directives or includes
 * fail there, before any parsing. Numeric defines from the script and its included headers join
 * the built-in PM constants in one symbol table; headers give no tokens. Names are looked up only
 * when a value is read, so by then every define counts, even one further down the script, and the
 * last value given wins.
 */
#include "lexer.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "pm/win.h"

namespace rcc {

namespace {

// The PM constants a script may name without including anything.
const std::map<std::string, long>& BuiltinSymbols() {
  // Built once; each Lexer starts with its own copy, so one script's defines do not reach another
  // Lexer.
  static const std::map<std::string, long> symbols = {
      {"MIS_TEXT", MIS_TEXT},           {"MIS_BITMAP", MIS_BITMAP},       {"MIS_SEPARATOR", MIS_SEPARATOR},
      {"MIS_OWNERDRAW", MIS_OWNERDRAW}, {"MIS_SUBMENU", MIS_SUBMENU},     {"MIS_SYSCOMMAND", MIS_SYSCOMMAND},
      {"MIS_HELP", MIS_HELP},           {"MIS_STATIC", MIS_STATIC},       {"MIS_BREAK", MIS_BREAK},
      {"MIA_NODISMISS", MIA_NODISMISS}, {"MIA_FRAMED", MIA_FRAMED},       {"MIA_CHECKED", MIA_CHECKED},
      {"MIA_DISABLED", MIA_DISABLED},   {"MIA_HILITED", MIA_HILITED},     {"CHAR", AF_CHAR},
      {"VIRTUALKEY", AF_VIRTUALKEY},    {"SCANCODE", AF_SCANCODE},        {"SHIFT", AF_SHIFT},
      {"CONTROL", AF_CONTROL},          {"ALT", AF_ALT},                  {"LONEKEY", AF_LONEKEY},
      {"SYSCOMMAND", AF_SYSCOMMAND},    {"HELP", AF_HELP},                {"VK_SPACE", VK_SPACE},
      {"VK_ENTER", VK_ENTER},           {"VK_ESC", VK_ESC},               {"VK_TAB", VK_TAB},
      {"VK_F1", VK_F1},                 {"VK_F10", VK_F10},               {"VK_DELETE", VK_DELETE},
      // Dialog templates: window, frame and control styles, frame creation flags.
      {"WS_VISIBLE", WS_VISIBLE},       {"WS_DISABLED", WS_DISABLED},     {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
      {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_SAVEBITS", WS_SAVEBITS}, {"WS_GROUP", WS_GROUP},
      {"WS_TABSTOP", WS_TABSTOP},       {"FS_DLGBORDER", FS_DLGBORDER},   {"FS_BORDER", FS_BORDER},
      {"FS_SIZEBORDER", FS_SIZEBORDER}, {"FS_NOBYTEALIGN", FS_NOBYTEALIGN}, {"FS_SYSMODAL", FS_SYSMODAL},
      {"FCF_TITLEBAR", FCF_TITLEBAR},   {"FCF_SYSMENU", FCF_SYSMENU},     {"FCF_MINBUTTON", FCF_MINBUTTON},
      {"FCF_MAXBUTTON", FCF_MAXBUTTON}, {"FCF_MINMAX", FCF_MINMAX},       {"FCF_DLGBORDER", FCF_DLGBORDER},
      {"FCF_BORDER", FCF_BORDER},       {"FCF_NOBYTEALIGN", FCF_NOBYTEALIGN},
      {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},     {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
      {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
      {"BS_3STATE", BS_3STATE},         {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_USERBUTTON", BS_USERBUTTON},
      {"BS_HELP", BS_HELP},             {"BS_SYSCOMMAND", BS_SYSCOMMAND}, {"BS_DEFAULT", BS_DEFAULT},
      {"BS_NOPOINTERFOCUS", BS_NOPOINTERFOCUS}, {"BS_NOBORDER", BS_NOBORDER},
      {"BS_NOCURSORSELECT", BS_NOCURSORSELECT},
      {"SS_TEXT", SS_TEXT},             {"SS_GROUPBOX", SS_GROUPBOX},     {"SS_ICON", SS_ICON},
      {"SS_BITMAP", SS_BITMAP},         {"SS_FGNDRECT", SS_FGNDRECT},     {"SS_HALFTONERECT", SS_HALFTONERECT},
      {"SS_BKGNDRECT", SS_BKGNDRECT},   {"SS_FGNDFRAME", SS_FGNDFRAME},   {"SS_HALFTONEFRAME", SS_HALFTONEFRAME},
      {"SS_BKGNDFRAME", SS_BKGNDFRAME}, {"SS_SYSICON", SS_SYSICON},       {"SBS_HORZ", SBS_HORZ},
      {"SBS_VERT", SBS_VERT},           {"DT_LEFT", DT_LEFT},             {"DT_CENTER", DT_CENTER},
      {"DT_RIGHT", DT_RIGHT},           {"DT_TOP", DT_TOP},               {"DT_VCENTER", DT_VCENTER},
      {"DT_BOTTOM", DT_BOTTOM},         {"DT_HALFTONE", DT_HALFTONE},     {"DT_MNEMONIC", DT_MNEMONIC},
      {"DT_WORDBREAK", DT_WORDBREAK},   {"DID_OK", DID_OK},               {"DID_CANCEL", DID_CANCEL},
  };
  return symbols;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(path + ": cannot read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A C integer literal, optionally in parentheses and with a U/L suffix.
std::optional<long> ParseLiteral(std::string s) {
  while (!s.empty() && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  while (!s.empty() && (s.back() == 'U' || s.back() == 'L' || s.back() == 'u' || s.back() == 'l')) s.pop_back();
  // Parentheses and suffixes are gone by now: "(0x10L)" has become "0x10", while a bare "L" has
  // become nothing and is no literal.
  if (s.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    // Base 0 follows the C prefixes: 0x10 is 16, 010 is 8.
    long v = std::stol(s, &used, 0);
    // A partly read text such as 12ab is no literal; neither is a value too large for long, which
    // throws and lands in the empty handler.
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

Lexer::Lexer(const std::string& path, std::vector<std::string> includeDirs)
    : includeDirs_(std::move(includeDirs)), symbols_(BuiltinSymbols()) {
  tokenize(path);
  // The End token closes the list and gives errors at the end of the script a place to point to:
  // the line of the last token.
  Token end;
  end.kind = Token::Kind::End;
  end.file = path;
  end.line = tokens_.empty() ? 1 : tokens_.back().line;
  tokens_.push_back(end);
}

// The including file's own directory wins over the include directories, which are tried in the
// order given.
std::string Lexer::resolve(const std::string& name, const std::string& fromFile) const {
  namespace fs = std::filesystem;
  fs::path local = fs::path(fromFile).parent_path() / name;
  if (fs::exists(local)) return local.string();
  for (const auto& dir : includeDirs_) {
    fs::path p = fs::path(dir) / name;
    if (fs::exists(p)) return p.string();
  }
  throw ScriptError(fromFile + ": cannot find include file \"" + name + "\"");
}

// Scans a header for numeric defines and passes over its other lines, so ordinary C headers can be
// included. Includes inside the header are not followed.
void Lexer::harvestDefines(const std::string& path) {
  files_.push_back(path);
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string hash, name, value;
    words >> hash >> name >> value;
    if (hash != "#define" || name.find('(') != std::string::npos) continue;
    // Replaces an earlier value of the same name, a built-in one too. A value that is no literal,
    // such as another name, is skipped silently.
    if (auto v = ParseLiteral(value)) symbols_[name] = *v;
  }
}

void Lexer::tokenize(const std::string& path) {
  files_.push_back(path);
  const std::string src = ReadFile(path);
  int line = 1;
  std::size_t i = 0;
  auto make = [&](Token::Kind kind) {
    Token t;
    t.kind = kind;
    t.file = path;
    t.line = line;
    return t;
  };
  auto lineError = [&](const std::string& message) -> ScriptError {
    return ScriptError(path + ":" + std::to_string(line) + ": " + message);
  };
  // True until the first token of a line; white space and comments leave it set, so an indented #
  // still starts a directive.
  bool lineStart = true;
  while (i < src.size()) {
    char c = src[i];
    if (c == '\n') {
      ++line, ++i, lineStart = true;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // Stops before the newline, which the top of the loop must see to count the line.
    if (src.compare(i, 2, "//") == 0) {
      while (i < src.size() && src[i] != '\n') ++i;
      continue;
    }
    if (src.compare(i, 2, "/*") == 0) {
      // The search begins after the opening mark, so its star cannot also serve as the closing
      // one.
      std::size_t end = src.find("*/", i + 2);
      if (end == std::string::npos) throw lineError("unterminated comment");
      // The comment is skipped in one jump, so its newlines are counted here.
      for (std::size_t k = i; k < end; ++k) line += src[k] == '\n';
      i = end + 2;
      continue;
    }
    if (c == '#' && lineStart) {
      std::size_t eol = src.find('\n', i);
      std::istringstream words(src.substr(i, eol == std::string::npos ? std::string::npos : eol - i));
      std::string directive, a, b;
      words >> directive >> a >> b;
      // Only quoted names are taken; the form with angle brackets ends in the error below.
      if (directive == "#include" && a.size() > 2 && a.front() == '"' && a.back() == '"') {
        harvestDefines(resolve(a.substr(1, a.size() - 2), path));
      } else if (directive == "#define" && ParseLiteral(b)) {
        // Unlike in a header, a define whose value is no literal is an error here.
        symbols_[a] = *ParseLiteral(b);
      } else {
        throw lineError("unknown directive: " + directive + " " + a);
      }
      i = eol == std::string::npos ? src.size() : eol;
      continue;
    }
    lineStart = false;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      Token t = make(Token::Kind::Name);
      while (i < src.size() && (std::isalnum(static_cast<unsigned char>(src[i])) || src[i] == '_')) t.text += src[i++];
      tokens_.push_back(t);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      Token t = make(Token::Kind::Number);
      std::size_t used = 0;
      // Reads as far as the number goes, and used tells how many characters that was: "0x1F,"
      // gives 31 and 4, leaving the comma for the next round.
      t.value = std::stol(src.substr(i), &used, 0);
      t.text = src.substr(i, used);
      i += used;
      tokens_.push_back(t);
    } else if (c == '"') {
      Token t = make(Token::Kind::String);
      ++i;
      while (true) {
        if (i >= src.size() || src[i] == '\n') throw lineError("unterminated string");
        char ch = src[i++];
        if (ch == '"') break;
        // A source saved in another encoding would otherwise put the wrong bytes into the
        // resource.
        if (static_cast<unsigned char>(ch) >= 0x80)
          throw lineError("texts are code page 850: write characters beyond ASCII as \\xHH");
        if (ch != '\\') {
          t.text += ch;
          continue;
        }
        // After a backslash at the very end of the input a zero character stands in and falls to
        // the unknown escape error.
        char esc = i < src.size() ? src[i++] : '\0';
        switch (esc) {
          case 't': t.text += '\t'; break;
          case 'n': t.text += '\n'; break;
          case '\\': t.text += '\\'; break;
          case '"': t.text += '"'; break;
          case 'x': {
            // Exactly two digits are taken, where C takes as many as follow: \x41B is the two
            // characters AB.
            std::string hex = src.substr(i, 2);
            if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[1])))
              throw lineError("\\x needs two hex digits");
            t.text += static_cast<char>(std::stoi(hex, nullptr, 16));
            i += 2;
            break;
          }
          default: throw lineError(std::string("unknown escape \\") + esc);
        }
      }
      tokens_.push_back(t);
    } else if (c == ',' || c == '|' || c == '-' || c == '(' || c == ')') {
      // A minus is a token of its own, not part of the number; term applies it to what follows.
      Token t = make(Token::Kind::Punct);
      t.text = std::string(1, c);
      ++i;
      tokens_.push_back(t);
    } else {
      throw lineError(std::string("unexpected character '") + c + "'");
    }
  }
}

void Lexer::fail(const Token& at, const std::string& message) const {
  throw ScriptError(at.file + ":" + std::to_string(at.line) + ": " + message);
}

// Moves on only when the token matches. Strings do not match, so a quoted comma is not taken for
// punctuation.
bool Lexer::accept(const std::string& punctOrName) {
  const Token& t = peek();
  if ((t.kind == Token::Kind::Punct || t.kind == Token::Kind::Name) && t.text == punctOrName) {
    next();
    return true;
  }
  return false;
}

void Lexer::expect(const std::string& punctOrName) {
  if (!accept(punctOrName)) fail(peek(), "expected " + punctOrName);
}

std::string Lexer::expectString() {
  if (peek().kind != Token::Kind::String) fail(peek(), "expected a quoted text");
  return next().text;
}

// A minus binds tighter than |: -1|2 is (-1)|2, which is -1, while -(1|2) is -3.
long Lexer::term() {
  if (accept("-")) return -term();
  if (accept("(")) {
    long v = expectValue();
    expect(")");
    return v;
  }
  Token t = next();
  if (t.kind == Token::Kind::Number) return t.value;
  if (t.kind == Token::Kind::Name) {
    auto it = symbols_.find(t.text);
    if (it == symbols_.end()) fail(t, "unknown name " + t.text);
    return it->second;
  }
  fail(t, "expected a number or a name");
}

// Joins terms with bitwise or, the only operator between values: 1|4|4 is 5. Parentheses in term
// come back here, so they may nest.
long Lexer::expectValue() {
  long v = term();
  while (accept("|")) v |= term();
  return v;
}

}  // namespace rcc
