// What the preference dialogs share: the way out of them.
#pragma once

#include "tavro.h"

// A preference dialog's WM_COMMAND. OK has the dialog store its new choices
// in the preferences, repaints the clock with them and closes the dialog;
// Cancel closes it and keeps the preferences as they were.
void TavroPrefsDlgCommand(HWND hwnd, USHORT idCommand, void (*pfnStore)());
