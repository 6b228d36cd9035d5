// Window services: queues, windows, frames, menus, dialogs, timers, painting.
#pragma once

#include "types.h"

// Special window handles.
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
// HWND_TOP and HWND_BOTTOM are places in the z-order for the hwndInsertBehind parameters, not
// windows that can receive messages.
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// Messages.
#define WM_NULL 0x0000
// Arrives while the window is still being created; a procedure that answers TRUE stops the
// creation.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
// mp1 PWNDPARAMS: the window's text asked for; TRUE when answered.
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_SETSELECTION 0x0010
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
// Ends the message loop: WinGetMsg returns FALSE when it takes this message from the queue.
#define WM_QUIT 0x002A
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0036
#define WM_QUERYDLGCODE 0x003A
#define WM_INITDLG 0x003B
#define WM_MATCHMNEMONIC 0x003C
#define WM_SAVEAPPLICATION 0x003E
#define WM_UPDATEFRAME 0x0042
#define WM_FORMATFRAME 0x0043
#define WM_MINMAXFRAME 0x0046
#define WM_TRACKFRAME 0x0047
#define WM_QUERYTRACKINFO 0x0048
#define WM_TRANSLATEACCEL 0x004B
#define WM_ERASEBACKGROUND 0x004F
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_CHAR 0x007A
// Programs number their own messages from here. Message numbers are USHORT, so the range ends at
// 0xFFFF. The control messages below (BM_*, MM_*, SBM_*) stay under this value.
#define WM_USER 0x1000

// Window styles.
#define WS_VISIBLE 0x80000000UL
// The WS_* bits lie in the upper 16 bits of the style, WS_GROUP being the lowest. The BS_* and
// SS_* styles use the lower 16, so one flStyle can carry both kinds.
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_MINIMIZED 0x01000000UL
#define WS_MAXIMIZED 0x00800000UL
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL

// Class styles.
#define CS_MOVENOTIFY 0x00000001UL
// Class styles go to WinRegisterClass, not to WinCreateWindow, where the same low bits would be
// read as the control's own style. This one makes a change of size invalidate the whole window.
#define CS_SIZEREDRAW 0x00000004UL
#define CS_SYNCPAINT 0x02000000UL

// Frame styles and creation flags.
#define FS_ICON 0x00000001UL
#define FS_ACCELTABLE 0x00000002UL
#define FS_SHELLPOSITION 0x00000004UL
#define FS_TASKLIST 0x00000008UL
#define FS_NOBYTEALIGN 0x00000010UL
#define FS_NOMOVEWITHOWNER 0x00000020UL
#define FS_SYSMODAL 0x00000040UL
#define FS_DLGBORDER 0x00000080UL
#define FS_BORDER 0x00000100UL
#define FS_SCREENALIGN 0x00000200UL
#define FS_MOUSEALIGN 0x00000400UL
#define FS_SIZEBORDER 0x00000800UL

// FCF_* flags are not interchangeable with the FS_* styles above: 0x08 is FCF_SIZEBORDER here but
// FS_TASKLIST there, and FS_ICON is 0x01 where FCF_ICON is 0x4000.
#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_MENU 0x00000004UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_MINBUTTON 0x00000010UL
#define FCF_MAXBUTTON 0x00000020UL
#define FCF_MINMAX (FCF_MINBUTTON | FCF_MAXBUTTON)
#define FCF_VERTSCROLL 0x00000040UL
#define FCF_HORZSCROLL 0x00000080UL
#define FCF_DLGBORDER 0x00000100UL
#define FCF_BORDER 0x00000200UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_TASKLIST 0x00000800UL
#define FCF_NOBYTEALIGN 0x00001000UL
#define FCF_NOMOVEWITHOWNER 0x00002000UL
#define FCF_ICON 0x00004000UL
#define FCF_ACCELTABLE 0x00008000UL
#define FCF_SYSMODAL 0x00010000UL
// Sum of the parts: 0x003F is title bar, system menu, menu, size border and both min/max buttons;
// 0x0C00 is shell position and task list; 0xC000 is icon and accelerator table. Scroll bars are
// not included. The menu, icon and accelerator table are loaded from resources, so a frame without
// them must mask those flags out.
#define FCF_STANDARD 0x0000CC3FUL

// Frame control ids.
#define FID_SYSMENU 0x8002
// These ids have the top bit set and fit a USHORT but not a positive SHORT. Kept in a SHORT,
// 0x8008 becomes negative and no longer equals FID_CLIENT.
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

// WinQueryWindow codes.
#define QW_NEXT 0
// QW_NEXT and QW_PREV walk the siblings in z-order, while QW_TOP and QW_BOTTOM pick among the
// children of the window given.
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

// Window words: the indices of the built-in words; the class's own words
// start at 0.
#define QWS_USER 0
// Negative indices cannot collide with the class's own words, which count up from 0. The prefix
// names the accessor to use: QWS_ for UShort, QWL_ for ULong, QWP_ for Ptr.
#define QWS_ID (-1)
// The same index as QWS_USER, so the two do not name separate storage.
#define QWL_USER 0
#define QWL_STYLE (-2)
// Needs the Ptr accessors: a ULONG holds 32 bits and would cut off the upper half of a procedure's
// address on a 64-bit host.
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)

// What WM_CREATE's second parameter points to.
typedef struct _CREATESTRUCT {
  // The fields run in exactly the reverse order of WinCreateWindow's parameters, from pPresParams
  // back to hwndParent.
  PVOID pPresParams;
  PVOID pCtlData;
  USHORT id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  SHORT cy;
  SHORT cx;
  SHORT y;
  SHORT x;
  ULONG flStyle;
  PCSZ pszText;
  // May be one of the WC_* values, which are not addresses of text and must not be read as a
  // string.
  PCSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT;
typedef CREATESTRUCT* PCREATESTRUCT;

// What a frame's WM_CREATE first parameter points to.
typedef struct _FRAMECDATA {
  // The record's size in bytes. Take it from sizeof: the fields add up to 12 bytes, but with the
  // usual alignment padding the record is 16.
  USHORT cb;
  ULONG flCreateFlags;
  HMODULE hmodResources;
  USHORT idResources;
} FRAMECDATA;
typedef FRAMECDATA* PFRAMECDATA;

// Window position flags.
#define SWP_SIZE 0x0001
// Each flag switches on some of the position arguments: SWP_SIZE cx and cy, SWP_MOVE x and y,
// SWP_ZORDER hwndInsertBehind. Arguments whose flag is absent are ignored.
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000

// WinPeekMsg options.
#define PM_REMOVE 0x0001
// Zero, so it cannot be tested as a bit; check for the absence of PM_REMOVE instead.
#define PM_NOREMOVE 0x0000

// System values.
#define SV_SWAPBUTTON 0
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6
// The indices jump from 6 to 20, so being below SV_CSYSVALUES does not prove that an index has a
// name here.
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXMINMAXBUTTON 22
#define SV_CYMINMAXBUTTON 23
#define SV_CYMENU 24
#define SV_CYTITLEBAR 25
#define SV_CXICON 26
#define SV_CYICON 27
#define SV_CXBORDER 28
#define SV_CYBORDER 29
#define SV_CXDLGFRAME 30
#define SV_CYDLGFRAME 31
#define SV_CXFULLSCREEN 32
#define SV_CYFULLSCREEN 33
// One more than the last index, 33, which makes it the length of a table indexed by SV_* values.
#define SV_CSYSVALUES 34

// Alarms.
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

// Hit-test codes and frame tracking.
#define HT_NORMAL 0
// The negative codes survive MRFROMLONG and LONGFROMMR. SHORT1FROMMR yields a USHORT instead, so
// -1 comes back as 65535 and must be cast to SHORT before it is compared.
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)
#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
// All four edge bits together (1 + 2 + 4 + 8 = 0x0F), since a move shifts every edge. Test for
// equality after masking; a nonzero result alone may be just a sizing of one edge.
#define TF_MOVE 0x000F
#define TF_SETPOINTERPOS 0x0010

// WM_QUERYTRACKINFO: how a frame may be moved or sized (the second
// parameter points to it; the first carries the TF_* flags).
typedef struct _TRACKINFO {
  SHORT cxBorder;
  SHORT cyBorder;
  // The tracked rectangle moves in steps of the grid with the mouse and in steps of cxKeyboard and
  // cyKeyboard with the arrow keys.
  SHORT cxGrid;
  SHORT cyGrid;
  SHORT cxKeyboard;
  SHORT cyKeyboard;
  RECTL rclTrack;         // the rectangle being tracked
  RECTL rclBoundary;      // the tracked rectangle stays inside this
  POINTL ptlMinTrackSize;
  POINTL ptlMaxTrackSize;
  USHORT fs;              // TF_* flags
} TRACKINFO;
typedef TRACKINFO* PTRACKINFO;

// Command sources (high word of WM_COMMAND's second parameter).
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// System commands.
#define SC_SIZE 0x8000
// The numbers overlap the FID_* ids (SC_MINIMIZE equals FID_SYSMENU), so a value means a command
// only when it arrives as one.
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_NEXT 0x8005
#define SC_APPMENU 0x8006
#define SC_SYSMENU 0x8007
#define SC_RESTORE 0x8008

// WM_CHAR flags (low word of the first parameter); the repeat count is its
// third byte, the scan code its fourth; the character is the low word of the
// second parameter and the virtual key its high word.
#define KC_CHAR 0x0001
// Of the first parameter, SHORT1FROMMP gives these flags, CHAR3FROMMP the repeat count and
// CHAR4FROMMP the scan code. Of the second, SHORT1FROMMP gives the character and SHORT2FROMMP the
// virtual key. Read the character only with KC_CHAR set and the virtual key only with
// KC_VIRTUALKEY.
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
// Set when the key is released. A handler that acts on the press has to test it, or it acts twice
// for one stroke.
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800

// Virtual keys.
#define VK_BUTTON1 0x01
// Virtual keys are not character codes: VK_TAB is 0x06, while the tab character is 0x09.
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
// The Enter key of the numeric keypad; the main one is VK_NEWLINE, so dialogs usually have to
// handle both.
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
// The function keys are consecutive, so key n is VK_F1 + n - 1: F10 is 0x20 + 9 = 0x29.
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B

// Text drawing.
#define DT_LEFT 0x0000
// Measures instead of drawing: the rectangle passed in is replaced by the one the text would
// occupy.
#define DT_QUERYEXTENT 0x0002
#define DT_UNDERSCORE 0x0010
#define DT_STRIKEOUT 0x0020
#define DT_TEXTATTRS 0x0040
#define DT_EXTERNALLEADING 0x0080
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
// DT_LEFT and DT_TOP are zero, the default when no other alignment bit is set. They cannot be
// tested with a mask.
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800
#define DT_HALFTONE 0x1000
// A tilde in the text marks the next character as the mnemonic and is not drawn itself.
#define DT_MNEMONIC 0x2000
// Draws as many whole words as fit on one line. The returned count tells the caller where the next
// line's text starts.
#define DT_WORDBREAK 0x4000
#define DT_ERASERECT 0x8000

// Menus.
#define MIT_END (-1)
// The MIT_* names share the value -1 and differ only in use: MIT_END is a position to insert at,
// the others are results.
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
#define MID_NONE MIT_NONE
#define MID_ERROR (-1)

#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
// A chosen item normally produces WM_COMMAND; this style turns it into WM_SYSCOMMAND and MIS_HELP
// turns it into WM_HELP.
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800

// The MIA_* attributes use bits that no MIS_* style above occupies: 0x0020 is the gap between
// MIS_SUBMENU and MIS_SYSCOMMAND.
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
// Unlike MM_DELETEITEM, this leaves the item's submenu alive, so the caller becomes responsible
// for it.
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
// The second parameter holds a mask and then the new bits. MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)
// sets the check mark; MPFROM2SHORT(MIA_CHECKED, 0) clears it and leaves other attributes alone.
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193

// Accelerator flags.
#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
// The bits from AF_CHAR to AF_ALT equal their KC_* counterparts, but this one does not: 0x0040 is
// KC_KEYUP, and KC_LONEKEY is 0x0100. Translate it before comparing with a WM_CHAR's flags.
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

// Dialogs and controls.
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

// Message boxes: the buttons (low four bits), the icon, the default button,
// the modality and whether the user may move the box.
#define MB_OK 0x0000
// The button sets are numbers, not flags: MB_YESNOCANCEL (3) contains the bits of both MB_OKCANCEL
// (1) and MB_YESNO (2). Mask with 0x000F and compare for equality.
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
// Also a number within its field: 0x0030 has the bits of both the question and the exclamation
// icon, so a plain bit test would confuse them.
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_MOVEABLE 0x4000
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_YES 3
#define MBID_NO 4
#define MBID_ERROR 0xFFFF

// System pointers (WinQuerySysPointer): the message boxes' icons.
#define SPTR_ICONQUESTION 1
#define SPTR_ICONWARNING 2
#define SPTR_ICONINFORMATION 3
#define SPTR_ICONERROR 4

#define BS_PUSHBUTTON 0
// The button kinds are numbers from 0 to 7 in the low bits; the flags from BS_HELP up are combined
// with them. The AUTO kinds change their own check state when clicked, the others leave that to
// the owner.
#define BS_CHECKBOX 1
#define BS_AUTOCHECKBOX 2
#define BS_RADIOBUTTON 3
#define BS_AUTORADIOBUTTON 4
#define BS_3STATE 5
#define BS_AUTO3STATE 6
#define BS_USERBUTTON 7
#define BS_HELP 0x0100
#define BS_SYSCOMMAND 0x0200
#define BS_DEFAULT 0x0400
#define BS_NOPOINTERFOCUS 0x0800
#define BS_NOBORDER 0x1000
#define BS_NOCURSORSELECT 0x2000

#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

// What a control tells the dialog manager it is (WM_QUERYDLGCODE's result).
#define DLGC_ENTRYFIELD 0x0001
// These are flags and may be combined, for example DLGC_BUTTON with DLGC_RADIOBUTTON.
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200

// Notification codes carried in the high word of WM_CONTROL's first parameter, with the control's
// id in the low word.
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

#define BDS_HILITED 0x0100
#define BDS_DISABLED 0x0200
#define BDS_DEFAULT 0x0400

typedef struct _USERBUTTON {
  HWND hwnd;
  HPS hps;
  // Holds BDS_* bits. Comparing it with fsStateOld shows what changed, so that the owner can
  // redraw only that part.
  USHORT fsState;
  USHORT fsStateOld;
} USERBUTTON;
typedef USERBUTTON* PUSERBUTTON;

#define SS_TEXT 0x0001
// Static kinds are numbers too: SS_ICON (3) is not SS_TEXT combined with SS_GROUPBOX.
#define SS_GROUPBOX 0x0002
#define SS_ICON 0x0003
#define SS_BITMAP 0x0004
#define SS_FGNDRECT 0x0005
#define SS_HALFTONERECT 0x0006
#define SS_BKGNDRECT 0x0007
#define SS_FGNDFRAME 0x0008
#define SS_HALFTONEFRAME 0x0009
#define SS_BKGNDFRAME 0x000A
#define SS_SYSICON 0x000B

#define SBS_HORZ 0
#define SBS_VERT 1
#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3

#define SB_LINEUP 1
#define SB_LINEDOWN 2
// The horizontal codes repeat the vertical values. The message, WM_HSCROLL or WM_VSCROLL, tells
// the direction.
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
// Sent repeatedly while the slider is dragged; SB_SLIDERPOSITION comes once, when it is let go.
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

// Public window classes.
#define WC_FRAME ((PCSZ)0xFFFF0001L)
// A class number cast to a pointer, not the address of a name. Code that takes a class must
// recognise these values before treating the argument as a string.
#define WC_BUTTON ((PCSZ)0xFFFF0003L)
#define WC_MENU ((PCSZ)0xFFFF0004L)
#define WC_STATIC ((PCSZ)0xFFFF0005L)
#define WC_TITLEBAR ((PCSZ)0xFFFF0009L)
#define WC_SCROLLBAR ((PCSZ)0xFFFF0008L)

// Error ids returned by WinGetLastError.
#define PMERR_OK 0x0000
// The ids are grouped by their top digit: 1 for windows, queues and parameters, 2 for drawing, 3
// for memory and files, 4 for the task list.
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_INVALID_HAB 0x1003
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1004
#define PMERR_INVALID_PARAMETER 0x1005
#define PMERR_NOT_IN_A_PM_SESSION 0x1006
#define PMERR_NO_MSG_QUEUE 0x1007
#define PMERR_MSG_QUEUE_ALREADY_EXISTS 0x1008
#define PMERR_INVALID_FLAG 0x1009
#define PMERR_RESOURCE_NOT_FOUND 0x100A
#define PMERR_WINDOW_NOT_LOCKED 0x100B
#define PMERR_CLASS_NOT_FOUND 0x100C
#define PMERR_INVALID_HPS 0x2001
#define PMERR_INVALID_HDC 0x2002
#define PMERR_INVALID_COLOR_ATTR 0x2003
#define PMERR_INVALID_MIX_ATTR 0x2004
#define PMERR_PATH_ALREADY_OPEN 0x2005
#define PMERR_PATH_NOT_OPEN 0x2006
#define PMERR_INV_MATRIX_ELEMENT 0x2007
#define PMERR_INSUFFICIENT_MEMORY 0x3001
#define PMERR_FILE_ERROR 0x3002
#define PMERR_INVALID_INI_FILE_HANDLE 0x3003

// Thread and queue.
HAB APIENTRY WinInitialize(USHORT fsOptions);
BOOL APIENTRY WinTerminate(HAB hab);
ERRORID APIENTRY WinGetLastError(HAB hab);
// Comes after WinInitialize and before the thread's first window. Shut down in reverse: windows,
// queue, then WinTerminate.
HMQ APIENTRY WinCreateMsgQueue(HAB hab, SHORT cmsg);
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast);
// Returns at once when no message is waiting, whereas WinGetMsg waits for one.
BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFilterFirst, USHORT msgFilterLast,
                         USHORT fsRemove);
MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);
// Only queues the message, so anything mp1 or mp2 points to must still exist when it is
// dispatched. WinSendMsg returns after the procedure has run and hands back its result.
BOOL APIENTRY WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT APIENTRY WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinInSendMsg(HAB hab);
ULONG APIENTRY WinQueryMsgTime(HAB hab);

// Windows.
BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, USHORT cbWindowData);
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, SHORT x, SHORT y,
                              SHORT cx, SHORT cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id,
                              PVOID pCtlData, PVOID pPresParams);
// Returns the frame; the client comes back through phwndClient. The creation flags are FCF_*
// values passed by address.
HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                 PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, USHORT idResources,
                                 PHWND phwndClient);
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
HWND APIENTRY WinQueryWindow(HWND hwnd, SHORT cmd, BOOL fLock);
HWND APIENTRY WinWindowFromID(HWND hwndParent, USHORT id);
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, SHORT index);
BOOL APIENTRY WinSetWindowUShort(HWND hwnd, SHORT index, USHORT us);
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, SHORT index);
BOOL APIENTRY WinSetWindowULong(HWND hwnd, SHORT index, ULONG ul);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, SHORT index);
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, SHORT index, PVOID p);
// Returns the procedure that was replaced. The new one must pass on the messages it does not
// handle, or the window loses its former behaviour.
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
SHORT APIENTRY WinQueryClassName(HWND hwnd, SHORT cchMax, PCH pch);
SHORT APIENTRY WinQueryWindowTextLength(HWND hwnd);
BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs);
BOOL APIENTRY WinSetMultWindowPos(HAB hab, PSWP pswp, USHORT cswp);
// SWP lists cy before cx and y before x, so fill it by field name. It is packed to 2 bytes, which
// puts its handles at offsets 10 and 14; do not take their addresses as aligned HWND pointers.
BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
// Converts the points in place; HWND_DESKTOP on either side stands for screen coordinates.
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, SHORT cwpt);
BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);
LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, SHORT iSysValue);
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
SHORT APIENTRY WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer);

// What WM_QUERYWINDOWPARAMS asks: WPM_CCHTEXT the text's length in cchText;
// WPM_TEXT the text itself into pszText, which holds cchText bytes (the
// terminating zero among them), cchText then the length copied. Both come
// from the window's procedure, which may say what it likes; WinDefWindowProc
// answers from the text WinSetWindowText stored, and so do WinQueryWindowText
// and WinQueryWindowTextLength for a window that does not answer.
#define WPM_CCHTEXT 0x0004
#define WPM_TEXT 0x0008
typedef struct _WNDPARAMS {
  USHORT fsStatus;
  USHORT cchText;
  PSZ pszText;
} WNDPARAMS;
typedef WNDPARAMS* PWNDPARAMS;
// The queue's code page: that of window texts, message boxes, drawn text and
// WM_CHAR's characters. Always 1208 (UTF-8): the loaders convert the
// resources' code page 850 texts to it.
USHORT APIENTRY WinQueryCp(HMQ hmq);
HWND APIENTRY WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren, BOOL fLock);

// Focus, activation, capture.
BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop, BOOL fLock);
HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop, BOOL fLock);
BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
BOOL APIENTRY WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryCapture(HWND hwndDesktop, BOOL fLock);

// Painting and rectangles.
BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL APIENTRY WinUpdateWindow(HWND hwnd);
// Pair each call with WinEndPaint. Passing NULLHANDLE as hps asks for a cache space, and drawing
// is limited to the update region until the paint ends.
HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL APIENTRY WinEndPaint(HPS hps);
HPS APIENTRY WinGetPS(HWND hwnd);
// For spaces from WinGetPS; those from WinBeginPaint are given back by WinEndPaint.
BOOL APIENTRY WinReleasePS(HPS hps);
// WinFillRect and WinInvertRect take window coordinates, whatever the
// presentation space's transforms; WinDrawText's rectangle is in the space's
// world coordinates, like the text (window pels for a cache space).
BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor);
BOOL APIENTRY WinInvertRect(HPS hps, PRECTL prcl);
// Returns 0 when the space is invalid or prcl is null. The rectangle is passed on by reference and
// can be changed by the call.
LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                          ULONG flCmd);
BOOL APIENTRY WinCopyRect(HAB hab, PRECTL prclDst, PRECTL prclSrc);
// Takes SHORT values although RECTL holds LONGs, so coordinates beyond -32768 to 32767 have to be
// stored in the fields directly.
BOOL APIENTRY WinSetRect(HAB hab, PRECTL prcl, SHORT xLeft, SHORT yBottom, SHORT xRight, SHORT yTop);
BOOL APIENTRY WinSetRectEmpty(HAB hab, PRECTL prcl);
BOOL APIENTRY WinIsRectEmpty(HAB hab, PRECTL prcl);
// The right and top edges are outside: in a rectangle from (0, 0) to (10, 10), (0, 0) is inside
// and (10, 10) is not.
BOOL APIENTRY WinPtInRect(HAB hab, PRECTL prcl, PPOINTL pptl);
BOOL APIENTRY WinOffsetRect(HAB hab, PRECTL prcl, SHORT cx, SHORT cy);
BOOL APIENTRY WinInflateRect(HAB hab, PRECTL prcl, SHORT cx, SHORT cy);
BOOL APIENTRY WinIntersectRect(HAB hab, PRECTL prclDst, PRECTL prclSrc1, PRECTL prclSrc2);
BOOL APIENTRY WinUnionRect(HAB hab, PRECTL prclDst, PRECTL prclSrc1, PRECTL prclSrc2);

// Timers and sound.
USHORT APIENTRY WinStartTimer(HAB hab, HWND hwnd, USHORT idTimer, USHORT dtTimeout);
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, USHORT idTimer);
// Milliseconds in 32 bits, wrapping after about 49.7 days. Subtract as ULONG to get an interval:
// 0x10 - 0xFFFFFFF0 is 0x20, correct across the wrap.
ULONG APIENTRY WinGetCurrentTime(HAB hab);
BOOL APIENTRY WinAlarm(HWND hwndDesktop, USHORT rgfType);

// Default processing.
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// Resources.
HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, USHORT idMenu);
SHORT APIENTRY WinLoadString(HAB hab, HMODULE hmod, USHORT id, SHORT cchMax, PSZ pchBuffer);
HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, USHORT idres);
HPOINTER APIENTRY WinQuerySysPointer(HWND hwndDesktop, SHORT iptr, BOOL fLoad);

// Dialogs.
USHORT APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                          PVOID pCreateParams);
// WinDlgBox in separate steps: load, run with WinProcessDlg, then destroy the window.
HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                         PVOID pCreateParams);
USHORT APIENTRY WinProcessDlg(HWND hwndDlg);
// Hides the dialog and makes WinProcessDlg return usResult; the window itself is not destroyed by
// this.
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, USHORT usResult);
// The default for dialog procedures, in place of WinDefWindowProc, which lacks the dialog handling
// of keys and buttons.
MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, USHORT cwpt, BOOL fCalcWindowCoords);
USHORT APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, USHORT idWindow,
                              USHORT flStyle);

// Task list.
#define MAXNAMEL 60
#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
// The jump values repeat the visibility numbers 1 and 2; these belong in fbJump, the SWL_VISIBLE
// group in uchVisibility.
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02
#define PMERR_INVALID_HSWITCH 0x4001  // WinRemoveSwitchEntry: no such entry

typedef struct _SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  HPROGRAM hprog;
  USHORT idProcess;
  USHORT idSession;
  UCHAR uchVisibility;
  UCHAR fbJump;
  // Room for MAXNAMEL bytes and the terminating zero, 61 in all. Longer titles must be cut before
  // they are copied in.
  CHAR szSwtitle[MAXNAMEL + 1];
  BYTE fReserved;
} SWCNTRL;
typedef SWCNTRL* PSWCNTRL;

HSWITCH APIENTRY WinAddSwitchEntry(PSWCNTRL pswctl);
// Zero means success here, the opposite of the BOOL calls.
USHORT APIENTRY WinRemoveSwitchEntry(HSWITCH hsw);
