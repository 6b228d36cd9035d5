// One line of UTF-8 text laid out with a character box, without shaping
// (Latin, Greek, Cyrillic and CJK need none). Text space
// has y growing upward; the layout starts on the baseline at an origin.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gpi/affine.h"
#include "platform/gpi/font.h"

namespace tavro::gpi {

// A glyph of the face at its origin on the baseline, in text space.
struct PlacedGlyph {
  double x = 0, y = 0;
  const GlyphMetrics* metrics = nullptr;
};

struct TextBox {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return right <= left || top <= bottom; }
};

class TextLayout {
 public:
  // Lays out `count` bytes with character box (cx, cy): an em is cx wide and
  // cy high. `underline` is the index of the first byte of the character to
  // underline, or -1. Bytes that are no UTF-8 show as U+FFFD.
  void layOut(const Font& font, const unsigned char* text, std::size_t count, double cx, double cy,
              DPoint origin, long underline = -1);
  void offset(double dx, double dy);

  // Glyph positions in text space.
  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  // The character cells (advance by ascent plus descent) united with the
  // ink of every glyph: all the text can touch.
  const TextBox& box() const { return box_; }
  // Where the next character would start.
  DPoint end() const { return end_; }
  bool hasUnderline() const { return hasUnderline_; }
  DPoint underlineFrom() const { return underlineFrom_; }
  DPoint underlineTo() const { return underlineTo_; }

 private:
  std::vector<PlacedGlyph> glyphs_;
  TextBox box_;
  DPoint end_;
  bool hasUnderline_ = false;
  DPoint underlineFrom_, underlineTo_;
};

}  // namespace tavro::gpi
