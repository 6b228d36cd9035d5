/*
 * Keeps the task list in a vector of reusable slots and mirrors it to the device. Adding or
 * removing an entry changes the slot first and then calls showNatively, which works out afresh
 * what the window should show from the slots still in use. The API functions at the end wrap the
 * shared list, turning failures into error ids and recording successes.
 */
#include "platform/shell/switch_list.h"

#include <cstring>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "platform/platform.h"
#include "platform/test_support.h"
#include "platform/win/win_internal.h"

namespace tavro::shell {

namespace {

// The low half is the index plus one, so a handle is never 0, which means failure: index 0 with
// generation 1 gives 0x00010001.
constexpr HSWITCH MakeHandle(std::size_t index, USHORT generation) {
  return static_cast<HSWITCH>(generation) << 16 | static_cast<HSWITCH>(index + 1);
}

bool ShownInTaskbar(UCHAR visibility) { return (visibility & SWL_INVISIBLE) == 0; }

}  // namespace

SwitchList::Slot* SwitchList::find(HSWITCH handle) {
  std::size_t index = (handle & 0xFFFF);
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& slot = slots_[index - 1];
  // The slot may have been reused since, so the whole handle is compared, generation included. The
  // pointer returned is good only until add grows the vector.
  return slot.used && slot.entry.handle == handle ? &slot : nullptr;
}

HSWITCH SwitchList::add(const SWCNTRL& control) {
  if (control.hwnd != NULLHANDLE && !win::IsValidWindow(control.hwnd)) return 0;
  std::size_t index = 0;
  while (index < slots_.size() && slots_[index].used) ++index;
  if (index == slots_.size()) {
    // Index plus one must fit in the handle's low 16 bits, which limits the table to 0xFFFF slots.
    if (slots_.size() >= 0xFFFF) return 0;
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.used = true;
  slot.order = ++added_;
  slot.generation = static_cast<USHORT>(slot.generation + 1 == 0 ? 1 : slot.generation + 1);
  slot.entry.handle = MakeHandle(index, slot.generation);
  slot.entry.hwnd = control.hwnd;
  // The length is bounded by the array, so a title that fills it without a terminator is not read
  // past its end.
  slot.entry.title.assign(control.szSwtitle, strnlen(control.szSwtitle, sizeof control.szSwtitle));
  slot.entry.visibility = control.uchVisibility;
  slot.entry.jump = control.fbJump;
  showNatively(control.hwnd);
  return slot.entry.handle;
}

bool SwitchList::remove(HSWITCH handle) {
  Slot* slot = find(handle);
  if (!slot) return false;
  slot->used = false;
  // The window is saved before the entry is reset, because showNatively needs it. The slot's
  // generation stays, so that the next add can tell its handle from this one.
  HWND hwnd = slot->entry.hwnd;
  slot->entry = SwitchEntry{};
  showNatively(hwnd);
  return true;
}

// Entries come in slot order, which is not the order of adding once a freed slot has been reused.
std::vector<SwitchEntry> SwitchList::entries() const {
  std::vector<SwitchEntry> out;
  for (const Slot& slot : slots_)
    if (slot.used) out.push_back(slot.entry);
  return out;
}

void SwitchList::showNatively(HWND hwnd) const {
  if (hwnd == NULLHANDLE || !win::IsValidWindow(hwnd)) return;
  device::NativeId native = win::NativeOf(hwnd);
  device::Device* desktop = CurrentDevice();
  if (!native || !desktop) return;
  // With entries of order 3 and 7 for one window, 7 is shown; removing it brings back the title
  // and visibility of 3.
  const Slot* newest = nullptr;
  for (const Slot& slot : slots_)
    if (slot.used && slot.entry.hwnd == hwnd && (!newest || slot.order > newest->order)) newest = &slot;
  if (!newest) {
    desktop->setTaskbarVisible(native, false);
    return;
  }
  desktop->setTitle(native, TitleText(newest->entry.title));
  desktop->setTaskbarVisible(native, ShownInTaskbar(newest->entry.visibility));
}

SwitchList& TaskList() {
  static SwitchList list;
  return list;
}

}  // namespace tavro::shell

HSWITCH APIENTRY WinAddSwitchEntry(PSWCNTRL pswctl) {
  if (!pswctl) {
    tavro::SetLastError(PMERR_INVALID_PARAMETER);
    return 0;
  }
  HSWITCH handle = tavro::shell::TaskList().add(*pswctl);
  if (!handle) {
    tavro::SetLastError(PMERR_INVALID_HWND);
    return 0;
  }
  tavro::detail::RecordLifecycle("WinAddSwitchEntry", handle);
  return handle;
}

USHORT APIENTRY WinRemoveSwitchEntry(HSWITCH hsw) {
  if (tavro::shell::TaskList().remove(hsw)) {
    tavro::detail::RecordLifecycle("WinRemoveSwitchEntry", hsw);
    return 0;
  }
  tavro::SetLastError(PMERR_INVALID_HSWITCH);
  return 1;
}
