// The static class (WC_STATIC): text (SS_TEXT, laid out by the DT_ flags in
// its style), the group box (SS_GROUPBOX) and the icon (SS_ICON, or
// SS_SYSICON for the desktop's own). Statics let the pointer through to the
// window beneath; a group box with WS_TABSTOP takes the focus from the
// dialog manager, shows it, and hands every key to its owner.
#pragma once

#include <string_view>
#include <vector>

#include "pm/win.h"

namespace tavro::win::controls {

// The kind is the style's low four bits; the DT_ flags of SS_TEXT sit above.
inline constexpr ULONG kStaticKindMask = 0x000F;
inline constexpr ULONG kStaticTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;

void PaintStaticText(HWND hwnd, HPS hps);  // static_text.cpp
// The lines DT_WORDBREAK text breaks into at this width (static_text.cpp).
std::vector<std::string_view> BreakLines(HPS hps, std::string_view text, int width);
void PaintGroupBox(HWND hwnd, HPS hps);    // group_box.cpp
// The width a group box needs for its whole caption.
int GroupBoxWidthFor(HPS hps, std::string_view caption);  // group_box.cpp
void PaintIcon(HWND hwnd, HPS hps);        // static_icon.cpp
// An icon static made without a size takes its icon's.
void SizeIconStatic(HWND hwnd);            // static_icon.cpp

MRESULT EXPENTRY StaticProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win::controls
