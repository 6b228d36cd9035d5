// The modal loop. It takes and dispatches every message of the thread, not
// only the dialog's: the windows underneath keep ticking and painting. The
// owner's frame takes no input while its dialog runs.
#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dialog/dialog_nesting.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/positions.h"

namespace tavro::win {

namespace {

bool Within(HWND hwnd, HWND top) { return hwnd && (hwnd == top || IsDescendant(hwnd, top)); }

// The desktop hears of a dialog that holds its owner's input: a window
// manager keeps it above the owner and may block the owner's own buttons.
void TellModal(HWND dlg, bool modal) {
  Window* d = Lookup(dlg);
  device::Device* dev = CurrentDevice();
  if (d && d->native && dev) dev->setModal(d->native, modal);
}

// The owner's frame, disabled for as long as the dialog runs unless it was
// disabled already (then it stays so afterwards).
class OwnerDisabled {
 public:
  explicit OwnerDisabled(HWND dlg) : dlg_(dlg) {
    Window* d = Lookup(dlg);
    HWND owner = d ? d->owner : 0;
    if (!owner || !Lookup(owner) || IsRoot(owner)) return;
    HWND top = TopLevelOf(owner);
    if (top == dlg) return;
    modal_ = true;
    TellModal(dlg_, true);
    if (!WinIsWindowEnabled(top)) return;
    frame_ = top;
    WinEnableWindow(frame_, FALSE);
  }
  ~OwnerDisabled() {
    if (modal_) TellModal(dlg_, false);
    if (frame_ && Lookup(frame_)) WinEnableWindow(frame_, TRUE);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  HWND dlg_ = 0;
  bool modal_ = false;
  HWND frame_ = 0;
};

}  // namespace

void PlaceInitialFocus(HWND dlg) {
  DialogState* state = DialogOf(dlg);
  if (!state || !state->focusPending) return;
  state->focusPending = false;
  if (Within(Desk().focus, dlg)) {
    // The frame's activation put the focus on the dialog itself: the
    // first tab stop takes it instead.
    if (Desk().focus != dlg) return;
  }
  HWND first = FirstTabStop(dlg);
  SetFocusTo(first ? first : dlg);
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

USHORT APIENTRY WinProcessDlg(HWND hwndDlg) {
  if (!FindWindow(hwndDlg)) return DID_ERROR;
  DialogState* state = DialogOf(hwndDlg);
  if (!state) return SetLastError(PMERR_INVALID_HWND), DID_ERROR;
  DialogNesting nesting;
  if (!nesting.allowed()) return SetLastError(PMERR_INVALID_PARAMETER), DID_ERROR;
  std::shared_ptr<DialogState> keep = Lookup(hwndDlg)->dialog;  // outlives the window
  if (keep->dismissed) return keep->result;

  OwnerDisabled owner(hwndDlg);
  if (!Lookup(hwndDlg)->visibleFlag()) WinSetWindowPos(hwndDlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  else if (Desk().active != hwndDlg) SetActive(hwndDlg);
  if (Lookup(hwndDlg)) PlaceInitialFocus(hwndDlg);

  HAB hab = Desk().hab;
  QMSG qmsg{};
  while (!keep->dismissed && Lookup(hwndDlg)) {
    if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      // The program is ending: the dialog ends without an answer and the
      // quit goes on to the loop below it.
      PostMessage(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2);
      break;
    }
    WinDispatchMsg(hab, &qmsg);
  }
  return keep->dismissed ? keep->result : DID_ERROR;
}

USHORT APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                          PVOID pCreateParams) {
  HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!dlg) return DID_ERROR;
  USHORT result = WinProcessDlg(dlg);
  if (Lookup(dlg)) WinDestroyWindow(dlg);
  return result;
}

BOOL APIENTRY WinDismissDlg(HWND hwndDlg, USHORT usResult) {
  if (!FindWindow(hwndDlg)) return FALSE;
  if (DialogState* state = DialogOf(hwndDlg)) {
    state->dismissed = true;
    state->result = usResult;
  }
  ShowWindow(hwndDlg, false);
  // Wakes the modal loop should the dismissal come from inside its wait.
  PostMessage(0, WM_NULL, MPVOID, MPVOID);
  return TRUE;
}
