// A presentation space: the drawing attributes, the transforms from world
// coordinates to the window's pels, the current position and the path, and
// the primitives that draw with them. The PM entry points are thin wrappers
// over this class; failing calls record the PM error id and return the
// result the caller expects.
#pragma once

#include <memory>
#include <vector>

#include "pm/types.h"
#include "platform/gpi/affine.h"
#include "platform/gpi/canvas.h"
#include "platform/gpi/colors.h"
#include "platform/gpi/draw_sink.h"
#include "platform/gpi/figures.h"
#include "platform/gpi/text_layout.h"

namespace tavro::gpi {

enum class PsKind {
  Micro,  // made by GpiCreatePS, kept by the program
  Cache,  // lent by WinGetPS and WinBeginPaint, default attributes every time
};

struct PsConfig {
  PsKind kind = PsKind::Micro;
  Size page{1, 1};           // page size in page units
  double pelsPerUnitX = 1;   // the default viewport's scale
  double pelsPerUnitY = 1;
  SIZEF defaultCharBox{};
};

class PresentationSpace {
 public:
  PresentationSpace(const PsConfig& config, std::unique_ptr<DrawSink> sink);

  PsKind kind() const { return config_.kind; }
  const PsConfig& config() const { return config_; }
  DrawSink* sink() const { return sink_.get(); }
  void setSink(std::unique_ptr<DrawSink> sink) { sink_ = std::move(sink); }
  // Default attributes, transforms, position; no path.
  void reset();

  // Transforms.
  bool setPageViewport(const RECTL& viewport);
  RECTL pageViewport() const { return viewport_; }
  bool setModelTransform(LONG count, const MATRIXLF* matrix, LONG options);
  bool queryModelTransform(LONG count, MATRIXLF* matrix) const;
  const Affine& worldToDevice() const { return worldToDevice_; }

  // Attributes.
  bool setColor(LONG color);
  LONG color() const { return color_; }
  bool setMix(LONG mix);
  LONG mix() const { return mixAttr_; }
  bool setBackMix(LONG mix);
  bool setCharMode(LONG mode);
  LONG charMode() const { return charMode_; }
  bool setCharBox(const SIZEF& box);
  SIZEF charBox() const { return charBox_; }

  // Primitives from the current position, in world coordinates.
  bool setCurrentPosition(POINTL p);
  POINTL currentPosition() const { return position_; }
  LONG line(POINTL to);
  LONG polyLine(LONG count, const POINTL* points);
  LONG box(LONG control, POINTL corner, LONG hRound, LONG vRound);
  LONG fullArc(LONG control, FIXED multiplier);
  LONG charString(LONG count, const char* text);

  // Path 1.
  bool beginPath(LONG id);
  bool endPath();
  bool closeFigure();
  LONG fillPath(LONG id, LONG options);

  // The window drawing calls. Rectangles of fillRect and invertRect are in
  // window coordinates, whatever the transforms; drawText's is in world
  // coordinates, like the text it holds.
  bool fillRect(const RECTL& rect, LONG color);
  bool invertRect(const RECTL& rect);
  LONG drawText(LONG count, const char* text, RECTL& rect, LONG fore, LONG back, ULONG flags);

 private:
  enum class PathState { None, Open, Defined };
  struct TextSpace {
    Affine toDevice;
    double cx, cy;
  };

  void updateTransform();
  bool attach();
  void damage(const Rect& r);
  // An area's damage: the runs of the last fill that changed pels.
  void damageRuns(const Rect& changed);
  // A line's damage: the pels it touched, as runs along rows, within `changed`.
  void damageAlong(const std::vector<Point>& pels, const Rect& changed);
  DPoint toDevice(POINTL p) const { return worldToDevice_.apply({double(p.x), double(p.y)}); }
  void pathLineTo(POINTL to);
  void outline(const Figures& figures);
  void drawArea(const Figures& figures, LONG control);
  TextSpace textSpace(DPoint anchor) const;

  PsConfig config_;
  std::unique_ptr<DrawSink> sink_;
  win::DrawTarget target_;
  Canvas canvas_;

  RECTL viewport_{};
  Affine model_;
  Affine pageToDevice_;
  Affine worldToDevice_;

  LONG color_ = 0;
  Rgb rgb_ = 0;
  LONG mixAttr_ = 0;
  Mix mix_ = Mix::Overpaint;
  LONG backMix_ = 0;
  LONG charMode_ = 0;
  SIZEF charBox_{};
  POINTL position_{};

  PathState pathState_ = PathState::None;
  Figures path_;
  POINTL figureStart_{};

  // Reused between primitives so that drawing allocates nothing once warm.
  Figures shape_;
  std::vector<Point> pels_;
  std::vector<unsigned char> textBuffer_;
  TextLayout layout_;
};

}  // namespace tavro::gpi
