// Drawing into one window's pels in its native window's backing image.
// Lines, areas and rectangles are set pel by pel from exact scan
// conversion, without antialiasing, each pel once, so that every mix
// (inversion above all) is exact. Text is antialiased: the font's cached
// glyph coverage, placed on whole pels, blended over the pels beneath.
//
// Coordinates are window device coordinates: (x, y) names the centre of
// pel (x, y), origin bottom left. Every drawing operation returns the
// window rectangle it may have changed, already clipped, for damage.
#pragma once

#include <cstdint>
#include <vector>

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
  // What the last fill() or fillRect() changed, row by row: in each row
  // the run from its first changed pel to its last (overpainting a pel
  // that has the colour already changes nothing). They return the runs'
  // bounding box; the runs are the damage a filled hand or an erased cell
  // is presented as.
  const std::vector<Rect>& changedRuns() const { return runs_; }
  Rect invertRect(const Rect& rect);
  Rect showText(const TextRun& run, Rgb rgb, Mix mix);

 private:
  // A rectangle of image pels, rows counted from the top.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // The part of an image a text run is limited to, in image pels.
  class QuadClip {
   public:
    QuadClip(const DPoint* quad, const Affine& deviceToImage);
    bool contains(int x, int y) const;
    // Narrows a box to the pels inside when the part is a rectangle; then
    // true, and contains() need not be asked.
    bool limit(Box& b) const;

   private:
    bool active_ = false, box_ = false;
    long fx0_ = 0, fy0_ = 0, fx1_ = 0, fy1_ = 0;  // in 1/256 pels
    DPoint q_[4];
  };

  void release();
  bool insideSpan(Point p) const;
  void mixRun(int y, int x0, int x1, Rgb rgb, Mix mix, Rect& changed);
  void noteRun(const Rect& run, Rect& changed) {
    runs_.push_back(run);
    changed = changed.unite(run);
  }
  struct Placed {
    const GlyphImage* image;
    long x, y;  // the image's top left pel
  };
  // Places the run's glyph images in placed_, in image pels under
  // deviceToImage (window device coordinates to image pel centres), and
  // returns the box the text may change, inside `limit`; `overlap` tells
  // whether glyph boxes overlap.
  Box placeText(const TextRun& run, const Affine& deviceToImage, Box limit, bool& overlap);
  // Calls visit(x, y, coverage) for the pels of a placed glyph in `box`
  // that it covers.
  template <class Visit>
  static void forEachCoverage(const Placed& p, const Box& box, Visit visit);
  // The placed glyphs' coverage in `box`, summed and saturated, into textMask_.
  void sumCoverage(const Box& box);
  std::uint32_t& pel(Point p) { return buffer_.row(origin_.y + p.y)[origin_.x + p.x]; }
  Rect pelBounds(const DBounds& b) const;

  device::PixelBuffer buffer_;
  Point origin_;
  std::vector<Rect> clip_;  // window coordinates, inside the image
  std::vector<Rect> nextClip_;
  Rect clipBounds_;

  // Reused between calls so that drawing allocates nothing once warm.
  ScanConverter scan_;
  std::vector<Span> spans_;
  std::vector<Point> boundary_;
  std::vector<Rect> runs_;

  // Text: the glyphs of a run and their coverage, 8 bits a pel.
  std::vector<Placed> placed_;
  std::vector<std::uint8_t> textMask_;
};

}  // namespace tavro::gpi
