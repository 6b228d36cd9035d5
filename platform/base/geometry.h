// Integer geometry shared by the platform's layers. Coordinates are PM's:
// origin at the bottom left, y growing upward. A Rect includes its left and
// bottom edge and excludes its right and top, like RECTL.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

// A set of pels as a short list of rectangles, held in place (a region is
// built on every drawing call, so it never allocates). Adding keeps the list
// small by merging into the bounding box once it is full; that
// overestimates, never underestimates, what the region covers.
class Region {
 public:
  static constexpr std::size_t kMaxRects = 8;

  Region() = default;
  explicit Region(const Rect& r) { add(r); }

  void add(const Rect& r) {
    if (r.empty()) return;
    for (std::size_t i = 0; i < count_; ++i) {
      Rect& have = rects_[i];
      if (have.intersect(r) == r) return;
      if (r.intersect(have) == have) {
        have = r;
        return;
      }
    }
    if (count_ == kMaxRects) {
      Rect all = bounds().unite(r);
      count_ = 0;
      rects_[count_++] = all;
      return;
    }
    rects_[count_++] = r;
  }
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  Rect bounds() const {
    Rect b;
    for (const auto& r : rects()) b = b.unite(r);
    return b;
  }
  Region intersect(const Rect& clip) const {
    Region out;
    for (const auto& r : rects()) out.add(r.intersect(clip));
    return out;
  }
  Region offset(int dx, int dy) const {
    Region out;
    for (const auto& r : rects()) out.rects_[out.count_++] = r.offset(dx, dy);
    return out;
  }
  bool contains(Point p) const {
    return std::any_of(rects().begin(), rects().end(), [p](const Rect& r) { return r.contains(p); });
  }
  std::span<const Rect> rects() const { return {rects_.data(), count_}; }

 private:
  std::array<Rect, kMaxRects> rects_{};
  std::size_t count_ = 0;
};

}  // namespace tavro
