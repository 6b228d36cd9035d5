// The button class (WC_BUTTON): one window procedure for push buttons, auto
// radio buttons and user buttons. They share how they are pressed (button 1
// held over them, or the space bar) and that they act on release; each kind
// has its own look and its own notification.
#pragma once

#include <string_view>

#include "pm/win.h"

namespace tavro::win::controls {

enum class ButtonKind { Push, Radio, User };

ButtonKind KindOf(ULONG style);

// What a button keeps in its window word.
struct ButtonState {
  bool checked = false;
  bool hilited = false;       // shown pressed
  bool defaultEmphasis = false;
  bool tracking = false;      // button 1 went down on it and is still held
  bool spaceDown = false;     // the space bar went down while it had the focus
};
inline constexpr USHORT kButtonWords = 4;

ButtonState StateOf(HWND hwnd);
void SetState(HWND hwnd, const ButtonState& state);

// Looks, into a presentation space on the whole button.
void PaintPushButton(HWND hwnd, HPS hps, const ButtonState& state);    // push_button.cpp
void PaintRadioButton(HWND hwnd, HPS hps, const ButtonState& state);   // radio_button.cpp

// The width a button needs to show its whole label with its focus frame
// (0 for a user button, whose owner draws it).
int PushButtonWidthFor(HPS hps, std::string_view text);   // push_button.cpp
int RadioButtonWidthFor(HPS hps, std::string_view text);  // radio_button.cpp

// The click's effect, once the button has been let go: the notification to
// the owner, and for a radio button the check moved to it.
void ClickPushButton(HWND hwnd, bool byPointer);  // push_button.cpp
void ClickRadioButton(HWND hwnd);                 // radio_button.cpp
void ClickUserButton(HWND hwnd);                  // user_button.cpp

// A user button's owner draws it: WM_CONTROL BN_PAINT with the record, into
// the given presentation space (0: one is got for the call).
void SendUserButtonPaint(HWND hwnd, HPS hps, USHORT fsState, USHORT fsStateOld);  // user_button.cpp
USHORT UserButtonDrawState(HWND hwnd, const ButtonState& state);                 // user_button.cpp

MRESULT EXPENTRY ButtonProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win::controls
