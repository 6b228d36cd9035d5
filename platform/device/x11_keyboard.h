// Keys for the x11 device: the server's keyboard mapping (the core view of
// the user's xkb layout, reloaded when it changes) read once, and each key
// event turned into the platform's key and the character it types.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "platform/device/device.h"

namespace tavro::device::x11 {

struct KeyMeaning {
  Key key = Key::None;
  std::uint32_t ch = 0;  // Unicode; 0 when the key types nothing
  std::uint32_t latin = 0;  // the Latin group's character, when ch is of another script
};

class Keyboard {
 public:
  void load(xcb_connection_t* c);  // the mapping and the modifier keys
  bool loaded() const { return perCode_ > 0; }
  KeyMeaning translate(xcb_keycode_t code, std::uint16_t state) const;
  std::uint32_t modifiers(std::uint16_t state) const;

  // The symbol a keycode gives at a column of the mapping (0: none).
  std::uint32_t symbol(xcb_keycode_t code, int column) const;

 private:
  std::uint32_t symbolFor(xcb_keycode_t code, std::uint16_t state) const;
  // The key's letter in the first group whose letter is Latin (0: none).
  std::uint32_t latinFor(xcb_keycode_t code, std::uint16_t state) const;

  std::vector<std::uint32_t> syms_;  // perCode_ symbols per keycode from minCode_
  int minCode_ = 0;
  int perCode_ = 0;
  std::uint16_t altMask_ = XCB_MOD_MASK_1;
  std::uint16_t numLockMask_ = XCB_MOD_MASK_2;
  std::uint16_t modeSwitchMask_ = 0;
};

// A key symbol's meaning with the modifiers that chose it.
KeyMeaning MeaningOf(std::uint32_t keysym);

}  // namespace tavro::device::x11
