// What the frame tests share: a standard frame with a white client on the
// headless desktop, points and pels given relative to the frame, and input
// by pointer and keyboard.
#pragma once

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win/win_internal.h"
#include "win/win_fixture.h"

namespace tavro::frametest {

using namespace tavro::wintest;

inline constexpr ULONG kClockFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
inline constexpr Rect kFrameRect{100, 100, 400, 300};

class FrameTest : public WinTest {
 protected:
  void SetUp() override;

  // A frame at kFrameRect, shown and active, with a "White" client.
  void makeFrame(ULONG flags = kClockFlags);
  Rect rectOf(HWND hwnd) const;
  USHORT stateOf(HWND hwnd) const;  // SWP_MINIMIZE, SWP_MAXIMIZE or 0
  HWND control(USHORT id) const { return WinWindowFromID(frame, id); }

  // Desktop points: relative to the frame's lower-left corner, and the
  // middle of a control.
  Point at(int x, int y) const;
  Point middleOf(HWND hwnd) const;
  // A frame pel (relative to its lower-left corner), read back.
  std::uint32_t pel(int x, int y) const;
  std::uint32_t rgbOf(LONG color) const;
  void dump(const std::string& name) const;  // the frame's pels as a PNG in the build tree

  void click(Point p);
  void doubleClick(Point p);
  void drag(Point from, Point to);
  void key(device::Key k, std::uint32_t ch = 0, std::uint32_t mods = 0);
  struct Stroke {
    device::Key key;
    std::uint32_t ch = 0;
    std::uint32_t mods = 0;
  };
  // Keys typed one after another, also while the program reads them in a
  // loop of its own.
  void keys(std::initializer_list<Stroke> strokes);
  using Action = std::function<void(device::HeadlessDevice&)>;
  void feed(std::vector<Action> actions);
  // Lets time pass so that the next press is no double click.
  void pause() { dev().advance(1000); }

  HWND frame = 0;
  HWND client = 0;
};

}  // namespace tavro::frametest
