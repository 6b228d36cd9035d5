// The digital readout on the headless device: where the time, the
// indicator and the date go and how large, what a paint draws, and that a
// tick redraws exactly the parts whose text changed. Every check reads the
// drawn pels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "readout_fixture.h"

// Rectangles compare and print in assertions (found by lookup from the
// global namespace, where RECTL lives).
inline bool operator==(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}
inline std::ostream& operator<<(std::ostream& os, const RECTL& r) {
  return os << "(" << r.xLeft << "," << r.yBottom << " - " << r.xRight << "," << r.yTop << ")";
}

namespace {

using digitaltest::DigitalWindow;
using digitaltest::Image;
using digitaltest::SetClock;

constexpr LONG kBackground = CLR_DARKCYAN;
constexpr LONG kText = CLR_DARKPINK;
constexpr LONG kMarker = CLR_YELLOW;  // never drawn by the readout

constexpr RECTL kNone = {0, 0, 0, 0};
bool IsNone(const RECTL& rcl) { return rcl.xRight <= rcl.xLeft || rcl.yTop <= rcl.yBottom; }
bool Contains(const RECTL& rcl, int x, int y) {
  return x >= rcl.xLeft && x < rcl.xRight && y >= rcl.yBottom && y < rcl.yTop;
}

struct Clock {
  int hours, minutes, seconds;
  int day = 7, month = 3, year = 2024;
};

class Readout : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<DigitalWindow>(330, 120);
    prefs.clrBackground = kBackground;
    prefs.clrMinuteHand = kText;
    prefs.usDispMode = DM_DIGITAL | DM_TIME | DM_DATE;
    fMinimized = 0;
    f12Hour = 1;
    fLeadingZero = 0;
    iDateOrder = 0;
    std::strcpy(szTimeSep, ":");
    std::strcpy(szDateSep, "/");
    std::strcpy(szAm, "AM");
    std::strcpy(szPm, "PM");
    background_ = window_->rgb(kBackground);
    marker_ = window_->rgb(kMarker);
  }
  void TearDown() override {
    fMinimized = 0;
    window_.reset();
  }

  void At(const Clock& c) { ASSERT_TRUE(SetClock(c.hours, c.minutes, c.seconds, c.day, c.month, c.year)); }

  bool IsInk(std::uint32_t pel) const { return pel != background_ && pel != marker_; }

  // The bounding box of the text pels within a rectangle; kNone if none.
  RECTL InkBox(const Image& image, const RECTL& within) const {
    RECTL box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = std::max<LONG>(within.yBottom, 0); y < std::min<LONG>(within.yTop, image.cy); y++)
      for (int x = std::max<LONG>(within.xLeft, 0); x < std::min<LONG>(within.xRight, image.cx); x++)
        if (IsInk(image.at(x, y))) {
          box.xLeft = std::min<LONG>(box.xLeft, x), box.yBottom = std::min<LONG>(box.yBottom, y);
          box.xRight = std::max<LONG>(box.xRight, x + 1), box.yTop = std::max<LONG>(box.yTop, y + 1);
        }
    return box.xLeft == INT32_MAX ? kNone : box;
  }

  // The bounding box of the pels a pass changed over the marker colour.
  RECTL ChangedBox(const Image& image) const {
    RECTL box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < image.cy; y++)
      for (int x = 0; x < image.cx; x++)
        if (image.at(x, y) != marker_) {
          box.xLeft = std::min<LONG>(box.xLeft, x), box.yBottom = std::min<LONG>(box.yBottom, y);
          box.xRight = std::max<LONG>(box.xRight, x + 1), box.yTop = std::max<LONG>(box.yTop, y + 1);
        }
    return box.xLeft == INT32_MAX ? kNone : box;
  }

  long CountWhere(const Image& image, const RECTL& within, bool (*pred)(const Readout&, std::uint32_t)) const {
    long n = 0;
    for (int y = within.yBottom; y < within.yTop; y++)
      for (int x = within.xLeft; x < within.xRight; x++) n += pred(*this, image.at(x, y));
    return n;
  }
  long InkCount(const Image& image, const RECTL& within) const {
    return CountWhere(image, within, [](const Readout& r, std::uint32_t p) { return r.IsInk(p); });
  }
  long MarkerCount(const Image& image, const RECTL& within) const {
    return CountWhere(image, within, [](const Readout& r, std::uint32_t p) { return p == r.marker_; });
  }
  long NonBackgroundCount(const Image& image, const RECTL& within) const {
    return CountWhere(image, within, [](const Readout& r, std::uint32_t p) { return p != r.background_; });
  }
  static long Differences(const Image& a, const Image& b) {
    if (a.cx != b.cx || a.cy != b.cy) return -1;
    long n = 0;
    for (size_t i = 0; i < a.pels.size(); i++) n += a.pels[i] != b.pels[i];
    return n;
  }

  // One tick after a paint: paints at `from`, covers the client with the
  // marker colour and runs the pass at `to`. `marked` shows what the pass
  // drew (marker where it drew nothing); `merged` lays that over the
  // paint, which must equal a fresh paint at `to`.
  struct Tick {
    Image before, marked, merged, fresh;
  };
  Tick RunTick(const Clock& from, const Clock& to) {
    Tick t;
    At(from);
    window_->paint();
    t.before = window_->snap();
    window_->fill(kMarker);
    At(to);
    window_->tick();
    t.marked = window_->snap();
    t.merged = t.marked;
    for (size_t i = 0; i < t.merged.pels.size(); i++)
      if (t.merged.pels[i] == marker_) t.merged.pels[i] = t.before.pels[i];
    At(to);
    window_->paint();
    t.fresh = window_->snap();
    return t;
  }

  // The cells of the time, from its centred extent: cell i as the readout
  // lays it out (a one-unit gap before each; separators four units
  // narrower; the first W mod 8 cells one unit wider).
  static RECTL Cell(const RECTL& rclExtent, const char* pszTime, int iCell) {
    LONG cxText = rclExtent.xRight - rclExtent.xLeft, x = rclExtent.xLeft;
    RECTL rcl = kNone;
    for (int i = 0; i <= iCell; i++) {
      rcl.xLeft = x + 1;
      rcl.xRight = rcl.xLeft + cxText / 8 + (i < cxText % 8 ? 1 : 0) + (pszTime[i] == ':' ? -3 : 1);
      x = rcl.xRight;
    }
    rcl.yBottom = rclExtent.yBottom, rcl.yTop = rclExtent.yTop;
    return rcl;
  }

  std::unique_ptr<DigitalWindow> window_;
  std::uint32_t background_ = 0;
  std::uint32_t marker_ = 0;
};

// ---------------------------------------------------------------------------
// Bands and character boxes.

struct BandCase {
  const char* name;
  int cx, cy;
  USHORT usDispMode;
  USHORT f12Hour;
  USHORT fMinimized;
  RECTL rclTime;  // kNone: no time
  SIZEF sizfxTime;
  RECTL rclAmPm;  // kNone: no indicator
  RECTL rclDate;  // kNone: no date
  SIZEF sizfxDate;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

constexpr USHORT kTime = DM_DIGITAL | DM_TIME;
constexpr USHORT kDate = DM_DIGITAL | DM_DATE;
constexpr USHORT kBoth = DM_DIGITAL | DM_TIME | DM_DATE;
constexpr SIZEF kNoBox = {0, 0};

// At 22:15:41 on 7 March 2024.
const BandCase kBands[] = {
    // Time only, 12-hour: the time takes the left eight elevenths.
    {"Spec330x120Time12Hour", 330, 120, kTime, 1, 0, {0, 0, 240, 120}, {MAKEFIXED(40, 8000), MAKEFIXED(80, 0)},
     {240, 0, 330, 120}, kNone, kNoBox},
    {"Time24Hour", 330, 120, kTime, 0, 0, {0, 0, 330, 120}, {MAKEFIXED(55, 8000), MAKEFIXED(80, 0)}, kNone, kNone,
     kNoBox},
    // Both: the time in the upper half, the date in the lower.
    {"Both12Hour", 330, 120, kBoth, 1, 0, {0, 60, 240, 120}, {MAKEFIXED(40, 8000), MAKEFIXED(40, 0)},
     {240, 60, 330, 120}, {0, 0, 330, 60}, {MAKEFIXED(66, 0), MAKEFIXED(40, 0)}},
    {"BothOddSize24Hour", 331, 121, kBoth, 0, 0, {0, 60, 331, 121}, {MAKEFIXED(55, 8000), MAKEFIXED(40, 0)}, kNone,
     {0, 0, 331, 60}, {MAKEFIXED(66, 0), MAKEFIXED(40, 0)}},
    {"BothLarge12Hour", 600, 400, kBoth, 1, 0, {0, 200, 436, 400}, {MAKEFIXED(72, 8000), MAKEFIXED(133, 0)},
     {436, 200, 600, 400}, {0, 0, 600, 200}, {MAKEFIXED(120, 0), MAKEFIXED(133, 0)}},
    // Date only: the whole client.
    {"DateOnly", 330, 120, kDate, 1, 0, kNone, kNoBox, kNone, {0, 0, 330, 120}, {MAKEFIXED(66, 0), MAKEFIXED(80, 0)}},
    // Minimized: the indicator below the time; the date only without time.
    {"MinimizedTime12Hour", 48, 48, kTime, 1, 1, {0, 24, 48, 48}, {MAKEFIXED(16, 0), MAKEFIXED(33, 0)},
     {0, 0, 48, 24}, kNone, kNoBox},
    {"MinimizedTime24Hour", 48, 48, kTime, 0, 1, {0, 0, 48, 48}, {MAKEFIXED(16, 0), MAKEFIXED(67, 0)}, kNone, kNone,
     kNoBox},
    {"MinimizedBothShowsTheTime", 48, 48, kBoth, 1, 1, {0, 24, 48, 48}, {MAKEFIXED(16, 0), MAKEFIXED(33, 0)},
     {0, 0, 48, 24}, kNone, kNoBox},
    {"MinimizedOddIcon12Hour", 40, 31, kTime, 1, 1, {0, 15, 40, 31}, {MAKEFIXED(13, 0), MAKEFIXED(22, 0)},
     {0, 0, 40, 15}, kNone, kNoBox},
    {"MinimizedDateOnly", 48, 48, kDate, 0, 1, kNone, kNoBox, kNone, {0, 0, 48, 48},
     {MAKEFIXED(16, 0), MAKEFIXED(67, 0)}},
};

class Bands : public Readout, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, TextFillsItsBandWithItsCharacterBox) {
  const BandCase& c = GetParam();
  window_->resize(c.cx, c.cy);
  prefs.usDispMode = c.usDispMode;
  f12Hour = c.f12Hour;
  fMinimized = c.fMinimized;
  const char* pszTime = c.f12Hour ? "10:15:41" : "22:15:41";
  At({22, 15, 41});
  window_->paint();
  Image drawn = window_->snap();
  ASSERT_EQ(drawn.cx, c.cx);
  ASSERT_EQ(drawn.cy, c.cy);

  // Every part drawn as a whole (the indicator, the minimized time, the
  // date) is exactly that text centred in its band with its box.
  window_->fill(kBackground);
  if (!IsNone(c.rclAmPm)) window_->drawText(c.rclAmPm, "PM", c.sizfxTime);
  if (!IsNone(c.rclTime) && c.fMinimized) window_->drawText(c.rclTime, std::string(pszTime, 5).c_str(), c.sizfxTime);
  if (!IsNone(c.rclDate)) window_->drawText(c.rclDate, c.fMinimized ? "03/07" : "03/07/24", c.sizfxDate);
  Image expected = window_->snap();

  RECTL rclCells = kNone;
  if (!IsNone(c.rclTime) && !c.fMinimized) {
    // The time, one character a cell: the cells span the text's centred
    // extent, widened by their gaps, and each cell shows its character.
    RECTL rclExtent = window_->extent(c.rclTime, pszTime, c.sizfxTime);
    rclCells = {rclExtent.xLeft, rclExtent.yBottom, rclExtent.xRight + 8, rclExtent.yTop};
    RECTL rclInk = InkBox(drawn, c.rclTime);
    EXPECT_GE(rclInk.xLeft, rclCells.xLeft) << rclInk << " in " << rclCells;
    EXPECT_LE(rclInk.xRight, rclCells.xRight) << rclInk << " in " << rclCells;
    EXPECT_GE(rclInk.yBottom, rclCells.yBottom) << rclInk << " in " << rclCells;
    EXPECT_LE(rclInk.yTop, rclCells.yTop) << rclInk << " in " << rclCells;
    for (int i = 0; i < 8; i++) EXPECT_GT(InkCount(drawn, Cell(rclExtent, pszTime, i)), 0) << "cell " << i;
    // A character box one unit wider per character would not fit.
    EXPECT_GT(rclInk.xRight - rclInk.xLeft, (rclExtent.xRight - rclExtent.xLeft) * 8 / 10);
  }

  long differences = 0;
  for (int y = 0; y < drawn.cy; y++)
    for (int x = 0; x < drawn.cx; x++)
      if (!Contains(rclCells, x, y) && drawn.at(x, y) != expected.at(x, y)) differences++;
  EXPECT_EQ(differences, 0) << "pels that differ from the text in its band";
  if (!IsNone(c.rclDate)) {
    EXPECT_GT(InkCount(drawn, c.rclDate), 0);
  }
  if (!IsNone(c.rclAmPm)) {
    EXPECT_GT(InkCount(drawn, c.rclAmPm), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Readout, Bands, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What a tick redraws.

// The time band and box of a 330 x 120 client with time and date on a
// 12-hour clock.
constexpr RECTL kTimeBand = {0, 60, 240, 120};
constexpr SIZEF kTimeBox = {MAKEFIXED(40, 8000), MAKEFIXED(40, 0)};
constexpr RECTL kAmPmBand = {240, 60, 330, 120};
constexpr RECTL kDateBand = {0, 0, 330, 60};

TEST_F(Readout, OrdinarySecondErasesAndDrawsOneCell) {
  Tick t = RunTick({10, 15, 41}, {10, 15, 42});
  EXPECT_EQ(Differences(t.merged, t.fresh), 0);

  RECTL rclExtent = window_->extent(kTimeBand, "10:15:42", kTimeBox);
  RECTL rclLast = Cell(rclExtent, "10:15:42", 7);
  EXPECT_EQ(ChangedBox(t.marked), rclLast) << "only the last seconds digit's cell";
  EXPECT_EQ(MarkerCount(t.marked, rclLast), 0) << "the cell is erased as a whole";
  EXPECT_GT(InkCount(t.marked, rclLast), 0);

  // A second pass within the same second draws nothing at all.
  window_->fill(kMarker);
  window_->tick();
  EXPECT_TRUE(IsNone(ChangedBox(window_->snap())));
}

TEST_F(Readout, NoonRedrawsTheIndicator) {
  Tick t = RunTick({11, 59, 59}, {12, 0, 0});
  EXPECT_EQ(Differences(t.merged, t.fresh), 0);
  EXPECT_EQ(MarkerCount(t.marked, kAmPmBand), 0) << "the indicator band is erased";
  EXPECT_GT(InkCount(t.marked, kAmPmBand), 0) << "and PM drawn";
  EXPECT_EQ(NonBackgroundCount(t.marked, kDateBand), MarkerCount(t.marked, kDateBand)) << "the date is not touched";
}

TEST_F(Readout, OnePmBlanksTheFirstHourCellAndKeepsTheIndicator) {
  Tick t = RunTick({12, 59, 59}, {13, 0, 0});
  EXPECT_EQ(Differences(t.merged, t.fresh), 0);
  RECTL rclExtent = window_->extent(kTimeBand, "01:00:00", kTimeBox);
  RECTL rclFirst = Cell(rclExtent, "01:00:00", 0);
  EXPECT_EQ(MarkerCount(t.marked, rclFirst), 0) << "the first cell is erased";
  EXPECT_EQ(InkCount(t.marked, rclFirst), 0) << "and left blank";
  EXPECT_GT(InkCount(t.before, rclFirst), 0) << "where the 1 of 12 was";
  EXPECT_EQ(NonBackgroundCount(t.marked, kAmPmBand), MarkerCount(t.marked, kAmPmBand)) << "PM stays as it was";
}

TEST_F(Readout, MidnightRedrawsTheDate) {
  f12Hour = 0;
  Tick t = RunTick({23, 59, 59, 1, 3, 2024}, {0, 0, 0, 2, 3, 2024});
  EXPECT_EQ(Differences(t.merged, t.fresh), 0);
  EXPECT_EQ(MarkerCount(t.marked, kDateBand), 0) << "the date is erased and drawn as a whole";
  EXPECT_GT(InkCount(t.marked, kDateBand), 0);

  // Within a day the date band stays untouched.
  Tick u = RunTick({0, 0, 0, 2, 3, 2024}, {0, 0, 1, 2, 3, 2024});
  EXPECT_EQ(NonBackgroundCount(u.marked, kDateBand), MarkerCount(u.marked, kDateBand));
}

TEST_F(Readout, MinimizedTimeChangesOnceAMinute) {
  window_->resize(48, 48);
  fMinimized = 1;
  Tick t = RunTick({9, 5, 7}, {9, 5, 8});
  EXPECT_TRUE(IsNone(ChangedBox(t.marked))) << "the seconds are not shown";
  Tick u = RunTick({9, 5, 59}, {9, 6, 0});
  EXPECT_EQ(Differences(u.merged, u.fresh), 0);
  EXPECT_EQ(ChangedBox(u.marked), (RECTL{0, 24, 48, 48})) << "the time band, not the indicator";
}

// ---------------------------------------------------------------------------
// What a paint shows.

TEST_F(Readout, TwelveHourClockLeavesTheLeadingZeroBlank) {
  RECTL rclExtent = window_->extent(kTimeBand, "09:05:07", kTimeBox);
  RECTL rclFirst = Cell(rclExtent, "09:05:07", 0);
  At({9, 5, 7});
  window_->paint();
  Image twelve = window_->snap();
  EXPECT_EQ(InkCount(twelve, rclFirst), 0);
  for (int i = 1; i < 8; i++) EXPECT_GT(InkCount(twelve, Cell(rclExtent, "09:05:07", i)), 0) << "cell " << i;

  // The leading-zero setting belongs to the Date/Time dialog only.
  fLeadingZero = 1;
  window_->paint();
  EXPECT_EQ(Differences(window_->snap(), twelve), 0);

  f12Hour = 0;
  window_->paint();
  EXPECT_GT(InkCount(window_->snap(), rclFirst), 0) << "a 24-hour clock draws it";
}

TEST_F(Readout, TwelveHourClockShowsTwelveForMidnightAndNoon) {
  struct {
    Clock clock;
    const char* pszTime;
    const char* pszAmPm;
  } cases[] = {{{0, 30, 0}, "12:30:00", "AM"}, {{12, 30, 0}, "12:30:00", "PM"}, {{13, 30, 0}, "01:30:00", "PM"}};
  prefs.usDispMode = kTime;
  for (const auto& c : cases) {
    At(c.clock);
    window_->paint();
    Image drawn = window_->snap();
    window_->fill(kBackground);
    window_->drawText({240, 0, 330, 120}, c.pszAmPm, {MAKEFIXED(40, 8000), MAKEFIXED(80, 0)});
    Image expected = window_->snap();
    long differences = 0;
    for (int y = 0; y < 120; y++)
      for (int x = 240; x < 330; x++) differences += drawn.at(x, y) != expected.at(x, y);
    EXPECT_EQ(differences, 0) << c.pszTime << " " << c.pszAmPm;
    // The hour's first cell is blank exactly when the hour has one digit.
    RECTL rclFirst = Cell(window_->extent({0, 0, 240, 120}, c.pszTime, {MAKEFIXED(40, 8000), MAKEFIXED(80, 0)}),
                          c.pszTime, 0);
    EXPECT_EQ(InkCount(drawn, rclFirst) > 0, c.pszTime[0] == '1') << c.pszTime;
  }
}

TEST_F(Readout, MinimizedShortForms) {
  window_->resize(48, 48);
  fMinimized = 1;
  struct ShortForm {
    const char* name;
    USHORT usDispMode;
    USHORT f12Hour;
    SHORT iDateOrder;
    RECTL rclText;
    SIZEF sizfxBox;
    const char* pszText;
    const char* pszAmPm;
  };
  const SIZEF box = {MAKEFIXED(16, 0), MAKEFIXED(67, 0)};
  const SIZEF halfBox = {MAKEFIXED(16, 0), MAKEFIXED(33, 0)};
  const ShortForm forms[] = {
      {"time 12-hour keeps the leading zero", kTime, 1, 0, {0, 24, 48, 48}, halfBox, "09:05", "AM"},
      {"time 24-hour", kTime, 0, 0, {0, 0, 48, 48}, box, "09:05", nullptr},
      {"date month-day-year", kDate, 1, 0, {0, 0, 48, 48}, box, "03/07", nullptr},
      {"date day-month-year", kDate, 1, 1, {0, 0, 48, 48}, box, "07/03", nullptr},
      {"date year-month-day shows month and day", kDate, 1, 2, {0, 0, 48, 48}, box, "03/07", nullptr},
      {"date order 7 is month-day-year", kDate, 1, 7, {0, 0, 48, 48}, box, "03/07", nullptr},
  };
  for (const ShortForm& f : forms) {
    prefs.usDispMode = f.usDispMode;
    f12Hour = f.f12Hour;
    iDateOrder = f.iDateOrder;
    At({9, 5, 7});
    window_->paint();
    Image drawn = window_->snap();
    window_->fill(kBackground);
    if (f.pszAmPm) window_->drawText({0, 0, 48, 24}, f.pszAmPm, f.sizfxBox);
    window_->drawText(f.rclText, f.pszText, f.sizfxBox);
    EXPECT_EQ(Differences(drawn, window_->snap()), 0) << f.name;
    EXPECT_GT(InkCount(drawn, f.rclText), 0) << f.name;
  }
}

TEST_F(Readout, EmptyIndicatorsLeaveTheirBandBlank) {
  prefs.usDispMode = kTime;
  szAm[0] = szPm[0] = '\0';
  At({10, 15, 41});
  window_->paint();
  Image drawn = window_->snap();
  EXPECT_EQ(InkCount(drawn, {240, 0, 330, 120}), 0);
  RECTL rclInk = InkBox(drawn, {0, 0, 330, 120});
  EXPECT_LE(rclInk.xRight, 240) << "the time still takes the left eight elevenths";
  EXPECT_GT(rclInk.xRight - rclInk.xLeft, 100);
}

TEST_F(Readout, NeitherTimeNorDateDrawsNothing) {
  prefs.usDispMode = DM_DIGITAL;
  window_->fill(kMarker);
  At({10, 15, 41});
  window_->paint();
  EXPECT_EQ(NonBackgroundCount(window_->snap(), window_->client()), 0);
  window_->fill(kMarker);
  window_->tick();
  EXPECT_TRUE(IsNone(ChangedBox(window_->snap())));
}

TEST_F(Readout, EmptySeparatorsShowBlanksAndKeepTheTextWhole) {
  szTimeSep[0] = szDateSep[0] = '\0';
  Tick t = RunTick({10, 15, 41}, {10, 15, 42});
  EXPECT_EQ(Differences(t.merged, t.fresh), 0);
  // The blank separators are narrower cells, like the colons they replace.
  const char* pszShape = "10:15:42";
  RECTL rclExtent = window_->extent(kTimeBand, "10 15 42", kTimeBox);
  EXPECT_EQ(ChangedBox(t.marked), Cell(rclExtent, pszShape, 7));
  EXPECT_EQ(InkCount(t.fresh, Cell(rclExtent, pszShape, 2)), 0);
  EXPECT_EQ(std::string(szPrevDate, 9), std::string("03 07 24", 9));
}

TEST_F(Readout, RemembersTheDateForTheAnalogFace) {
  At({10, 15, 41});
  window_->paint();
  EXPECT_EQ(std::string(szPrevDate, 9), std::string("03/07/24", 9));
  iDateOrder = 1;
  window_->tick();
  EXPECT_EQ(std::string(szPrevDate, 9), std::string("07/03/24", 9));
}

// Clients too small for a character still tick into what a fresh paint
// shows, in every mode, minimized or not.
TEST_F(Readout, TinyClientsTickIntoAFreshPaint) {
  const int sizes[][2] = {{1, 1}, {2, 3}, {7, 1}, {1, 9}};
  const USHORT modes[] = {kTime, kDate, kBoth};
  for (const auto& size : sizes)
    for (USHORT usMode : modes)
      for (USHORT fMin : {0, 1}) {
        window_->resize(size[0], size[1]);
        prefs.usDispMode = usMode;
        fMinimized = fMin;
        Tick t = RunTick({10, 15, 41}, {10, 15, 42});
        EXPECT_EQ(t.fresh.cx * t.fresh.cy, size[0] * size[1]);
        EXPECT_EQ(Differences(t.merged, t.fresh), 0) << size[0] << "x" << size[1] << " mode " << usMode << " min "
                                                     << fMin;
      }
}

}  // namespace
