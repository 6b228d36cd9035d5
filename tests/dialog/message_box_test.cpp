// WinMessageBox on the headless device: the buttons each style gives and
// what Enter, Esc, Tab, the mnemonics and a click answer; the text broken
// into lines of a readable width; the icon styles; placement over the
// owner; moving the box only when it is moveable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog/dialog_fixture.h"
#include "platform/device/headless.h"
#include "platform/win/desktop.h"

namespace tavro::dialogtest {
namespace {

using device::Key;

// The tests open a box through show, whose steps run while the box is up and end it with a key or
// a click. WinMessageBox does not return before that, so a step finds the box as the active window
// and reaches its buttons, text and icon by child id. Whatever a test wants to know about the box
// is copied into locals within a step, because the window is gone by the time the answer arrives.
// Rectangles are compared in desktop coordinates, which lets a child be held against its box and a
// click be aimed at a button.
bool Inside(const Rect& outer, const Rect& inner) { return outer.intersect(inner) == inner; }

// WinMessageBox gives out no window handle, so the box is taken to be whatever window is active.
// That holds inside a script step; outside one, this finds some other window or none.
HWND Box() { return WinQueryActiveWindow(HWND_DESKTOP, FALSE); }

// Meant for short texts such as button labels: anything past 127 characters is cut off. The buffer
// starts zeroed, so a window without text gives an empty string.
std::string TextOf(HWND hwnd) {
  char text[128] = {};
  WinQueryWindowText(hwnd, sizeof text, text);
  return text;
}

Rect DesktopRect(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  // A window's position is relative to its parent, so the parent's origin is added. A button at
  // 10, 10 in a box at 300, 200 comes out at 310, 210.
  Point o = win::DesktopOrigin(WinQueryWindow(hwnd, QW_PARENT, FALSE));
  return Rect::fromOriginSize(o.x + swp.x, o.y + swp.y, swp.cx, swp.cy);
}

// The box's push buttons, left to right, as "text=id".
std::vector<std::string> Buttons(HWND box) {
  // The left edge stands first in the pair, so sorting orders the buttons by where they are on the
  // screen and not by id. Cancel has id 2 but is expected after Yes and No, with ids 3 and 4. Ids
  // the box does not have give no window and are left out.
  std::vector<std::pair<int, std::string>> found;
  for (USHORT id : {MBID_OK, MBID_CANCEL, MBID_YES, MBID_NO})
    if (HWND b = WinWindowFromID(box, id)) found.push_back({DesktopRect(b).xLeft, TextOf(b) + "=" + std::to_string(id)});
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

class MessageBoxes : public DialogTest {
 protected:
  // Runs a box with the script, the owner a plain frame-less window.
  USHORT show(USHORT style, std::vector<std::function<void()>> steps, const char* text = "Is it time?",
              HWND owner = HWND_DESKTOP) {
    // The steps have to be queued first, because the call below does not return until one of them
    // has ended the box.
    script(std::move(steps));
    return WinMessageBox(HWND_DESKTOP, owner, text, "Question", 77, style);
  }
  void press(Key k, std::uint32_t ch = 0, std::uint32_t mods = 0) { dev().typeKey(k, ch, mods); }
};

TEST_F(MessageBoxes, EachStyleGivesItsButtonsAndEachKeyItsAnswer) {
  struct Case {
    USHORT style;
    std::vector<std::string> buttons;
    Key key;
    char ch;
    USHORT answer;
  };
  // The tilde marks the mnemonic and is part of the button's text, so these lists also check which
  // letters answer.
  const std::vector<std::string> kOk = {"OK=1"}, kOkCancel = {"OK=1", "Cancel=2"},
                                 kYesNo = {"~Yes=3", "~No=4"}, kYesNoCancel = {"~Yes=3", "~No=4", "Cancel=2"};
  // Esc answers Cancel where there is such a button; otherwise it gives OK in a box with OK alone
  // and No in a Yes/No box. Enter presses the default button, so MB_OKCANCEL answers OK, and
  // Cancel with MB_DEFBUTTON2. Letters work in either case.
  const Case cases[] = {
      {MB_OK, kOk, Key::Enter, 0, MBID_OK},
      {MB_OK, kOk, Key::Escape, 0, MBID_OK},
      {MB_OKCANCEL, kOkCancel, Key::Enter, 0, MBID_OK},
      {MB_OKCANCEL, kOkCancel, Key::Escape, 0, MBID_CANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, kOkCancel, Key::Enter, 0, MBID_CANCEL},
      {MB_YESNO, kYesNo, Key::Enter, 0, MBID_YES},
      {MB_YESNO, kYesNo, Key::Escape, 0, MBID_NO},
      {MB_YESNO | MB_DEFBUTTON2, kYesNo, Key::Enter, 0, MBID_NO},
      {MB_YESNO, kYesNo, Key::Character, 'n', MBID_NO},
      {MB_YESNO | MB_DEFBUTTON2, kYesNo, Key::Character, 'Y', MBID_YES},
      {MB_YESNOCANCEL, kYesNoCancel, Key::Escape, 0, MBID_CANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, kYesNoCancel, Key::Enter, 0, MBID_CANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, kYesNoCancel, Key::Character, 'y', MBID_YES},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    USHORT answer = show(c.style, {[&] {
                           // The buttons are read before the key is pressed, since the key ends
                           // the box and its windows with it.
                           seen = Buttons(Box());
                           press(c.key, static_cast<unsigned char>(c.ch));
                         }});
    EXPECT_EQ(seen, c.buttons) << "style " << c.style;
    EXPECT_EQ(answer, c.answer) << "style " << c.style << " key " << static_cast<int>(c.key) << " " << c.ch;
  }
}

TEST_F(MessageBoxes, TabAndTheArrowsMoveAmongTheButtonsAndEnterPressesTheFocusedOne) {
  struct Case {
    USHORT style;
    std::vector<Key> keys;
    USHORT answer;
  };
  // The focus starts on the default button. In a Yes/No/Cancel box that is Yes, so one Tab reaches
  // No, two reach Cancel and three are back on Yes. In the last case it starts on Cancel, and Left
  // leads to OK.
  const Case cases[] = {
      {MB_YESNOCANCEL, {Key::Tab}, MBID_NO},
      {MB_YESNOCANCEL, {Key::Tab, Key::Tab}, MBID_CANCEL},
      {MB_YESNOCANCEL, {Key::Tab, Key::Tab, Key::Tab}, MBID_YES},  // round again
      {MB_YESNO, {Key::Right}, MBID_NO},
      {MB_OKCANCEL | MB_DEFBUTTON2, {Key::Left}, MBID_OK},
  };
  for (const Case& c : cases) {
    USHORT answer = show(c.style, {[&] {
                           for (Key k : c.keys) press(k);
                           press(Key::Enter);
                         }});
    EXPECT_EQ(answer, c.answer) << "style " << c.style << ", " << c.keys.size() << " keys";
  }
}

TEST_F(MessageBoxes, AClickOnAButtonAnswersWithIt) {
  USHORT answer = show(MB_YESNOCANCEL, {[&] {
                         // The device takes clicks in desktop coordinates, so the button's
                         // rectangle is converted first and its middle is hit, well away from the
                         // edges.
                         Rect no = DesktopRect(WinWindowFromID(Box(), MBID_NO));
                         dev().click(1, {no.xLeft + no.width() / 2, no.yBottom + no.height() / 2});
                       }});
  EXPECT_EQ(answer, MBID_NO);
}

TEST_F(MessageBoxes, ALongTextIsBrokenIntoLinesOfAReadableWidthAndAShortOneStaysOnOne) {
  const std::string kLong =
      "The clock of this computer is set automatically from the network. To set it by hand, automatic "
      "setting has to be turned off first; it can be turned on again in the system's settings.";
  struct Seen {
    Rect box, text;
    int lineHeight = 0;
  };
  // Runs one box for each text and returns its measurements, so the long and the short text are
  // measured in exactly the same way.
  auto measure = [&](const std::string& text) {
    Seen s;
    show(MB_OK | MB_ICONQUESTION, {[&] {
           HWND box = Box();
           s.box = DesktopRect(box);
           s.text = DesktopRect(WinWindowFromID(box, 0xFFFE));
           // The line height is measured in the box's own presentation space. The M and the g
           // reach above and below the baseline, and the rectangle is made huge so that it does
           // not limit the result.
           HPS hps = WinGetPS(box);
           RECTL extent{0, 0, 0x7FFF, 0x7FFF};
           WinDrawText(hps, 2, const_cast<PCH>("Mg"), &extent, 0, 0, DT_QUERYEXTENT);
           s.lineHeight = static_cast<int>(extent.yTop - extent.yBottom);
           WinReleasePS(hps);
           press(Key::Enter);
         }},
         text.c_str());
    return s;
  };
  Seen longText = measure(kLong), shortText = measure("Done.");
  ASSERT_GT(longText.lineHeight, 0);
  // The text's height is a number of whole lines, so the quotient is the line count: at least 3
  // for the long text. The short one has to be exactly one line high.
  EXPECT_GE(longText.text.height() / longText.lineHeight, 3) << "broken into lines";
  EXPECT_EQ(shortText.text.height(), shortText.lineHeight) << "one line";
  // Two thirds of the 1024 pels of the screen is 682, so a box that put the long text on one or
  // two very long lines would fail.
  EXPECT_LT(longText.box.width(), 1024 * 2 / 3) << "not as wide as the screen";
  EXPECT_TRUE(Inside(longText.box, longText.text)) << "the text lies inside the box";
  EXPECT_LT(shortText.box.width(), longText.box.width());
}

TEST_F(MessageBoxes, TheIconStylesShowTheirIconAndNoStyleShowsNone) {
  struct Case {
    USHORT style;
    std::uint32_t shapeColor;  // a pel of the icon's shape, left of its mark
  };
  const Case cases[] = {
      {MB_ICONQUESTION, 0x000080},
      {MB_ICONEXCLAMATION, 0xFFFF00},
      {MB_ICONASTERISK, 0x008080},
      {MB_ICONHAND, 0xFF0000},
  };
  for (const Case& c : cases) {
    std::uint32_t seen = 0;
    Rect icon;
    show(MB_OK | c.style, {[&] {
           HWND iconStatic = WinWindowFromID(Box(), 0xFFFD);
           ASSERT_NE(iconStatic, 0u);
           // The pel is sampled relative to this rectangle: 8 from the left and, with a height of
           // 32, 16 - 6 = 10 above the bottom, since y grows upwards.
           icon = DesktopRect(iconStatic);
           // Paints happen before the next wait; the step runs after them.
           seen = dev().desktopPel({icon.xLeft + 8, icon.yBottom + icon.height() / 2 - 6});
           press(Key::Enter);
         }});
    EXPECT_EQ(icon.width(), 32) << c.style;
    EXPECT_EQ(seen, c.shapeColor) << "style " << c.style;
  }
  // It starts as 1, so the 0 expected below proves that the step ran and found no icon window.
  HWND iconStatic = 1;
  show(MB_OK, {[&] {
         iconStatic = WinWindowFromID(Box(), 0xFFFD);
         press(Key::Enter);
       }});
  EXPECT_EQ(iconStatic, 0u);
}

TEST_F(MessageBoxes, TheBoxIsCentredOverItsOwnerKeptOnTheScreenAndTheOwnerWaits) {
  struct Case {
    Rect owner;  // desktop rectangle
    bool centred;
  };
  // The last owner is 124 by 60 pels in the bottom right corner. A box wider or higher than that,
  // centred over it, would leave the screen, so the centre is not checked there.
  const Case cases[] = {
      {{100, 300, 500, 600}, true},
      {{600, 100, 1000, 700}, true},
      {{900, 0, 1024, 60}, false},  // at the corner: the box stays on the screen
  };
  for (const Case& c : cases) {
    HWND owner = logger(HWND_DESKTOP, c.owner.xLeft, c.owner.yBottom, c.owner.width(), c.owner.height());
    Rect box;
    // It starts as true, the wrong answer, so the check below also fails if the step never ran.
    bool ownerEnabled = true;
    show(MB_OKCANCEL, {[&] {
           box = DesktopRect(Box());
           ownerEnabled = WinIsWindowEnabled(owner);
           press(Key::Escape);
         }},
         "Over the owner", owner);
    EXPECT_FALSE(ownerEnabled) << "the owner takes no input while the box is up";
    EXPECT_TRUE(WinIsWindowEnabled(owner)) << "and takes it again afterwards";
    EXPECT_TRUE(Inside({0, 0, 1024, 768}, box));
    if (c.centred) {
      // The sums of opposite edges are twice the centres, which avoids halving odd numbers. A
      // difference of 1 allows the half pel that is left when one size is odd and the other even.
      EXPECT_LE(std::abs((box.xLeft + box.xRight) - (c.owner.xLeft + c.owner.xRight)), 1);
      EXPECT_LE(std::abs((box.yBottom + box.yTop) - (c.owner.yBottom + c.owner.yTop)), 1);
    }
    // Each case makes an owner of its own, so this one is removed before the next box is shown.
    WinDestroyWindow(owner);
  }
}

TEST_F(MessageBoxes, OnlyAMoveableBoxHasASystemMenuAndFollowsItsTitleBar) {
  for (USHORT style : {USHORT(MB_OK), USHORT(MB_OK | MB_MOVEABLE)}) {
    bool moveable = style & MB_MOVEABLE;
    Rect before, after;
    bool sysMenu = false;
    show(style, {[&] {
                   HWND box = Box();
                   // The rectangle is taken before the drag. The second step reads it again, by
                   // which time the pointer messages have been handled.
                   before = DesktopRect(box);
                   sysMenu = WinWindowFromID(box, FID_SYSMENU) != 0;
                   Rect title = DesktopRect(WinWindowFromID(box, FID_TITLEBAR));
                   Point grab{title.xLeft + title.width() / 2, title.yBottom + title.height() / 2};
                   dev().pressButton(1, grab);
                   // The pointer goes 40 to the left and 30 down. A moveable box has to follow by
                   // exactly that much, and the other has to stay where it was although it gets
                   // the same drag.
                   dev().movePointer({grab.x - 40, grab.y - 30});
                   dev().releaseButton(1, {grab.x - 40, grab.y - 30});
                 },
                 [&] {
                   after = DesktopRect(Box());
                   press(Key::Enter);
                 }});
    EXPECT_EQ(sysMenu, moveable) << style;
    if (moveable)
      EXPECT_EQ(after, before.offset(-40, -30));
    else
      EXPECT_EQ(after, before);
  }
}

TEST_F(MessageBoxes, AnUnknownButtonStyleIsAnErrorAndMakesNoWindow) {
  int windows = liveWindows();
  // No script is needed, because the call fails before a box is up and so there is no loop to end.
  // Equal window counts show that nothing was left behind.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "?", "?", 0, 0x000E), MBID_ERROR);
  EXPECT_EQ(liveWindows(), windows);
}

}  // namespace
}  // namespace tavro::dialogtest
