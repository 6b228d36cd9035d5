// What the dialog controls share of the classic look: the dialog's grey,
// labels in the system font (with their mnemonic underlined, greyed while
// the control is disabled), the dotted frame that shows the focus, and
// round and triangular shapes built from one-pel rows.
#pragma once

#include <string_view>

#include "platform/base/geometry.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::win::controls {

// Controls stand on the dialog's grey.
inline constexpr LONG kControlBackground = SYSCLR_DIALOGBACKGROUND;

// The size the label takes in the system font, its mnemonic marker left out.
Size LabelExtent(HPS hps, std::string_view text);
// The label inside r with the given DT_ alignment, greyed when disabled
// (half way to `back`); clipped to r, its beginning kept in view when it is
// too wide. Returns the rectangle the text covers.
Rect DrawLabel(HPS hps, std::string_view text, const Rect& r, ULONG align, bool disabled, LONG fore, LONG back);
// The focus frame: every other pel along the inside of r.
void FocusFrame(HPS hps, const Rect& r);
// A filled disc of the given diameter with its lower-left at (x, y).
void Disc(HPS hps, int x, int y, int diameter, LONG color);
// A triangle of `rows` one-pel rows, its point up or down, its base
// 2 * rows - 1 pels wide, centred on cx; `y` is the row nearest the point.
void Triangle(HPS hps, int cx, int y, int rows, bool up, LONG color);

// Whether a `~c` in the text marks the key's character (a WM_CHAR character
// word), in any letter case of any script.
bool MnemonicMatches(std::string_view text, USHORT ch);

}  // namespace tavro::win::controls
