// Input from the device turned into PM messages: pointer events go to the
// window under the pointer (or the capture), keys to the focus window.
#pragma once

#include <cstdint>

#include "platform/base/geometry.h"
#include "platform/device/device.h"
#include "pm/types.h"

namespace tavro::win {

// A frame following the pointer (WM_TRACKFRAME): while one is set, pointer
// events move the frame instead of becoming messages.
struct FrameTracker {
  HWND frame = 0;
  ULONG flags = 0;       // TF_* edges that follow the pointer
  Rect startRect;        // the frame's rectangle when tracking began
  Point startPointer;    // desktop position of the pointer then
  bool buttonHeld = false;  // button 1 was down when tracking began
  bool chooseEdge = false;  // sizing from the keyboard: the first arrow picks the edge
  Point keyOffset;          // what the arrow keys added to the pointer's movement
  bool done = false;
  bool cancelled = false;
};

struct InputState {
  Point pointer;                 // last known desktop position of the pointer
  unsigned buttons = 0;          // bit n-1 set while button n is down
  std::uint32_t mods = 0;        // device::Modifier bits of the last event
  // The last button press, for telling a double click.
  int lastButton = 0;
  HWND lastClickWindow = 0;
  std::uint64_t lastClickTime = 0;
  Point lastClickPos;
  device::Key lastKeyDown = device::Key::None;  // for KC_LONEKEY
  FrameTracker* tracker = nullptr;
  ULONG lastMsgTime = 0;         // time of the last input message
  std::uint64_t inputCount = 0;  // input messages queued so far
};

// The window position a pointer message (WM_BUTTON*, WM_MOUSEMOVE) carries
// in mp1: signed, since a captured pointer can be left of or below the window.
inline Point PointerPos(MPARAM mp1) {
  return {static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

// Takes one device event: input becomes queued messages, the desktop ending
// and native close requests become WM_SAVEAPPLICATION and WM_CLOSE, native
// moves and focus changes update the windows.
void HandleDeviceEvent(const device::Event& e);

// A pointer message that ended a menu goes on to the window under the
// desktop point, ahead of any input queued after it.
void HandOnPointer(USHORT msg, Point desktop, MPARAM mp2);

// Keys: the PM virtual key of a device key (0 if none), a scan code for it,
// and the character as WM_CHAR carries it (CharWord).
USHORT VirtualKeyOf(device::Key key, std::uint32_t mods);
UCHAR ScanCodeOf(device::Key key, std::uint32_t ch);
// A WM_CHAR's Latin letter when its character is of another script: the
// letter of its scan code (which names the key's place, as on a US
// keyboard) as a character word, else 0. Accelerators and mnemonics try it
// after the character itself.
USHORT LatinCharOf(MPARAM mp1, MPARAM mp2);
// The WM_CHAR parameters for a key event.
void KeyMessageParams(const device::Event& e, bool loneKey, MPARAM& mp1, MPARAM& mp2);

}  // namespace tavro::win
