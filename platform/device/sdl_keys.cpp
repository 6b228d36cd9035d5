/*
 * Turns SDL key symbols, modifier masks and UTF-8 text into the platform's keys, modifier bits and
 * characters, using constant tables and no shared state. SdlDevice::translateKey calls MapSdlKey
 * first and drops the event when the key is None. For a Character key going down, it then lets
 * FirstCharacter of the text event queued behind it replace the character guessed here.
 */
#include "platform/device/sdl_keys.h"

#include <string_view>

namespace tavro::device {
namespace {

struct Named {
  SDL_Keycode sym;
  Key key;
  std::uint32_t ch;
};

// Keys with a meaning of their own; the control characters are what these
// keys type.
constexpr Named kNamed[] = {
    {SDLK_BACKSPACE, Key::Backspace, 0x08}, {SDLK_TAB, Key::Tab, 0x09},
    {SDLK_RETURN, Key::Enter, 0x0D},        {SDLK_KP_ENTER, Key::Enter, 0x0D},
    {SDLK_ESCAPE, Key::Escape, 0x1B},       {SDLK_SPACE, Key::Space, ' '},
    {SDLK_PAGEUP, Key::PageUp, 0},          {SDLK_PAGEDOWN, Key::PageDown, 0},
    {SDLK_END, Key::End, 0},                {SDLK_HOME, Key::Home, 0},
    {SDLK_LEFT, Key::Left, 0},              {SDLK_UP, Key::Up, 0},
    {SDLK_RIGHT, Key::Right, 0},            {SDLK_DOWN, Key::Down, 0},
    {SDLK_INSERT, Key::Insert, 0},          {SDLK_DELETE, Key::Delete, 0},
    {SDLK_LSHIFT, Key::Shift, 0},           {SDLK_RSHIFT, Key::Shift, 0},
    {SDLK_LCTRL, Key::Ctrl, 0},             {SDLK_RCTRL, Key::Ctrl, 0},
    {SDLK_LALT, Key::Alt, 0},               {SDLK_RALT, Key::Alt, 0},
    {SDLK_F1, Key::F1, 0},                  {SDLK_F2, Key::F2, 0},
    {SDLK_F3, Key::F3, 0},                  {SDLK_F4, Key::F4, 0},
    {SDLK_F5, Key::F5, 0},                  {SDLK_F6, Key::F6, 0},
    {SDLK_F7, Key::F7, 0},                  {SDLK_F8, Key::F8, 0},
    {SDLK_F9, Key::F9, 0},                  {SDLK_F10, Key::F10, 0},
    {SDLK_F11, Key::F11, 0},                {SDLK_F12, Key::F12, 0},
};

// The keypad without Num Lock: the navigation keys printed on it.
constexpr Named kKeypadNavigation[] = {
    {SDLK_KP_0, Key::Insert, 0}, {SDLK_KP_1, Key::End, 0},    {SDLK_KP_2, Key::Down, 0},
    {SDLK_KP_3, Key::PageDown, 0}, {SDLK_KP_4, Key::Left, 0}, {SDLK_KP_6, Key::Right, 0},
    {SDLK_KP_7, Key::Home, 0},   {SDLK_KP_8, Key::Up, 0},     {SDLK_KP_9, Key::PageUp, 0},
    {SDLK_KP_PERIOD, Key::Delete, 0},
};

constexpr struct {
  SDL_Keycode sym;
  char ch;
} kKeypadCharacters[] = {
    {SDLK_KP_0, '0'}, {SDLK_KP_1, '1'}, {SDLK_KP_2, '2'}, {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'}, {SDLK_KP_5, '5'}, {SDLK_KP_6, '6'}, {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'}, {SDLK_KP_9, '9'}, {SDLK_KP_PERIOD, '.'}, {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_MINUS, '-'}, {SDLK_KP_PLUS, '+'},
};

// What Shift makes of the unshifted symbols on a US keyboard.
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";
// Paired with kUnshifted by index, so both strings must keep the same length and order: '2' at
// index 1 gives '@'.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";

std::uint32_t ShiftUs(std::uint32_t c, bool shift, bool capsLock) {
  // Shift and Caps Lock cancel out for letters: 'a' with either one gives 'A', with both it stays
  // 'a'.
  if (c >= 'a' && c <= 'z') return shift != capsLock ? c - 'a' + 'A' : c;
  // Without the upper bound the cast to char would truncate: 0x131 would become 0x31, match '1'
  // and come back as '!'.
  if (!shift || c >= 0x80) return c;
  auto at = kUnshifted.find(static_cast<char>(c));
  return at == std::string_view::npos ? c : static_cast<std::uint32_t>(kShifted[at]);
}

}  // namespace

KeyMeaning MapSdlKey(const SDL_Keysym& keysym) {
  // Must run before the character range test below, which Space (0x20) and Delete (0x7F) would
  // also pass.
  for (const Named& n : kNamed)
    if (n.sym == keysym.sym) return {n.key, n.ch};
  bool numLock = keysym.mod & KMOD_NUM;
  for (const auto& k : kKeypadCharacters)
    if (k.sym == keysym.sym) {
      // 5 and the operators have no navigation entry, so they fall through to their character even
      // without Num Lock.
      if (!numLock)
        for (const Named& n : kKeypadNavigation)
          if (n.sym == keysym.sym) return {n.key, 0};
      return {Key::Character, static_cast<std::uint32_t>(k.ch)};
    }
  // Layout symbols without the scancode mask are the characters the keys
  // type unshifted (Unicode code points).
  if (keysym.sym >= 0x20 && !(keysym.sym & SDLK_SCANCODE_MASK)) {
    bool shift = keysym.mod & KMOD_SHIFT;
    bool caps = keysym.mod & KMOD_CAPS;
    return {Key::Character, ShiftUs(static_cast<std::uint32_t>(keysym.sym), shift, caps)};
  }
  // Key::None, which makes translateKey report no event.
  return {};
}

std::uint32_t ModifiersFromSdl(std::uint16_t mod) {
  std::uint32_t out = 0;
  if (mod & KMOD_SHIFT) out |= kShift;
  if (mod & KMOD_CTRL) out |= kCtrl;
  if (mod & KMOD_ALT) out |= kAlt;
  return out;
}

// Returns 0 for null, empty or malformed text; translateKey then keeps the character from
// MapSdlKey.
std::uint32_t FirstCharacter(const char* s) {
  auto b = [s](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
  if (!s || !s[0]) return 0;
  std::uint32_t c = b(0);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return 0;
  if (extra == 0) return c;
  // Keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F, leaving 3; the
  // loop then makes (3 << 6) | 0x29 = 0xE9.
  c &= 0x3F >> extra;
  for (int i = 1; i <= extra; ++i) {
    // The terminating zero fails this test too, so a cut-off sequence ends here before anything
    // past the string is read.
    if ((b(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i) & 0x3F);
  }
  return c;
}

}  // namespace tavro::device
