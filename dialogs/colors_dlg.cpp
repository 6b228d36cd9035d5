// The colours dialog: a part radio button chooses which of four scratch
// colours the sixteen owner-drawn swatches edit; OK stores all four.
#include "dialogs.h"
#include "prefs_dlg.h"
#include "tavro.h"

// The sixteen colours the swatches offer, in template order.
static constexpr LONG aclrSwatch[] = {
    CLR_RED,     CLR_YELLOW,   CLR_GREEN,     CLR_CYAN,     CLR_BLUE,     CLR_PINK,     CLR_PALEGRAY, CLR_WHITE,
    CLR_DARKRED, CLR_BROWN,    CLR_DARKGREEN, CLR_DARKCYAN, CLR_DARKBLUE, CLR_DARKPINK, CLR_DARKGRAY, CLR_BLACK,
};

static LONG clrBackgroundNew;
static LONG clrFaceNew;
static LONG clrTicksNew;
static LONG clrMinuteHandNew;
static PLONG pclrEdited = &clrBackgroundNew;

// The swatch last given the checked state; kept between openings.
static USHORT idSwatchChecked;

static BOOL TavroIsSwatchColor(LONG clr) {
  for (LONG clrSwatch : aclrSwatch)
    if (clrSwatch == clr) return TRUE;
  return FALSE;
}

// A swatch's colour is its id less the bias, sign-extended (id 6 is white, -2).
static LONG TavroSwatchColor(USHORT idSwatch) { return (LONG)(SHORT)(idSwatch - IDD_SWATCHBIAS); }

// Shows the edited part's colour as the checked swatch. A colour no swatch
// offers (a damaged record) checks none: a click on an id computed from it
// could reach a part button, OK or Cancel.
static void TavroShowEditedColor(HWND hwnd) {
  if (TavroIsSwatchColor(*pclrEdited)) {
    WinSendDlgItemMsg(hwnd, (USHORT)(*pclrEdited + IDD_SWATCHBIAS), BM_CLICK, MPFROMSHORT(TRUE), 0);
  } else {
    WinSendDlgItemMsg(hwnd, idSwatchChecked, BM_SETCHECK, MPFROMSHORT(FALSE), 0);
  }
}

// The swatches' own window procedure, and ours in front of it: a swatch is
// drawn again when it gains or loses the focus, so that the keyboard user
// sees which one Space would choose.
static PFNWP pfnSwatchProc;

static MRESULT EXPENTRY TavroSwatchProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  MRESULT mr = pfnSwatchProc ? pfnSwatchProc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg == WM_SETFOCUS) WinInvalidateRect(hwnd, nullptr, FALSE);
  return mr;
}

static void TavroColorsInit(HWND hwnd) {
  for (LONG clr : aclrSwatch) {
    HWND hwndSwatch = WinWindowFromID(hwnd, (USHORT)(clr + IDD_SWATCHBIAS));
    PFNWP pfn = hwndSwatch ? WinSubclassWindow(hwndSwatch, TavroSwatchProc) : nullptr;
    if (pfn && pfn != TavroSwatchProc) pfnSwatchProc = pfn;
  }
  clrBackgroundNew = prefs.clrBackground;
  clrFaceNew = prefs.clrFace;
  clrTicksNew = prefs.clrTickMarks;
  clrMinuteHandNew = prefs.clrMinuteHand;
  // The click comes back as WM_CONTROL: the background becomes the edited part.
  WinSendDlgItemMsg(hwnd, IDD_BACKGROUND, BM_CLICK, MPFROMSHORT(TRUE), 0);
}

static void TavroChoosePart(HWND hwnd, USHORT idPart) {
  switch (idPart) {
    case IDD_BACKGROUND:
      pclrEdited = &clrBackgroundNew;
      break;
    case IDD_FACE:
      pclrEdited = &clrFaceNew;
      break;
    case IDD_TICKMARKS:
      pclrEdited = &clrTicksNew;
      break;
    case IDD_MINUTEHAND:
      pclrEdited = &clrMinuteHandNew;
      break;
  }
  TavroShowEditedColor(hwnd);
}

static void TavroChooseSwatch(HWND hwnd, USHORT idSwatch) {
  *pclrEdited = TavroSwatchColor(idSwatch);
  WinSendDlgItemMsg(hwnd, idSwatchChecked, BM_SETCHECK, MPFROMSHORT(FALSE), 0);
  WinSendDlgItemMsg(hwnd, idSwatch, BM_SETCHECK, MPFROMSHORT(TRUE), 0);
  idSwatchChecked = idSwatch;
}

// Checked: a solid block of the colour. Unchecked: a frame of the colour
// around a window-coloured centre. The pel around it is dark while the
// swatch has the focus.
static void TavroPaintSwatch(USHORT idSwatch, PUSERBUTTON pub) {
  RECTL rcl;
  WinQueryWindowRect(pub->hwnd, &rcl);
  if (WinQueryFocus(HWND_DESKTOP, FALSE) == pub->hwnd) WinFillRect(pub->hps, &rcl, SYSCLR_WINDOWTEXT);
  WinInflateRect(hab, &rcl, -1, -1);
  WinFillRect(pub->hps, &rcl, TavroSwatchColor(idSwatch));
  if (!SHORT1FROMMR(WinSendMsg(pub->hwnd, BM_QUERYCHECK, 0, 0))) {
    WinInflateRect(hab, &rcl, -4, -4);
    WinFillRect(pub->hps, &rcl, SYSCLR_WINDOW);
  }
}

static void TavroColorsControl(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT id = SHORT1FROMMP(mp1);
  if (id & IDD_PARTBIT) {
    TavroChoosePart(hwnd, id);
    return;
  }
  // Only the swatches send these; anything else must not become a colour.
  if (!TavroIsSwatchColor(TavroSwatchColor(id))) return;
  switch (SHORT2FROMMP(mp1)) {
    case BN_CLICKED:
      TavroChooseSwatch(hwnd, id);
      break;
    case BN_PAINT:
      if (PVOIDFROMMP(mp2)) TavroPaintSwatch(id, (PUSERBUTTON)PVOIDFROMMP(mp2));
      break;
  }
}

static void TavroColorsStore() {
  prefs.clrBackground = clrBackgroundNew;
  prefs.clrFace = clrFaceNew;
  prefs.clrTickMarks = clrTicksNew;
  prefs.clrMinuteHand = clrMinuteHandNew;
}

MRESULT EXPENTRY TAVROCOLORSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      TavroColorsInit(hwnd);
      break;
    case WM_CONTROL:
      TavroColorsControl(hwnd, mp1, mp2);
      break;
    case WM_COMMAND:
      TavroPrefsDlgCommand(hwnd, SHORT1FROMMP(mp1), TavroColorsStore);
      return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
