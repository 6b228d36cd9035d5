// The scroll bar as its owner hears it: WM_VSCROLL requests from the arrows
// and the shaft, their repeat while held (on the headless device's virtual
// clock), SB_ENDSCROLL on release, the slider dragged, the keys.
#include "controls/control_fixture.h"
#include "platform/win/controls/scroll_bar.h"

namespace tavro::controltest {
namespace {

using device::Key;
using win::controls::kScrollFirstRepeatMs;
using win::controls::kScrollRepeatMs;

// Presses, drags and types at a live vertical scroll bar and checks what its owner is told and
// what the bar answers when queried. Each test takes a bar from bar(), which leaves the log empty,
// acts through the headless device, then lets messages through with drain() or virtual time pass
// with runFor(). codes() empties the log as it reads, so each call answers only for what came
// since the last clearing.
class ScrollBars : public ControlTest {
 protected:
  // 16 pels wide: each arrow is 16 pels long; the tall bar's slider, 16
  // pels too, sits in the middle of its 88-pel shaft at position 2 of 1..3.
  HWND bar(int cy) {
    HWND h = control(WC_SCROLLBAR, "", SBS_VERT, 200, 20, 16, cy, 202);
    WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(2), MPFROM2SHORT(1, 3));
    drain();
    log().clear();
    return h;
  }
  std::vector<USHORT> codes() {
    std::vector<USHORT> out;
    for (const auto& s : told({WM_VSCROLL})) {
      EXPECT_EQ(s.mp1, 202u);
      EXPECT_TRUE(s.sent);
      // mp2 holds the position in its low word and the request in its high word; only the request
      // is kept here.
      out.push_back(static_cast<USHORT>(s.mp2 >> 16));
    }
    log().clear();
    return out;
  }
  using Codes = std::vector<USHORT>;
};

TEST_F(ScrollBars, ArrowsAndShaftAskAtOnceRepeatWhileHeldAndEndOnRelease) {
  struct Case {
    const char* what;
    int cy;
    Point press;
    USHORT code;
  };
  // Offsets count up from the lower-left corner. In the 120-pel bar the shaft runs from 16 to 104
  // and the slider from 52 to 68, so 90 lies above it and 25 below; in the 44-pel bar the upper
  // arrow starts at 28.
  const Case cases[] = {
      {"up arrow", 44, {8, 40}, SB_LINEUP},
      {"down arrow", 44, {8, 3}, SB_LINEDOWN},
      {"shaft above the slider", 120, {8, 90}, SB_PAGEUP},
      {"shaft below the slider", 120, {8, 25}, SB_PAGEDOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = bar(c.cy);
    dev().pressButton(1, at(h, c.press.x, c.press.y));
    drain();
    EXPECT_EQ(codes(), Codes{c.code});
    runFor(kScrollFirstRepeatMs - 1);
    EXPECT_EQ(codes(), Codes{}) << "no repeat before the first delay";
    // The missing millisecond brings the first repeat and three more periods bring three more,
    // hence four codes.
    runFor(1 + 3 * kScrollRepeatMs);
    EXPECT_EQ(codes(), (Codes{c.code, c.code, c.code, c.code}));
    dev().releaseButton(1, at(h, c.press.x, c.press.y));
    drain();
    EXPECT_EQ(codes(), Codes{SB_ENDSCROLL});
    EXPECT_EQ(LONGFROMMR(WinSendMsg(h, SBM_QUERYPOS, MPVOID, MPVOID)), 2) << "the owner moves the slider, not the bar";
    runFor(5 * kScrollRepeatMs);
    EXPECT_EQ(codes(), Codes{}) << "nothing after the release";
    WinDestroyWindow(h);
  }
}

TEST_F(ScrollBars, TheRepeatPausesWhileThePointerIsOffTheArrow) {
  HWND h = bar(44);
  dev().pressButton(1, at(h, 8, 40));
  drain();
  EXPECT_EQ(codes(), Codes{SB_LINEUP});
  dev().movePointer(at(h, 60, 40));
  runFor(kScrollFirstRepeatMs + 2 * kScrollRepeatMs);
  EXPECT_EQ(codes(), Codes{});
  // Height 38 is still on the arrow, so one period brings one request.
  dev().movePointer(at(h, 8, 38));
  runFor(kScrollRepeatMs);
  EXPECT_EQ(codes(), Codes{SB_LINEUP});
  dev().releaseButton(1, at(h, 60, 40));
  drain();
  EXPECT_EQ(codes(), Codes{SB_ENDSCROLL}) << "the end comes wherever the button goes up";
}

TEST_F(ScrollBars, DraggingTheSliderTracksAndSetsItsPosition) {
  HWND h = bar(120);
  dev().pressButton(1, at(h, 8, 60));
  drain();
  EXPECT_EQ(codes(), Codes{});
  // The press at 60 took the slider by its middle. Moving 40 pels up exceeds the 36 pels of travel
  // left, so the position stops at 1.
  dev().movePointer(at(h, 8, 100));  // to the top of the shaft
  drain();
  auto tracked = told({WM_VSCROLL});
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0].mp2, MAKEULONG(1, SB_SLIDERTRACK));
  log().clear();
  dev().releaseButton(1, at(h, 8, 100));
  drain();
  // The end reports 2, the position bar() set, although the slider was dropped at 1.
  EXPECT_TRUE(Matches(told({WM_VSCROLL}), {{WM_VSCROLL, kSent | kParams, 202, MAKEULONG(1, SB_SLIDERPOSITION)},
                                           {WM_VSCROLL, kSent | kParams, 202, MAKEULONG(2, SB_ENDSCROLL)}}));
}

TEST_F(ScrollBars, UpAndDownStepAFocusedBarAndOtherKeysGoToTheOwner) {
  HWND h = bar(44);
  WinSetFocus(HWND_DESKTOP, h);
  drain();
  log().clear();
  dev().typeKey(Key::Up);
  dev().typeKey(Key::Down);
  drain();
  EXPECT_EQ(codes(), (Codes{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL}));
  dev().typeKey(Key::Character, '5');
  drain();
  // codes() has just emptied the log, so these two are the character key's press and release.
  EXPECT_EQ(told({WM_CHAR}).size(), 2u);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(h, WM_QUERYDLGCODE, MPVOID, MPVOID)), DLGC_SCROLLBAR);
}

TEST_F(ScrollBars, SetScrollBarKeepsThePositionInsideTheRange) {
  HWND h = bar(44);
  struct Case {
    SHORT pos, first, last;
    LONG pos2, range;
  };
  const Case cases[] = {
      {2, 1, 3, 2, MAKELONG(1, 3)},
      {9, 1, 3, 3, MAKELONG(1, 3)},
      {-4, 1, 3, 1, MAKELONG(1, 3)},
      {5, 10, 0, 5, MAKELONG(0, 10)},  // a reversed range is put the right way round
  };
  // Every case sets both position and range, so one bar serves them all.
  for (const Case& c : cases) {
    WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(c.pos), MPFROM2SHORT(c.first, c.last));
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(h, SBM_QUERYPOS, MPVOID, MPVOID))), c.pos2);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(h, SBM_QUERYRANGE, MPVOID, MPVOID)), c.range);
  }
}

}  // namespace
}  // namespace tavro::controltest
