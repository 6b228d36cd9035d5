// A window's text asked for (WM_QUERYWINDOWPARAMS): an ordinary window
// answers with what it stored; the face answers with the second, read from
// the clock at the moment of asking, while the text it stored, the name a
// screen reader is told of, stays the minute's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/accessible.h"
#include "scenario/scenario.h"

namespace tavro {
namespace {

using scenario::Desk;

// The answer to WPM_TEXT with a buffer of `cch`, and to WPM_CCHTEXT.
struct Answer {
  bool answered = false;
  std::string text;
  USHORT cchText = 0;
  USHORT cchLength = 0;
};
Answer Ask(Desk& d, HWND hwnd, USHORT cch = 128) {
  Answer a;
  char buffer[128] = "unchanged";
  WNDPARAMS wp{WPM_TEXT, cch, buffer};
  a.answered = SHORT1FROMMR(d.send(hwnd, WM_QUERYWINDOWPARAMS, &wp)) != 0;
  a.text = buffer;
  a.cchText = wp.cchText;
  WNDPARAMS length{WPM_CCHTEXT, 0, nullptr};
  d.send(hwnd, WM_QUERYWINDOWPARAMS, &length);
  a.cchLength = length.cchText;
  return a;
}

std::string Stored(HWND hwnd) { return win::DescribeAccessible({hwnd}).text; }

TEST(FaceText, AnOrdinaryWindowAnswersWithItsStoredTextCutToTheBuffer) {
  auto r = scenario::RunTavro({}, {[](Desk& d) {
    Answer whole = Ask(d, d.frame());
    EXPECT_TRUE(whole.answered);
    EXPECT_EQ(whole.text, "Tavro");
    EXPECT_EQ(whole.cchText, 5);
    EXPECT_EQ(whole.cchLength, 5);
    Answer cut = Ask(d, d.frame(), 4);  // three characters and the zero
    EXPECT_EQ(cut.text, "Tav");
    EXPECT_EQ(cut.cchText, 3);
    // The API asks the same way.
    char title[4];
    EXPECT_EQ(WinQueryWindowText(d.frame(), sizeof title, title), 3);
    EXPECT_STREQ(title, "Tav");
    EXPECT_EQ(WinQueryWindowTextLength(d.frame()), 5);
  }});
  EXPECT_EQ(r.stepsRun, 1);
}

// The clock moves on between steps too (the harness lets the ticks run), so
// what the face should say is the template with the second read at the
// moment of asking.
TEST(FaceText, TheFaceAnswersWithTheSecondWhileItsNameStaysTheMinutes) {
  constexpr USHORT T = DM_TIME, D = DM_DATE, A = DM_ANALOG, G = DM_DIGITAL;
  struct Case {
    USHORT mode;
    const char *name, *asked, *nameNext, *askedNext;  // %02d: the second
  } cases[] = {
      {A | T | D, "10:08 AM, Friday 17 May 2024", "10:08:%02d AM, Friday 17 May 2024", "10:09 AM, Friday 17 May 2024",
       "10:09:%02d AM, Friday 17 May 2024"},
      {G | T, "10:08 AM", "10:08:%02d AM", "10:09 AM", "10:09:%02d AM"},
      {G | D, "Friday 17 May 2024", "Friday 17 May 2024", "Friday 17 May 2024", "Friday 17 May 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto check = [](const char* name, const char* format, int atLeast) {
      return [=](Desk& d) {
        DATETIME dt;
        DosGetDateTime(&dt);
        EXPECT_GE(dt.seconds, atLeast);
        char asked[64];
        std::snprintf(asked, sizeof asked, format, dt.seconds);
        EXPECT_EQ(Stored(d.client()), name);
        Answer a = Ask(d, d.client());
        EXPECT_TRUE(a.answered);
        EXPECT_EQ(a.text, asked);
        EXPECT_EQ(a.cchText, std::strlen(asked));
        EXPECT_EQ(a.cchLength, std::strlen(asked));
        char text[128];
        EXPECT_EQ(WinQueryWindowText(d.client(), sizeof text, text), static_cast<SHORT>(std::strlen(asked)));
        EXPECT_STREQ(text, asked);
      };
    };
    auto r = scenario::RunTavro(
        {.time = "2024-05-17T10:08:30",
         .preferences = scenario::Bytes(scenario::SavedRecord(c.mode, {0, 384, 341, 384, 128, 0, 0}))},
        {
            check(c.name, c.asked, 30),
            [](Desk& d) { d.advance(5000); },
            check(c.name, c.asked, 35),
            [](Desk& d) { d.advance(25000); },
            check(c.nameNext, c.askedNext, 0),
            // A small buffer is cut, and cut whole.
            [](Desk& d) {
              Answer a = Ask(d, d.client(), 4);
              EXPECT_EQ(a.cchText, 3);
              EXPECT_EQ(a.text.size(), 3u);
            },
        });
    EXPECT_EQ(r.stepsRun, 6);
  }
}

}  // namespace
}  // namespace tavro
