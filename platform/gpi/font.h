// The outline face all text is drawn with, found through fontconfig and
// rendered by FreeType: the primary face first, and for a character it
// lacks the face fontconfig's fallback finds for it (CJK, say). Each
// character is measured once, on first use; the glyph images drawn so far
// are cached per face. A character no face has shows the primary face's
// missing-glyph box.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tavro::gpi {

// Metrics in ems, y growing upward from the baseline.
struct GlyphMetrics {
  unsigned face = 0;        // 0 the primary face, then the fallbacks in the order found
  unsigned long index = 0;  // in the face; 0 is the face's missing-glyph box
  bool drawn = false;       // false for characters that show nothing (controls)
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

  bool hasFace() const { return !faces_.empty(); }
  // The character's metrics; the reference stays valid for the font's life.
  const GlyphMetrics& glyph(char32_t ch) const;
  // Faces loaded so far: the primary and the fallbacks found.
  std::size_t faceCount() const { return faces_.size(); }
  double ascent() const { return ascent_; }    // ems above the baseline
  double descent() const { return descent_; }  // ems below it, positive
  double averageAdvance() const { return averageAdvance_; }

  // The image of a glyph at a scale, rendered on first use and kept at
  // least until the next startRun().
  const GlyphImage& image(const GlyphMetrics& glyph, const GlyphScale& scale) const;
  // Called before the images of a text run are asked for: the cache starts
  // afresh here once it holds its bound.
  void startRun() const;

 private:
  struct Face {
    FT_Face face = nullptr;
    GlyphScale current;
    bool haveScale = false;
  };
  struct Key {
    unsigned face;
    unsigned long index;
    GlyphScale scale;
    bool operator==(const Key& o) const { return face == o.face && index == o.index && scale == o.scale; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // A bound on the images kept: far more than a clock's few sizes of a
  // few dozen characters.
  static constexpr std::size_t kMaxImages = 1024;

  bool open(Face& f, const char* file, int index, bool fallback) const;
  // Keeps a new face that has the character; false when it adds nothing.
  bool adopt(std::unique_ptr<Face> face, char32_t ch, unsigned& index, unsigned long& glyph) const;
  void measureFace();
  void measure(char32_t ch, GlyphMetrics& g) const;
  // The face that has the character, loading fontconfig's choice for it;
  // false when none has it.
  bool findFace(char32_t ch, unsigned& face, unsigned long& index) const;
  bool setScale(Face& f, const GlyphScale& scale) const;

  FT_Library library_ = nullptr;
  mutable std::vector<std::unique_ptr<Face>> faces_;
  // The face fontconfig gives for the language of the texts, when it is not
  // the primary: tried first for a character the primary lacks, without
  // asking fontconfig again (file empty once tried).
  mutable std::string languageFile_;
  mutable int languageIndex_ = 0;
  std::array<GlyphMetrics, 128> ascii_{};
  mutable std::unordered_map<char32_t, GlyphMetrics> others_;
  double ascent_ = 0.93;
  double descent_ = 0.24;
  double averageAdvance_ = 0.55;

  mutable std::unordered_map<Key, GlyphImage, KeyHash> images_;
};

}  // namespace tavro::gpi
