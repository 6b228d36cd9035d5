// The logical colour table every presentation space starts with, the system
// colours, and nearest-colour matching.
#pragma once

#include <cstdint>
#include <optional>

#include "pm/types.h"

namespace tavro::gpi {

using Rgb = std::uint32_t;  // 0x00RRGGBB

// The RGB value a colour index stands for: a logical index (CLR_*), a
// system colour (SYSCLR_*), or nothing when the index is not valid.
std::optional<Rgb> RgbOfColor(LONG color);

// The logical colour nearest to rgb (squared distance in RGB). Of two
// indices with the same colour the one a user picks from the sixteen is
// given: CLR_WHITE for white, CLR_BLACK for black.
LONG NearestColorIndex(Rgb rgb);

}  // namespace tavro::gpi
