// Graphics services: device contexts, presentation spaces, transforms, paths,
// primitives, colours and characters.
#pragma once

#include "types.h"

// Declares the C interface through which a program draws: a device context is opened for a window,
// a presentation space is created over it, and attributes and transforms set on that space govern
// the primitives that follow. The constants are the values these calls take and return, so their
// numbers are part of the binary interface.
#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)
#define GPI_HITS 2L

// GpiCreatePS options.
#define PU_ARBITRARY 0x0004UL
// The units step by 4 and stay clear of the type and association bits, so one value of each can be
// combined: PU_PELS with GPIT_MICRO and GPIA_ASSOC is 0x5008.
#define PU_PELS 0x0008UL
#define PU_LOMETRIC 0x000CUL
#define PU_HIMETRIC 0x0010UL
#define PU_LOENGLISH 0x0014UL
#define PU_HIENGLISH 0x0018UL
#define PU_TWIPS 0x001CUL
// The options with value 0 set no bit, so testing for them with & never succeeds.
#define GPIF_DEFAULT 0x0000UL
#define GPIT_NORMAL 0x0000UL
#define GPIT_MICRO 0x1000UL
#define GPIA_NOASSOC 0x0000UL
#define GPIA_ASSOC 0x4000UL

// DevQueryCaps items.
#define CAPS_FAMILY 0L
// The items are consecutive because DevQueryCaps takes a start and a count: from CAPS_HEIGHT, a
// count of 2 yields height, then width.
#define CAPS_IO_CAPS 1L
#define CAPS_TECHNOLOGY 2L
#define CAPS_DRIVER_VERSION 3L
#define CAPS_HEIGHT 4L
#define CAPS_WIDTH 5L
#define CAPS_HEIGHT_IN_CHARS 6L
#define CAPS_WIDTH_IN_CHARS 7L
#define CAPS_VERTICAL_RESOLUTION 8L
#define CAPS_HORIZONTAL_RESOLUTION 9L
#define CAPS_CHAR_HEIGHT 10L
#define CAPS_CHAR_WIDTH 11L
#define CAPS_COLORS 12L
#define CAPS_COLOR_TABLE_SUPPORT 13L

// Model transforms.
#define TRANSFORM_REPLACE 0L
// ADD applies the new matrix after the existing one, PREEMPT before it. With an existing scale of
// 2 and a new shift of 10, x 1 becomes 12 under ADD and 22 under PREEMPT.
#define TRANSFORM_ADD 1L
#define TRANSFORM_PREEMPT 2L

// Colours of the default logical colour table.
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
// Lies apart from the table indexes, the special values and the system colours, so it cannot be
// mistaken for one of them.
#define CLR_ERROR (-255L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

// System colours.
#define SYSCLR_BUTTONDARK (-12L)
// System colours continue below the special CLR values, so a single LONG can carry either kind.
// The numbering has gaps, so it cannot be walked as a range.
#define SYSCLR_BUTTONLIGHT (-13L)
#define SYSCLR_BUTTONMIDDLE (-14L)
#define SYSCLR_WINDOWFRAME (-16L)
#define SYSCLR_WINDOWTEXT (-17L)
#define SYSCLR_WINDOW (-20L)
#define SYSCLR_ACTIVETITLE (-21L)
#define SYSCLR_INACTIVETITLE (-22L)
#define SYSCLR_MENU (-23L)
#define SYSCLR_BACKGROUND (-24L)
#define SYSCLR_ACTIVETITLETEXT (-25L)
#define SYSCLR_INACTIVETITLETEXT (-26L)
#define SYSCLR_MENUTEXT (-27L)
#define SYSCLR_ACTIVEBORDER (-28L)
#define SYSCLR_INACTIVEBORDER (-29L)
#define SYSCLR_DIALOGBACKGROUND (-30L)
#define SYSCLR_HILITEBACKGROUND (-31L)
#define SYSCLR_HILITEFOREGROUND (-32L)

// Mixes.
#define FM_DEFAULT 0L
// FM_DEFAULT is a value of its own, distinct from FM_OVERPAINT even where both draw alike.
#define FM_OR 1L
#define FM_OVERPAINT 2L
// Drawing the same shape twice with this mix restores the pels beneath.
#define FM_XOR 4L
#define FM_LEAVEALONE 5L
#define FM_AND 6L
#define FM_INVERT 10L
#define BM_DEFAULT 0L
// Background mixes share the numbers of their foreground namesakes.
#define BM_OVERPAINT 2L
#define BM_LEAVEALONE 5L

// Character modes.
#define CM_DEFAULT 0L
#define CM_MODE1 1L
#define CM_MODE2 2L
#define CM_MODE3 3L

// Drawing controls for boxes and arcs.
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
// Fill and outline are separate bits, and this is both: 1 | 2.
#define DRO_OUTLINEFILL 3L

// Path filling.
#define FPATH_ALTERNATE 0L
#define FPATH_WINDING 2L

// Device contexts. DevCloseDC gives DEV_OK or DEV_ERROR.
#define DEV_ERROR 0L
#define DEV_OK 1L
HDC APIENTRY WinOpenWindowDC(HWND hwnd);
BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);
// Typed as a handle, but the result is a status and must not be used as a device context.
HDC APIENTRY DevCloseDC(HDC hdc);

// Presentation spaces.
HPS APIENTRY GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL APIENTRY GpiDestroyPS(HPS hps);
BOOL APIENTRY GpiSetPageViewport(HPS hps, PRECTL prclViewport);
BOOL APIENTRY GpiQueryPageViewport(HPS hps, PRECTL prclViewport);

// Transforms.
BOOL APIENTRY GpiSetModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray, LONG lOptions);
BOOL APIENTRY GpiQueryModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray);

// Attributes.
BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryColor(HPS hps);
BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryMix(HPS hps);
BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode);
BOOL APIENTRY GpiSetCharMode(HPS hps, LONG lMode);
LONG APIENTRY GpiQueryCharMode(HPS hps);
BOOL APIENTRY GpiSetCharBox(HPS hps, PSIZEF psizfxBox);
BOOL APIENTRY GpiQueryCharBox(HPS hps, PSIZEF psizfxSize);

// Primitives.
BOOL APIENTRY GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
// Starts at the current position and leaves it at the end point, so successive calls draw a
// connected line.
LONG APIENTRY GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
LONG APIENTRY GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);
// The multiplier is 16.16 fixed point: 1.5 is passed as 0x00018000.
LONG APIENTRY GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString);
LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString);

// Paths.
BOOL APIENTRY GpiBeginPath(HPS hps, LONG lPath);
// Between GpiBeginPath and this call primitives build the path instead of drawing, and GpiFillPath
// needs the path to have been ended.
BOOL APIENTRY GpiEndPath(HPS hps);
BOOL APIENTRY GpiCloseFigure(HPS hps);
LONG APIENTRY GpiFillPath(HPS hps, LONG lPath, LONG lOptions);

// Colours.
LONG APIENTRY GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColor);
LONG APIENTRY GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor);
