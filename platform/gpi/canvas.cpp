#include "platform/gpi/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gpi/pel_line.h"

namespace tavro::gpi {
namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
// cairo holds coordinates in 24.8 fixed point; beyond this they would wrap.
constexpr double kCairoLimit = 1e6;
// Antialiased glyph edges can reach this far beyond their outlines, and
// cairo places glyph images on whole pels.
constexpr double kTextMarginPels = 1.0;

std::uint32_t Mixed(std::uint32_t dst, Rgb src, Mix mix) {
  switch (mix) {
    case Mix::Overpaint: return src & kRgbMask;
    case Mix::Or: return (dst | src) & kRgbMask;
    case Mix::Xor: return (dst ^ src) & kRgbMask;
    case Mix::And: return dst & src & kRgbMask;
    case Mix::Invert: return (dst ^ kRgbMask) & kRgbMask;
    case Mix::LeaveAlone: return dst;
  }
  return dst;
}

bool Idempotent(Mix mix) { return mix != Mix::Xor && mix != Mix::Invert; }

void SetSource(cairo_t* cr, Rgb rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

cairo_matrix_t ToCairo(const Affine& a) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, a.m11, a.m12, a.m21, a.m22, a.m31, a.m32);
  return m;
}

double Limit(double v) { return std::clamp(v, -kCairoLimit, kCairoLimit); }

// Sets n pels to one colour eight at a time (the copies of a constant
// block compile to wide stores).
void FillPels(std::uint32_t* p, int n, std::uint32_t colour) {
  const std::uint32_t block[8] = {colour, colour, colour, colour, colour, colour, colour, colour};
  for (; n >= 8; n -= 8, p += 8) std::memcpy(p, block, sizeof block);
  for (; n > 0; --n) *p++ = colour;
}

Rect Bounding(const Rect& r, Point p) {
  return r.unite(Rect{p.x, p.y, p.x + 1, p.y + 1});
}

}  // namespace

Canvas::~Canvas() {
  release();
  releaseMask();
}

void Canvas::release() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
  buffer_ = {};
  cairoClipApplied_ = false;
}

void Canvas::releaseMask() {
  if (maskCr_) cairo_destroy(maskCr_);
  if (mask_) cairo_surface_destroy(mask_);
  maskCr_ = nullptr;
  mask_ = nullptr;
  maskWidth_ = maskHeight_ = 0;
}

bool Canvas::bind(const win::DrawTarget& target) {
  const device::PixelBuffer& b = target.buffer;
  if (!b.valid()) return false;
  bool sameImage = surface_ && b.pixels == buffer_.pixels && b.width == buffer_.width &&
                   b.height == buffer_.height && b.stride == buffer_.stride;
  if (sameImage && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) sameImage = false;
  if (!sameImage) {
    release();
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.pixels), CAIRO_FORMAT_RGB24,
                                                   b.width, b.height, b.stride);
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      release();
      return false;
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    buffer_ = b;
  }

  // The drawable part: the clip region, inside the window and the image.
  Rect window = Rect{0, 0, target.size.cx, target.size.cy};
  window = window.intersect(Rect{0, 0, b.width, b.height}.offset(-target.origin.x, -target.origin.y));
  nextClip_.clear();
  for (const Rect& r : target.clip.rects()) {
    Rect c = r.intersect(window);
    if (!c.empty()) nextClip_.push_back(c);
  }
  if (!sameImage || nextClip_ != clip_ || !(target.origin == origin_)) cairoClipApplied_ = false;
  clip_.swap(nextClip_);
  origin_ = target.origin;
  clipBounds_ = {};
  for (const Rect& r : clip_) clipBounds_ = clipBounds_.unite(r);
  return !clip_.empty();
}

bool Canvas::inClip(Point p) const {
  for (const Rect& r : clip_)
    if (r.contains(p)) return true;
  return false;
}

Affine Canvas::deviceToCairo() const {
  return {1, 0, 0, -1, origin_.x + 0.5, buffer_.height - origin_.y - 0.5};
}

void Canvas::applyCairoClip() {
  if (cairoClipApplied_) return;
  cairo_reset_clip(cr_);
  cairo_new_path(cr_);
  for (const Rect& r : clip_)
    cairo_rectangle(cr_, origin_.x + r.xLeft, buffer_.height - (origin_.y + r.yTop), r.width(), r.height());
  cairo_clip(cr_);
  cairoClipApplied_ = true;
}

Rect Canvas::pelBounds(const DBounds& b) const {
  Point lo = PelOf({b.xMin, b.yMin});
  Point hi = PelOf({b.xMax, b.yMax});
  Rect all{lo.x, lo.y, hi.x + 1, hi.y + 1};
  Rect clipped;
  for (const Rect& c : clip_) clipped = clipped.unite(all.intersect(c));
  return clipped;
}

Rect Canvas::plot(std::vector<Point>& pels, Rgb rgb, Mix mix, bool distinct) {
  if (pels.empty() || mix == Mix::LeaveAlone || !surface_) return {};
  if (!Idempotent(mix) && !distinct) {
    auto byRow = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(pels.begin(), pels.end(), byRow);
    pels.erase(std::unique(pels.begin(), pels.end()), pels.end());
  }
  cairo_surface_flush(surface_);
  Rect changed;
  for (Point p : pels) {
    if (!inClip(p)) continue;
    std::uint32_t& px = pel(p);
    px = Mixed(px, rgb, mix);
    changed = Bounding(changed, p);
  }
  cairo_surface_mark_dirty(surface_);
  return changed;
}

bool Canvas::insideSpan(Point p) const {
  // Spans are ordered by row, then by x.
  auto it = std::upper_bound(spans_.begin(), spans_.end(), p,
                             [](Point q, const Span& s) { return q.y != s.y ? q.y < s.y : q.x < s.x0; });
  if (it == spans_.begin()) return false;
  --it;
  return it->y == p.y && p.x >= it->x0 && p.x < it->x1;
}

// Mixes the pels x0 <= x < x1 of row y that lie in the clip, each once.
void Canvas::mixRun(int y, int x0, int x1, Rgb rgb, Mix mix, Rect& changed) {
  std::uint32_t* row = buffer_.row(origin_.y + y) + origin_.x;
  const std::uint32_t colour = rgb & kRgbMask;
  if (clip_.size() == 1 || mix == Mix::Overpaint) {
    // Overlapping clip rectangles repaint a pel with the same colour: harmless.
    for (const Rect& c : clip_) {
      if (y < c.yBottom || y >= c.yTop) continue;
      int a = std::max(x0, c.xLeft), b = std::min(x1, c.xRight);
      if (a >= b) continue;
      if (mix == Mix::Overpaint) {
        FillPels(row + a, b - a, colour);
      } else {
        for (int x = a; x < b; ++x) row[x] = Mixed(row[x], rgb, mix);
      }
      changed = changed.unite(Rect{a, y, b, y + 1});
    }
    return;
  }
  for (int x = x0; x < x1; ++x) {
    if (!inClip({x, y})) continue;
    row[x] = Mixed(row[x], rgb, mix);
    changed = Bounding(changed, {x, y});
  }
}

Rect Canvas::fill(const Figures& figures, FillRule rule, Rgb rgb, Mix mix) {
  if (figures.empty() || mix == Mix::LeaveAlone || !surface_) return {};
  Rect area = pelBounds(figures.bounds());
  if (area.empty()) return {};

  boundary_.clear();
  const auto& pts = figures.points();
  for (const Figure& f : figures.figures()) {
    for (std::size_t i = 0; i < f.count; ++i) {
      Point a = PelOf(pts[f.first + i]);
      Point b = PelOf(pts[f.first + (i + 1) % f.count]);
      AppendLinePels(a, b, area, boundary_);
    }
  }
  scan_.convert(figures, rule, area, spans_);

  cairo_surface_flush(surface_);
  Rect changed;
  for (const Span& s : spans_) mixRun(s.y, s.x0, s.x1, rgb, mix, changed);
  if (!Idempotent(mix)) {
    // A boundary pel inside the interior, or on two edges, is still one pel.
    auto byRow = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(boundary_.begin(), boundary_.end(), byRow);
    boundary_.erase(std::unique(boundary_.begin(), boundary_.end()), boundary_.end());
  }
  for (Point p : boundary_) {
    if (!inClip(p) || (!Idempotent(mix) && insideSpan(p))) continue;
    std::uint32_t& px = pel(p);
    px = Mixed(px, rgb, mix);
    changed = Bounding(changed, p);
  }
  cairo_surface_mark_dirty(surface_);
  return changed;
}

Rect Canvas::fillRect(const Rect& rect, Rgb rgb) {
  if (!surface_) return {};
  cairo_surface_flush(surface_);
  Rect changed;
  for (const Rect& c : clip_) {
    Rect r = rect.intersect(c);
    if (r.empty()) continue;
    for (int y = r.yBottom; y < r.yTop; ++y) {
      std::uint32_t* row = buffer_.row(origin_.y + y) + origin_.x;
      FillPels(row + r.xLeft, r.width(), rgb & kRgbMask);
    }
    changed = changed.unite(r);
  }
  cairo_surface_mark_dirty(surface_);
  return changed;
}

Rect Canvas::invertRect(const Rect& rect) {
  if (!surface_) return {};
  Rect r = rect.intersect(clipBounds_);
  if (r.empty()) return {};
  cairo_surface_flush(surface_);
  bool single = clip_.size() == 1;
  for (int y = r.yBottom; y < r.yTop; ++y) {
    std::uint32_t* row = buffer_.row(origin_.y + y) + origin_.x;
    for (int x = r.xLeft; x < r.xRight; ++x)
      if (single || inClip({x, y})) row[x] = (row[x] ^ kRgbMask) & kRgbMask;
  }
  cairo_surface_mark_dirty(surface_);
  return r;
}

void Canvas::drawGlyphs(cairo_t* cr, const Affine& deviceToSurface, const TextRun& run) {
  cairo_save(cr);
  if (run.clipQuad) {
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
      DPoint c = deviceToSurface.apply(run.clipQuad[i]);
      if (i == 0)
        cairo_move_to(cr, Limit(c.x), Limit(c.y));
      else
        cairo_line_to(cr, Limit(c.x), Limit(c.y));
    }
    cairo_close_path(cr);
    cairo_clip(cr);
  }
  cairo_matrix_t textToSurface = ToCairo(run.textToDevice.then(deviceToSurface));
  cairo_set_matrix(cr, &textToSurface);
  cairo_set_font_face(cr, run.font->face());
  cairo_matrix_t box;
  cairo_matrix_init_scale(&box, run.cx, -run.cy);  // glyphs run y downward, text space upward
  cairo_set_font_matrix(cr, &box);
  cairo_set_font_options(cr, run.font->options());
  const auto& glyphs = run.layout->glyphs();
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_restore(cr);
}

Rect Canvas::showText(const TextRun& run, Rgb rgb, Mix mix) {
  if (!surface_ || !run.font || !run.font->face() || !run.layout || run.layout->glyphs().empty()) return {};
  if (mix == Mix::LeaveAlone || run.cx == 0 || run.cy == 0 || !run.textToDevice.invertible()) return {};
  // Too large to be sensible: a glyph bigger than the largest window.
  if (std::abs(run.cx) * run.textToDevice.maxStretch() > kCairoLimit ||
      std::abs(run.cy) * run.textToDevice.maxStretch() > kCairoLimit)
    return {};

  const TextBox& b = run.layout->box();
  DBounds db{1e300, 1e300, -1e300, -1e300};
  for (DPoint corner : {DPoint{b.left, b.bottom}, DPoint{b.right, b.bottom}, DPoint{b.left, b.top},
                        DPoint{b.right, b.top}}) {
    DPoint d = run.textToDevice.apply(corner);
    db = {std::min(db.xMin, d.x), std::min(db.yMin, d.y), std::max(db.xMax, d.x), std::max(db.yMax, d.y)};
  }
  db = {db.xMin - kTextMarginPels, db.yMin - kTextMarginPels, db.xMax + kTextMarginPels,
        db.yMax + kTextMarginPels};
  if (run.clipQuad) {
    DBounds q{run.clipQuad[0].x, run.clipQuad[0].y, run.clipQuad[0].x, run.clipQuad[0].y};
    for (int i = 1; i < 4; ++i)
      q = {std::min(q.xMin, run.clipQuad[i].x), std::min(q.yMin, run.clipQuad[i].y),
           std::max(q.xMax, run.clipQuad[i].x), std::max(q.yMax, run.clipQuad[i].y)};
    db = {std::max(db.xMin, q.xMin), std::max(db.yMin, q.yMin), std::min(db.xMax, q.xMax),
          std::min(db.yMax, q.yMax)};
    if (db.xMax < db.xMin || db.yMax < db.yMin) return {};
  }
  Rect area = pelBounds(db);
  if (area.empty()) return {};

  if (mix == Mix::Overpaint) {
    applyCairoClip();
    SetSource(cr_, rgb);
    drawGlyphs(cr_, deviceToCairo(), run);
    cairo_surface_flush(surface_);
    clearPadding(area);
    cairo_surface_mark_dirty(surface_);
    return area;
  }

  if (!ensureMask(area.width(), area.height())) return {};
  clearMask(area);
  cairo_set_source_rgba(maskCr_, 0, 0, 0, 1);
  drawGlyphs(maskCr_, Affine{1, 0, 0, -1, -area.xLeft + 0.5, area.yTop - 0.5}, run);
  cairo_surface_flush(mask_);
  return applyMask(area, rgb, mix);
}

bool Canvas::ensureMask(int width, int height) {
  if (mask_ && width <= maskWidth_ && height <= maskHeight_) return true;
  int w = std::max(width, maskWidth_), h = std::max(height, maskHeight_);
  releaseMask();
  mask_ = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  maskCr_ = cairo_create(mask_);
  if (cairo_status(maskCr_) != CAIRO_STATUS_SUCCESS) {
    releaseMask();
    return false;
  }
  cairo_set_antialias(maskCr_, CAIRO_ANTIALIAS_NONE);
  maskWidth_ = w;
  maskHeight_ = h;
  return true;
}

void Canvas::clearMask(const Rect& area) {
  cairo_surface_flush(mask_);
  unsigned char* data = cairo_image_surface_get_data(mask_);
  int stride = cairo_image_surface_get_stride(mask_);
  for (int j = 0; j < area.height(); ++j) std::memset(data + j * stride, 0, area.width());
  cairo_surface_mark_dirty(mask_);
}

Rect Canvas::applyMask(const Rect& area, Rgb rgb, Mix mix) {
  const unsigned char* data = cairo_image_surface_get_data(mask_);
  int stride = cairo_image_surface_get_stride(mask_);
  cairo_surface_flush(surface_);
  Rect changed;
  for (int j = 0; j < area.height(); ++j) {
    int y = area.yTop - 1 - j;
    for (int i = 0; i < area.width(); ++i) {
      if (data[j * stride + i] < 0x80) continue;
      Point p{area.xLeft + i, y};
      if (!inClip(p)) continue;
      std::uint32_t& px = pel(p);
      px = Mixed(px, rgb, mix);
      changed = Bounding(changed, p);
    }
  }
  cairo_surface_mark_dirty(surface_);
  return changed;
}

// cairo sets the unused top byte of the pels it writes; the image holds
// 0x00RRGGBB.
void Canvas::clearPadding(const Rect& area) {
  for (const Rect& c : clip_) {
    Rect r = area.intersect(c);
    for (int y = r.yBottom; y < r.yTop; ++y) {
      std::uint32_t* row = buffer_.row(origin_.y + y) + origin_.x;
      for (int x = r.xLeft; x < r.xRight; ++x) row[x] &= kRgbMask;
    }
  }
}

}  // namespace tavro::gpi
