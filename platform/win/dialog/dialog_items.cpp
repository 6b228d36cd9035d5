/*
 * Keeps the dialog state attached to a frame window and finds the items among its children,
 * leaving out the frame's own controls. The tab and focus queries work from the live tree and
 * focus at each call, so nothing needs updating when items come or go.
 */
#include "platform/base/error.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dispatch.h"

namespace tavro::win {

namespace {
bool IsFrameControlId(USHORT id) { return id >= FID_SYSMENU && id <= FID_CLIENT; }
}  // namespace

DialogState* DialogOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w && !IsRoot(hwnd) ? w->dialog.get() : nullptr;
}

// The frame must exist. Its present procedure is saved before being replaced, so a second call on
// the same frame would save the dialog's procedure instead.
void MakeDialog(HWND frame, PFNWP proc) {
  Window* w = Lookup(frame);
  auto state = std::make_shared<DialogState>();
  state->frameProc = w->proc;
  w->dialog = state;
  w->proc = proc ? proc : WinDefDlgProc;
}

// The list is a copy, so it stays intact if the children change while a caller walks it.
std::vector<HWND> DialogItems(HWND dlg) {
  std::vector<HWND> items;
  if (Window* d = Lookup(dlg))
    for (HWND c : d->children)
      if (Window* w = Lookup(c); w && !w->destroying && !IsFrameControlId(w->id)) items.push_back(c);
  return items;
}

ULONG DialogCode(HWND item) { return LONGFROMMR(SendMessage(item, WM_QUERYDLGCODE, MPVOID, MPVOID)); }

bool ItemUsable(HWND item) {
  Window* w = Lookup(item);
  return w && w->visibleFlag() && !(w->style & WS_DISABLED);
}

HWND FirstTabStop(HWND dlg) {
  for (HWND item : DialogItems(dlg))
    if (ItemUsable(item) && (Lookup(item)->style & WS_TABSTOP)) return item;
  return 0;
}

// Climbs from the focus to the dialog's direct child, so focus deep inside a compound item reports
// that item.
HWND FocusedItem(HWND dlg) {
  HWND f = Desk().focus;
  while (f && Lookup(f) && !IsRoot(f)) {
    Window* w = Lookup(f);
    if (w->parent == dlg) return IsFrameControlId(w->id) ? 0 : f;
    f = w->parent;
  }
  return 0;
}

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (!FindAny(hwndDlg)) return 0;
  HWND item = WinWindowFromID(hwndDlg, idItem);
  return item ? WinSendMsg(item, msg, mp1, mp2) : MRESULT(0);
}
