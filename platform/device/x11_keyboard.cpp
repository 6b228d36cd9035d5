/*
 * Turns X key codes into platform keys and characters with tables fetched from the server. Loading
 * comes first: it stores the symbol table, then searches it for the modifier bits that mean Alt,
 * Num Lock and the group switch. For a key event, the modifier state picks one symbol from the
 * key's row, and that symbol becomes a key, a character or nothing. Lookups read only the stored
 * tables and ask the server nothing.
 */
#include "platform/device/x11_keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace tavro::device::x11 {
namespace {

struct Named {
  std::uint32_t sym;
  Key key;
  std::uint32_t ch;
};

// Keys with a meaning of their own; the control characters are what these
// keys type. The keypad's navigation keys are what it gives without Num Lock.
constexpr Named kNamed[] = {
    {XKB_KEY_BackSpace, Key::Backspace, 0x08}, {XKB_KEY_Tab, Key::Tab, 0x09},
    {XKB_KEY_ISO_Left_Tab, Key::Tab, 0x09},    {XKB_KEY_Return, Key::Enter, 0x0D},
    {XKB_KEY_KP_Enter, Key::Enter, 0x0D},      {XKB_KEY_Escape, Key::Escape, 0x1B},
    {XKB_KEY_space, Key::Space, ' '},          {XKB_KEY_KP_Space, Key::Space, ' '},
    {XKB_KEY_Prior, Key::PageUp, 0},           {XKB_KEY_KP_Prior, Key::PageUp, 0},
    {XKB_KEY_Next, Key::PageDown, 0},          {XKB_KEY_KP_Next, Key::PageDown, 0},
    {XKB_KEY_End, Key::End, 0},                {XKB_KEY_KP_End, Key::End, 0},
    {XKB_KEY_Home, Key::Home, 0},              {XKB_KEY_KP_Home, Key::Home, 0},
    {XKB_KEY_Left, Key::Left, 0},              {XKB_KEY_KP_Left, Key::Left, 0},
    {XKB_KEY_Up, Key::Up, 0},                  {XKB_KEY_KP_Up, Key::Up, 0},
    {XKB_KEY_Right, Key::Right, 0},            {XKB_KEY_KP_Right, Key::Right, 0},
    {XKB_KEY_Down, Key::Down, 0},              {XKB_KEY_KP_Down, Key::Down, 0},
    {XKB_KEY_Insert, Key::Insert, 0},          {XKB_KEY_KP_Insert, Key::Insert, 0},
    {XKB_KEY_Delete, Key::Delete, 0},          {XKB_KEY_KP_Delete, Key::Delete, 0},
    {XKB_KEY_Shift_L, Key::Shift, 0},          {XKB_KEY_Shift_R, Key::Shift, 0},
    {XKB_KEY_Control_L, Key::Ctrl, 0},         {XKB_KEY_Control_R, Key::Ctrl, 0},
    {XKB_KEY_Alt_L, Key::Alt, 0},              {XKB_KEY_Alt_R, Key::Alt, 0},
    {XKB_KEY_Meta_L, Key::Alt, 0},             {XKB_KEY_Meta_R, Key::Alt, 0},
    {XKB_KEY_F1, Key::F1, 0},                  {XKB_KEY_F2, Key::F2, 0},
    {XKB_KEY_F3, Key::F3, 0},                  {XKB_KEY_F4, Key::F4, 0},
    {XKB_KEY_F5, Key::F5, 0},                  {XKB_KEY_F6, Key::F6, 0},
    {XKB_KEY_F7, Key::F7, 0},                  {XKB_KEY_F8, Key::F8, 0},
    {XKB_KEY_F9, Key::F9, 0},                  {XKB_KEY_F10, Key::F10, 0},
    {XKB_KEY_F11, Key::F11, 0},                {XKB_KEY_F12, Key::F12, 0},
};

bool IsKeypad(std::uint32_t sym) { return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal; }

bool IsLatinLetter(std::uint32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
// Greek, Cyrillic and the scripts after them: no layout of theirs types the
// Latin letters accelerators and mnemonics are written with.
bool IsOtherScript(std::uint32_t ch) { return ch >= 0x0370 && ch < 0x2000; }

// The caller owns an xcb reply and must free it; a null reply is simply held as null.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Own(T* reply) {
  return {reply, &std::free};
}

}  // namespace

KeyMeaning MeaningOf(std::uint32_t sym) {
  // The table goes first because the general conversion would turn Return or Tab into control
  // characters, which the test below discards, and Space into a plain character.
  for (const Named& n : kNamed)
    if (n.sym == sym) return {n.key, n.ch};
  std::uint32_t ch = xkb_keysym_to_utf32(sym);
  if (ch >= 0x20 && ch != 0x7F) return {Key::Character, ch};
  return {};
}

// Both requests go out before either reply is awaited, which saves a round trip. Without a mapping
// reply the previous symbols stay; without a modifier reply the previous masks do.
void Keyboard::load(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  minCode_ = setup->min_keycode;
  int count = setup->max_keycode - setup->min_keycode + 1;
  auto mapCookie = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count));
  auto modCookie = xcb_get_modifier_mapping(c);
  auto map = Own(xcb_get_keyboard_mapping_reply(c, mapCookie, nullptr));
  auto mods = Own(xcb_get_modifier_mapping_reply(c, modCookie, nullptr));
  if (!map) return;
  perCode_ = map->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  syms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
  if (!mods) return;
  // Which of Mod1..Mod5 carries Alt, Num Lock and the group switch.
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
  int perMod = mods->keycodes_per_modifier;
  altMask_ = numLockMask_ = modeSwitchMask_ = 0;
  // The rows are Shift, Lock, Control, then Mod1 to Mod5, so the scan starts at 3. Row 4, for
  // example, gives bit 0x10, which is Mod2. A code of 0 is an unused slot.
  for (int mod = 3; mod < 8; ++mod)
    for (int i = 0; i < perMod; ++i) {
      xcb_keycode_t code = codes[mod * perMod + i];
      if (!code) continue;
      for (int col = 0; col < perCode_; ++col) {
        std::uint32_t sym = symbol(code, col);
        auto bit = static_cast<std::uint16_t>(1u << mod);
        if (sym == XKB_KEY_Alt_L || sym == XKB_KEY_Alt_R || sym == XKB_KEY_Meta_L || sym == XKB_KEY_Meta_R)
          altMask_ |= bit;
        if (sym == XKB_KEY_Num_Lock) numLockMask_ |= bit;
        if (sym == XKB_KEY_Mode_switch) modeSwitchMask_ |= bit;
      }
    }
  if (!altMask_) altMask_ = XCB_MOD_MASK_1;
}

std::uint32_t Keyboard::symbol(xcb_keycode_t code, int column) const {
  // With minCode_ 8 and perCode_ 4, code 10 at column 1 is index 9. The column check below keeps a
  // lookup out of the next key's symbols.
  int index = (code - minCode_) * perCode_ + column;
  if (code < minCode_ || column >= perCode_ || index < 0 || index >= static_cast<int>(syms_.size())) return 0;
  return syms_[static_cast<std::size_t>(index)];
}

// The core protocol's rules for choosing a symbol: the group (columns 0-1
// or 2-3), then the level by Shift, Caps Lock and, on the keypad, Num Lock.
std::uint32_t Keyboard::symbolFor(xcb_keycode_t code, std::uint16_t state) const {
  // Bits 13 and 14 of the state carry the xkb group, so 0x2000 is the second group. A later group
  // also uses columns 2-3, and a key with both of those empty falls back to the first pair.
  bool second = ((state >> 13) & 3) != 0 || (modeSwitchMask_ && (state & modeSwitchMask_));
  int base = second && (symbol(code, 2) || symbol(code, 3)) ? 2 : 0;
  std::uint32_t lower = symbol(code, base), upper = symbol(code, base + 1);
  // A key with no second symbol gets the uppercase form of its first: a lone 'a' gives 'a' and
  // 'A', a lone '1' gives '1' twice.
  if (!upper) {
    std::uint32_t u = xkb_keysym_to_upper(lower);
    upper = u ? u : lower;
    if (u != lower) lower = xkb_keysym_to_lower(lower);
  }
  bool shift = state & XCB_MOD_MASK_SHIFT;
  // Num Lock inverts Shift on the keypad: a KP_Home and KP_7 key gives KP_7 alone and KP_Home with
  // Shift.
  if ((state & numLockMask_) && IsKeypad(upper)) return shift ? lower : upper;
  if (state & XCB_MOD_MASK_LOCK) {
    std::uint32_t chosen = shift ? upper : lower;
    std::uint32_t caps = xkb_keysym_to_upper(chosen);
    return caps ? caps : chosen;
  }
  return shift ? upper : lower;
}

std::uint32_t Keyboard::latinFor(xcb_keycode_t code, std::uint16_t state) const {
  // Only the unshifted column of a group is read. Case is applied afterwards, with Shift and Caps
  // Lock cancelling out: 'a' (0x61) less 0x20 is 'A' (0x41).
  for (int group = 0; 2 * group < perCode_; ++group) {
    std::uint32_t lower = xkb_keysym_to_utf32(symbol(code, 2 * group));
    if (!IsLatinLetter(lower)) continue;
    bool upper = ((state & XCB_MOD_MASK_SHIFT) != 0) != ((state & XCB_MOD_MASK_LOCK) != 0);
    return upper && lower >= 'a' ? lower - 0x20 : !upper && lower <= 'Z' ? lower + 0x20 : lower;
  }
  return 0;
}

KeyMeaning Keyboard::translate(xcb_keycode_t code, std::uint16_t state) const {
  std::uint32_t sym = symbolFor(code, state);
  if (!sym) return {};
  KeyMeaning meaning = MeaningOf(sym);
  // A Cyrillic letter on a key whose first group holds 'a' keeps its own ch and gets 'a' as latin;
  // an accented letter such as U+00E9 is below the range and leaves latin 0.
  if (meaning.key == Key::Character && IsOtherScript(meaning.ch)) meaning.latin = latinFor(code, state);
  return meaning;
}

std::uint32_t Keyboard::modifiers(std::uint16_t state) const {
  std::uint32_t mods = 0;
  if (state & XCB_MOD_MASK_SHIFT) mods |= kShift;
  if (state & XCB_MOD_MASK_CONTROL) mods |= kCtrl;
  if (state & altMask_) mods |= kAlt;
  return mods;
}

}  // namespace tavro::device::x11
