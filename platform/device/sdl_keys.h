// SDL key symbols to the platform's keys and characters.
#pragma once

#include <SDL.h>

#include "platform/device/device.h"

namespace tavro::device {

struct KeyMeaning {
  Key key = Key::None;
  std::uint32_t ch = 0;  // the character the key types, 0 if none
};

// From the layout's key symbol, with shift applied as on a US keyboard:
// used when SDL delivers no text for the key, as with Alt or Ctrl held.
KeyMeaning MapSdlKey(const SDL_Keysym& keysym);
std::uint32_t ModifiersFromSdl(std::uint16_t sdlMod);

// The first Unicode character of a UTF-8 text, 0 if there is none.
std::uint32_t FirstCharacter(const char* utf8);

}  // namespace tavro::device
