// Drawing into one window's pels in its native window's backing image.
// Text goes through cairo; lines, areas and rectangles are set pel by pel
// from exact scan conversion, without antialiasing, each pel once, so that
// every mix (inversion above all) is exact.
//
// Coordinates are window device coordinates: (x, y) names the centre of
// pel (x, y), origin bottom left. Every drawing operation returns the
// window rectangle it may have changed, already clipped, for damage.
#pragma once

#include <cstdint>
#include <vector>

#include <cairo.h>

#include "platform/base/geometry.h"
#include "platform/gpi/affine.h"
#include "platform/gpi/colors.h"
#include "platform/gpi/figures.h"
#include "platform/gpi/font.h"
#include "platform/gpi/scan_fill.h"
#include "platform/gpi/text_layout.h"
#include "platform/win/win_internal.h"

namespace tavro::gpi {

enum class Mix { Overpaint, Or, Xor, And, Invert, LeaveAlone };

struct TextRun {
  const Font* font = nullptr;
  const TextLayout* layout = nullptr;
  double cx = 0, cy = 0;  // the character box in text space
  Affine textToDevice;
  const DPoint* clipQuad = nullptr;  // four device points the text is limited to, or null
};

class Canvas {
 public:
  Canvas() = default;
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Binds to a target for the operations that follow. Cheap when the
  // target's image is the one bound before. False when nothing of the
  // window can be drawn.
  bool bind(const win::DrawTarget& target);
  // The bounding box of the drawable pels, in window coordinates.
  const Rect& clipBounds() const { return clipBounds_; }
  bool inClip(Point p) const;

  // Sets pels with the mix. Unless the caller knows them to be distinct,
  // pels are sorted and made unique first when the mix is not idempotent,
  // so that each is changed once.
  Rect plot(std::vector<Point>& pels, Rgb rgb, Mix mix, bool distinct = false);
  // Fills the figures (each closed implicitly), their boundary included:
  // the pels of exact lines along every edge belong to the area, so a box
  // of zero width still shows as a one-pel line.
  Rect fill(const Figures& figures, FillRule rule, Rgb rgb, Mix mix);
  Rect fillRect(const Rect& rect, Rgb rgb);
  Rect invertRect(const Rect& rect);
  Rect showText(const TextRun& run, Rgb rgb, Mix mix);

 private:
  void release();
  void releaseMask();
  bool ensureMask(int width, int height);
  void applyCairoClip();
  Affine deviceToCairo() const;
  bool insideSpan(Point p) const;
  void mixRun(int y, int x0, int x1, Rgb rgb, Mix mix, Rect& changed);
  void drawGlyphs(cairo_t* cr, const Affine& deviceToSurface, const TextRun& run);
  Rect applyMask(const Rect& area, Rgb rgb, Mix mix);
  void clearMask(const Rect& area);
  void clearPadding(const Rect& area);
  std::uint32_t& pel(Point p) { return buffer_.row(origin_.y + p.y)[origin_.x + p.x]; }
  Rect pelBounds(const DBounds& b) const;

  device::PixelBuffer buffer_;
  Point origin_;
  std::vector<Rect> clip_;  // window coordinates, inside the image
  std::vector<Rect> nextClip_;
  Rect clipBounds_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool cairoClipApplied_ = false;

  // Reused between calls so that drawing allocates nothing once warm.
  ScanConverter scan_;
  std::vector<Span> spans_;
  std::vector<Point> boundary_;

  // An 8-bit coverage mask for text drawn with a mix other than overpaint.
  cairo_surface_t* mask_ = nullptr;
  cairo_t* maskCr_ = nullptr;
  int maskWidth_ = 0, maskHeight_ = 0;
};

}  // namespace tavro::gpi
