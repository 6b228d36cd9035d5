// Placeholder until the program's entry lands.
#include "tavro.h"

HAB hab;
HMQ hmq;
HWND hwndFrame, hwndTitleBar, hwndSysMenu, hwndMinMax, hwndMenu;
HDC hdc;
HPS hps;
LONG lHorzRes, lVertRes;
DATETIME dtLast;
HWND hwndTimeDlg;
PREFERENCES prefs;

int TavroMain(int, char*[]) { return 0; }
