// WinMessageBox: a small modal dialog made on the spot, not from a
// template: an icon for the icon styles, the text broken into lines no
// wider than a comfortable reading width, and a row of push buttons from
// the button style, centred over the owner.
#pragma once

#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "pm/win.h"

namespace tavro::win {

struct MessageBoxButton {
  USHORT id;  // the MBID_ the box ends with
  const char* text;
};

// The buttons of a style, left to right; empty for an unknown button style.
std::vector<MessageBoxButton> MessageBoxButtons(USHORT style);
// The system icon (SPTR_*) of the style's icon, 0 for none.
SHORT MessageBoxIcon(USHORT style);
// What Esc answers: Cancel where there is one, else the answer that
// changes nothing (No, or the only button, OK).
USHORT MessageBoxEscape(USHORT style);

// Where everything goes, in pels, relative to the frame's lower left.
struct MessageBoxLayout {
  Size frame;
  Rect icon;  // empty without an icon
  Rect text;
  std::vector<Rect> buttons;
};

// message_box_layout.cpp: the layout for the text as the system font
// breaks it; `hps` measures.
MessageBoxLayout LayOutMessageBox(HPS hps, const std::string& text, USHORT style, int frameBorder, int titleBar);

// Centred over the owner's window (the screen without one), kept on the screen.
Point MessageBoxOrigin(HWND owner, Size frame);

}  // namespace tavro::win
