/*
 * Turns a key message into a command by trying the table's entries in order, so the first match
 * wins. The message is unpacked once into a KeyMessage; EntryMatches then checks press or release,
 * the key itself and the modifiers. The result starts as a copy of the key message, so fields not
 * rewritten, such as its time, carry over.
 */
#include "platform/win/menu/accel_match.h"

#include "platform/win/input.h"

namespace tavro::win {

namespace {

struct KeyMessage {
  USHORT fs;
  UCHAR scan;
  USHORT ch;
  USHORT vk;
  USHORT latin;  // LatinCharOf the key, 0 if none
};

bool ModifiersMatch(USHORT afEntry, USHORT kcKey, bool shiftMatters) {
  auto same = [&](USHORT af, USHORT kc) { return ((afEntry & af) != 0) == ((kcKey & kc) != 0); };
  bool shiftOk = shiftMatters ? same(AF_SHIFT, KC_SHIFT) : (!(afEntry & AF_SHIFT) || (kcKey & KC_SHIFT));
  return shiftOk && same(AF_ALT, KC_ALT) && same(AF_CONTROL, KC_CTRL);
}

bool EntryMatches(const res::AccelEntry& e, const KeyMessage& k) {
  if (e.fs & AF_LONEKEY) {
    if (!(k.fs & KC_LONEKEY)) return false;
  } else if (k.fs & KC_KEYUP) {
    return false;
  }
  // A key whose own character is not Latin can still match through latin, but with no character
  // (ch 0) the entry fails whatever latin holds.
  if (e.fs & AF_CHAR)
    return k.ch != 0 && (k.ch == e.key || (k.latin && k.latin == e.key)) && ModifiersMatch(e.fs, k.fs, false);
  if (e.fs & AF_VIRTUALKEY) return (k.fs & KC_VIRTUALKEY) && k.vk == e.key && ModifiersMatch(e.fs, k.fs, true);
  if (e.fs & AF_SCANCODE) return (k.fs & KC_SCANCODE) && k.scan == e.key && ModifiersMatch(e.fs, k.fs, true);
  return false;
}

}  // namespace

std::optional<QMSG> MatchAccelerator(const res::AccelTable& table, const QMSG& key, HWND hwndTarget) {
  if (key.msg != WM_CHAR) return std::nullopt;
  KeyMessage k{SHORT1FROMMP(key.mp1), CHAR4FROMMP(key.mp1), SHORT1FROMMP(key.mp2), SHORT2FROMMP(key.mp2),
               LatinCharOf(key.mp1, key.mp2)};
  for (const auto& e : table.entries) {
    if (!EntryMatches(e, k)) continue;
    QMSG out = key;
    out.hwnd = hwndTarget;
    out.msg = (e.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (e.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
    out.mp1 = MPFROMSHORT(e.cmd);
    out.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return out;
  }
  return std::nullopt;
}

}  // namespace tavro::win
