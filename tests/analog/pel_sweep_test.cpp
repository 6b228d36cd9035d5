// Every redraw a tick makes leaves the client as a full paint of the same
// time leaves it, pel for pel: swept over client sizes, tick-mark settings
// and the date window, through every minute hand position and the changes
// that come within a minute (the hour, the date).
#include "face_fixture.h"

namespace facetest {
namespace {

struct Setting {
  USHORT usMajor;
  USHORT usMinor;
  bool fDate;
};

constexpr Setting kSettings[] = {
    {TICKS_ALWAYS, TICKS_ALWAYS, true},  {TICKS_ALWAYS, TICKS_ALWAYS, false}, {TICKS_NEVER, TICKS_ALWAYS, true},
    {TICKS_ALWAYS, TICKS_NEVER, true},   {TICKS_NEVER, TICKS_NEVER, false},   {TICKS_NOTICONIC, TICKS_NOTICONIC, true},
};

// Squares (the face fills them), odd sizes and both kinds of oblong (the
// date window outside the face).
// 292 by 252 is the client of a 300 by 300 window; faces of 244 and 252
// pels are where the minute's wipe once reached the minor marks.
constexpr int kSizes[][2] = {{292, 252}, {244, 244}, {200, 200}, {341, 341}, {157, 389}, {480, 270}};

// Minutes whose hands meet the marks or the disc's edge: the hand at 3 and
// 9 o'clock, the minute hand's shadow tip beyond the centre disc (16 to 29,
// onto a major block at 20 and 25), the hour hand's steps.
constexpr int kMinutes[] = {15, 20, 29, 45};

class PelSweep : public FaceTest {
 protected:
  void Use(const Setting& s) {
    prefs.usMajorTickPref = s.usMajor;
    prefs.usMinorTickPref = s.usMinor;
    if (s.fDate)
      prefs.usDispMode |= DM_DATE;
    else
      prefs.usDispMode &= ~DM_DATE;
  }
  void TickTo(int h, int m, int s, int day = 15) {
    SetClock(h, m, s, day);
    Tick();
  }
  // A full paint at 10:59:59, the last tick's time the same.
  void PaintBeforeEleven() {
    SetClock(10, 59, 59);
    SetLast(10, 59, 59);
    Paint();
  }
  // Each minute of 11 o'clock, as its tick redraws it; false at the first
  // that differs from a full paint.
  bool EveryMinuteOfElevenEqualsAFullPaint() {
    for (int m = 0; m < 60; m++) {
      TickTo(11, m, 0);
      ExpectSameAsFreshPaint("new minute");
      if (HasFailure()) return false;
    }
    return true;
  }
};

TEST_F(PelSweep, EveryMinuteRedrawEqualsAFullPaintInA300PelWindow) {
  SizeClient(292, 252);
  PaintBeforeEleven();
  EveryMinuteOfElevenEqualsAFullPaint();
}

TEST_F(PelSweep, EveryKindOfRedrawEqualsAFullPaintAtEverySizeAndSetting) {
  for (const auto& size : kSizes) {
    for (const Setting& setting : kSettings) {
      SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " major " << setting.usMajor << " minor "
                                      << setting.usMinor << (setting.fDate ? " date" : ""));
      Use(setting);
      SizeClient(size[0], size[1]);
      PaintBeforeEleven();
      TickTo(11, 0, 0);  // an hour's turn in the redraw, then an ordinary second
      TickTo(11, 0, 1);
      ExpectSameAsFreshPaint("ordinary second");
      for (int m : kMinutes) {
        TickTo(11, m, 2);
        ExpectSameAsFreshPaint("new minute");
      }
      TickTo(14, 59, 3);  // the clock set three hours on within the minute
      ExpectSameAsFreshPaint("hour changed, same minute");
      TickTo(14, 59, 4, 16);  // a day on within the minute
      ExpectSameAsFreshPaint("date changed, same minute");
      TickTo(11, 59, 5, 16);  // back again
      ExpectSameAsFreshPaint("hour back, same minute");
      if (HasFailure()) return;
    }
  }
}

TEST_F(PelSweep, TheMinimizedFaceEqualsAFullPaintAtEveryMinute) {
  for (const Setting& setting : kSettings) {
    SCOPED_TRACE(testing::Message() << "minimized, major " << setting.usMajor << " minor " << setting.usMinor);
    Use(setting);
    Minimize();
    ASSERT_NE(fMinimized, 0);
    PaintBeforeEleven();
    if (!EveryMinuteOfElevenEqualsAFullPaint()) return;
    TickTo(15, 59, 1);
    ExpectSameAsFreshPaint("hour changed, same minute");
    Restore();
  }
}

}  // namespace
}  // namespace facetest
