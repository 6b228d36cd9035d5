#include "platform/gpi/font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "platform/base/cp850.h"

namespace tavro::gpi {
namespace {

// Metrics are taken at a large size so that FreeType's 1/64-pel rounding
// is negligible against an em.
constexpr double kMeasureSize = 1024.0;


FcPattern* MatchFace(const char* name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return nullptr;
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    FcPatternDestroy(match);
    match = nullptr;
  }
  if (!match) return nullptr;
  // Rendering is ours to choose, whatever the desktop configures: slight
  // hinting (crisp baselines and x-heights; advances stay unhinted, so text
  // scales smoothly with the character box), grey antialiasing.
  FcPatternDel(match, FC_HINTING);
  FcPatternAddBool(match, FC_HINTING, FcTrue);
  FcPatternDel(match, FC_HINT_STYLE);
  FcPatternAddInteger(match, FC_HINT_STYLE, FC_HINT_SLIGHT);
  FcPatternDel(match, FC_ANTIALIAS);
  FcPatternAddBool(match, FC_ANTIALIAS, FcTrue);
  FcPatternDel(match, FC_RGBA);
  FcPatternAddInteger(match, FC_RGBA, FC_RGBA_NONE);
  FcPatternDel(match, FC_EMBEDDED_BITMAP);
  FcPatternAddBool(match, FC_EMBEDDED_BITMAP, FcFalse);
  return match;
}

}  // namespace

const Font& Font::Ui() {
  static const Font font;
  return font;
}

Font::Font() {
  options_ = cairo_font_options_create();
  cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options_, CAIRO_SUBPIXEL_ORDER_DEFAULT);

  if (FcInit()) {
    FcPattern* match = MatchFace("DejaVu Sans");
    if (!match) match = MatchFace("sans-serif");
    if (match) {
      face_ = cairo_ft_font_face_create_for_pattern(match);
      FcPatternDestroy(match);
      if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face_);
        face_ = nullptr;
      }
    }
  }
  measure();
}

Font::~Font() {
  if (face_) cairo_font_face_destroy(face_);
  cairo_font_options_destroy(options_);
}

void Font::measure() {
  for (int ch = 0; ch < 256; ++ch) {
    GlyphMetrics& g = glyphs_[ch];
    g.drawn = kCp850ToUnicode[ch] != 0;
    g.advance = g.drawn ? averageAdvance_ : 0;
  }
  if (!face_) return;

  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, kMeasureSize, kMeasureSize);
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face_, &size, &identity, options_);
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(font);
    cairo_font_face_destroy(face_);
    face_ = nullptr;
    return;
  }
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font, &fe);
  ascent_ = fe.ascent / kMeasureSize;
  descent_ = fe.descent / kMeasureSize;

  double total = 0;
  int counted = 0;
  for (int ch = 0; ch < 256; ++ch) {
    GlyphMetrics& g = glyphs_[ch];
    if (!g.drawn) continue;
    char utf8[5];
    int len = EncodeUtf8(kCp850ToUnicode[ch], utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8, len, &glyphs, &count, nullptr, nullptr, nullptr) !=
            CAIRO_STATUS_SUCCESS ||
        count < 1) {
      cairo_glyph_free(glyphs);
      continue;
    }
    g.index = glyphs[0].index;
    cairo_glyph_free(glyphs);
    cairo_glyph_t one{g.index, 0, 0};
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(font, &one, 1, &te);
    g.advance = te.x_advance / kMeasureSize;
    g.hasInk = te.width > 0 && te.height > 0;
    if (g.hasInk) {
      // cairo's extents run y downward; ours run upward.
      g.inkLeft = te.x_bearing / kMeasureSize;
      g.inkRight = (te.x_bearing + te.width) / kMeasureSize;
      g.inkTop = -te.y_bearing / kMeasureSize;
      g.inkBottom = -(te.y_bearing + te.height) / kMeasureSize;
    }
    if (ch >= 0x20 && ch < 0x7F) {
      total += g.advance;
      ++counted;
    }
  }
  if (counted) averageAdvance_ = total / counted;
  cairo_scaled_font_destroy(font);
}

}  // namespace tavro::gpi
