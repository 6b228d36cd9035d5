// Keys as WM_CHAR sees them: PM virtual keys, PC scan codes and characters
// in the process code page (UTF-8, see CharWord).
#include <cstring>

#include "platform/base/utf8.h"
#include "platform/win/input.h"
#include "pm/win.h"

namespace tavro::win {

namespace {
using device::Key;

// Keys the device names, such as Enter or F1, are described by kKeys, while keys known only by
// their character get a scan code from their place in kRows. KeyMessageParams joins both into one
// WM_CHAR, and LatinCharOf later runs kRows backwards, from scan code to letter.
struct KeyInfo {
  Key key;
  USHORT vk;
  UCHAR scan;
  UCHAR ch;  // the character the key stands for when the device gives none
};

constexpr KeyInfo kKeys[] = {
    {Key::Backspace, VK_BACKSPACE, 0x0E, 0x08}, {Key::Tab, VK_TAB, 0x0F, 0x09},
    {Key::Enter, VK_NEWLINE, 0x1C, 0x0D},       {Key::Escape, VK_ESC, 0x01, 0x1B},
    {Key::Space, VK_SPACE, 0x39, ' '},          {Key::PageUp, VK_PAGEUP, 0x49, 0},
    {Key::PageDown, VK_PAGEDOWN, 0x51, 0},      {Key::End, VK_END, 0x4F, 0},
    {Key::Home, VK_HOME, 0x47, 0},              {Key::Left, VK_LEFT, 0x4B, 0},
    {Key::Up, VK_UP, 0x48, 0},                  {Key::Right, VK_RIGHT, 0x4D, 0},
    {Key::Down, VK_DOWN, 0x50, 0},              {Key::Insert, VK_INSERT, 0x52, 0},
    {Key::Delete, VK_DELETE, 0x53, 0},          {Key::Shift, VK_SHIFT, 0x2A, 0},
    {Key::Ctrl, VK_CTRL, 0x1D, 0},              {Key::Alt, VK_ALT, 0x38, 0},
    {Key::F1, VK_F1, 0x3B, 0},                  {Key::F2, VK_F2, 0x3C, 0},
    {Key::F3, VK_F3, 0x3D, 0},                  {Key::F4, VK_F4, 0x3E, 0},
    {Key::F5, VK_F5, 0x3F, 0},                  {Key::F6, VK_F6, 0x40, 0},
    {Key::F7, VK_F7, 0x41, 0},                  {Key::F8, VK_F8, 0x42, 0},
    {Key::F9, VK_F9, 0x43, 0},                  {Key::F10, VK_F10, 0x44, 0},
    {Key::F11, VK_F11, 0x57, 0},                {Key::F12, VK_F12, 0x58, 0},
};

const KeyInfo* InfoOf(Key key) {
  for (const auto& k : kKeys)
    if (k.key == key) return &k;
  return nullptr;
}

// The US keyboard's rows, unshifted and shifted, with the scan code of
// their first key.
struct Row {
  // Both strings must have the same length and order, since an index found from one is used in the
  // other.
  const char* plain;
  const char* shifted;
  UCHAR firstScan;
};
// A key's scan code is firstScan plus its index: 'e' is at index 2 of the row starting at 0x10, so
// 0x12.
constexpr Row kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
};
}  // namespace

USHORT VirtualKeyOf(Key key, std::uint32_t mods) {
  // Tested before the table, which knows Tab only as VK_TAB; the scan code stays 0x0F either way.
  if (key == Key::Tab && (mods & device::kShift)) return VK_BACKTAB;
  const KeyInfo* info = InfoOf(key);
  return info ? info->vk : 0;
}

UCHAR ScanCodeOf(Key key, std::uint32_t ch) {
  if (const KeyInfo* info = InfoOf(key)) return info->scan;
  // This key fits no row: the third ends at 0x1E + 11 = 0x29, and 0x2A is Shift.
  if (ch == '\\' || ch == '|') return 0x2B;
  // Zero must stop here, because strchr would match the string's terminator and yield a scan code
  // past the row.
  if (ch == 0 || ch > 0x7F) return 0;
  for (const Row& row : kRows) {
    if (const char* p = std::strchr(row.plain, static_cast<int>(ch))) return row.firstScan + (p - row.plain);
    if (const char* p = std::strchr(row.shifted, static_cast<int>(ch))) return row.firstScan + (p - row.shifted);
  }
  return 0;
}

USHORT LatinCharOf(MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT ch = SHORT1FROMMP(mp2);
  // An ASCII character needs no substitute, and without a scan code there is no place to look up.
  if (!(flags & KC_CHAR) || !(flags & KC_SCANCODE) || ch < 0x80) return 0;
  UCHAR scan = CHAR4FROMMP(mp1);
  for (const Row& row : kRows) {
    // Scan 0x1E gives 28 and then 14 in the first two rows, both past their 12 keys, then 0 in the
    // third: 'a'.
    int at = scan - row.firstScan;
    if (at < 0 || at >= static_cast<int>(std::strlen(row.plain))) continue;
    char letter = (flags & KC_SHIFT) ? row.shifted[at] : row.plain[at];
    bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    // A place that holds a digit or punctuation on the US keyboard gives 0.
    return isLetter ? static_cast<USHORT>(letter) : 0;
  }
  return 0;
}

void KeyMessageParams(const device::Event& e, bool loneKey, MPARAM& mp1, MPARAM& mp2) {
  USHORT flags = 0;
  USHORT vk = VirtualKeyOf(e.key, e.mods);
  if (vk) flags |= KC_VIRTUALKEY;
  USHORT ch = e.ch ? CharWord(e.ch) : 0;
  // Enter without a character still carries 0x0D; Shift+Tab is left out, so it does not carry
  // Tab's 0x09.
  if (!e.ch && vk != VK_BACKTAB)
    if (const KeyInfo* info = InfoOf(e.key)) ch = info->ch;
  if (ch) flags |= KC_CHAR;
  // The Latin group's letter names the key's place where the character is
  // of another script.
  UCHAR scan = ScanCodeOf(e.key, e.latin ? e.latin : e.ch);
  if (scan) flags |= KC_SCANCODE;
  if (e.mods & device::kShift) flags |= KC_SHIFT;
  if (e.mods & device::kCtrl) flags |= KC_CTRL;
  if (e.mods & device::kAlt) flags |= KC_ALT;
  if (e.kind == device::EventKind::KeyUp) flags |= KC_KEYUP;
  if (e.repeat) flags |= KC_PREVDOWN;
  if (loneKey) flags |= KC_LONEKEY;
  // LatinCharOf unpacks this layout: flags in the low word, scan code in the top byte.
  mp1 = MPFROMSH2CH(flags, 1, scan);
  mp2 = MPFROM2SHORT(ch, vk);
}

}  // namespace tavro::win
