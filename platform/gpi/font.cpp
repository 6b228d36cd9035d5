#include "platform/gpi/font.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/res/catalogue.h"

namespace tavro::gpi {
namespace {

constexpr double kMeasureSize = 1024.0;
// Fallback faces beyond which a character is given up as missing: a
// clock's texts need one or two (CJK), never dozens.
constexpr std::size_t kMaxFaces = 8;

// Rendering is ours to choose, whatever the desktop configures: light
// hinting (crisp baselines and x-heights; advances stay unhinted, so text
// scales smoothly with the character box), grey antialiasing, outlines
// only.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
// A fallback face is drawn unhinted: ideographs need no hinting at these
// sizes, and hinting a large CJK face first reads most of its file.
constexpr FT_Int32 kFallbackLoadFlags = kLoadFlags | FT_LOAD_NO_HINTING;
FT_Int32 LoadFlags(unsigned face) { return face == 0 ? kLoadFlags : kFallbackLoadFlags; }

// Characters that show nothing: the C0 and C1 controls.
bool ShowsNothing(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

FcPattern* Match(FcPattern* pattern) {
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

FcPattern* MatchFace(const char* name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  return pattern ? Match(pattern) : nullptr;
}

// The sans-serif face fontconfig prefers for one character.
FcPattern* MatchFaceFor(char32_t ch) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return nullptr;
  FcCharSet* set = FcCharSetCreate();
  FcCharSetAddChar(set, ch);
  FcPatternAddCharSet(pattern, FC_CHARSET, set);
  FcCharSetDestroy(set);
  return Match(pattern);
}

// A fallback face is read through pread instead of a mapping of its file:
// the glyphs of a large CJK face lie far apart, and every one read through a
// mapping would map the pages around it as well (two megabytes for a menu's
// worth of ideographs, a fifth of that read into the heap).
unsigned long ReadFace(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return 0;  // a seek: every read names its offset
  ssize_t n = pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
  return n < 0 ? 0 : static_cast<unsigned long>(n);
}

void CloseFace(FT_Stream stream) {
  close(static_cast<int>(stream->descriptor.value));
  delete stream;
}

FT_Error OpenReadFace(FT_Library library, const char* file, int index, FT_Face* face) {
  int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* stream = new FT_StreamRec{};
  stream->descriptor.value = fd;
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->read = ReadFace;
  stream->close = CloseFace;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  // FreeType closes the stream, also when the face cannot be opened.
  return FT_Open_Face(library, &args, index, face);
}

}  // namespace

std::size_t Font::KeyHash::operator()(const Key& k) const {
  std::size_t h = k.index * 31 + k.face;
  for (long v : {long(k.scale.width), long(k.scale.height), long(k.scale.shape.xx), long(k.scale.shape.xy),
                 long(k.scale.shape.yx), long(k.scale.shape.yy)})
    h = h * 1000003u ^ static_cast<std::size_t>(v);
  return h;
}

const Font& Font::Ui() {
  static const Font font;
  return font;
}

bool Font::open(Face& f, const char* file, int index, bool fallback) const {
  FT_Error error = fallback ? OpenReadFace(library_, file, index, &f.face) : FT_New_Face(library_, file, index, &f.face);
  if (error != 0) return f.face = nullptr, false;
  if (!FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0) {
    FT_Done_Face(f.face);
    return f.face = nullptr, false;
  }
  return true;
}

Font::Font() {
  if (FcInit() && FT_Init_FreeType(&library_) == 0) {
    FcPattern* match = MatchFace("DejaVu Sans");
    if (!match) match = MatchFace("sans-serif");
    std::string primaryFile;
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      FcPatternGetString(match, FC_FILE, 0, &file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      primaryFile = reinterpret_cast<const char*>(file);
      auto primary = std::make_unique<Face>();
      if (open(*primary, primaryFile.c_str(), index, false)) faces_.push_back(std::move(primary));
      FcPatternDestroy(match);
    }
    // A language the primary face may not write (Japanese, Chinese): its
    // face is found now, while fontconfig is loaded, and opened when a
    // character needs it.
    std::string language = res::CatalogueLanguage();
    if (!language.empty() && !faces_.empty()) {
      std::replace(language.begin(), language.end(), '_', '-');
      if (FcPattern* forLanguage = MatchFace(("sans-serif:lang=" + language).c_str())) {
        FcChar8* file = nullptr;
        FcPatternGetString(forLanguage, FC_FILE, 0, &file);
        if (FcPatternGetInteger(forLanguage, FC_INDEX, 0, &languageIndex_) != FcResultMatch) languageIndex_ = 0;
        if (primaryFile != reinterpret_cast<const char*>(file)) languageFile_ = reinterpret_cast<const char*>(file);
        FcPatternDestroy(forLanguage);
      }
    }
    // The face is all that is needed from here on: fontconfig's
    // configuration and its mapped caches go, and the heap they took is
    // given back. A character the face lacks brings them back for a moment.
    FcFini();
  }
  measureFace();
  malloc_trim(0);
}

Font::~Font() {
  images_.clear();
  for (auto& f : faces_)
    if (f->face) FT_Done_Face(f->face);
  if (library_) FT_Done_FreeType(library_);
}

bool Font::setScale(Face& f, const GlyphScale& scale) const {
  if (f.haveScale && f.current == scale) return true;
  f.haveScale = false;
  FT_Matrix shape = scale.shape;
  FT_Set_Transform(f.face, &shape, nullptr);
  if (FT_Set_Char_Size(f.face, scale.width, scale.height, 0, 0) != 0) return false;
  f.current = scale;
  f.haveScale = true;
  return true;
}

void Font::measureFace() {
  if (!faces_.empty()) {
    FT_Face face = faces_[0]->face;
    ascent_ = face->ascender / double(face->units_per_EM);
    descent_ = -face->descender / double(face->units_per_EM);
  }
  double total = 0;
  int counted = 0;
  for (char32_t ch = 0; ch < 0x80; ++ch) {
    measure(ch, ascii_[ch]);
    if (ch >= 0x20 && ch < 0x7F && ascii_[ch].index) {
      total += ascii_[ch].advance;
      ++counted;
    }
  }
  if (counted) averageAdvance_ = total / counted;
  // Without a face every character is an average cell.
  if (faces_.empty())
    for (GlyphMetrics& g : ascii_) g.advance = g.drawn ? averageAdvance_ : 0;
}

bool Font::adopt(std::unique_ptr<Face> fallback, char32_t ch, unsigned& face, unsigned long& index) const {
  index = FT_Get_Char_Index(fallback->face, ch);
  // A face already open (fontconfig's best is one we have) or one without
  // the character adds nothing.
  bool known = std::any_of(faces_.begin(), faces_.end(), [&](const auto& f) {
    return f->face->num_glyphs == fallback->face->num_glyphs &&
           std::strcmp(f->face->family_name ? f->face->family_name : "",
                       fallback->face->family_name ? fallback->face->family_name : "") == 0;
  });
  if (!index || known) {
    FT_Done_Face(fallback->face);
    return false;
  }
  face = static_cast<unsigned>(faces_.size());
  faces_.push_back(std::move(fallback));
  return true;
}

bool Font::findFace(char32_t ch, unsigned& face, unsigned long& index) const {
  for (unsigned i = 0; i < faces_.size(); ++i)
    if ((index = FT_Get_Char_Index(faces_[i]->face, ch)) != 0) return face = i, true;
  if (faces_.size() >= kMaxFaces) return false;
  if (!languageFile_.empty()) {
    auto fallback = std::make_unique<Face>();
    std::string file = std::exchange(languageFile_, {});
    if (open(*fallback, file.c_str(), languageIndex_, true) && adopt(std::move(fallback), ch, face, index)) return true;
  }
  if (!FcInit()) return false;
  bool found = false;
  if (FcPattern* match = MatchFaceFor(ch)) {
    FcChar8* file = nullptr;
    int fileIndex = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &fileIndex) != FcResultMatch) fileIndex = 0;
    auto fallback = std::make_unique<Face>();
    if (open(*fallback, reinterpret_cast<const char*>(file), fileIndex, true))
      found = adopt(std::move(fallback), ch, face, index);
    FcPatternDestroy(match);
  }
  FcFini();
  malloc_trim(0);
  return found;
}

void Font::measure(char32_t ch, GlyphMetrics& g) const {
  g = {};
  g.drawn = !ShowsNothing(ch);
  if (!g.drawn || faces_.empty()) return;
  if (!findFace(ch, g.face, g.index)) g.face = 0, g.index = 0;  // the missing-glyph box
  Face& f = *faces_[g.face];
  // Metrics are taken at a large size, where hinting moves an edge by a
  // negligible part of an em; advances are the unhinted ones.
  GlyphScale measuring;
  measuring.width = measuring.height = static_cast<FT_F26Dot6>(kMeasureSize * 64.0 + 0.5);
  if (!setScale(f, measuring) || FT_Load_Glyph(f.face, static_cast<FT_UInt>(g.index), LoadFlags(g.face)) != 0) return;
  const double perPel = 1.0 / kMeasureSize;
  const FT_Glyph_Metrics& m = f.face->glyph->metrics;
  g.advance = (f.face->glyph->linearHoriAdvance / 65536.0) * perPel;
  g.hasInk = m.width > 0 && m.height > 0;
  if (g.hasInk) {
    g.inkLeft = (m.horiBearingX / 64.0) * perPel;
    g.inkRight = g.inkLeft + (m.width / 64.0) * perPel;
    g.inkTop = (m.horiBearingY / 64.0) * perPel;
    g.inkBottom = g.inkTop - (m.height / 64.0) * perPel;
  }
  // The ink box once more, unhinted, in font units.
  if (FT_Load_Glyph(f.face, static_cast<FT_UInt>(g.index), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return;
  const double perUnit = 1.0 / f.face->units_per_EM;
  const FT_Glyph_Metrics& u = f.face->glyph->metrics;
  g.boxX = u.horiBearingX * perUnit;
  g.boxY = -u.horiBearingY * perUnit;
  g.boxWidth = u.width * perUnit;
  g.boxHeight = u.height * perUnit;
}

const GlyphMetrics& Font::glyph(char32_t ch) const {
  if (ch < 0x80) return ascii_[ch];
  auto found = others_.find(ch);
  if (found != others_.end()) return found->second;
  GlyphMetrics g;
  measure(ch, g);
  if (faces_.empty()) g.advance = g.drawn ? averageAdvance_ : 0;
  return others_.emplace(ch, g).first->second;
}

void Font::startRun() const {
  // The cache is emptied only here, never while images are being added, so references handed out
  // during a run stay valid. A run may therefore push it past the bound.
  if (images_.size() >= kMaxImages) images_.clear();
}

const GlyphImage& Font::image(const GlyphMetrics& glyph, const GlyphScale& scale) const {
  static const GlyphImage kNothing;
  if (glyph.face >= faces_.size()) return kNothing;
  Key key{glyph.face, glyph.index, scale};
  auto found = images_.find(key);
  if (found != images_.end()) return found->second;

  GlyphImage out;
  Face& f = *faces_[glyph.face];
  FT_Face face = f.face;
  if (setScale(f, scale) && FT_Load_Glyph(face, static_cast<FT_UInt>(glyph.index), LoadFlags(glyph.face)) == 0) {
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& b = face->glyph->bitmap;
      if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.width > 0 && b.rows > 0) {
        out.left = face->glyph->bitmap_left;
        out.top = face->glyph->bitmap_top;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int r = 0; r < out.height; ++r) {
          const unsigned char* src = b.pitch >= 0
                                         ? b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch
                                         : b.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - r) * -b.pitch;
          std::memcpy(&out.coverage[static_cast<std::size_t>(r) * out.width], src, out.width);
        }
        if (b.num_grays != 256 && b.num_grays > 1)
          for (std::uint8_t& c : out.coverage) c = static_cast<std::uint8_t>(c * 255 / (b.num_grays - 1));
      }
    }
  }
  return images_.emplace(key, std::move(out)).first->second;
}

}  // namespace tavro::gpi
