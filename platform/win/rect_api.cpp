// The rectangle helpers. They take an anchor block for form's sake and work
// without one; a null rectangle is an error, never a crash.
#include <algorithm>

#include "platform/base/error.h"
#include "pm/win.h"

namespace {
// Sets the error itself, so a caller only has to return. Chained with ||, the checks stop at the
// first null pointer.
bool Given(const void* p) {
  if (p) return true;
  tavro::SetLastError(PMERR_INVALID_PARAMETER);
  return false;
}
// A rectangle with inverted edges counts as empty, as does one of zero width or height.
bool Empty(const RECTL& r) { return r.xRight <= r.xLeft || r.yTop <= r.yBottom; }
}  // namespace

BOOL APIENTRY WinCopyRect(HAB, PRECTL prclDst, PRECTL prclSrc) {
  if (!Given(prclDst) || !Given(prclSrc)) return FALSE;
  *prclDst = *prclSrc;
  return TRUE;
}

BOOL APIENTRY WinSetRect(HAB, PRECTL prcl, SHORT xLeft, SHORT yBottom, SHORT xRight, SHORT yTop) {
  if (!Given(prcl)) return FALSE;
  *prcl = {xLeft, yBottom, xRight, yTop};
  return TRUE;
}

BOOL APIENTRY WinSetRectEmpty(HAB, PRECTL prcl) {
  if (!Given(prcl)) return FALSE;
  *prcl = {0, 0, 0, 0};
  return TRUE;
}

BOOL APIENTRY WinIsRectEmpty(HAB, PRECTL prcl) {
  // Null answers TRUE here, unlike the other functions' FALSE; only the error code tells it from a
  // rectangle that is really empty.
  if (!Given(prcl)) return TRUE;
  return Empty(*prcl) ? TRUE : FALSE;
}

BOOL APIENTRY WinPtInRect(HAB, PRECTL prcl, PPOINTL pptl) {
  if (!Given(prcl) || !Given(pptl)) return FALSE;
  // The left and bottom edges belong to the rectangle, the right and top do not: in (0,0)-(10,10)
  // the point (9,9) is inside and (10,5) is not.
  return pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom && pptl->y < prcl->yTop
             ? TRUE
             : FALSE;
}

BOOL APIENTRY WinOffsetRect(HAB, PRECTL prcl, SHORT cx, SHORT cy) {
  if (!Given(prcl)) return FALSE;
  prcl->xLeft += cx;
  prcl->xRight += cx;
  prcl->yBottom += cy;
  prcl->yTop += cy;
  return TRUE;
}

// Each side moves by the full amount, so the width changes by twice cx. Negative values shrink,
// and may cross the edges: (0,0)-(10,10) with cx -6 gets left 6 and right 4, which counts as
// empty.
BOOL APIENTRY WinInflateRect(HAB, PRECTL prcl, SHORT cx, SHORT cy) {
  if (!Given(prcl)) return FALSE;
  prcl->xLeft -= cx;
  prcl->xRight += cx;
  prcl->yBottom -= cy;
  prcl->yTop += cy;
  return TRUE;
}

BOOL APIENTRY WinIntersectRect(HAB, PRECTL prclDst, PRECTL prclSrc1, PRECTL prclSrc2) {
  if (!Given(prclDst) || !Given(prclSrc1) || !Given(prclSrc2)) return FALSE;
  // Built apart from the destination, which may be one of the sources. Rectangles that only share
  // an edge give a zero extent and so no intersection.
  RECTL r{std::max(prclSrc1->xLeft, prclSrc2->xLeft), std::max(prclSrc1->yBottom, prclSrc2->yBottom),
          std::min(prclSrc1->xRight, prclSrc2->xRight), std::min(prclSrc1->yTop, prclSrc2->yTop)};
  if (Empty(r)) {
    *prclDst = {0, 0, 0, 0};
    return FALSE;
  }
  *prclDst = r;
  return TRUE;
}

BOOL APIENTRY WinUnionRect(HAB, PRECTL prclDst, PRECTL prclSrc1, PRECTL prclSrc2) {
  if (!Given(prclDst) || !Given(prclSrc1) || !Given(prclSrc2)) return FALSE;
  // Copies, because the destination may be one of the sources. An empty source is left out of the
  // union, so its coordinates cannot stretch the result.
  RECTL a = *prclSrc1, b = *prclSrc2;
  if (Empty(a) && Empty(b)) {
    *prclDst = {0, 0, 0, 0};
    return FALSE;
  }
  if (Empty(a)) {
    *prclDst = b;
  } else if (Empty(b)) {
    *prclDst = a;
  } else {
    *prclDst = {std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
                std::max(a.yTop, b.yTop)};
  }
  return TRUE;
}
