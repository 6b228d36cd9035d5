/*
 * Loads one outline face, measures the code page's characters in ems, and renders glyph images on
 * demand into a cache. Construction does the matching and measuring; without a usable face the
 * metrics keep their defaults and image() hands out an empty image. Measuring and rendering share
 * the face's single size and transform, which setScale() tracks. The const methods change that
 * state and the cache without locking, so calls must not overlap between threads.
 */
#include "platform/gpi/font.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/base/cp850.h"

namespace tavro::gpi {
namespace {

constexpr double kMeasureSize = 1024.0;

// Rendering is ours to choose, whatever the desktop configures: light
// hinting (crisp baselines and x-heights; advances stay unhinted, so text
// scales smoothly with the character box), grey antialiasing, outlines
// only.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;

// The caller owns the returned pattern and must destroy it; null also covers a match that names no
// file. Fontconfig picks the nearest face, not an exact one, so a family that is not installed can
// still yield a match.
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
  return match;
}

}  // namespace

std::size_t Font::KeyHash::operator()(const Key& k) const {
  // Covers the same fields that Key's equality compares, so equal keys hash alike.
  std::size_t h = k.index;
  for (long v : {long(k.scale.width), long(k.scale.height), long(k.scale.shape.xx), long(k.scale.shape.xy),
                 long(k.scale.shape.yx), long(k.scale.shape.yy)})
    h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

const Font& Font::Ui() {
  static const Font font;
  return font;
}

Font::Font() {
  if (FcInit() && FT_Init_FreeType(&library_) == 0) {
    FcPattern* match = MatchFace("DejaVu Sans");
    if (!match) match = MatchFace("sans-serif");
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      FcPatternGetString(match, FC_FILE, 0, &file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      // The file name points into the match, so the pattern is destroyed only after the face has
      // been opened.
      if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face_) != 0) face_ = nullptr;
      // measure() divides by units_per_EM, so a face with zero there is dropped.
      if (face_ && (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0)) {
        FT_Done_Face(face_);
        face_ = nullptr;
      }
      FcPatternDestroy(match);
    }
    // The face is all that is needed from here on: fontconfig's
    // configuration and its mapped caches go, and the heap they took is
    // given back.
    FcFini();
  }
  // Runs without a face too, to fill in the default advances.
  measure();
  malloc_trim(0);
}

Font::~Font() {
  // The face belongs to the library, so it is released first.
  images_.clear();
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

bool Font::setScale(const GlyphScale& scale) const {
  if (haveScale_ && current_ == scale) return true;
  // Cleared before the face is touched: if setting the size fails, the transform has already
  // changed, and the old scale must not be taken as still in force.
  haveScale_ = false;
  FT_Matrix shape = scale.shape;
  FT_Set_Transform(face_, &shape, nullptr);
  // Zero resolutions mean 72 dpi, where a point is a pel, so the 26.6 sizes are in pels.
  if (FT_Set_Char_Size(face_, scale.width, scale.height, 0, 0) != 0) return false;
  current_ = scale;
  haveScale_ = true;
  return true;
}

void Font::measure() {
  for (int ch = 0; ch < 256; ++ch) {
    GlyphMetrics& g = glyphs_[ch];
    g.drawn = kCp850ToUnicode[ch] != 0;
    // The average still has its initial value here; a drawn character keeps it when there is no
    // face or its glyph fails to load.
    g.advance = g.drawn ? averageAdvance_ : 0;
  }
  if (!face_) return;

  // Metrics are taken at a large size, where hinting moves an edge by a
  // negligible part of an em; advances are the unhinted ones.
  const double em = face_->units_per_EM;
  GlyphScale measuring;
  measuring.width = measuring.height = static_cast<FT_F26Dot6>(kMeasureSize * 64.0 + 0.5);
  if (!setScale(measuring)) {
    FT_Done_Face(face_);
    face_ = nullptr;
    return;
  }
  ascent_ = face_->ascender / em;
  descent_ = -face_->descender / em;

  const double perPel = 1.0 / kMeasureSize;
  double total = 0;
  int counted = 0;
  for (int ch = 0; ch < 256; ++ch) {
    GlyphMetrics& g = glyphs_[ch];
    if (!g.drawn) continue;
    g.index = FcFreeTypeCharIndex(face_, kCp850ToUnicode[ch]);
    if (FT_Load_Glyph(face_, static_cast<FT_UInt>(g.index), kLoadFlags) != 0) continue;
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    // The linear advance is in 16.16 pels, the other metrics in 26.6. An advance of 512 pels at
    // the measuring size of 1024 becomes 0.5 em.
    g.advance = (face_->glyph->linearHoriAdvance / 65536.0) * perPel;
    g.hasInk = m.width > 0 && m.height > 0;
    if (g.hasInk) {
      g.inkLeft = (m.horiBearingX / 64.0) * perPel;
      g.inkRight = g.inkLeft + (m.width / 64.0) * perPel;
      g.inkTop = (m.horiBearingY / 64.0) * perPel;
      g.inkBottom = g.inkTop - (m.height / 64.0) * perPel;
    }
    // Only printable ASCII enters the average, and only glyphs that loaded.
    if (ch >= 0x20 && ch < 0x7F) {
      total += g.advance;
      ++counted;
    }
  }
  if (counted) averageAdvance_ = total / counted;

  // The ink boxes once more, unhinted, in font units.
  const double perUnit = 1.0 / em;
  for (GlyphMetrics& g : glyphs_) {
    if (!g.drawn ||
        FT_Load_Glyph(face_, static_cast<FT_UInt>(g.index), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
      continue;
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    g.boxX = m.horiBearingX * perUnit;
    // The sign flips because this box counts y downward: with 2048 units to the em, a top bearing
    // of 1024 gives -0.5.
    g.boxY = -m.horiBearingY * perUnit;
    g.boxWidth = m.width * perUnit;
    g.boxHeight = m.height * perUnit;
  }
}

void Font::startRun() const {
  // The cache is emptied only here, never while images are being added, so references handed out
  // during a run stay valid. A run may therefore push it past the bound.
  if (images_.size() >= kMaxImages) images_.clear();
}

const GlyphImage& Font::image(unsigned long index, const GlyphScale& scale) const {
  static const GlyphImage kNothing;
  if (!face_) return kNothing;
  Key key{index, scale};
  auto found = images_.find(key);
  if (found != images_.end()) return found->second;

  // A glyph that fails to load or render is cached as an empty image too, so it is not tried again
  // until the cache is cleared.
  GlyphImage out;
  if (setScale(scale) && FT_Load_Glyph(face_, static_cast<FT_UInt>(index), kLoadFlags) == 0) {
    if (face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE && FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& b = face_->glyph->bitmap;
      if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.width > 0 && b.rows > 0) {
        out.left = face_->glyph->bitmap_left;
        out.top = face_->glyph->bitmap_top;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int r = 0; r < out.height; ++r) {
          // With a negative pitch the bottom row comes first in memory: of three rows, row 0 is
          // read from two pitches into the buffer. Copying by width drops any padding.
          const unsigned char* src = b.pitch >= 0
                                         ? b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch
                                         : b.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - r) * -b.pitch;
          std::memcpy(&out.coverage[static_cast<std::size_t>(r) * out.width], src, out.width);
        }
        // Stretches other grey ranges to 0..255: with 17 levels, 16 becomes 255 and 8 becomes 127.
        if (b.num_grays != 256 && b.num_grays > 1)
          for (std::uint8_t& c : out.coverage) c = static_cast<std::uint8_t>(c * 255 / (b.num_grays - 1));
      }
    }
  }
  // Map elements stay in place when the table grows, so this reference outlives later insertions.
  return images_.emplace(key, std::move(out)).first->second;
}

}  // namespace tavro::gpi
