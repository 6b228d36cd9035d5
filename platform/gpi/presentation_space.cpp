#include "platform/gpi/presentation_space.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/base/error.h"
#include "platform/gpi/pel_line.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::gpi {
namespace {

// Drawn text can reach a little beyond its outlines: glyph images are
// placed on whole pels and hinting moves edges onto the pel grid, half a
// pel each at most. The extent WinDrawText reports leaves that much room
// on every side, so the drawn text always fits it.
constexpr double kExtentMarginPels = 1.0;

bool Fail(ERRORID id) {
  SetLastError(id);
  return false;
}

LONG FailGpi(ERRORID id) {
  SetLastError(id);
  return GPI_ERROR;
}

bool MixOf(LONG attr, Mix& out) {
  switch (attr) {
    case FM_DEFAULT:
    case FM_OVERPAINT: out = Mix::Overpaint; return true;
    case FM_OR: out = Mix::Or; return true;
    case FM_XOR: out = Mix::Xor; return true;
    case FM_LEAVEALONE: out = Mix::LeaveAlone; return true;
    case FM_AND: out = Mix::And; return true;
    case FM_INVERT: out = Mix::Invert; return true;
    default: return false;
  }
}

bool ValidControl(LONG control) {
  return control == DRO_FILL || control == DRO_OUTLINE || control == DRO_OUTLINEFILL;
}

Rgb Halftone(Rgb fore, Rgb back) {
  Rgb out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= ((((fore >> shift) & 0xFF) + ((back >> shift) & 0xFF)) / 2) << shift;
  return out;
}

}  // namespace

PresentationSpace::PresentationSpace(const PsConfig& config, std::unique_ptr<DrawSink> sink)
    : config_(config), sink_(std::move(sink)) {
  config_.page.cx = std::max(config_.page.cx, 1);
  config_.page.cy = std::max(config_.page.cy, 1);
  reset();
}

void PresentationSpace::reset() {
  color_ = CLR_DEFAULT;
  rgb_ = *RgbOfColor(CLR_DEFAULT);
  mixAttr_ = FM_OVERPAINT;
  mix_ = Mix::Overpaint;
  backMix_ = BM_LEAVEALONE;
  charMode_ = CM_DEFAULT;
  charBox_ = config_.defaultCharBox;
  position_ = {0, 0};
  pathState_ = PathState::None;
  path_.clear();
  model_ = Affine{};
  viewport_ = {0, 0, ToLong(config_.page.cx * config_.pelsPerUnitX), ToLong(config_.page.cy * config_.pelsPerUnitY)};
  updateTransform();
}

// --- transforms -----------------------------------------------------------

void PresentationSpace::updateTransform() {
  // The whole page onto the viewport, each axis scaled on its own.
  double sx = static_cast<double>(viewport_.xRight - viewport_.xLeft) / config_.page.cx;
  double sy = static_cast<double>(viewport_.yTop - viewport_.yBottom) / config_.page.cy;
  pageToDevice_ = {sx, 0, 0, sy, static_cast<double>(viewport_.xLeft), static_cast<double>(viewport_.yBottom)};
  worldToDevice_ = model_.then(pageToDevice_);
}

bool PresentationSpace::setPageViewport(const RECTL& viewport) {
  viewport_ = viewport;
  updateTransform();
  return true;
}

bool PresentationSpace::setModelTransform(LONG count, const MATRIXLF* matrix, LONG options) {
  constexpr LONG kElements = sizeof(MATRIXLF) / sizeof(LONG);
  if (count < 0 || count > kElements || (count > 0 && !matrix)) return Fail(PMERR_PARAMETER_OUT_OF_RANGE);
  if (options != TRANSFORM_REPLACE && options != TRANSFORM_ADD && options != TRANSFORM_PREEMPT)
    return Fail(PMERR_INVALID_PARAMETER);
  // Elements beyond the count keep the identity's values.
  MATRIXLF m{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 0, 0, 1};
  if (count > 0) std::memcpy(&m, matrix, static_cast<std::size_t>(count) * sizeof(LONG));
  if (m.lM13 != 0 || m.lM23 != 0 || m.lM33 != 1) return Fail(PMERR_INV_MATRIX_ELEMENT);
  Affine given = Affine::FromMatrixLF(m);
  if (options == TRANSFORM_REPLACE)
    model_ = given;
  else if (options == TRANSFORM_ADD)
    model_ = model_.then(given);
  else
    model_ = given.then(model_);
  updateTransform();
  return true;
}

bool PresentationSpace::queryModelTransform(LONG count, MATRIXLF* matrix) const {
  constexpr LONG kElements = sizeof(MATRIXLF) / sizeof(LONG);
  if (count < 0 || count > kElements || (count > 0 && !matrix)) return Fail(PMERR_PARAMETER_OUT_OF_RANGE);
  MATRIXLF m = model_.toMatrixLF();
  if (count > 0) std::memcpy(matrix, &m, static_cast<std::size_t>(count) * sizeof(LONG));
  return true;
}

// --- attributes -----------------------------------------------------------

bool PresentationSpace::setColor(LONG color) {
  auto rgb = RgbOfColor(color);
  if (!rgb) return Fail(PMERR_INVALID_COLOR_ATTR);
  color_ = color;
  rgb_ = *rgb;
  return true;
}

bool PresentationSpace::setMix(LONG mix) {
  Mix m;
  if (!MixOf(mix, m)) return Fail(PMERR_INVALID_MIX_ATTR);
  mixAttr_ = mix == FM_DEFAULT ? FM_OVERPAINT : mix;
  mix_ = m;
  return true;
}

bool PresentationSpace::setBackMix(LONG mix) {
  if (mix != BM_DEFAULT && mix != BM_OVERPAINT && mix != BM_LEAVEALONE) return Fail(PMERR_INVALID_MIX_ATTR);
  backMix_ = mix == BM_DEFAULT ? BM_LEAVEALONE : mix;
  return true;
}

bool PresentationSpace::setCharMode(LONG mode) {
  if (mode < CM_DEFAULT || mode > CM_MODE3) return Fail(PMERR_INVALID_PARAMETER);
  charMode_ = mode;
  return true;
}

bool PresentationSpace::setCharBox(const SIZEF& box) {
  charBox_ = box;
  return true;
}

// --- drawing --------------------------------------------------------------

bool PresentationSpace::attach() { return sink_ && sink_->acquire(target_) && canvas_.bind(target_); }

void PresentationSpace::damage(const Rect& r) {
  if (!r.empty()) sink_->damage(target_, r);
}

void PresentationSpace::damageRuns(const Rect& changed) {
  if (changed.empty()) return;
  for (const Rect& run : canvas_.changedRuns()) damage(run);
}

void PresentationSpace::damageAlong(const std::vector<Point>& pels, const Rect& changed) {
  if (changed.empty()) return;
  // A line's pels come in order along it (or sorted by rows), so a run of
  // neighbours along a row is a run here: each run is reported as it
  // ends. A steep line reports one-pel runs (the damage list stacks them
  // into columns), a shallow one a few long runs, never the box around it.
  Rect run;
  for (Point p : pels) {
    if (!canvas_.inClip(p)) continue;
    if (!run.empty() && p.y == run.yBottom && (p.x == run.xRight || p.x == run.xLeft - 1)) {
      run = run.unite(Rect{p.x, p.y, p.x + 1, p.y + 1});
      continue;
    }
    damage(run.intersect(changed));
    run = Rect{p.x, p.y, p.x + 1, p.y + 1};
  }
  damage(run.intersect(changed));
}

bool PresentationSpace::setCurrentPosition(POINTL p) {
  // In a path a move ends the figure being built; the next line starts another.
  if (pathState_ == PathState::Open) path_.endFigure();
  position_ = p;
  return true;
}

void PresentationSpace::pathLineTo(POINTL to) {
  if (!path_.hasOpenFigure()) {
    path_.beginFigure(toDevice(position_));
    figureStart_ = position_;
  }
  path_.lineTo(toDevice(to));
}

LONG PresentationSpace::line(POINTL to) { return polyLine(1, &to); }

LONG PresentationSpace::polyLine(LONG count, const POINTL* points) {
  if (count < 0 || (count > 0 && !points)) return FailGpi(PMERR_PARAMETER_OUT_OF_RANGE);
  if (count == 0) return GPI_OK;
  if (pathState_ == PathState::Open) {
    for (LONG i = 0; i < count; ++i) {
      pathLineTo(points[i]);
      position_ = points[i];
    }
    return GPI_OK;
  }
  if (attach()) {
    // One primitive: a pel shared by two segments is still touched once.
    // Each segment after the first leaves out the pel it starts on, so a
    // line with one real segment has no pel twice; more segments can cross
    // or close, and the canvas then makes the pels unique.
    pels_.clear();
    Point from = PelOf(toDevice(position_));
    int segments = 0;
    for (LONG i = 0; i < count; ++i) {
      Point to = PelOf(toDevice(points[i]));
      AppendLinePels(from, to, canvas_.clipBounds(), pels_, i == 0);
      if (!(to == from)) ++segments;
      from = to;
    }
    damageAlong(pels_, canvas_.plot(pels_, rgb_, mix_, segments <= 1));
  }
  position_ = points[count - 1];
  return GPI_OK;
}

void PresentationSpace::outline(const Figures& figures) {
  pels_.clear();
  const auto& pts = figures.points();
  for (const Figure& f : figures.figures())
    for (std::size_t i = 0; i < f.count; ++i)
      AppendLinePels(PelOf(pts[f.first + i]), PelOf(pts[f.first + (i + 1) % f.count]), canvas_.clipBounds(), pels_);
  damageAlong(pels_, canvas_.plot(pels_, rgb_, mix_));
}

void PresentationSpace::drawArea(const Figures& figures, LONG control) {
  if (!attach()) return;
  // A filled area includes its boundary, so filling and outlining in one
  // colour is the fill; each pel is touched once either way.
  if (control == DRO_OUTLINE)
    outline(figures);
  else
    damageRuns(canvas_.fill(figures, FillRule::Alternate, rgb_, mix_));
}

LONG PresentationSpace::box(LONG control, POINTL corner, LONG hRound, LONG vRound) {
  if (!ValidControl(control)) return FailGpi(PMERR_INVALID_PARAMETER);
  DPoint a{double(position_.x), double(position_.y)}, b{double(corner.x), double(corner.y)};
  if (pathState_ == PathState::Open) {
    path_.endFigure();
    AddBox(path_, worldToDevice_, a, b, hRound, vRound);
    return GPI_OK;
  }
  shape_.clear();
  AddBox(shape_, worldToDevice_, a, b, hRound, vRound);
  drawArea(shape_, control);
  return GPI_OK;
}

LONG PresentationSpace::fullArc(LONG control, FIXED multiplier) {
  if (!ValidControl(control)) return FailGpi(PMERR_INVALID_PARAMETER);
  // The default arc parameters make the unit arc a circle of radius 1.
  DPoint centre{double(position_.x), double(position_.y)};
  double radius = FromFixed(multiplier);
  if (pathState_ == PathState::Open) {
    path_.endFigure();
    AddCircle(path_, worldToDevice_, centre, radius);
    return GPI_OK;
  }
  shape_.clear();
  AddCircle(shape_, worldToDevice_, centre, radius);
  drawArea(shape_, control);
  return GPI_OK;
}

PresentationSpace::TextSpace PresentationSpace::textSpace(DPoint anchor) const {
  double cx = FromFixed(charBox_.cx), cy = FromFixed(charBox_.cy);
  if (charMode_ == CM_MODE3) return {worldToDevice_, cx, cy};
  // The other modes keep characters upright at their place, sized by the
  // page viewport alone.
  DPoint at = worldToDevice_.apply(anchor);
  Affine t = Affine::Translation(-anchor.x, -anchor.y)
                 .then(Affine::Scaling(std::abs(pageToDevice_.m11), std::abs(pageToDevice_.m22)))
                 .then(Affine::Translation(at.x, at.y));
  return {t, cx, cy};
}

LONG PresentationSpace::charString(LONG count, const char* text) {
  if (count < 0 || (count > 0 && !text)) return FailGpi(PMERR_PARAMETER_OUT_OF_RANGE);
  if (count == 0) return GPI_OK;
  DPoint origin{double(position_.x), double(position_.y)};
  TextSpace ts = textSpace(origin);
  const Font& font = Font::Ui();
  layout_.layOut(font, reinterpret_cast<const unsigned char*>(text), static_cast<std::size_t>(count), ts.cx, ts.cy,
                 origin);
  if (pathState_ != PathState::Open && attach()) {
    if (backMix_ == BM_OVERPAINT) {
      const TextBox& b = layout_.box();
      shape_.clear();
      shape_.beginClosed();
      for (DPoint c : {DPoint{b.left, b.bottom}, DPoint{b.right, b.bottom}, DPoint{b.right, b.top},
                       DPoint{b.left, b.top}})
        shape_.add(ts.toDevice.apply(c));
      damageRuns(canvas_.fill(shape_, FillRule::Alternate, *RgbOfColor(CLR_BACKGROUND), Mix::Overpaint));
    }
    TextRun run{&font, &layout_, ts.cx, ts.cy, ts.toDevice, nullptr};
    damage(canvas_.showText(run, rgb_, mix_));
  }
  DPoint end = layout_.end();
  position_ = {ToLong(end.x), ToLong(end.y)};
  return GPI_OK;
}

// --- paths ----------------------------------------------------------------

bool PresentationSpace::beginPath(LONG id) {
  if (id != 1) return Fail(PMERR_INVALID_PARAMETER);
  if (pathState_ == PathState::Open) return Fail(PMERR_PATH_ALREADY_OPEN);
  path_.clear();
  pathState_ = PathState::Open;
  return true;
}

bool PresentationSpace::endPath() {
  if (pathState_ != PathState::Open) return Fail(PMERR_PATH_NOT_OPEN);
  path_.endFigure();
  pathState_ = PathState::Defined;
  return true;
}

bool PresentationSpace::closeFigure() {
  if (pathState_ != PathState::Open) return Fail(PMERR_PATH_NOT_OPEN);
  if (path_.hasOpenFigure()) {
    path_.closeFigure();
    position_ = figureStart_;
  }
  return true;
}

LONG PresentationSpace::fillPath(LONG id, LONG options) {
  if (id != 1) return FailGpi(PMERR_INVALID_PARAMETER);
  if (pathState_ == PathState::Open) return FailGpi(PMERR_PATH_ALREADY_OPEN);
  if (pathState_ == PathState::None) return FailGpi(PMERR_PATH_NOT_OPEN);
  FillRule rule = (options & FPATH_WINDING) ? FillRule::Winding : FillRule::Alternate;
  if (attach()) damageRuns(canvas_.fill(path_, rule, rgb_, mix_));
  path_.clear();
  pathState_ = PathState::None;
  return GPI_OK;
}

// --- window drawing -------------------------------------------------------

bool PresentationSpace::fillRect(const RECTL& rect, LONG color) {
  auto rgb = RgbOfColor(color);
  if (!rgb) return Fail(PMERR_INVALID_COLOR_ATTR);
  if (attach()) damageRuns(canvas_.fillRect(Rect{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop}, *rgb));
  return true;
}

bool PresentationSpace::invertRect(const RECTL& rect) {
  if (attach()) damage(canvas_.invertRect(Rect{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop}));
  return true;
}

LONG PresentationSpace::drawText(LONG count, const char* text, RECTL& rect, LONG fore, LONG back, ULONG flags) {
  Rgb foreRgb = rgb_, backRgb = *RgbOfColor(CLR_BACKGROUND);
  if (!(flags & DT_TEXTATTRS)) {
    auto f = RgbOfColor(fore), b = RgbOfColor(back);
    if (!f || !b) {
      SetLastError(PMERR_INVALID_COLOR_ATTR);
      return 0;
    }
    foreRgb = *f;
    backRgb = *b;
  }
  if (count < -1 || (count != 0 && !text)) {
    SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  std::size_t n = count == -1 ? std::strlen(text) : static_cast<std::size_t>(count);
  // One line: the text ends at a line break.
  const char* stop = static_cast<const char*>(std::memchr(text ? text : "", '\n', n));
  if (stop) n = static_cast<std::size_t>(stop - text);
  if (const char* cr = static_cast<const char*>(std::memchr(text ? text : "", '\r', n))) n = cr - text;

  // A mnemonic marker shows nothing and underlines the character after it;
  // a doubled marker shows one.
  textBuffer_.clear();
  long underline = -1;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if ((flags & DT_MNEMONIC) && ch == '~') {
      if (i + 1 < n && text[i + 1] == '~') {
        ++i;
      } else {
        if (underline < 0) underline = static_cast<long>(textBuffer_.size());
        continue;
      }
    }
    textBuffer_.push_back(ch);
  }

  // Rectangles name pels: the rectangle's area runs from its left and
  // bottom edges to its right and top edges, and a pel's centre lies half a
  // pel inside its area.
  DPoint anchor{double(rect.xLeft), double(rect.yBottom)};
  TextSpace ts = textSpace(anchor);
  Affine toDevice = ts.toDevice.then(Affine::Translation(-0.5, -0.5));
  const Font& font = Font::Ui();
  layout_.layOut(font, textBuffer_.data(), textBuffer_.size(), ts.cx, ts.cy, {0, 0}, underline);

  double stretch = std::max(toDevice.maxStretch(), 1e-9);
  double margin = textBuffer_.empty() ? 0 : kExtentMarginPels / stretch;
  TextBox b = layout_.box();
  b = {b.left - margin, b.bottom - margin, b.right + margin, b.top + margin};
  double x0, y0;
  if (flags & DT_CENTER)
    x0 = (rect.xLeft + double(rect.xRight)) / 2 - (b.left + b.right) / 2;
  else if (flags & DT_RIGHT)
    x0 = rect.xRight - b.right;
  else
    x0 = rect.xLeft - b.left;
  if (flags & DT_VCENTER)
    y0 = (rect.yBottom + double(rect.yTop)) / 2 - (b.bottom + b.top) / 2;
  else if (flags & DT_BOTTOM)
    y0 = rect.yBottom - b.bottom;
  else
    y0 = rect.yTop - b.top;

  if (flags & DT_QUERYEXTENT) {
    rect = {ToLong(std::floor(b.left + x0)), ToLong(std::floor(b.bottom + y0)), ToLong(std::ceil(b.right + x0)),
            ToLong(std::ceil(b.top + y0))};
    return static_cast<LONG>(n);
  }
  if (!attach()) return static_cast<LONG>(n);
  if (flags & DT_ERASERECT) {
    shape_.clear();
    AddBox(shape_, ts.toDevice, anchor, {rect.xRight - 1.0, rect.yTop - 1.0}, 0, 0);
    damageRuns(canvas_.fill(shape_, FillRule::Alternate, backRgb, Mix::Overpaint));
  }
  layout_.offset(x0, y0);
  if (flags & DT_HALFTONE) foreRgb = Halftone(foreRgb, backRgb);
  DPoint clip[4] = {toDevice.apply({double(rect.xLeft), double(rect.yBottom)}),
                    toDevice.apply({double(rect.xRight), double(rect.yBottom)}),
                    toDevice.apply({double(rect.xRight), double(rect.yTop)}),
                    toDevice.apply({double(rect.xLeft), double(rect.yTop)})};
  TextRun run{&font, &layout_, ts.cx, ts.cy, toDevice, clip};
  damage(canvas_.showText(run, foreRgb, Mix::Overpaint));
  if (layout_.hasUnderline()) {
    pels_.clear();
    AppendLinePels(PelOf(toDevice.apply(layout_.underlineFrom())), PelOf(toDevice.apply(layout_.underlineTo())),
                   canvas_.clipBounds(), pels_);
    damage(canvas_.plot(pels_, foreRgb, Mix::Overpaint));
  }
  return static_cast<LONG>(n);
}

}  // namespace tavro::gpi
