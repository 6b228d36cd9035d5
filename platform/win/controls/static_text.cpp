// Static text: the window text in the system font on the dialog's grey,
// placed by the DT_ flags of the style. Text longer than the control is
// cut at its edges; with DT_WORDBREAK it is broken into lines at spaces and
// between CJK characters.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/rect_util.h"

namespace tavro::win::controls {

namespace {

// Punctuation no line starts with, and brackets no line ends with.
bool StartsNoLine(char32_t c) {
  return std::u32string_view(U"、。，．・：；？！）」』】〕〉》ーァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎ々")
             .find(c) != std::u32string_view::npos;
}
bool EndsNoLine(char32_t c) { return std::u32string_view(U"（「『【〔〈《").find(c) != std::u32string_view::npos; }

// Where a line may end: at a space (which goes), and between characters
// of which one is an ideograph or kana (which stay), as CJK text breaks.
struct Break {
  std::size_t end;   // the line's end
  std::size_t next;  // where the next line starts
};

std::vector<Break> BreakPoints(std::string_view text) {
  std::vector<Break> out;
  char32_t previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t start = at;
    char32_t c = DecodeUtf8(text, at);
    if (c == U' ') {
      out.push_back({start, at});
    } else if (start > 0 && previous != U' ' && (BreaksAroundIt(c) || BreaksAroundIt(previous)) &&
               !StartsNoLine(c) && !EndsNoLine(previous)) {
      out.push_back({start, start});
    }
    previous = c;
  }
  out.push_back({text.size(), text.size()});
  return out;
}

}  // namespace

// Greedy breaking; a word wider than the control stays whole.
std::vector<std::string_view> BreakLines(HPS hps, std::string_view text, int width) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::vector<Break> points = BreakPoints(text);
    Break chosen = points.front();  // the first, even when it does not fit
    for (const Break& b : points) {
      if (b.end == 0) continue;
      if (chosen.end && LabelExtent(hps, text.substr(0, b.end)).cx > width) break;
      chosen = b;
    }
    if (chosen.end == 0) chosen = {text.size(), text.size()};
    lines.push_back(text.substr(0, chosen.end));
    text.remove_prefix(chosen.next);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

namespace {

// The grey goes everywhere but over the controls beneath this one: a label
// whose rectangle reaches over an icon (the about box's does) leaves the
// icon whole and only its letters lie on top.
void FillBackground(HPS hps, const Window& w) {
  std::vector<Rect> pieces{w.bounds()};
  if (Window* parent = Lookup(w.parent)) {
    auto self = std::find(parent->children.begin(), parent->children.end(), w.hwnd);
    for (auto it = self == parent->children.end() ? self : self + 1; it != parent->children.end(); ++it)
      if (Window* below = Lookup(*it); below && below->visibleFlag())
        pieces = Subtract(pieces, below->rect.offset(-w.rect.xLeft, -w.rect.yBottom));
  }
  for (const Rect& piece : pieces) look::Fill(hps, piece, kControlBackground);
}

}  // namespace

void PaintStaticText(HWND hwnd, HPS hps) {
  Window* w = Lookup(hwnd);
  Rect all = w->bounds();
  FillBackground(hps, *w);
  ULONG flags = w->style & kStaticTextFlags;
  bool disabled = (w->style & WS_DISABLED) || (flags & DT_HALFTONE);
  ULONG align = flags & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);
  auto draw = [&](std::string_view text, const Rect& r, ULONG how) {
    RECTL rcl{r.xLeft, r.yBottom, r.xRight, r.yTop};
    ULONG f = how | (flags & DT_MNEMONIC) | (disabled ? DT_HALFTONE : 0);
    WinDrawText(hps, static_cast<LONG>(text.size()), const_cast<PCH>(text.data()), &rcl, SYSCLR_WINDOWTEXT,
                kControlBackground, f);
  };
  if (!(flags & DT_WORDBREAK)) {
    draw(w->text, all, align);
    return;
  }
  auto lines = BreakLines(hps, w->text, all.width());
  int lineHeight = LabelExtent(hps, "Mg").cy;
  int block = lineHeight * static_cast<int>(lines.size());
  int top = (flags & DT_VCENTER)  ? all.yTop - (all.height() - block) / 2
            : (flags & DT_BOTTOM) ? all.yBottom + block
                                  : all.yTop;
  for (std::string_view line : lines) {
    draw(line, {all.xLeft, top - lineHeight, all.xRight, top}, (align & (DT_CENTER | DT_RIGHT)) | DT_VCENTER);
    top -= lineHeight;
  }
}

}  // namespace tavro::win::controls
