// A pseudo-translation for the layout tests: every Latin letter with an
// accent (so a text that escapes translation shows), and 40 % more
// characters, as a long language needs. What must stay does: "%s", "~" and
// the letter it marks (accented alike, so mnemonics stay unique), line
// breaks. msgfilter hands one message on stdin and takes it from stdout.
#include <iostream>
#include <iterator>
#include <string>

namespace {

// a-z and A-Z, each with an accent of its own.
constexpr const char* kSmall[26] = {"à", "ƀ", "ç", "ď", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ľ", "ɱ",
                                    "ñ", "ö", "ƥ", "ʠ", "ř", "š", "ţ", "ü", "ʋ", "ŵ", "ẋ", "ý", "ž"};
constexpr const char* kCapital[26] = {"À", "Ɓ", "Ç", "Ď", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ľ", "Ṁ",
                                      "Ñ", "Ö", "Ƥ", "Ǫ", "Ř", "Š", "Ţ", "Ü", "Ʋ", "Ŵ", "Ẍ", "Ý", "Ž"};
constexpr const char* kPadding = "ŵéļļ ĺøñğ ţéẋţ ";

}  // namespace

int main() {
  std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string out;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%' && i + 1 < in.size()) {
      out += c;
      out += in[++i];
    } else if (c >= 'a' && c <= 'z') {
      out += kSmall[c - 'a'], ++letters;
    } else if (c >= 'A' && c <= 'Z') {
      out += kCapital[c - 'A'], ++letters;
    } else {
      out += c;
      if (static_cast<unsigned char>(c) >= 0x20 && c != '~' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
    }
  }
  if (letters > 0) {
    // The padding goes on the last line, before a trailing line break.
    std::size_t end = out.size();
    while (end > 0 && out[end - 1] == '\n') --end;
    std::string pad = " ";
    std::string source = kPadding;
    for (std::size_t n = 0, at = 0; n < (letters * 2 + 4) / 5; ++n) {
      std::size_t len = 1;
      while (at + len < source.size() && (static_cast<unsigned char>(source[at + len]) & 0xC0) == 0x80) ++len;
      pad += source.substr(at, len);
      at = (at + len) % source.size();
    }
    out.insert(end, pad);
  }
  std::cout << out;
  return 0;
}
