// The layout on every size change: fits the face into the client area with
// equal physical width and height, decides where the date window goes and
// which colours it takes, sets the page viewport, and records whether the
// frame is minimized.
#include "analog.h"

RECTL rclViewport;
USHORT usDatePlace = DATE_INSIDE;
LONG clrDateUpperLeft;
LONG clrDateLowerRight;
LONG clrDateText;
LONG clrDateBox;
USHORT fMinimized;
BOOL fFaceShown;

// Below this many pels in either direction the face sizes come out zero or
// negative: nothing is drawn then.
#define CX_FACE_MIN 5

static void TakeDateColours(const SHADES* pshd) {
  clrDateText = pshd->clrDark;
  clrDateUpperLeft = pshd->clrDark;
  clrDateLowerRight = pshd->clrLight;
  clrDateBox = pshd->clrBase;
}

// The first placement whose test holds: below a tall face, left of a wide
// one (large when there is room), else inside the face below its centre.
static USHORT ChooseDatePlace(LONG cxFace, LONG cyFace, LONG cxAvail, LONG cyAvail) {
  if (cyFace * 6 / 5 < cyAvail) return DATE_BELOW;
  if (cxFace * 31 / 10 < cxAvail) return DATE_LEFT_LARGE;
  if (cxFace * 2 < cxAvail) return DATE_LEFT;
  return DATE_INSIDE;
}

static void PlaceDateWindow(LONG cxFace, LONG cyFace, LONG cxAvail, LONG cyAvail, LONG xOff,
                            LONG yOff) {
  TakeDateColours(&shdBackground);
  usDatePlace = ChooseDatePlace(cxFace, cyFace, cxAvail, cyAvail);
  switch (usDatePlace) {
    case DATE_BELOW:  // the face moves to the top
      rclViewport.yBottom += yOff;
      rclViewport.yTop += yOff;
      break;
    case DATE_LEFT_LARGE:
    case DATE_LEFT:  // the face moves to the right edge
      rclViewport.xLeft += xOff;
      rclViewport.xRight += xOff;
      break;
    default:
      TakeDateColours(&shdFace);
      break;
  }
  matlfDateShift.lM31 = adplDate[usDatePlace].tx;
  matlfDateShift.lM32 = adplDate[usDatePlace].ty;
  matlfDateScale.fxM11 = adplDate[usDatePlace].fxScale;
  matlfDateScale.fxM22 = adplDate[usDatePlace].fxScale;
}

// The minimized state, read from the frame's position flags.
static void QueryMinimized(HWND hwnd) {
  SWP swp = {};
  WinQueryWindowPos(WinQueryWindow(hwnd, QW_PARENT, FALSE), &swp);
  fMinimized = swp.fs & SWP_MINIMIZE;
}

void TavroSize(HWND hwnd) {
  RECTL rcl = {};
  WinQueryWindowRect(hwnd, &rcl);
  LONG cxClient = rcl.xRight - rcl.xLeft;
  LONG cyClient = rcl.yTop - rcl.yBottom;
  LONG cxAvail = cxClient - 2;
  LONG cyAvail = cyClient - 2;

  // The pel aspect ratio; a device that does not know its resolution is
  // taken to have square pels.
  ULONG ulHorzRes = (ULONG)lHorzRes;
  ULONG ulVertRes = (ULONG)lVertRes;
  if (lHorzRes <= 0 || lVertRes <= 0) ulHorzRes = ulVertRes = 1;

  // Fit to the height, or to the width when the face would be too wide.
  // The products keep their low 32 bits; the divisions are unsigned.
  LONG cyFace = cyAvail - 2;
  LONG cxFace = (LONG)((ULONG)cyAvail * ulHorzRes / ulVertRes);
  if (cxAvail < cxFace) {
    cxFace = cxAvail - 2;
    cyFace = (LONG)((ULONG)cxAvail * ulVertRes / ulHorzRes);
  }

  fFaceShown = cxClient >= CX_FACE_MIN && cyClient >= CX_FACE_MIN && cxFace > 0 && cyFace > 0;
  if (fFaceShown) {
    LONG xOff = (cxAvail - cxFace) / 2;
    LONG yOff = (cyAvail - cyFace) / 2;
    rclViewport.xLeft = xOff;
    rclViewport.yBottom = yOff;
    rclViewport.xRight = cxAvail - xOff;
    rclViewport.yTop = cyAvail - yOff;

    if (prefs.usDispMode & DM_DATE) PlaceDateWindow(cxFace, cyFace, cxAvail, cyAvail, xOff, yOff);

    GpiSetPageViewport(hps, &rclViewport);
  }

  QueryMinimized(hwnd);

  // The character box is set again after the viewport change; it is the
  // one at which the date text fits its window.
  SIZEF sizfx = sizfxDate;
  GpiSetCharBox(hps, &sizfx);
}
