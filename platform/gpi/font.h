// The one outline face all text is drawn with, found through fontconfig,
// with the metrics of every code page 850 character measured once.
#pragma once

#include <array>
#include <cstdint>

#include <cairo.h>

namespace tavro::gpi {

// Metrics in ems, y growing upward from the baseline.
struct GlyphMetrics {
  unsigned long index = 0;  // in the face; 0 is the face's missing-glyph box
  bool drawn = false;       // false for characters that show nothing (0x00)
  double advance = 0;
  double inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
  bool hasInk = false;
};

class Font {
 public:
  // The user-interface face ("DejaVu Sans", else the configured sans
  // serif), loaded on first use. Never null; its face() may be null when no
  // font is installed, and then text is measured but not drawn.
  static const Font& Ui();

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  cairo_font_face_t* face() const { return face_; }
  const cairo_font_options_t* options() const { return options_; }
  const GlyphMetrics& glyph(std::uint8_t ch) const { return glyphs_[ch]; }
  double ascent() const { return ascent_; }    // ems above the baseline
  double descent() const { return descent_; }  // ems below it, positive
  double averageAdvance() const { return averageAdvance_; }

 private:
  void measure();

  cairo_font_face_t* face_ = nullptr;
  cairo_font_options_t* options_ = nullptr;
  std::array<GlyphMetrics, 256> glyphs_{};
  double ascent_ = 0.93;
  double descent_ = 0.24;
  double averageAdvance_ = 0.55;
};

}  // namespace tavro::gpi
