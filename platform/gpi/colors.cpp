#include "platform/gpi/colors.h"

#include <array>

#include "pm/gpi.h"

namespace tavro::gpi {
namespace {

struct ColorEntry {
  LONG index;
  Rgb rgb;
};

// The classic sixteen colours. The matching order puts CLR_WHITE and
// CLR_BLACK before CLR_BACKGROUND and CLR_NEUTRAL, which hold the same
// values, so that matching gives back the indices offered to users.
constexpr std::array<ColorEntry, 18> kLogicalColors{{
    {CLR_WHITE, 0xFFFFFF},
    {CLR_BLACK, 0x000000},
    {CLR_BACKGROUND, 0xFFFFFF},
    {CLR_BLUE, 0x0000FF},
    {CLR_RED, 0xFF0000},
    {CLR_PINK, 0xFF00FF},
    {CLR_GREEN, 0x00FF00},
    {CLR_CYAN, 0x00FFFF},
    {CLR_YELLOW, 0xFFFF00},
    {CLR_NEUTRAL, 0x000000},
    {CLR_DARKGRAY, 0x808080},
    {CLR_DARKBLUE, 0x000080},
    {CLR_DARKRED, 0x800000},
    {CLR_DARKPINK, 0x800080},
    {CLR_DARKGREEN, 0x008000},
    {CLR_DARKCYAN, 0x008080},
    {CLR_BROWN, 0x808000},
    {CLR_PALEGRAY, 0xCCCCCC},
}};

// Attribute values that stand for a colour without being table entries.
constexpr std::array<ColorEntry, 3> kSpecialColors{{
    {CLR_DEFAULT, 0x000000},  // the default foreground: neutral, black on a display
    {CLR_TRUE, 0xFFFFFF},     // all bits set
    {CLR_FALSE, 0x000000},    // no bit set
}};

// The desktop's colour scheme: white windows with black text and frames,
// pale grey buttons, borders, dialogs and desktop, a dark blue active title
// and a grey inactive one, both with white text.
constexpr std::array<ColorEntry, 18> kSystemColors{{
    {SYSCLR_BUTTONDARK, 0x808080},
    {SYSCLR_BUTTONLIGHT, 0xFFFFFF},
    {SYSCLR_BUTTONMIDDLE, 0xCCCCCC},
    {SYSCLR_WINDOWFRAME, 0x000000},
    {SYSCLR_WINDOWTEXT, 0x000000},
    {SYSCLR_WINDOW, 0xFFFFFF},
    {SYSCLR_ACTIVETITLE, 0x000080},
    {SYSCLR_INACTIVETITLE, 0x808080},
    {SYSCLR_MENU, 0xFFFFFF},
    {SYSCLR_BACKGROUND, 0xCCCCCC},
    {SYSCLR_ACTIVETITLETEXT, 0xFFFFFF},
    {SYSCLR_INACTIVETITLETEXT, 0xFFFFFF},
    {SYSCLR_MENUTEXT, 0x000000},
    {SYSCLR_ACTIVEBORDER, 0xCCCCCC},
    {SYSCLR_INACTIVEBORDER, 0xCCCCCC},
    {SYSCLR_DIALOGBACKGROUND, 0xCCCCCC},
    {SYSCLR_HILITEBACKGROUND, 0x000080},
    {SYSCLR_HILITEFOREGROUND, 0xFFFFFF},
}};

template <std::size_t N>
std::optional<Rgb> Find(const std::array<ColorEntry, N>& table, LONG color) {
  for (const ColorEntry& e : table)
    if (e.index == color) return e.rgb;
  return std::nullopt;
}

long Distance(Rgb a, Rgb b) {
  long dr = static_cast<long>((a >> 16) & 0xFF) - static_cast<long>((b >> 16) & 0xFF);
  long dg = static_cast<long>((a >> 8) & 0xFF) - static_cast<long>((b >> 8) & 0xFF);
  long db = static_cast<long>(a & 0xFF) - static_cast<long>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

std::optional<Rgb> RgbOfColor(LONG color) {
  if (auto rgb = Find(kLogicalColors, color)) return rgb;
  if (auto rgb = Find(kSpecialColors, color)) return rgb;
  return Find(kSystemColors, color);
}

LONG NearestColorIndex(Rgb rgb) {
  rgb &= 0xFFFFFF;
  const ColorEntry* best = &kLogicalColors[0];
  for (const ColorEntry& e : kLogicalColors)
    if (Distance(e.rgb, rgb) < Distance(best->rgb, rgb)) best = &e;
  return best->index;
}

}  // namespace tavro::gpi
