// The parts of the face that do not move: a raised rim of offset rings, the
// sunken face disc, and the centre disc that doubles as the hands' eraser.
#include "analog.h"

void FillRing(HPS hps, POINTL ptlCentre, FIXED fxInner, FIXED fxOuter, LONG clr) {
  GpiSetColor(hps, clr);
  GpiSetCurrentPosition(hps, &ptlCentre);

  // Two nested circles filled with the alternate rule: the band between
  // them is filled, the inner disc is not.
  GpiBeginPath(hps, 1);
  GpiFullArc(hps, DRO_OUTLINE, fxInner);
  GpiFullArc(hps, DRO_OUTLINE, fxOuter);
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

static void FillDisc(HPS hps, FIXED fxRadius) {
  POINTL ptlCentre = {0, 0};
  GpiSetColor(hps, shdFace.clrBase);
  GpiSetCurrentPosition(hps, &ptlCentre);
  GpiFullArc(hps, DRO_OUTLINEFILL, fxRadius);
}

void DrawFace(HPS hps) {
  GpiSetModelTransformMatrix(hps, 9, &matlfFace, TRANSFORM_REPLACE);
  for (const RING& ring : aringRim)
    FillRing(hps, ring.ptlCentre, ring.fxInner, ring.fxOuter, ShadeColor(&shdFace, ring.usShade));
  FillDisc(hps, FX_FACE_RADIUS);
}

void DrawFaceCentre(HPS hps) {
  GpiSetModelTransformMatrix(hps, 9, &matlfFace, TRANSFORM_REPLACE);
  FillDisc(hps, FX_CENTRE_RADIUS);
}
