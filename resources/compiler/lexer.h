// Tokens of a resource script. Besides the statements it reads two
// preprocessor lines: `#define NAME value` and `#include "file"`, the latter
// only to learn the numeric #defines of a C header (everything else in the
// header is skipped), so scripts can name ids the program also uses.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rcc {

struct Token {
  enum class Kind { Name, Number, String, Punct, End };
  Kind kind = Kind::End;
  std::string text;  // name, punctuation, or the string's bytes after escapes
  long value = 0;    // numbers
  std::string file;
  int line = 0;
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Lexer {
 public:
  // Reads and tokenizes the whole script; include paths resolve #include.
  Lexer(const std::string& path, std::vector<std::string> includeDirs);

  const Token& peek() const { return tokens_[pos_]; }
  Token next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool accept(const std::string& punctOrName);
  void expect(const std::string& punctOrName);
  std::string expectString();
  // A number, a defined name, or several joined by '|'; a leading '-' negates.
  long expectValue();

  [[noreturn]] void fail(const Token& at, const std::string& message) const;
  // Files the script read (for the build's dependency list).
  const std::vector<std::string>& filesRead() const { return files_; }

 private:
  void tokenize(const std::string& path);
  void harvestDefines(const std::string& path);
  std::string resolve(const std::string& name, const std::string& fromFile) const;
  long term();

  std::vector<std::string> includeDirs_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  std::map<std::string, long> symbols_;
  std::vector<std::string> files_;
};

}  // namespace rcc
