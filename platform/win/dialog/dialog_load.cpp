// WinLoadDlg: a dialog window from its template. The frame is made first,
// then its controls in template order; anything the template asks for that
// cannot be made (an unknown class, a negative size, a frame of no size)
// undoes the whole dialog, so the caller gets no window and nothing stays.
#include <algorithm>
#include <string>

#include "platform/base/error.h"
#include "platform/platform.h"
#include "platform/res/dialog_format.h"
#include "platform/res/resource_text.h"
#include "platform/res/resources.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dialog/dialog_nesting.h"
#include "platform/win/dispatch.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame.h"
#include "platform/win/positions.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {

// The API's class argument for a template item.
std::string ClassArgument(const res::DialogItem& item, PCSZ& out) {
  if (item.classAtom) {
    out = reinterpret_cast<PCSZ>(static_cast<std::uintptr_t>(0xFFFF0000UL | item.classAtom));
    return {};
  }
  return item.className;
}

// Window coordinates are 16-bit: a template's far corners stay as far as
// they can instead of wrapping round onto the dialog.
SHORT Clamped(int pels) { return static_cast<SHORT>(std::clamp(pels, -32768, 32767)); }

Rect PelsOf(const res::DialogItem& item) {
  return Rect::fromOriginSize(Clamped(DialogUnitsToPelsX(item.x)), Clamped(DialogUnitsToPelsY(item.y)),
                              Clamped(DialogUnitsToPelsX(item.cx)), Clamped(DialogUnitsToPelsY(item.cy)));
}

// The monitor a dialog goes on: for one placed relative to the desktop,
// that of the program's active window (else its owner's), so that a clock
// on another monitor gets its dialogs there; for any other, the monitor
// holding most of it.
Rect MonitorFor(HWND parent, HWND owner, const Rect& onDesktop) {
  std::vector<Rect> monitors = CurrentDevice()->monitors();
  if (!IsRoot(parent)) return device::MonitorHolding(monitors, onDesktop);
  HWND anchor = Lookup(Desk().active) ? Desk().active : owner && Lookup(owner) ? TopLevelOf(owner) : 0;
  Window* a = Lookup(anchor);
  return a ? device::MonitorHolding(monitors, a->rect) : monitors.front();
}

// The template's place, on the desktop's monitor of the program when the
// desktop is its parent. Buttons past the monitor's edge cannot be reached:
// a dialog that would lie partly off it moves to lie on it, its top left
// kept in view when it is larger.
Rect PlaceDialog(HWND parent, HWND owner, Rect r) {
  if (!CurrentDevice()) return r;
  Point origin = IsRoot(parent) ? Point{0, 0} : DesktopOrigin(parent);
  Rect monitor = MonitorFor(parent, owner, r.offset(origin.x, origin.y));
  if (IsRoot(parent)) r = r.offset(monitor.xLeft, monitor.yBottom);
  int left = origin.x + r.xLeft, bottom = origin.y + r.yBottom;
  left = std::max(monitor.xLeft, std::min(left, monitor.xRight - r.width()));
  bottom = std::min(monitor.yTop - r.height(), std::max(monitor.yBottom, bottom));
  return Rect::fromOriginSize(left - origin.x, bottom - origin.y, r.width(), r.height());
}

bool CreateControls(HWND dlg, const res::DialogTemplate& t, std::vector<HWND>& made) {
  for (const res::DialogItem& item : t.children) {
    if (item.cx < 0 || item.cy < 0) return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), false;
    PCSZ cls = nullptr;
    std::string name = ClassArgument(item, cls);
    if (!cls) cls = name.c_str();
    Rect r = PelsOf(item);
    HWND c = WinCreateWindow(dlg, cls, item.text.c_str(), item.style, static_cast<SHORT>(r.xLeft),
                             static_cast<SHORT>(r.yBottom), static_cast<SHORT>(r.width()),
                             static_cast<SHORT>(r.height()), dlg, HWND_BOTTOM, item.id, nullptr, nullptr);
    if (!c || !Lookup(dlg)) return false;
    made.push_back(c);
  }
  return true;
}

// A dialog grown for its texts keeps its place, moved left as far as it
// must to stay on its monitor.
void GrowDialog(HWND dlg, int by) {
  Window* w = Lookup(dlg);
  if (!w || by <= 0) return;
  Rect r{w->rect.xLeft, w->rect.yBottom, w->rect.xRight + by, w->rect.yTop};
  if (CurrentDevice()) {
    Point origin = IsRoot(w->parent) ? Point{0, 0} : DesktopOrigin(w->parent);
    Rect monitor = device::MonitorHolding(CurrentDevice()->monitors(), r.offset(origin.x, origin.y));
    int left = std::max(monitor.xLeft, std::min(origin.x + r.xLeft, monitor.xRight - r.width()));
    r = r.offset(left - origin.x - r.xLeft, 0);
  }
  WinSetWindowPos(dlg, 0, static_cast<SHORT>(r.xLeft), static_cast<SHORT>(r.yBottom), static_cast<SHORT>(r.width()),
                  static_cast<SHORT>(r.height()), SWP_MOVE | SWP_SIZE);
}

HWND CreateDialogFrame(HWND parent, HWND owner, PFNWP proc, const res::DialogTemplate& t) {
  const res::DialogItem& f = t.frame;
  if (f.cx <= 0 || f.cy <= 0) return SetLastError(PMERR_PARAMETER_OUT_OF_RANGE), HWND(0);
  ULONG fcf = f.createFlags;
  if (f.style & FS_DLGBORDER) fcf |= FCF_DLGBORDER;
  FRAMECDATA fcd{sizeof(FRAMECDATA), fcf, 0, 0};
  Rect r = PlaceDialog(parent, owner, PelsOf(f));
  HWND dlg = WinCreateWindow(parent, WC_FRAME, f.text.c_str(), f.style & ~WS_VISIBLE, static_cast<SHORT>(r.xLeft),
                             static_cast<SHORT>(r.yBottom), static_cast<SHORT>(r.width()),
                             static_cast<SHORT>(r.height()), owner, HWND_TOP, f.id, &fcd, nullptr);
  if (!Lookup(dlg)) return 0;
  MakeDialog(dlg, proc);
  return dlg;
}

}  // namespace

}  // namespace tavro::win

using namespace tavro;
using namespace tavro::win;

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                         PVOID pCreateParams) {
  if (!CheckQueue()) return 0;
  if (hwndParent == 0) hwndParent = HWND_DESKTOP;
  if (!FindAny(hwndParent) || (hwndOwner && hwndOwner != HWND_DESKTOP && !FindWindow(hwndOwner))) return 0;
  std::optional<res::DialogTemplate> t;
  if (hmod == 0) t = res::ParseDialogTemplate(res::Find(res::Type::Dialog, idDlg));
  if (!t) return SetLastError(PMERR_RESOURCE_NOT_FOUND), HWND(0);
  res::Localize(*t, idDlg);
  DialogNesting nesting;
  if (!nesting.allowed()) return SetLastError(PMERR_INVALID_PARAMETER), HWND(0);

  HWND owner = hwndOwner == HWND_DESKTOP ? 0 : hwndOwner;
  HWND dlg = CreateDialogFrame(hwndParent, owner, pfnDlgProc, *t);
  if (!dlg) return 0;
  std::vector<HWND> controls;
  if (!CreateControls(dlg, *t, controls)) {
    ERRORID why = TakeLastError();
    if (Lookup(dlg)) WinDestroyWindow(dlg);
    SetLastError(why ? why : PMERR_INVALID_PARAMETER);
    return 0;
  }
  GrowDialog(dlg, FitControlsToTexts(dlg, controls));
  LayoutFrame(dlg);
  bool setFocus = SendMessage(dlg, WM_INITDLG, MPFROMHWND(FirstTabStop(dlg)), MPFROMP(pCreateParams)) != 0;
  DialogState* state = DialogOf(dlg);
  if (!state) return SetLastError(PMERR_INVALID_HWND), HWND(0);  // it destroyed itself
  state->focusPending = !setFocus;
  if (t->frame.style & WS_VISIBLE) {
    WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    PlaceInitialFocus(dlg);
  }
  return Lookup(dlg) ? dlg : 0;
}
