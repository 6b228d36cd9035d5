// What the control tests share: a plain top-level window at a known place
// on the headless desktop, owning and parenting the controls under test and
// logging what they tell it; controls are made in template order (each one
// below the ones before it).
#pragma once

#include "win/win_fixture.h"

namespace tavro::controltest {

using wintest::Expect;
using wintest::kOptional;
using wintest::kParams;
using wintest::kPosted;
using wintest::kSent;
using wintest::Matches;

class ControlTest : public wintest::WinTest {
 protected:
  static constexpr Point kOrigin{100, 100};  // the owner's place on the desktop

  void SetUp() override {
    WinTest::SetUp();
    owner = logger(HWND_DESKTOP, kOrigin.x, kOrigin.y, 320, 240);
    ASSERT_NE(owner, 0u);
    drain();
    log().clear();
  }

  HWND control(PCSZ cls, PCSZ text, ULONG style, int x, int y, int cx, int cy, USHORT id) {
    HWND hwnd = WinCreateWindow(owner, cls, text, style | WS_VISIBLE, static_cast<SHORT>(x), static_cast<SHORT>(y),
                                static_cast<SHORT>(cx), static_cast<SHORT>(cy), owner, HWND_BOTTOM, id, nullptr,
                                nullptr);
    EXPECT_NE(hwnd, 0u);
    return hwnd;
  }
  // A desktop point `dx`, `dy` pels from a control's lower-left corner.
  Point at(HWND hwnd, int dx, int dy) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return {kOrigin.x + swp.x + dx, kOrigin.y + swp.y + dy};
  }
  // What the owner was told: its messages of the given kinds.
  std::vector<wintest::Seen> told(std::initializer_list<USHORT> msgs) {
    std::vector<wintest::Seen> out;
    for (const auto& s : log().of(owner))
      for (USHORT m : msgs)
        if (s.msg == m) out.push_back(s);
    return out;
  }
  std::uint32_t pel(HWND hwnd, int dx, int dy) {
    Point p = at(hwnd, dx, dy);
    return dev().desktopPel(p);
  }

  HWND owner = 0;
};

}  // namespace tavro::controltest
