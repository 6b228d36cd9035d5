// The analog face: what its routines share among themselves. Everything is
// drawn on the one presentation space hps in a page of 200 by 200 units,
// with the face centre at (100, 100) and face shapes placed by model
// transforms built from a sine table: integer and FIXED arithmetic only.
#pragma once

#include "tavro.h"

// Hand kinds of DrawHand.
#define HAND_HOUR 1
#define HAND_MINUTE 2
#define HAND_HOUR_SHADOW 3
#define HAND_MINUTE_SHADOW 4
#define HAND_SECOND 5

// DrawTicks flags.
#define DRAW_MAJOR_TICKS 1
#define DRAW_MINOR_TICKS 2

// Index of a companion colour in SHADES order: 0 dark, 1 light, 2 base.
#define SHADE_DARK 0
#define SHADE_LIGHT 1
#define SHADE_BASE 2

// sin(6 k degrees) in FIXED, k = 0 to 59. These stored values are the ones
// used, including the few that differ by one from the nearest integer.
inline constexpr FIXED afxSine[60] = {
    0,      6850,   13625,  20251,  26655,  32767,  38521,  43852,  48702,  53019,
    56755,  59870,  62328,  64103,  65176,  65535,  65176,  64103,  62328,  59870,
    56755,  53019,  48702,  43852,  38521,  32768,  26656,  20251,  13625,  6850,
    0,      -6850,  -13625, -20251, -26655, -32767, -38520, -43851, -48702, -53019,
    -56755, -59870, -62328, -64103, -65176, -65535, -65177, -64103, -62328, -59870,
    -56755, -53019, -48702, -43852, -38521, -32768, -26656, -20252, -13626, -6850,
};

// Which shade each facet of a major tick takes, per hour position (k / 5),
// facets in the order of aaptlTickFacet: the block is lit from the upper left.
inline constexpr BYTE abTickShade[12][4] = {
    {0, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 0, 0, 1},
    {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 1, 1, 0},
};

// The rim: rings drawn in this order, each mostly covering the ones before,
// so that a light and a dark crescent stay visible outside and inside it.
typedef struct _RING {
  POINTL ptlCentre;
  FIXED fxInner;
  FIXED fxOuter;
  USHORT usShade;  // SHADE_* of shdFace
} RING;

inline constexpr RING aringRim[5] = {
    {{1, -1}, MAKEFIXED(95, 0), MAKEFIXED(99, 0), SHADE_DARK},
    {{-2, 2}, MAKEFIXED(95, 0), MAKEFIXED(98, 0), SHADE_LIGHT},
    {{1, -1}, MAKEFIXED(88, 0), MAKEFIXED(94, 0), SHADE_LIGHT},
    {{-3, 3}, MAKEFIXED(86, 0), MAKEFIXED(93, 0), SHADE_DARK},
    {{0, 0}, MAKEFIXED(94, 0), MAKEFIXED(98, 0), SHADE_BASE},
};
#define FX_FACE_RADIUS MAKEFIXED(91, 0)
#define FX_CENTRE_RADIUS MAKEFIXED(80, 0)
#define FX_HUB_RADIUS MAKEFIXED(2, 0)
// The minute hand's shadow reaches up to 81.3 units from the centre (77
// along the hand plus the 3, -3 offset), beyond the centre disc: the minute
// update wipes out to here. The major tick blocks begin at 81.
#define FX_SHADOW_REACH MAKEFIXED(82, 0)

// Where the date window goes, tried in this order by the layout.
#define DATE_BELOW 0
#define DATE_LEFT_LARGE 1
#define DATE_LEFT 2
#define DATE_INSIDE 3

typedef struct _DATEPLACE {
  LONG tx;  // date-window shift
  LONG ty;
  FIXED fxScale;  // date-window scale
} DATEPLACE;

inline constexpr DATEPLACE adplDate[4] = {
    {15, -17, MAKEFIXED(2, 0x8000)},
    {-53, 4, MAKEFIXED(7, 0xE000)},
    {-52, 2, MAKEFIXED(3, 0xD000)},
    {24, 23, MAKEFIXED(2, 0)},
};

// The character box of the date text, in date-window units: the eight
// characters (six digits, two separators, about 4.5 ems in a plain sans
// serif) fit the 50 by 13 units from the text start with room to spare.
inline constexpr SIZEF sizfxDate = {MAKEFIXED(10, 0x8000), MAKEFIXED(12, 0)};

// Point tables (face coordinates, 12 o'clock; date-window coordinates for
// the date window). Not const: the platform calls take plain pointers.
extern POINTL aptlHourHand[5];
extern POINTL aptlHourLine[2];
extern POINTL aptlMinuteHand[5];
extern POINTL aptlMinuteLine[2];
extern POINTL aptlSecondHand[2];
extern POINTL aaptlTickFacet[4][4];
extern POINTL aptlTickTop[2];
extern POINTL aptlMinorTick[2];
extern POINTL aptlDateBox[2];
extern POINTL ptlDateText;
extern POINTL aptlDateUpperLeft[6];
extern POINTL aptlDateLowerRight[6];

// Model transforms.
extern MATRIXLF matlfHand;
extern MATRIXLF matlfTick;
extern MATRIXLF matlfShadow;
extern MATRIXLF matlfFace;
extern MATRIXLF matlfDateShift;
extern MATRIXLF matlfDateScale;

// Layout results.
extern RECTL rclViewport;
extern USHORT usDatePlace;  // DATE_*, as of the last layout with the date shown
extern LONG clrDateUpperLeft;
extern LONG clrDateLowerRight;
extern LONG clrDateText;
extern LONG clrDateBox;
extern BOOL fFaceShown;  // FALSE while the client is too small for a face

// geometry: turns a face-coordinate matrix to dial position usPos and sets it.
void SetRotation(HPS hps, PMATRIXLF pmatlf, USHORT usPos);

// shading
void ShadeRecord(SHADES* pshd);
BYTE Darken(BYTE c);
BYTE Lighten(BYTE c);
LONG ShadeColor(const SHADES* pshd, USHORT usShade);

// face and ticks
void FillRing(HPS hps, POINTL ptlCentre, FIXED fxInner, FIXED fxOuter, LONG clr);
void DrawFace(HPS hps);
void DrawFaceCentre(HPS hps);
void FillFacet(HPS hps, PPOINTL aptl, LONG clr);
void DrawTicks(HPS hps, USHORT fsWhich);
BOOL TicksShown(USHORT usTickPref);

// hands and date window
void DrawHand(HPS hps, USHORT usKind, USHORT usPos);
void DrawDateWindow(HPS hps);
UCHAR HourHandPosition(UCHAR uchHours, UCHAR uchMinutes);
