/*
 * Derives field order, separators and the 12-hour clock from strftime-style format strings. A
 * format is first split into conversions and literal text, with composites such as %D spelled out,
 * so that the later steps see only simple conversions. Each conversion is then reduced to the kind
 * of field it prints, and the first relevant field decides both the date order and where the
 * separator is looked for.
 */
#include "platform/dos/locale_formats.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavro::dos {

namespace {

// A format as a sequence of conversions and the literal text between them.
struct Piece {
  char conversion = 0;  // 0: literal text
  std::string text;
};

// Composite conversions spelled out in their POSIX meaning.
std::string_view Expansion(char c) {
  switch (c) {
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return "%I:%M:%S %p";
    default: return {};
  }
}

// Neighbouring literal characters are gathered into one piece, so at most one literal stands
// between two conversions: "%d.%m.%Y" gives d, ".", m, ".", Y. A lone % at the end counts as
// literal text.
void Split(std::string_view fmt, std::vector<Piece>& out, int depth = 0) {
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      if (out.empty() || out.back().conversion) out.push_back({});
      out.back().text.push_back(fmt[i]);
      continue;
    }
    // Flags, width and the E and O modifiers come between % and the letter.
    std::size_t j = i + 1;
    while (j < fmt.size() && std::string_view("-_0^#").find(fmt[j]) != std::string_view::npos) ++j;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') ++j;
    if (j < fmt.size() && (fmt[j] == 'E' || fmt[j] == 'O')) ++j;
    // The format ends inside a conversion, such as "%E"; the fragment is dropped.
    if (j >= fmt.size()) break;
    char c = fmt[j];
    i = j;
    if (c == '%') {
      if (out.empty() || out.back().conversion) out.push_back({});
      out.back().text.push_back('%');
    } else if (std::string_view e = Expansion(c); !e.empty() && depth == 0) {
      // One level is enough, as the expansions contain no composites themselves.
      Split(e, out, depth + 1);
    } else {
      out.push_back({c, {}});
    }
  }
}

enum class Field { None, Day, Month, Year, Hour12, Hour24, Minute };

Field FieldOf(char c) {
  switch (c) {
    case 'd': case 'e': return Field::Day;
    case 'm': case 'b': case 'B': case 'h': return Field::Month;
    case 'Y': case 'y': case 'G': case 'g': return Field::Year;
    case 'I': case 'l': return Field::Hour12;
    case 'H': case 'k': return Field::Hour24;
    case 'M': return Field::Minute;
    default: return Field::None;
  }
}

// The literal between the first conversion of one of `first` and the next
// conversion, if it is one printable ASCII mark.
char SeparatorAfter(const std::vector<Piece>& pieces, std::initializer_list<Field> first, char fallback) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].conversion) continue;
    Field f = FieldOf(pieces[i].conversion);
    if (std::find(first.begin(), first.end(), f) == first.end()) continue;
    if (i + 1 < pieces.size() && !pieces[i + 1].conversion) {
      // A space passes as a mark, but letters, digits and longer text do not: ". " or a multibyte
      // character gives the fallback. Later separators are not tried.
      const std::string& t = pieces[i + 1].text;
      auto c = t.size() == 1 ? static_cast<unsigned char>(t[0]) : 0;
      bool mark = c >= 0x20 && c < 0x7F && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
      if (mark) return static_cast<char>(c);
    }
    return fallback;
  }
  return fallback;
}

}  // namespace

DateConvention DateConventionOf(std::string_view dFmt) {
  std::vector<Piece> pieces;
  Split(dFmt, pieces);
  std::vector<Field> order;
  for (const Piece& p : pieces) {
    Field f = p.conversion ? FieldOf(p.conversion) : Field::None;
    // Fields count once, in order of first appearance; a weekday before them is ignored, so "%a %d
    // %b %Y" starts with the day.
    if ((f == Field::Day || f == Field::Month || f == Field::Year) && std::find(order.begin(), order.end(), f) == order.end())
      order.push_back(f);
  }
  DateConvention conv;
  // A month in front, or no date field at all, leaves the order at its default.
  if (!order.empty() && order.front() == Field::Year) {
    conv.order = DateOrder::YearMonthDay;
  } else if (!order.empty() && order.front() == Field::Day) {
    conv.order = DateOrder::DayMonthYear;
  }
  conv.separator = SeparatorAfter(pieces, {Field::Day, Field::Month, Field::Year}, '/');
  return conv;
}

TimeConvention TimeConventionOf(std::string_view tFmt, bool hasAmString) {
  std::vector<Piece> pieces;
  Split(tFmt, pieces);
  TimeConvention conv;
  // A 12-hour conversion counts only when the locale has an AM string.
  for (const Piece& p : pieces)
    if (p.conversion && FieldOf(p.conversion) == Field::Hour12) conv.twelveHour = hasAmString;
  conv.separator = SeparatorAfter(pieces, {Field::Hour12, Field::Hour24}, ':');
  return conv;
}

}  // namespace tavro::dos
