// Dialogs as far as the window core goes: a dialog whose template is missing
// fails at once; the dialog manager proper builds on these.
#include "platform/base/error.h"
#include "platform/res/resources.h"
#include "platform/win/desktop.h"
#include "platform/win/positions.h"

using namespace tavro;
using namespace tavro::win;

USHORT APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                          PVOID pCreateParams) {
  (void)hwndParent, (void)hwndOwner, (void)pfnDlgProc, (void)hmod, (void)pCreateParams;
  if (res::Find(res::Type::Dialog, idDlg).empty()) return SetLastError(PMERR_RESOURCE_NOT_FOUND), DID_ERROR;
  // Templates are not run yet.
  SetLastError(PMERR_RESOURCE_NOT_FOUND);
  return DID_ERROR;
}

MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
}

BOOL APIENTRY WinDismissDlg(HWND hwndDlg, USHORT usResult) {
  (void)usResult;
  if (!FindWindow(hwndDlg)) return FALSE;
  ShowWindow(hwndDlg, false);
  return TRUE;
}

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (!FindAny(hwndDlg)) return 0;
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSendMsg(item, msg, mp1, mp2) : MRESULT(0);
}
