// The face's shapes and model transforms. Hands and ticks are given pointing
// to 12 o'clock about the face centre (0, 0), +y up; a rotation matrix for a
// dial position turns them clockwise and moves the centre to page (100, 100).
#include "analog.h"

#define FX_ONE MAKEFIXED(1, 0)

// Hand outlines start and end on the same point; drawing starts with the
// current position at the first one.
POINTL aptlHourHand[5] = {{6, 0}, {0, 62}, {-6, 0}, {0, -14}, {6, 0}};
POINTL aptlHourLine[2] = {{0, -10}, {0, 56}};
POINTL aptlMinuteHand[5] = {{5, 0}, {0, 77}, {-5, 0}, {0, -14}, {5, 0}};
POINTL aptlMinuteLine[2] = {{0, -15}, {0, 72}};
POINTL aptlSecondHand[2] = {{0, -15}, {0, 74}};

// A major tick is a bevelled block from (-3, 81) to (3, 89): four sloping
// facets (inner, left, outer, right) around a flat top.
POINTL aaptlTickFacet[4][4] = {
    {{-3, 81}, {-1, 83}, {1, 83}, {3, 81}},
    {{-3, 81}, {-1, 83}, {-1, 88}, {-3, 89}},
    {{-3, 89}, {-1, 88}, {1, 88}, {3, 89}},
    {{3, 89}, {1, 88}, {1, 83}, {3, 81}},
};
// The top fills the whole frame the facets leave, up to the outer facet at
// 88; a top ending at 87 would leave a slit of face colour in every block.
POINTL aptlTickTop[2] = {{-1, 83}, {1, 88}};
// A filled box includes its boundary, so this zero-width box is a radial
// stroke one pel wide.
POINTL aptlMinorTick[2] = {{0, 83}, {0, 85}};

// The date window in its own units: a box, the text start, and two bands
// one unit wide that make it look sunken.
POINTL aptlDateBox[2] = {{0, 0}, {52, 16}};
POINTL ptlDateText = {2, 3};
POINTL aptlDateUpperLeft[6] = {{0, 0}, {0, 16}, {52, 16}, {51, 15}, {1, 15}, {1, 1}};
POINTL aptlDateLowerRight[6] = {{0, 0}, {52, 0}, {52, 16}, {51, 15}, {51, 1}, {1, 1}};

// Rotations are filled per position; the others are fixed apart from the
// date window's shift and scale, which the layout writes.
MATRIXLF matlfHand = {0, 0, 0, 0, 0, 0, 100, 100, 1};
MATRIXLF matlfTick = {0, 0, 0, 0, 0, 0, 100, 100, 1};
MATRIXLF matlfShadow = {FX_ONE, 0, 0, 0, FX_ONE, 0, 3, -3, 1};
MATRIXLF matlfFace = {FX_ONE, 0, 0, 0, FX_ONE, 0, 100, 100, 1};
MATRIXLF matlfDateShift = {FX_ONE, 0, 0, 0, FX_ONE, 0, 0, 0, 1};
MATRIXLF matlfDateScale = {FX_ONE, 0, 0, 0, FX_ONE, 0, 0, 0, 1};

void SetRotation(HPS hps, PMATRIXLF pmatlf, USHORT usPos) {
  // A position beyond the dial (the Date/Time command nudges dtLast's
  // minutes past 59 until the next tick) wraps instead of reading past
  // the table.
  USHORT k = usPos % 60;

  pmatlf->fxM11 = afxSine[(k + 15) % 60];  // cosine
  pmatlf->fxM12 = afxSine[(k + 30) % 60];  // minus the sine, looked up
  pmatlf->fxM21 = afxSine[k];              // sine
  pmatlf->fxM22 = pmatlf->fxM11;
  pmatlf->lM13 = 0;
  pmatlf->lM23 = 0;
  pmatlf->lM31 = 100;
  pmatlf->lM32 = 100;
  pmatlf->lM33 = 1;
  GpiSetModelTransformMatrix(hps, 9, pmatlf, TRANSFORM_REPLACE);
}
