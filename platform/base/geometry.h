// Integer geometry shared by the platform's layers. Coordinates are PM's:
// origin at the bottom left, y growing upward. A Rect includes its left and
// bottom edge and excludes its right and top, like RECTL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavro {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(Size, Size) = default;
};

struct Rect {
  int xLeft = 0;
  int yBottom = 0;
  int xRight = 0;
  int yTop = 0;

  static Rect fromOriginSize(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
  int width() const { return xRight - xLeft; }
  int height() const { return yTop - yBottom; }
  bool empty() const { return xRight <= xLeft || yTop <= yBottom; }
  bool contains(Point p) const { return p.x >= xLeft && p.x < xRight && p.y >= yBottom && p.y < yTop; }
  Rect offset(int dx, int dy) const { return {xLeft + dx, yBottom + dy, xRight + dx, yTop + dy}; }
  Rect intersect(const Rect& o) const {
    Rect r{std::max(xLeft, o.xLeft), std::max(yBottom, o.yBottom), std::min(xRight, o.xRight),
           std::min(yTop, o.yTop)};
    return r.empty() ? Rect{} : r;
  }
  Rect unite(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(xLeft, o.xLeft), std::min(yBottom, o.yBottom), std::max(xRight, o.xRight),
            std::max(yTop, o.yTop)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A set of pels as a short list of rectangles. Adding keeps the list small
// by merging into the bounding box once it would grow past a few entries;
// that overestimates, never underestimates, what the region covers.
class Region {
 public:
  static constexpr std::size_t kMaxRects = 8;

  Region() = default;
  explicit Region(const Rect& r) { add(r); }

  void add(const Rect& r) {
    if (r.empty()) return;
    for (auto& have : rects_) {
      if (have.intersect(r) == r) return;
      if (r.intersect(have) == have) {
        have = r;
        return;
      }
    }
    if (rects_.size() == kMaxRects) {
      Rect all = bounds().unite(r);
      rects_.clear();
      rects_.push_back(all);
      return;
    }
    rects_.push_back(r);
  }
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  Rect bounds() const {
    Rect b;
    for (const auto& r : rects_) b = b.unite(r);
    return b;
  }
  Region intersect(const Rect& clip) const {
    Region out;
    for (const auto& r : rects_) out.add(r.intersect(clip));
    return out;
  }
  Region offset(int dx, int dy) const {
    Region out;
    for (const auto& r : rects_) out.rects_.push_back(r.offset(dx, dy));
    return out;
  }
  bool contains(Point p) const {
    return std::any_of(rects_.begin(), rects_.end(), [p](const Rect& r) { return r.contains(p); });
  }
  const std::vector<Rect>& rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};

}  // namespace tavro
