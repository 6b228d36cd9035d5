// What text costs through cairo against FreeType's own rendering of the
// same outline font: heap taken by the first string and its caches, time
// per string, and how far the two sets of pels lie apart (a grey coverage
// mask each, the same string at the same size and origin). Run by hand:
//   build/bench/gpi/text_cost [em-pels]
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kText[] = "Friday, 17 May 2024  10:08:30";
constexpr int kWidth = 640, kHeight = 96, kRepeats = 2000;

// Bytes in use in malloc's ordinary blocks. Large blocks that glibc maps separately are not in
// this number.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Fontconfig needs both substitutions before a match. It returns the nearest font it has, so the
// result may be of another family. The caller owns the returned pattern.
FcPattern* Match(const char* family) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcPatternDestroy(p);
  return m;
}

// FreeType alone: light hinting (as cairo's slight), grey coverage, pens
// advanced by unhinted advances and placed on whole pels.
struct FreeTypeText {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  bool open(const char* file, int em) {
    return FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, file, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, em) == 0;
  }
  void draw(std::vector<std::uint8_t>& mask, double x, int baseline) {
    for (const char* c = kText; *c; ++c) {
      // A character that fails to load is skipped without moving the pen; one that loads but fails
      // to render still advances it.
      if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)) continue;
      FT_GlyphSlot g = face->glyph;
      // The linear advance is the unhinted one in 16.16 pels. The sum stays fractional in x and is
      // rounded per glyph, so rounding errors do not pile up along the string.
      double advance = g->linearHoriAdvance / 65536.0;
      if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) == 0) {
        int left = static_cast<int>(std::lround(x)) + g->bitmap_left, top = baseline - g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
          for (unsigned col = 0; col < g->bitmap.width; ++col) {
            int px = left + static_cast<int>(col), py = top + static_cast<int>(r);
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            std::uint8_t& d = mask[static_cast<std::size_t>(py) * kWidth + px];
            std::uint8_t s = g->bitmap.buffer[r * g->bitmap.pitch + col];
            // Lays coverage over coverage where glyphs overlap: 128 on 128 gives 128 + 128 - 64 =
            // 192, not a full 255.
            d = static_cast<std::uint8_t>(std::min(255, d + s - d * s / 255));
          }
      }
      x += advance;
    }
  }
};

// Cairo with the engine's font options.
struct CairoText {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_face_t* face = nullptr;
  // An alpha-only surface holds plain coverage, which can be compared byte for byte with the
  // FreeType mask. Metric hinting is off so that advances stay unhinted there too. A cairo context
  // keeps its first error, so one status check at the end covers the calls on it.
  bool open(FcPattern* match, int em) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
    cr = cairo_create(surface);
    face = cairo_ft_font_face_create_for_pattern(match);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, em);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  }
  void draw(double x, int baseline) {
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, kText);
  }
  void clear() {
    // The save and restore bring the normal operator back; without them the next string would
    // clear pels instead of inking them.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  std::vector<std::uint8_t> mask() {
    // Pending drawing must be flushed before the bytes are read. Rows are copied singly because
    // cairo's stride may be wider than the 640 pels of a row.
    cairo_surface_flush(surface);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kHeight; ++y) std::memcpy(&out[static_cast<std::size_t>(y) * kWidth], data + y * stride, kWidth);
    return out;
  }
};

template <class F>
double MicrosPer(F f) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRepeats; ++i) f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kRepeats;
}

}  // namespace

int main(int argc, char** argv) {
  int em = argc > 1 ? std::max(6, std::atoi(argv[1])) : 16;
  FcInit();
  FcPattern* match = Match("DejaVu Sans");
  FcChar8* file = nullptr;
  // The file name belongs to the pattern, so match must stay alive while file is used.
  if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    std::fprintf(stderr, "no outline sans-serif font\n");
    return 1;
  }
  const int baseline = kHeight * 2 / 3;
  const double x = 8;

  // The order of the three heap readings matters: each path's share is its opening plus its first
  // string. Both shares hold one 640 x 96 mask of 60 kB, ftMask here and cairo's surface there.
  std::size_t h0 = HeapInUse();
  FreeTypeText ft;
  if (!ft.open(reinterpret_cast<const char*>(file), em)) return 1;
  std::vector<std::uint8_t> ftMask(static_cast<std::size_t>(kWidth) * kHeight);
  ft.draw(ftMask, x, baseline);
  std::size_t h1 = HeapInUse();
  CairoText ca;
  if (!ca.open(match, em)) return 1;
  ca.draw(x, baseline);
  std::size_t h2 = HeapInUse();
  std::vector<std::uint8_t> caMask = ca.mask();

  // Both loops time the wiping along with the drawing, and both paths have drawn once before, so
  // first-use costs stay out of the mean.
  double ftUs = MicrosPer([&] { std::fill(ftMask.begin(), ftMask.end(), 0); ft.draw(ftMask, x, baseline); });
  double caUs = MicrosPer([&] { ca.clear(); ca.draw(x, baseline); });
  caMask = ca.mask();

  long inked = 0, differ = 0, far = 0;
  int worst = 0;
  for (std::size_t i = 0; i < ftMask.size(); ++i) {
    int d = std::abs(ftMask[i] - caMask[i]);
    // Counts a pel that either path touched; the differences below run over the whole mask, on a
    // scale of 0 to 255.
    inked += ftMask[i] || caMask[i];
    differ += d > 0;
    far += d > 64;
    worst = std::max(worst, d);
  }
  std::printf("text \"%s\" at %d em pels\n", kText, em);
  std::printf("%-10s %14s %12s\n", "path", "first-heap-kB", "us/string");
  std::printf("%-10s %14.1f %12.1f\n", "freetype", (h1 - h0) / 1024.0, ftUs);
  std::printf("%-10s %14.1f %12.1f\n", "cairo", (h2 - h1) / 1024.0, caUs);
  std::printf("pels inked %ld, differing %ld, by more than a quarter %ld, at most %d/255\n", inked, differ, far, worst);
  return 0;
}
