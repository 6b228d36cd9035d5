// The PM graphics entry points: handle checks and error results around the
// presentation space and device context objects.
#include "pm/gpi.h"

#include "platform/base/error.h"
#include "platform/gpi/colors.h"
#include "platform/gpi/api_checks.h"
#include "platform/gpi/graphics.h"
#include "pm/win.h"

using tavro::SetLastError;
using tavro::gpi::Graphics;
using tavro::gpi::CheckedPs;
using tavro::gpi::Given;
using tavro::gpi::PresentationSpace;

namespace {

// Items with no case answer 0, so a range that runs past the known items yields zeros instead of
// an error. Both character counts divide by the cell, which metrics() keeps at least 1 pel on each
// side.
LONG CapsValue(LONG item, const Graphics::Metrics& m) {
  switch (item) {
    case CAPS_FAMILY: return 5;      // a display driven directly
    case CAPS_IO_CAPS: return 2;     // output only
    case CAPS_TECHNOLOGY: return 1;  // raster display
    case CAPS_DRIVER_VERSION: return 0x0100;
    case CAPS_HEIGHT: return m.screen.cy;
    case CAPS_WIDTH: return m.screen.cx;
    case CAPS_HEIGHT_IN_CHARS: return m.screen.cy / m.charCell.cy;
    case CAPS_WIDTH_IN_CHARS: return m.screen.cx / m.charCell.cx;
    case CAPS_VERTICAL_RESOLUTION: return m.verticalResolution;
    case CAPS_HORIZONTAL_RESOLUTION: return m.horizontalResolution;
    case CAPS_CHAR_HEIGHT: return m.charCell.cy;
    case CAPS_CHAR_WIDTH: return m.charCell.cx;
    case CAPS_COLORS: return 16;
    case CAPS_COLOR_TABLE_SUPPORT: return 0;  // the logical colour table is fixed
    default: return 0;
  }
}

}  // namespace

// --- device contexts ---------------------------------------------------------

HDC APIENTRY WinOpenWindowDC(HWND hwnd) { return Graphics::Get().openWindowDC(hwnd); }

// Writes lCount consecutive items, starting with item lStart, so alArray needs room for that many
// LONGs. The device context is only checked for existence; the values describe the screen and are
// the same for each valid handle.
BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
  if (!Graphics::Get().dc(hdc)) {
    SetLastError(PMERR_INVALID_HDC);
    return FALSE;
  }
  // A null array passes when lCount is 0; the loop below then writes nothing and the call
  // succeeds.
  if (lStart < 0 || lCount < 0 || (lCount > 0 && !alArray)) {
    SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  Graphics::Metrics m = Graphics::Get().metrics();
  for (LONG i = 0; i < lCount; ++i) alArray[i] = CapsValue(lStart + i, m);
  return TRUE;
}

HDC APIENTRY DevCloseDC(HDC hdc) { return Graphics::Get().closeDC(hdc) ? DEV_OK : DEV_ERROR; }

// --- presentation spaces -----------------------------------------------------

HPS APIENTRY GpiCreatePS(HAB, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
  return Graphics::Get().createPS(hdc, psizlSize, flOptions);
}

BOOL APIENTRY GpiDestroyPS(HPS hps) { return Graphics::Get().destroyPS(hps); }

BOOL APIENTRY GpiSetPageViewport(HPS hps, PRECTL prclViewport) {
  PresentationSpace* ps = CheckedPs(hps);
  // The handle is judged first: a null ps ends the test, so Given looks at the pointer only when
  // there is a space to work on.
  if (!ps || !Given(prclViewport)) return FALSE;
  // The new viewport rescales the page at once through updateTransform: a page 200 units wide on a
  // viewport from 0 to 400 draws at 2 pels per unit.
  return ps->setPageViewport(*prclViewport);
}

BOOL APIENTRY GpiQueryPageViewport(HPS hps, PRECTL prclViewport) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(prclViewport)) return FALSE;
  *prclViewport = ps->pageViewport();
  return TRUE;
}

// --- transforms --------------------------------------------------------------

BOOL APIENTRY GpiSetModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray, LONG lOptions) {
  PresentationSpace* ps = CheckedPs(hps);
  // The array goes through without Given because null is legal with a count of 0, which stands for
  // the identity matrix; setModelTransform judges count and pointer together.
  return ps && ps->setModelTransform(lCount, pmatlfArray, lOptions);
}

BOOL APIENTRY GpiQueryModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps && ps->queryModelTransform(lCount, pmatlfArray);
}

// --- attributes --------------------------------------------------------------

BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps && ps->setColor(lColor);
}

LONG APIENTRY GpiQueryColor(HPS hps) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps ? ps->color() : CLR_ERROR;
}

BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps && ps->setMix(lMixMode);
}

LONG APIENTRY GpiQueryMix(HPS hps) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps ? ps->mix() : GPI_ALTERROR;
}

BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode) {
  PresentationSpace* ps = CheckedPs(hps);
  // BM_DEFAULT is kept as BM_LEAVEALONE. Only BM_OVERPAINT makes charString fill the text's box
  // with the background colour before the glyphs.
  return ps && ps->setBackMix(lMixMode);
}

BOOL APIENTRY GpiSetCharMode(HPS hps, LONG lMode) {
  PresentationSpace* ps = CheckedPs(hps);
  // Only CM_MODE3 sends glyphs through the model transform; with the other modes textSpace moves
  // just the starting point and sizes text by the page viewport.
  return ps && ps->setCharMode(lMode);
}

LONG APIENTRY GpiQueryCharMode(HPS hps) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps ? ps->charMode() : GPI_ALTERROR;
}

BOOL APIENTRY GpiSetCharBox(HPS hps, PSIZEF psizfxBox) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(psizfxBox)) return FALSE;
  return ps->setCharBox(*psizfxBox);
}

BOOL APIENTRY GpiQueryCharBox(HPS hps, PSIZEF psizfxSize) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(psizfxSize)) return FALSE;
  *psizfxSize = ps->charBox();
  return TRUE;
}

// --- primitives --------------------------------------------------------------

BOOL APIENTRY GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(pptlPoint)) return FALSE;
  return ps->setCurrentPosition(*pptlPoint);
}

BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(pptlPoint)) return FALSE;
  *pptlPoint = ps->currentPosition();
  return TRUE;
}

LONG APIENTRY GpiLine(HPS hps, PPOINTL pptlEndPoint) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps) return GPI_ERROR;
  return ps->polyLine(1, pptlEndPoint);
}

LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints) {
  PresentationSpace* ps = CheckedPs(hps);
  // The current position ends on the last point even when there is nothing to draw on; a count of
  // 0 succeeds and leaves it alone.
  return ps ? ps->polyLine(lCount, aptlPoints) : GPI_ERROR;
}

LONG APIENTRY GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(pptlPoint)) return GPI_ERROR;
  return ps->box(lControl, *pptlPoint, lHRound, lVRound);
}

LONG APIENTRY GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier) {
  PresentationSpace* ps = CheckedPs(hps);
  // The multiplier is the radius in world units as 16.16 fixed point, so 0x00028000 draws a circle
  // of radius 2.5 round the current position.
  return ps ? ps->fullArc(lControl, fxMultiplier) : GPI_ERROR;
}

LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps ? ps->charString(lCount, pchString) : GPI_ERROR;
}

LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString) {
  PresentationSpace* ps = CheckedPs(hps);
  if (!ps || !Given(pptlPoint)) return GPI_ERROR;
  // The move must come first, since charString starts at the current position. In an open path it
  // also ends the figure being built.
  ps->setCurrentPosition(*pptlPoint);
  return ps->charString(lCount, pchString);
}

// --- paths -------------------------------------------------------------------

BOOL APIENTRY GpiBeginPath(HPS hps, LONG lPath) {
  PresentationSpace* ps = CheckedPs(hps);
  // Path 1 is the only number accepted. Beginning again discards a path that was ended but not yet
  // filled.
  return ps && ps->beginPath(lPath);
}

BOOL APIENTRY GpiEndPath(HPS hps) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps && ps->endPath();
}

BOOL APIENTRY GpiCloseFigure(HPS hps) {
  PresentationSpace* ps = CheckedPs(hps);
  return ps && ps->closeFigure();
}

LONG APIENTRY GpiFillPath(HPS hps, LONG lPath, LONG lOptions) {
  PresentationSpace* ps = CheckedPs(hps);
  // Needs a path that endPath has finished, and uses it up: a second fill without a new path fails
  // with PMERR_PATH_NOT_OPEN.
  return ps ? ps->fillPath(lPath, lOptions) : GPI_ERROR;
}

// --- colours -----------------------------------------------------------------

LONG APIENTRY GpiQueryRGBColor(HPS hps, ULONG, LONG lColor) {
  // The space only has to exist; the answer depends on lColor alone, not on the space's
  // attributes.
  if (!CheckedPs(hps)) return GPI_ALTERROR;
  auto rgb = tavro::gpi::RgbOfColor(lColor);
  if (!rgb) {
    SetLastError(PMERR_INVALID_COLOR_ATTR);
    return GPI_ALTERROR;
  }
  return static_cast<LONG>(*rgb);
}

LONG APIENTRY GpiQueryColorIndex(HPS hps, ULONG, LONG lRgbColor) {
  if (!CheckedPs(hps)) return GPI_ALTERROR;
  return tavro::gpi::NearestColorIndex(static_cast<tavro::gpi::Rgb>(lRgbColor));
}
