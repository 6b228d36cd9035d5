// The one outline face all text is drawn with, found through fontconfig and
// rendered by FreeType, with the metrics of every code page 850 character
// measured once and a cache of the glyph images drawn so far.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tavro::gpi {

// Metrics in ems, y growing upward from the baseline.
struct GlyphMetrics {
  unsigned long index = 0;  // in the face; 0 is the face's missing-glyph box
  bool drawn = false;       // false for characters that show nothing (0x00)
  double advance = 0;
  double inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
  bool hasInk = false;
  // The unhinted ink box in font space (ems, y downward from the origin):
  // its top left corner and size.
  double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
};

// How a glyph is scaled for rendering: the character size in 26.6 pels and
// the rest of the em-to-pel transform as FreeType's 16.16 matrix (x right,
// y up). Derived once per text run from its em-to-surface transform.
struct GlyphScale {
  FT_F26Dot6 width = 0, height = 0;
  FT_Matrix shape{0x10000, 0, 0, 0x10000};
  bool operator==(const GlyphScale& o) const {
    return width == o.width && height == o.height && shape.xx == o.shape.xx && shape.xy == o.shape.xy &&
           shape.yx == o.shape.yx && shape.yy == o.shape.yy;
  }
};

// A rendered glyph: 8-bit coverage, rows top first, placed with its top
// left corner `left` pels right of and `top` pels above the glyph origin;
// width 0 when it shows no pels.
struct GlyphImage {
  int left = 0, top = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  // The user-interface face ("DejaVu Sans", else the configured sans
  // serif), loaded on first use. Never null; it may have no face when no
  // font is installed, and then text is measured but not drawn.
  static const Font& Ui();

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool hasFace() const { return face_ != nullptr; }
  const GlyphMetrics& glyph(std::uint8_t ch) const { return glyphs_[ch]; }
  double ascent() const { return ascent_; }    // ems above the baseline
  double descent() const { return descent_; }  // ems below it, positive
  double averageAdvance() const { return averageAdvance_; }

  // The image of a glyph at a scale, rendered on first use and kept at
  // least until the next startRun().
  const GlyphImage& image(unsigned long index, const GlyphScale& scale) const;
  // Called before the images of a text run are asked for: the cache starts
  // afresh here once it holds its bound.
  void startRun() const;

 private:
  struct Key {
    unsigned long index;
    GlyphScale scale;
    bool operator==(const Key& o) const { return index == o.index && scale == o.scale; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // A bound on the images kept: far more than a clock's few sizes of a
  // few dozen characters.
  static constexpr std::size_t kMaxImages = 1024;

  void measure();
  bool setScale(const GlyphScale& scale) const;

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  std::array<GlyphMetrics, 256> glyphs_{};
  double ascent_ = 0.93;
  double descent_ = 0.24;
  double averageAdvance_ = 0.55;

  mutable std::unordered_map<Key, GlyphImage, KeyHash> images_;
  mutable GlyphScale current_;
  mutable bool haveScale_ = false;
};

}  // namespace tavro::gpi
