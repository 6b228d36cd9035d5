// Writes PNGs of the digital readout in every mode, for judging by eye:
//   digital_pictures [directory]      (default: the current directory)
#include <cstdio>
#include <cstring>
#include <string>

#include "readout_fixture.h"

// A single window serves all the shots. Colours, separators and AM/PM texts are set once. Size,
// mode, flags and clock are set again in each pass before the paint that is saved. A picture that
// cannot be written is reported and counted and the rest still go ahead; the exit status is then
// 1.
int main(int argc, char* argv[]) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  constexpr USHORT kTime = DM_DIGITAL | DM_TIME;
  constexpr USHORT kDate = DM_DIGITAL | DM_DATE;
  constexpr USHORT kBoth = DM_DIGITAL | DM_TIME | DM_DATE;
  // Hours are on the 24-hour clock, so 22 tries the afternoon in both forms, and 9:05:07 tries
  // one-digit fields. fMinimized is just a flag: the small size has to be given in cx and cy as
  // well.
  struct Shot {
    const char* name;
    int cx, cy;
    USHORT usDispMode, f12Hour, fMinimized;
    int hours, minutes, seconds;
  } shots[] = {
      {"time-12h", 330, 120, kTime, 1, 0, 22, 15, 41},
      {"time-24h", 330, 120, kTime, 0, 0, 22, 15, 41},
      {"date", 330, 120, kDate, 1, 0, 22, 15, 41},
      {"both-12h", 330, 120, kBoth, 1, 0, 9, 5, 7},
      {"both-24h", 330, 120, kBoth, 0, 0, 9, 5, 7},
      {"both-12h-large", 800, 450, kBoth, 1, 0, 22, 15, 41},
      {"both-12h-wide", 700, 120, kBoth, 1, 0, 22, 15, 41},
      {"both-12h-tall", 200, 400, kBoth, 1, 0, 22, 15, 41},
      {"minimized-time-12h", 64, 64, kBoth, 1, 1, 9, 5, 7},
      {"minimized-time-24h", 64, 64, kTime, 0, 1, 21, 5, 7},
      {"minimized-date", 64, 64, kDate, 1, 1, 9, 5, 7},
  };

  digitaltest::DigitalWindow window(330, 120);
  prefs.clrBackground = CLR_DARKCYAN;
  prefs.clrMinuteHand = CLR_DARKPINK;
  std::strcpy(szTimeSep, ":");
  std::strcpy(szDateSep, "/");
  std::strcpy(szAm, "AM");
  std::strcpy(szPm, "PM");
  int failures = 0;
  for (const Shot& s : shots) {
    window.resize(s.cx, s.cy);
    prefs.usDispMode = s.usDispMode;
    f12Hour = s.f12Hour;
    fMinimized = s.fMinimized;
    digitaltest::SetClock(s.hours, s.minutes, s.seconds);
    window.paint();
    std::string path = dir + "/digital-" + s.name + ".png";
    if (!window.writePng(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
