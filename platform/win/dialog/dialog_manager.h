// The dialog manager: dialog windows made from templates, their modal loop,
// the keyboard interface between their controls, and dialog units.
//
// A dialog is a frame window whose procedure is the program's dialog
// procedure; the frame's own procedure stays behind WinDefDlgProc. The
// controls are the frame's children in template order, which is the order
// Tab walks.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "pm/win.h"

namespace tavro::win {

struct DialogState {
  PFNWP frameProc = nullptr;  // what WinDefDlgProc hands the rest to
  HWND pendingFocus = 0;      // where the focus goes when the dialog first shows
  bool focusPending = false;  // WM_INITDLG said FALSE: place the focus on showing
  bool dismissed = false;
  USHORT result = DID_ERROR;
};

// The dialog's record, null for any other window.
DialogState* DialogOf(HWND hwnd);
// Makes a frame window a dialog run by this procedure (null: WinDefDlgProc).
void MakeDialog(HWND frame, PFNWP proc);

// dialog_units.cpp: a dialog unit in pels is a quarter of the system font's
// average character width across and an eighth of its height up.
Size DialogUnitDivisors();  // {average width, height} of the system font in pels
int DialogUnitsToPelsX(int du);
int DialogUnitsToPelsY(int du);

// dialog_items.cpp: the dialog's controls (its children without the frame
// controls) in tab order, and what each says it is.
std::vector<HWND> DialogItems(HWND dlg);
ULONG DialogCode(HWND item);
bool ItemUsable(HWND item);  // visible and enabled
HWND FirstTabStop(HWND dlg);
// The dialog's control that holds the focus or contains it, 0 if none.
HWND FocusedItem(HWND dlg);

// dialog_keys.cpp: WinDefDlgProc's WM_CHAR. True when the key was used.
bool DialogKey(HWND dlg, MPARAM mp1, MPARAM mp2);
// The focus moved: a push button that takes it takes the default emphasis,
// which goes back to the BS_DEFAULT button when the focus leaves them.
void DialogFocusMoved(HWND to);

// dialog_fit.cpp: moves and grows the controls so that each shows its
// whole text; how many pels wider the dialog must then be.
int FitControlsToTexts(HWND dlg, const std::vector<HWND>& controls);

// dialog_paint.cpp: the dialog's background and border.
void PaintDialog(HWND dlg);

}  // namespace tavro::win
