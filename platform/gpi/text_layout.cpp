/*
 * Places the characters of one line along a pen counted in ems, scaling the font's metrics by cx
 * and cy as each position is formed. layOut replaces the previous glyphs, box and end point, and
 * its glyphs point at the font's own metrics. offset then shifts the finished layout without
 * decoding the text again.
 */
#include "platform/gpi/text_layout.h"

#include <algorithm>
#include <string_view>

#include "platform/base/utf8.h"

namespace tavro::gpi {
namespace {

constexpr double kUnderlineDepth = 0.1;  // ems below the baseline

// Accepts the corners in either order, so a negative cx or cy still widens the box.
void Include(TextBox& box, double x0, double y0, double x1, double y1) {
  box.left = std::min({box.left, x0, x1});
  box.right = std::max({box.right, x0, x1});
  box.bottom = std::min({box.bottom, y0, y1});
  box.top = std::max({box.top, y0, y1});
}

}  // namespace

void TextLayout::layOut(const Font& font, const unsigned char* text, std::size_t count, double cx, double cy,
                        DPoint origin, long underline) {
  glyphs_.clear();
  hasUnderline_ = false;
  double pen = 0;  // ems along the baseline
  // Empty text leaves the box zero wide, which TextBox::empty reports as empty.
  box_ = {origin.x, origin.y, origin.x, origin.y};
  std::string_view chars(reinterpret_cast<const char*>(text), count);
  for (std::size_t next = 0; next < count;) {
    std::size_t i = next;
    const GlyphMetrics& g = font.glyph(DecodeUtf8(chars, next));
    double x = origin.x + pen * cx;
    if (g.drawn && font.hasFace()) glyphs_.push_back({x, origin.y, &g});
    if (g.hasInk)
      Include(box_, x + g.inkLeft * cx, origin.y + g.inkBottom * cy, x + g.inkRight * cx, origin.y + g.inkTop * cy);
    // DecodeUtf8 has already moved next on, so i is the character's first byte. An underline index
    // in the middle of a multi-byte character matches nothing.
    if (static_cast<long>(i) == underline) {
      hasUnderline_ = true;
      double y = origin.y - kUnderlineDepth * cy;
      underlineFrom_ = {x, y};
      underlineTo_ = {x + g.advance * cx, y};
    }
    pen += g.advance;
  }
  // The cells: from the start to the end of the advances, descent to ascent.
  Include(box_, origin.x, origin.y - font.descent() * cy, origin.x + pen * cx, origin.y + font.ascent() * cy);
  end_ = {origin.x + pen * cx, origin.y};
}

void TextLayout::offset(double dx, double dy) {
  for (PlacedGlyph& g : glyphs_) {
    g.x += dx;
    g.y += dy;
  }
  box_ = {box_.left + dx, box_.bottom + dy, box_.right + dx, box_.top + dy};
  end_ = {end_.x + dx, end_.y + dy};
  underlineFrom_ = {underlineFrom_.x + dx, underlineFrom_.y + dy};
  underlineTo_ = {underlineTo_.x + dx, underlineTo_.y + dy};
}

}  // namespace tavro::gpi
