// The classic look of the frame and its controls, drawn with the window
// services' own drawing (WinFillRect) in the system colours: raised grey
// faces with a light top-left and a dark bottom-right edge, black outlines,
// and the glyphs of the title-bar buttons.
#pragma once

#include "platform/base/geometry.h"
#include "pm/types.h"

namespace tavro::win::look {

void Fill(HPS hps, const Rect& r, LONG color);
// One-pel lines along the inside of r.
void Outline(HPS hps, const Rect& r, LONG color);
// Light top and left edges and dark bottom and right ones (reversed when
// sunken), one pel wide, along the inside of r.
void Bevel(HPS hps, const Rect& r, bool raised);

// A title-bar button: grey face, bevel, glyph. Pressed, the bevel sinks and
// the glyph moves a pel to the lower right.
enum class Glyph {
  SystemMenu,  // a short bar, the space bar's picture
  Minimize,    // a triangle pointing down
  Maximize,    // a triangle pointing up
  Restore,     // both, the up one above
};
void PaintButton(HPS hps, const Rect& r, Glyph glyph, bool pressed);

// The frame's border, `width` pels wide, round a frame of the given size:
// an outline, and in a border wide enough for it a raised grey band with a
// dark inner line. A sizing border shows notches where the corners' sizing
// zones end (`corner` pels from each corner; 0 for none).
void PaintBorder(HPS hps, Size frame, int width, int corner);

}  // namespace tavro::win::look
