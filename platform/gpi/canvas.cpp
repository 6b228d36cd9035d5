#include "platform/gpi/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/gpi/pel_line.h"

namespace tavro::gpi {
namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
// Text beyond this many pels from the image is not drawn: no window comes
// near it, and glyph coordinates stay well inside FreeType's 26.6 range.
constexpr double kCoordLimit = 1e6;
// Antialiased glyph edges can reach this far beyond their outlines, and
// glyph images are placed on whole pels.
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

double Limit(double v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// a·b/255, rounded as the usual 8-bit compositing arithmetic rounds it.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
  std::uint32_t t = a * b + 0x80;
  return ((t >> 8) + t) >> 8;
}

// `src` over `dst` through coverage m (0..255), channel by channel.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t src, std::uint32_t m) {
  if (m == 0xFF) return src & kRgbMask;
  std::uint32_t out = 0, rest = 0xFF - m;
  for (int shift = 0; shift < 24; shift += 8) {
    std::uint32_t c = Mul255((src >> shift) & 0xFF, m) + Mul255((dst >> shift) & 0xFF, rest);
    out |= std::min<std::uint32_t>(c, 0xFF) << shift;
  }
  return out;
}

long ToSubpel(double v) { return static_cast<long>(std::nearbyint(v * 256.0)); }
long FloorPel(long subpel) { return subpel >= 0 ? subpel / 256 : -((-subpel + 255) / 256); }
long CeilPel(long subpel) { return -FloorPel(-subpel); }

// Rounds half-way cases up, toward positive infinity.
inline long RoundUp(double v) { return static_cast<long>(std::floor(v + 0.5)); }

// Where em space maps to image pels with text matrix `m` (x right, y down):
// a character size and the rest as a shape, as FreeType takes them.
struct TextScale {
  GlyphScale glyph;
  double xx, yx, xy, yy;  // em space to image pels, x' = xx·x + xy·y
};

TextScale ScaleFor(const Affine& m, double cx, double cy) {
  // The em (cx by cy, y flipped to run downward) followed by m.
  const double fxx = cx, fyy = -cy;
  double xx = fxx * m.m11 + 0.0 * m.m21, yx = fxx * m.m12 + 0.0 * m.m22;
  double xy = 0.0 * m.m11 + fyy * m.m21, yy = 0.0 * m.m12 + fyy * m.m22;
  double det = xx * yy - yx * xy;
  double major = 0, minor = 0;
  if (det != 0) {
    major = std::hypot(xx * 1.0 + xy * 0.0, yx * 1.0 + yy * 0.0);
    minor = major != 0 ? std::abs(det) / major : 0.0;
  }
  // Sizes below a pel are left to the shape.
  double xs = std::max(major, 1.0), ys = std::max(minor, 1.0);
  double sx = 1.0 / xs, sy = 1.0 / ys;
  double nxx = sx * xx + 0.0 * xy, nyx = sx * yx + 0.0 * yy;
  double nxy = 0.0 * xx + sy * xy, nyy = 0.0 * yx + sy * yy;
  GlyphScale g;
  g.width = static_cast<FT_F26Dot6>(xs * 64.0 + 0.5);
  g.height = static_cast<FT_F26Dot6>(ys * 64.0 + 0.5);
  g.shape.xx = static_cast<FT_Fixed>(nxx * 65536.0);
  g.shape.yx = -static_cast<FT_Fixed>(nyx * 65536.0);
  g.shape.xy = -static_cast<FT_Fixed>(nxy * 65536.0);
  g.shape.yy = static_cast<FT_Fixed>(nyy * 65536.0);
  return {g, xx, yx, xy, yy};
}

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

Canvas::~Canvas() { release(); }

void Canvas::release() { buffer_ = {}; }

bool Canvas::bind(const win::DrawTarget& target) {
  const device::PixelBuffer& b = target.buffer;
  if (!b.valid()) {
    release();
    return false;
  }
  buffer_ = b;

  // The drawable part: the clip region, inside the window and the image.
  Rect window = Rect{0, 0, target.size.cx, target.size.cy};
  window = window.intersect(Rect{0, 0, b.width, b.height}.offset(-target.origin.x, -target.origin.y));
  nextClip_.clear();
  for (const Rect& r : target.clip.rects()) {
    Rect c = r.intersect(window);
    if (!c.empty()) nextClip_.push_back(c);
  }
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

Rect Canvas::pelBounds(const DBounds& b) const {
  Point lo = PelOf({b.xMin, b.yMin});
  Point hi = PelOf({b.xMax, b.yMax});
  Rect all{lo.x, lo.y, hi.x + 1, hi.y + 1};
  Rect clipped;
  for (const Rect& c : clip_) clipped = clipped.unite(all.intersect(c));
  return clipped;
}

Rect Canvas::plot(std::vector<Point>& pels, Rgb rgb, Mix mix, bool distinct) {
  if (pels.empty() || mix == Mix::LeaveAlone || !buffer_.valid()) return {};
  if (!Idempotent(mix) && !distinct) {
    auto byRow = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(pels.begin(), pels.end(), byRow);
    pels.erase(std::unique(pels.begin(), pels.end()), pels.end());
  }
  Rect changed;
  for (Point p : pels) {
    if (!inClip(p)) continue;
    std::uint32_t& px = pel(p);
    px = Mixed(px, rgb, mix);
    changed = Bounding(changed, p);
  }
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
      if (mix == Mix::Overpaint) {
        while (a < b && row[a] == colour) ++a;
        while (b > a && row[b - 1] == colour) --b;
        if (a >= b) continue;
        FillPels(row + a, b - a, colour);
      } else {
        if (a >= b) continue;
        for (int x = a; x < b; ++x) row[x] = Mixed(row[x], rgb, mix);
      }
      noteRun(Rect{a, y, b, y + 1}, changed);
    }
    return;
  }
  int start = x0;  // of the run of pels in the clip being mixed
  for (int x = x0; x <= x1; ++x) {
    if (x < x1 && inClip({x, y})) {
      row[x] = Mixed(row[x], rgb, mix);
      continue;
    }
    if (x > start) noteRun(Rect{start, y, x, y + 1}, changed);
    start = x + 1;
  }
}

Rect Canvas::fill(const Figures& figures, FillRule rule, Rgb rgb, Mix mix) {
  runs_.clear();
  if (figures.empty() || mix == Mix::LeaveAlone || !buffer_.valid()) return {};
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
    std::uint32_t was = px;
    px = Mixed(px, rgb, mix);
    if (px != was || !Idempotent(mix)) noteRun(Rect{p.x, p.y, p.x + 1, p.y + 1}, changed);
  }
  return changed;
}

Rect Canvas::fillRect(const Rect& rect, Rgb rgb) {
  runs_.clear();
  if (!buffer_.valid()) return {};
  Rect changed;
  for (const Rect& c : clip_) {
    Rect r = rect.intersect(c);
    if (r.empty()) continue;
    // Only the pels of another colour change, and only they are damage:
    // erasing a cell whose character is mostly background presents little.
    const std::uint32_t colour = rgb & kRgbMask;
    for (int y = r.yBottom; y < r.yTop; ++y) {
      std::uint32_t* row = buffer_.row(origin_.y + y) + origin_.x;
      int a = r.xLeft, b = r.xRight;
      while (a < b && row[a] == colour) ++a;
      while (b > a && row[b - 1] == colour) --b;
      if (a == b) continue;
      FillPels(row + a, b - a, colour);
      noteRun(Rect{a, y, b, y + 1}, changed);
    }
  }
  return changed;
}

Rect Canvas::invertRect(const Rect& rect) {
  if (!buffer_.valid()) return {};
  Rect r = rect.intersect(clipBounds_);
  if (r.empty()) return {};
  bool single = clip_.size() == 1;
  for (int y = r.yBottom; y < r.yTop; ++y) {
    std::uint32_t* row = buffer_.row(origin_.y + y) + origin_.x;
    for (int x = r.xLeft; x < r.xRight; ++x)
      if (single || inClip({x, y})) row[x] = (row[x] ^ kRgbMask) & kRgbMask;
  }
  return r;
}

Canvas::QuadClip::QuadClip(const DPoint* quad, const Affine& deviceToImage) {
  if (!quad) return;
  active_ = true;
  for (int i = 0; i < 4; ++i) {
    DPoint c = deviceToImage.apply(quad[i]);
    q_[i] = {Limit(c.x), Limit(c.y)};
  }
  box_ = (q_[0].y == q_[1].y && q_[1].x == q_[2].x && q_[2].y == q_[3].y && q_[3].x == q_[0].x) ||
         (q_[0].x == q_[1].x && q_[1].y == q_[2].y && q_[2].x == q_[3].x && q_[3].y == q_[0].y);
  if (box_) {
    // Edges to 1/256 pel; a pel is inside when its centre is, counting
    // the left and top edges in and the right and bottom ones out.
    auto fixed = [](double v) { return static_cast<long>(std::nearbyint(v * 256.0)); };
    fx0_ = fixed(std::min(q_[0].x, q_[2].x));
    fx1_ = fixed(std::max(q_[0].x, q_[2].x));
    fy0_ = fixed(std::min(q_[0].y, q_[2].y));
    fy1_ = fixed(std::max(q_[0].y, q_[2].y));
  }
}

bool Canvas::QuadClip::limit(Box& b) const {
  if (!active_ || !box_) return !active_;
  // The pels whose centres lie inside: c·256 + 128 >= fx0 and < fx1.
  auto first = [](long f) { return static_cast<int>(CeilPel(f - 128)); };
  b = {std::max(b.x0, first(fx0_)), std::max(b.y0, first(fy0_)), std::min(b.x1, first(fx1_)),
       std::min(b.y1, first(fy1_))};
  return true;
}

bool Canvas::QuadClip::contains(int x, int y) const {
  if (!active_) return true;
  if (box_) {
    long cx = x * 256L + 128, cy = y * 256L + 128;
    return cx >= fx0_ && cx < fx1_ && cy >= fy0_ && cy < fy1_;
  }
  // The pel's centre inside the quadrilateral, by its winding number.
  double px = x + 0.5, py = y + 0.5;
  int winding = 0;
  for (int i = 0; i < 4; ++i) {
    DPoint a = q_[i], b = q_[(i + 1) % 4];
    if ((a.y <= py) == (b.y <= py)) continue;
    double t = (py - a.y) / (b.y - a.y);
    if (a.x + t * (b.x - a.x) > px) winding += b.y > a.y ? 1 : -1;
  }
  return winding != 0;
}

Canvas::Box Canvas::placeText(const TextRun& run, const Affine& deviceToImage, Box limit, bool& overlap) {
  Affine textToImage = run.textToDevice.then(deviceToImage);
  TextScale scale = ScaleFor(textToImage, run.cx, run.cy);
  placed_.clear();
  overlap = false;
  run.font->startRun();
  // The glyphs' ink boxes at their whole-pel origins, in 1/256 pels: their
  // union bounds what the text may change.
  long bx0 = LONG_MAX, by0 = LONG_MAX, bx1 = LONG_MIN, by1 = LONG_MIN;
  for (const PlacedGlyph& g : run.layout->glyphs()) {
    DPoint o = textToImage.apply({g.x, g.y});
    if (!(std::abs(o.x) < kCoordLimit && std::abs(o.y) < kCoordLimit)) continue;
    long ox = RoundUp(o.x), oy = RoundUp(o.y);
    const GlyphMetrics& m = *g.metrics;
    double dx0 = 1e300, dy0 = 1e300, dx1 = -1e300, dy1 = -1e300;
    for (double hm : {0.0, 1.0})
      for (double wm : {0.0, 1.0}) {
        double x = m.boxX + m.boxWidth * wm, y = m.boxY + m.boxHeight * hm;
        double tx = scale.xx * x + scale.xy * y, ty = scale.yx * x + scale.yy * y;
        dx0 = std::min(dx0, tx), dx1 = std::max(dx1, tx), dy0 = std::min(dy0, ty), dy1 = std::max(dy1, ty);
      }
    long x0 = ox * 256 + ToSubpel(dx0), x1 = ox * 256 + ToSubpel(dx1);
    long y0 = oy * 256 + ToSubpel(dy0), y1 = oy * 256 + ToSubpel(dy1);
    if (!overlap && x0 != x1 && y0 != y1) overlap = x1 > bx0 && x0 < bx1 && y1 > by0 && y0 < by1;
    bx0 = std::min(bx0, x0), bx1 = std::max(bx1, x1), by0 = std::min(by0, y0), by1 = std::max(by1, y1);

    const GlyphImage& image = run.font->image(m, scale.glyph);
    if (image.width > 0) placed_.push_back({&image, ox + image.left, oy - image.top});
  }
  if (placed_.empty()) return {};
  if (bx0 >= bx1) return {};
  Box box{static_cast<int>(std::max<long>(FloorPel(bx0), limit.x0)),
          static_cast<int>(std::max<long>(FloorPel(by0), limit.y0)),
          static_cast<int>(std::min<long>(CeilPel(bx1), limit.x1)),
          static_cast<int>(std::min<long>(CeilPel(by1), limit.y1))};
  return box.empty() ? Box{} : box;
}

template <class Visit>
void Canvas::forEachCoverage(const Placed& p, const Box& box, Visit visit) {
  int r0 = static_cast<int>(std::max<long>(box.y0 - p.y, 0));
  int r1 = static_cast<int>(std::min<long>(box.y1 - p.y, p.image->height));
  int c0 = static_cast<int>(std::max<long>(box.x0 - p.x, 0));
  int c1 = static_cast<int>(std::min<long>(box.x1 - p.x, p.image->width));
  for (int r = r0; r < r1; ++r) {
    const std::uint8_t* src = &p.image->coverage[static_cast<std::size_t>(r) * p.image->width];
    for (int c = c0; c < c1; ++c)
      if (src[c]) visit(static_cast<int>(p.x + c), static_cast<int>(p.y + r), src[c]);
  }
}

void Canvas::sumCoverage(const Box& box) {
  const int w = box.x1 - box.x0;
  textMask_.assign(static_cast<std::size_t>(w) * (box.y1 - box.y0), 0);
  for (const Placed& p : placed_)
    forEachCoverage(p, box, [&](int x, int y, unsigned g) {
      std::uint8_t& d = textMask_[static_cast<std::size_t>(y - box.y0) * w + (x - box.x0)];
      unsigned sum = d + g;
      d = static_cast<std::uint8_t>(sum > 0xFF ? 0xFF : sum);
    });
}

Rect Canvas::showText(const TextRun& run, Rgb rgb, Mix mix) {
  if (!buffer_.valid() || !run.font || !run.font->hasFace() || !run.layout || run.layout->glyphs().empty())
    return {};
  if (mix == Mix::LeaveAlone || run.cx == 0 || run.cy == 0 || !run.textToDevice.invertible()) return {};
  // Too large to be sensible: a glyph bigger than the largest window.
  if (std::abs(run.cx) * run.textToDevice.maxStretch() > kCoordLimit ||
      std::abs(run.cy) * run.textToDevice.maxStretch() > kCoordLimit)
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
    // In image pels (rows from the top), limited to the drawable part.
    const int h = buffer_.height;
    Affine toImage{1, 0, 0, -1, origin_.x + 0.5, h - origin_.y - 0.5};
    Box limit{origin_.x + clipBounds_.xLeft, h - (origin_.y + clipBounds_.yTop), origin_.x + clipBounds_.xRight,
              h - (origin_.y + clipBounds_.yBottom)};
    bool overlap = false;
    Box box = placeText(run, toImage, limit, overlap);
    if (box.empty()) return {};
    QuadClip quad(run.clipQuad, toImage);
    const std::uint32_t colour = rgb & kRgbMask;
    Rect inked{box.x0 - origin_.x, h - box.y1 - origin_.y, box.x1 - origin_.x, h - box.y0 - origin_.y};
    // Glyphs whose boxes overlap are blended once through their summed
    // coverage; others one after the other.
    if (overlap) sumCoverage(box);
    const int w = box.x1 - box.x0;
    Rect changed;
    for (const Rect& c : clip_) {
      Rect r = inked.intersect(c);
      if (r.empty()) continue;
      Box part{origin_.x + r.xLeft, h - (origin_.y + r.yTop), origin_.x + r.xRight, h - (origin_.y + r.yBottom)};
      const bool exact = quad.limit(part);
      if (part.empty()) continue;
      changed = changed.unite(Rect{part.x0 - origin_.x, h - part.y1 - origin_.y, part.x1 - origin_.x,
                                   h - part.y0 - origin_.y});
      auto blend = [&](int x, int y, unsigned m) {
        if (!exact && !quad.contains(x, y)) return;
        std::uint32_t& px = buffer_.row(h - 1 - y)[x];
        px = Over(px, colour, m);
      };
      if (overlap) {
        for (int y = part.y0; y < part.y1; ++y) {
          const std::uint8_t* row = textMask_.data() + static_cast<std::size_t>(y - box.y0) * w;
          for (int x = part.x0; x < part.x1; ++x)
            if (const unsigned m = row[x - box.x0]) blend(x, y, m);
        }
      } else {
        for (const Placed& p : placed_) forEachCoverage(p, part, blend);
      }
    }
    // Only the pels the glyphs cover may have changed: they are the damage.
    return changed;
  }

  // Other mixes change each pel the text covers at least half: a mask the
  // size of the area, rows from its top.
  Affine toMask{1, 0, 0, -1, -area.xLeft + 0.5, area.yTop - 0.5};
  bool overlap = false;
  Box box = placeText(run, toMask, Box{0, 0, area.width(), area.height()}, overlap);
  if (box.empty()) return {};
  QuadClip quad(run.clipQuad, toMask);
  const int w = box.x1 - box.x0;
  if (overlap) {
    sumCoverage(box);
  } else {
    textMask_.assign(static_cast<std::size_t>(w) * (box.y1 - box.y0), 0);
    for (const Placed& p : placed_)
      forEachCoverage(p, box, [&](int x, int y, unsigned g) {
        std::uint8_t& d = textMask_[static_cast<std::size_t>(y - box.y0) * w + (x - box.x0)];
        d = static_cast<std::uint8_t>(g + Mul255(d, 0xFF - g));
      });
  }
  Rect changed;
  for (int j = box.y0; j < box.y1; ++j) {
    int y = area.yTop - 1 - j;
    for (int i = box.x0; i < box.x1; ++i) {
      if (textMask_[static_cast<std::size_t>(j - box.y0) * w + (i - box.x0)] < 0x80 || !quad.contains(i, j)) continue;
      Point p{area.xLeft + i, y};
      if (!inClip(p)) continue;
      std::uint32_t& px = pel(p);
      px = Mixed(px, rgb, mix);
      changed = Bounding(changed, p);
    }
  }
  return changed;
}

}  // namespace tavro::gpi
