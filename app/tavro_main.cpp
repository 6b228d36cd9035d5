// The process entry: start-up, the message loop and the teardown.
#include <cstdio>

#include "tavro.h"

HAB hab;
HMQ hmq;
HWND hwndFrame;
HWND hwndTitleBar;
HWND hwndSysMenu;
HWND hwndMinMax;
HWND hwndMenu;
USHORT fIconic;

static HSWITCH hSwitch;
static CHAR szClassName[] = "Tavro";
static CHAR szTitle[] = "Tavro";

// No FCF_MENU: the client loads the menu at creation. No FCF_ICON: minimized,
// the frame shows what the client draws. No FCF_TASKLIST: the entry is made
// below. No FCF_SHELLPOSITION: the client places the frame itself.
static ULONG flFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_ACCELTABLE;

static SWCNTRL swctl = {0, 0, 0, 0, 0, SWL_VISIBLE, SWL_JUMPABLE, "Tavro", 0};

// The whole argument must be "iconic", in any mix of letter cases.
static BOOL TavroIsIconicArg(PCSZ pszArg) {
  static const CHAR szIconic[] = "iconic";
  int i;

  for (i = 0; szIconic[i]; i++) {
    CHAR ch = pszArg[i];
    if (ch >= 'A' && ch <= 'Z') ch = (CHAR)(ch - 'A' + 'a');
    if (ch != szIconic[i]) return FALSE;
  }
  return pszArg[i] == '\0';
}

int TavroMain(int argc, char* argv[]) {
  CHAR szWhy[256];
  QMSG qmsg;

  if (!PmLoaderCheck(szWhy, sizeof szWhy)) {
    std::fprintf(stderr, "This program requires OS/2 Presentation Manager.\n%s\n", szWhy);
    return 1;
  }

  if (argc > 1 && TavroIsIconicArg(argv[1])) fIconic = 1;

  if (!TavroInit()) return 0;

  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);

  WinRemoveSwitchEntry(hSwitch);
  WinDestroyWindow(hwndFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

// Everything up to the message loop. On failure, releases what it made, in
// reverse order (a registered class stays registered), and returns FALSE.
BOOL TavroInit(void) {
  HWND hwndClient;
  PID pid;
  TID tid;

  hab = WinInitialize(0);
  if (!hab) return FALSE;

  hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return FALSE;
  }

  if (!WinRegisterClass(hab, szClassName, TAVROWNDPROC, CS_SIZEREDRAW, 0)) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return FALSE;
  }

  // The client's WM_CREATE (TavroCreate) runs inside this call.
  hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0L, &flFrameFlags, szClassName, szTitle, 0L, 0, ID_RESOURCE,
                                 &hwndClient);
  if (!hwndFrame) {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return FALSE;
  }

  hwndTitleBar = WinWindowFromID(hwndFrame, FID_TITLEBAR);
  hwndSysMenu = WinWindowFromID(hwndFrame, FID_SYSMENU);
  hwndMinMax = WinWindowFromID(hwndFrame, FID_MINMAX);
  hwndMenu = WinWindowFromID(hwndFrame, FID_MENU);

  // Creation could not hide the controls a saved record asks to hide: their
  // handles are known only now. Hiding them here brings back what the user
  // left, before anything is painted.
  if (prefs.fControlsHidden) TavroHideFrameControls(hwndFrame);

  WinQueryWindowProcess(hwndFrame, &pid, &tid);
  swctl.hwnd = hwndFrame;
  swctl.idProcess = pid;
  hSwitch = WinAddSwitchEntry(&swctl);

  return TRUE;
}
