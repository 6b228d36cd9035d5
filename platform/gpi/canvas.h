// Drawing into one window's pels in its native window's backing image.
// Areas and text go through cairo; lines, rectangles and every mix other
// than overpaint are set pel by pel, so that their pels are exact.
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
#include "platform/gpi/text_layout.h"
#include "platform/win/win_internal.h"

namespace tavro::gpi {

enum class Mix { Overpaint, Or, Xor, And, Invert, LeaveAlone };
enum class FillRule { Alternate, Winding };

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

  // Sets pels with the mix. Pels are sorted and made unique first when the
  // mix is not idempotent, so that each is changed once.
  Rect plot(std::vector<Point>& pels, Rgb rgb, Mix mix);
  // Fills the figures (each closed implicitly), their boundary included.
  // `scratch` holds boundary pels between calls.
  Rect fill(const Figures& figures, FillRule rule, Rgb rgb, Mix mix, std::vector<Point>& scratch);
  Rect fillRect(const Rect& rect, Rgb rgb);
  Rect invertRect(const Rect& rect);
  Rect showText(const TextRun& run, Rgb rgb, Mix mix);

 private:
  void release();
  void releaseMask();
  bool ensureMask(int width, int height);
  void applyCairoClip();
  Affine deviceToCairo() const;
  void buildPath(cairo_t* cr, const Affine& toCairo, const Figures& figures);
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

  // An 8-bit coverage mask for mixes other than overpaint, reused.
  cairo_surface_t* mask_ = nullptr;
  cairo_t* maskCr_ = nullptr;
  int maskWidth_ = 0, maskHeight_ = 0;
};

}  // namespace tavro::gpi
