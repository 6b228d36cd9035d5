/*
 * Turns pointer, space bar and message input into one kind of press and runs the click when it is
 * let go. Everything a button remembers is a set of bits in its window word: StateOf unpacks them,
 * and SetState packs them and redraws when the look has changed. ButtonProc hands each message to
 * a helper that reads the state, changes it and writes it back. Pointer and space bar can hold the
 * button at once, so the release of one leaves it shown pressed while the other still holds it.
 */
#include "platform/win/controls/button.h"

#include "platform/a11y/a11y.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/desktop.h"
#include "platform/win/focus.h"
#include "platform/win/paint.h"

namespace tavro::win::controls {

namespace {

// Bits of the window word at offset 0. StateOf and SetState must agree on them.
constexpr ULONG kChecked = 0x01, kHilited = 0x02, kDefault = 0x04, kTracking = 0x08, kSpaceDown = 0x10;

// Tracking and spaceDown are left out because they are not drawn by themselves; a change in them
// alone causes no repaint.
bool SameLook(const ButtonState& a, const ButtonState& b) {
  return a.checked == b.checked && a.hilited == b.hilited && a.defaultEmphasis == b.defaultEmphasis;
}

HWND OwnerOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER, FALSE); }

void Update(HWND hwnd, void (*change)(ButtonState&)) {
  ButtonState s = StateOf(hwnd);
  change(s);
  SetState(hwnd, s);
}

void SetHilite(HWND hwnd, bool hilited) {
  ButtonState s = StateOf(hwnd);
  s.hilited = hilited;
  SetState(hwnd, s);
}

// A radio button's click sends to its owner at once, and the owner may destroy the button, so
// callers do nothing with the window afterwards. Only a push button passes on byPointer.
void Click(HWND hwnd, bool byPointer) {
  switch (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE))) {
    case ButtonKind::Push: ClickPushButton(hwnd, byPointer); return;
    case ButtonKind::Radio: ClickRadioButton(hwnd); return;
    case ButtonKind::User: ClickUserButton(hwnd); return;
  }
}

bool Inside(HWND hwnd, MPARAM mp1) {
  Window* w = Lookup(hwnd);
  return w && w->bounds().contains(PointerPos(mp1));
}

MRESULT ButtonDown(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);  // brings the dialog to the front
  // The default handling can run other code that destroys the window, so the handle is looked up
  // again here and after the focus change.
  if (!Lookup(hwnd)) return MRFROMSHORT(TRUE);
  if (!(WinQueryWindowULong(hwnd, QWL_STYLE) & BS_NOPOINTERFOCUS) && WinQueryFocus(HWND_DESKTOP, FALSE) != hwnd)
    WinSetFocus(HWND_DESKTOP, hwnd);
  if (!Lookup(hwnd)) return MRFROMSHORT(TRUE);
  // With the capture, moves and the release arrive even when the pointer has left the button.
  SetCaptureTo(hwnd);
  Update(hwnd, [](ButtonState& s) { s.tracking = s.hilited = true; });
  return MRFROMSHORT(TRUE);
}

MRESULT PointerMoves(HWND hwnd, MPARAM mp1) {
  ButtonState s = StateOf(hwnd);
  // Dragging off the button releases its look and dragging back presses it again, unless the space
  // bar holds it down.
  if (s.tracking) SetHilite(hwnd, Inside(hwnd, mp1) || s.spaceDown);
  return MRFROMSHORT(TRUE);
}

MRESULT ButtonUp(HWND hwnd, MPARAM mp1) {
  ButtonState s = StateOf(hwnd);
  if (!s.tracking) return MRFROMSHORT(TRUE);
  bool chosen = Inside(hwnd, mp1);
  // The press is ended and the capture given up before the click, so the owner's code finds the
  // button at rest. A release outside ends the press without a click.
  s.tracking = false;
  s.hilited = s.spaceDown;
  SetState(hwnd, s);
  if (Desk().capture == hwnd) SetCaptureTo(0);
  if (chosen) Click(hwnd, true);
  return MRFROMSHORT(TRUE);
}

// The space bar presses the button; every other key is the owner's.
MRESULT Key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  bool space = ((flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE) ||
               ((flags & KC_CHAR) && (SHORT1FROMMP(mp2) & 0xFF) == ' ');
  // Space with Alt or Ctrl also goes to the owner, whose answer is returned.
  if (!space || (flags & (KC_ALT | KC_CTRL))) return WinSendMsg(OwnerOf(hwnd), WM_CHAR, mp1, mp2);
  ButtonState s = StateOf(hwnd);
  if (!(flags & KC_KEYUP)) {
    // Auto-repeat of a held key lands here with spaceDown already set and changes nothing.
    if (!s.spaceDown) {
      s.spaceDown = s.hilited = true;
      SetState(hwnd, s);
    }
    return MRFROMSHORT(TRUE);
  }
  // A key-up whose key-down this button did not see is swallowed without a click.
  if (!s.spaceDown) return MRFROMSHORT(TRUE);
  s.spaceDown = false;
  s.hilited = s.tracking;
  SetState(hwnd, s);
  // While button 1 is still held, letting go of the space bar does not click; the pointer's
  // release decides.
  if (!s.tracking) Click(hwnd, false);
  return MRFROMSHORT(TRUE);
}

MRESULT FocusChanges(HWND hwnd, bool gained) {
  ButtonState s = StateOf(hwnd);
  if (!gained && s.spaceDown) {
    // The key went up elsewhere: no click.
    s.spaceDown = false;
    s.hilited = s.tracking;
    SetState(hwnd, s);
  }
  // Push and radio buttons draw a focus frame, so both gaining and losing the focus need a
  // repaint.
  if (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE)) != ButtonKind::User) InvalidateWindow(hwnd, nullptr, false);
  return 0;
}

void Paint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  ButtonState s = StateOf(hwnd);
  switch (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE))) {
    case ButtonKind::Push: PaintPushButton(hwnd, hps, s); break;
    case ButtonKind::Radio: PaintRadioButton(hwnd, hps, s); break;
    case ButtonKind::User: {
      RECTL all;
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, kControlBackground);
      // A full paint has no change to report, so the same state is passed as new and old.
      USHORT draw = UserButtonDrawState(hwnd, s);
      SendUserButtonPaint(hwnd, hps, draw, draw);
      break;
    }
  }
  WinEndPaint(hps);
}

USHORT DialogCode(HWND hwnd) {
  switch (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE))) {
    case ButtonKind::Push:
      // The current emphasis counts, not the BS_DEFAULT style, since BM_SETDEFAULT can move it
      // after creation.
      return DLGC_BUTTON | DLGC_PUSHBUTTON | (StateOf(hwnd).defaultEmphasis ? DLGC_DEFAULT : 0);
    case ButtonKind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ButtonKind::User: return DLGC_BUTTON;
  }
  return DLGC_BUTTON;
}

// BM_SETCHECK: only radio and user buttons keep a check.
MRESULT SetCheck(HWND hwnd, bool checked) {
  ButtonState s = StateOf(hwnd);
  bool was = s.checked;
  if (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE)) == ButtonKind::Push) return MRFROMSHORT(FALSE);
  s.checked = checked;
  SetState(hwnd, s);
  // Sent after the state is stored, and only for a real change, so setting the same check twice is
  // announced once at most.
  if (was != checked) a11y::Notify(hwnd, a11y::Change::Checked);
  return MRFROMSHORT(was);
}

MRESULT ClickMessage(HWND hwnd) {
  if (!WinIsWindowEnabled(hwnd)) return MRFROMSHORT(FALSE);
  // As the pointer would: down, up, then the effect.
  bool wasHilited = StateOf(hwnd).hilited;
  // Each of these calls that changes the look makes a visible user button's owner paint. The
  // second restores the earlier highlight, which a press in progress may have set.
  SetHilite(hwnd, true);
  SetHilite(hwnd, wasHilited);
  Click(hwnd, true);
  return MRFROMSHORT(TRUE);
}

}  // namespace

// Only the low four bits select the kind. A type not listed here acts as a push button.
ButtonKind KindOf(ULONG style) {
  switch (style & 0x000F) {
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    case BS_USERBUTTON: return ButtonKind::User;
    default: return ButtonKind::Push;
  }
}

ButtonState StateOf(HWND hwnd) {
  ULONG v = WinQueryWindowULong(hwnd, 0);
  // The values are given in the order of ButtonState's fields, so reordering those breaks this.
  // For example, 0x0A reads as hilited and tracking.
  return {(v & kChecked) != 0, (v & kHilited) != 0, (v & kDefault) != 0, (v & kTracking) != 0,
          (v & kSpaceDown) != 0};
}

void SetState(HWND hwnd, const ButtonState& s) {
  ButtonState old = StateOf(hwnd);
  ULONG v = (s.checked ? kChecked : 0) | (s.hilited ? kHilited : 0) | (s.defaultEmphasis ? kDefault : 0) |
            (s.tracking ? kTracking : 0) | (s.spaceDown ? kSpaceDown : 0);
  // Stored before any painting, so code run by the owner's paint reads the new state.
  WinSetWindowULong(hwnd, 0, v);
  if (SameLook(old, s)) return;
  if (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE)) == ButtonKind::User) {
    // The owner paints at once and gets both states to compare; a hidden button is skipped.
    if (WinIsWindowVisible(hwnd)) SendUserButtonPaint(hwnd, 0, UserButtonDrawState(hwnd, s), UserButtonDrawState(hwnd, old));
    return;
  }
  InvalidateWindow(hwnd, nullptr, false);
}

MRESULT EXPENTRY ButtonProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      // The word is written directly, as there is no earlier look to compare with or repaint.
      if (auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
          cs && (cs->flStyle & BS_DEFAULT) && KindOf(cs->flStyle) == ButtonKind::Push)
        WinSetWindowULong(hwnd, 0, kDefault);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      return ButtonDown(hwnd, mp1, mp2);
    case WM_MOUSEMOVE:
      return PointerMoves(hwnd, mp1);
    case WM_BUTTON1UP:
      return ButtonUp(hwnd, mp1);
    case WM_CHAR:
      return Key(hwnd, mp1, mp2);
    case WM_SETFOCUS:
      return FocusChanges(hwnd, SHORT1FROMMP(mp2) != FALSE);
    case WM_ENABLE:
      if (KindOf(WinQueryWindowULong(hwnd, QWL_STYLE)) == ButtonKind::User && WinIsWindowVisible(hwnd)) {
        USHORT now = UserButtonDrawState(hwnd, StateOf(hwnd));
        // The old state is the present one with BDS_DISABLED flipped, the only thing this message
        // changes.
        SendUserButtonPaint(hwnd, 0, now, static_cast<USHORT>(now ^ BDS_DISABLED));
      }
      return 0;
    case WM_QUERYDLGCODE:
      return MRFROMSHORT(DialogCode(hwnd));
    case WM_MATCHMNEMONIC: {
      Window* w = Lookup(hwnd);
      return MRFROMSHORT(w && MnemonicMatches(w->text, SHORT1FROMMP(mp1)));
    }
    case BM_CLICK:
      return ClickMessage(hwnd);
    case BM_SETCHECK:
      return SetCheck(hwnd, SHORT1FROMMP(mp1) != 0);
    case BM_QUERYCHECK:
      return MRFROMSHORT(StateOf(hwnd).checked);
    case BM_SETHILITE: {
      bool was = StateOf(hwnd).hilited;
      SetHilite(hwnd, SHORT1FROMMP(mp1) != 0);
      return MRFROMSHORT(was);
    }
    case BM_QUERYHILITE:
      return MRFROMSHORT(StateOf(hwnd).hilited);
    case BM_SETDEFAULT: {
      ButtonState s = StateOf(hwnd);
      s.defaultEmphasis = SHORT1FROMMP(mp1) != 0;
      SetState(hwnd, s);
      return MRFROMSHORT(TRUE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win::controls
