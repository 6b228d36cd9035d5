// Polygons in device coordinates: what a path collects and what an area
// fill takes. Curves are flattened before they get here.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gpi/affine.h"

namespace tavro::gpi {

struct Figure {
  std::size_t first = 0;
  std::size_t count = 0;
  bool closed = false;
};

struct DBounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class Figures {
 public:
  void clear();
  bool empty() const { return figures_.empty(); }

  // Open figures, as lines build them.
  void beginFigure(DPoint start);
  void lineTo(DPoint p);  // extends the open figure
  void closeFigure();     // closes the open figure, if any
  void endFigure();       // leaves the open figure open and ends it
  bool hasOpenFigure() const { return open_; }
  DPoint figureStart() const { return points_[figures_.back().first]; }

  // A closed figure in one step (boxes, circles); ends any open figure.
  void beginClosed();
  void add(DPoint p) { points_.push_back(p); ++figures_.back().count; }

  const std::vector<DPoint>& points() const { return points_; }
  const std::vector<Figure>& figures() const { return figures_; }
  DBounds bounds() const;

 private:
  std::vector<DPoint> points_;
  std::vector<Figure> figures_;
  bool open_ = false;
};

// A full ellipse: the circle of `radius` about `centre` in world
// coordinates, mapped to the device, flattened finely enough that no point
// of it is more than a fifth of a pel from the true curve.
void AddCircle(Figures& out, const Affine& toDevice, DPoint centre, double radius);

// The box with corners a and b in world coordinates, optionally with
// rounded corners (full ellipse axes hRound and vRound, as GpiBox takes them).
void AddBox(Figures& out, const Affine& toDevice, DPoint a, DPoint b, double hRound, double vRound);

}  // namespace tavro::gpi
