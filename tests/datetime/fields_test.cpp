// The field editing state machine: typed digits in their two stages with
// validation, spinning with the calendar's wraps, selection by arrows in
// every date order, and what a key does while a group box has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datetime/timedlg_fixture.h"

namespace tavro::timedlgtest {
namespace {

// Feeds field, digit, spin and deselect events, keys, and mouse or scroll messages to an open time
// and date dialog, then compares the dialog's globals. A test calls open() with the national
// settings it wants, writes any starting values into asFieldValue, and acts; the outcome is read
// from asFieldValue, sSelField, the changed flags, the focus and the alarm count. Digits and spins
// run from tables, one named test per row, while the others loop over cases or walk through a
// sequence in which steps build on the state left by earlier ones.
struct Key {
  SHORT value;  // the field's value after the key
  bool alarm;   // the key was rejected
};

// The list of expected results needs one entry per character of the digits, since the test indexes
// it by digit. The name becomes part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
struct DigitCase {
  const char* name;
  bool f12;
  SHORT field;
  SHORT start;
  const char* digits;
  std::vector<Key> after;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure instead
// of the struct's raw bytes.
void PrintTo(const DigitCase& c, std::ostream* os) { *os << c.name; }

// A first digit replaces the units of the value; a following one moves the units to the tens: from
// 37, 1 gives 31, then 5 gives 15. A result out of range sounds the alarm and keeps the value, and
// a rejected first digit leaves the next one first: 21 refuses 7 (27), then 0 gives 20. Years are
// typed as two digits, 80 meaning 1980 and 53 meaning 2053. On a 12-hour clock digits act within
// the half of the day, midnight counting as 0, so 5 gives 5, not a rejected 15.
const DigitCase kDigitCases[] = {
    {"MinuteRollsTheUnitsIntoTheTens", false, FLD_MINUTE, 37, "15", {{31, false}, {15, false}}},
    {"MinuteAbove59IsRejected", false, FLD_MINUTE, 55, "77", {{57, false}, {57, true}}},
    {"Hour24RejectedThenRestarts", false, FLD_HOUR, 21, "708", {{21, true}, {20, false}, {8, false}}},
    {"DayAbove31IsRejected", false, FLD_DAY, 31, "2025", {{31, true}, {30, false}, {2, false}, {25, false}}},
    {"MonthAbove12IsRejected", false, FLD_MONTH, 12, "505", {{12, true}, {10, false}, {5, false}}},
    {"MonthMayStandAtZeroWhileTyped", false, FLD_MONTH, 9, "0", {{0, false}}},
    {"YearFirstDigitReplacesTheLastOfFour", false, FLD_YEAR, 1989, "5380",
     {{1985, false}, {2053, false}, {2038, false}, {1980, false}}},
    {"Hour12AfternoonStaysInTheAfternoon", true, FLD_HOUR, 15, "11", {{13, false}, {23, false}}},
    {"Hour12ZeroIsTwelveOfTheHalf", true, FLD_HOUR, 15, "05", {{12, false}, {17, false}}},
    {"Hour12AtMidnight", true, FLD_HOUR, 0, "5", {{5, false}}},
    {"Hour12ThirteenIsRejected", true, FLD_HOUR, 10, "3", {{10, true}}},
    {"Hour12TypedTwelveInTheMorningIsMidnight", true, FLD_HOUR, 11, "12", {{11, false}, {0, false}}},
    {"Hour12TypedTwelveInTheAfternoonIsNoon", true, FLD_HOUR, 23, "12", {{23, false}, {12, false}}},
};

class Digits : public TimeDlgTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(Digits, TwoStagesAndValidation) {
  const DigitCase& c = GetParam();
  open(c.f12 ? "iTime=0" : "iTime=1");
  asFieldValue[c.field] = c.start;
  // A field's number doubles as the event that selects it, and selecting it anew makes the next
  // digit a first one.
  event(c.field);
  ASSERT_EQ(sSelField, c.field);
  SHORT sEvent = TIMEDLG_ISTIME(c.field) ? EV_TIMEDIGIT : EV_DATEDIGIT;
  for (size_t i = 0; c.digits[i]; i++) {
    // The alarm count runs on through the test, so each digit is judged by the difference it
    // makes.
    int alarmsBefore = dev().alarmCount();
    event(sEvent, (SHORT)(c.digits[i] - '0'));
    EXPECT_EQ(asFieldValue[c.field], c.after[i].value) << "after digit #" << i;
    EXPECT_EQ(dev().alarmCount() - alarmsBefore, c.after[i].alarm ? 1 : 0) << "after digit #" << i;
  }
}

INSTANTIATE_TEST_SUITE_P(TimeDlg, Digits, ::testing::ValuesIn(kDigitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The values tell the two stages apart: after 31, a 5 gives 15 as a following digit but would give
// 35 as a first one; after 15, a 2 gives 12 as a first digit but would give 52 as a following one.
TEST_F(TimeDlgTest, ReselectingTheSelectedFieldContinuesTheDigitsSelectingAnotherRestartsThem) {
  open("iTime=1");
  asFieldValue[FLD_MINUTE] = 37;
  event(FLD_MINUTE);
  event(EV_TIMEDIGIT, 1);
  event(FLD_MINUTE);  // a click on the selected field
  event(EV_TIMEDIGIT, 5);
  EXPECT_EQ(asFieldValue[FLD_MINUTE], 15) << "a following digit";
  event(FLD_SECOND);
  event(FLD_MINUTE);
  event(EV_TIMEDIGIT, 2);
  EXPECT_EQ(asFieldValue[FLD_MINUTE], 12) << "a first digit again";
}

// Both arrays follow the numbering of asFieldValue, which the test fills and compares by index
// from 0 to 5.
struct SpinCase {
  const char* name;
  SHORT field;
  SHORT event;
  SHORT before[6];  // hour, minute, second, month, day, year
  SHORT after[6];
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

// Fields wrap without carrying: minute 0 down gives 59 and leaves the hour at 5. Years run from
// 1980 to 2079. When a new month or year makes the day too large, the day becomes 1, not the last
// valid one. With the month at 0, day 5 up also gives 1.
const SpinCase kSpinCases[] = {
    {"HourUpFrom23", FLD_HOUR, EV_TIMEUP, {23, 0, 0, 1, 1, 2000}, {0, 0, 0, 1, 1, 2000}},
    {"MinuteDownFrom0", FLD_MINUTE, EV_TIMEDOWN, {5, 0, 0, 1, 1, 2000}, {5, 59, 0, 1, 1, 2000}},
    {"SecondUpFrom59", FLD_SECOND, EV_TIMEUP, {5, 0, 59, 1, 1, 2000}, {5, 0, 0, 1, 1, 2000}},
    {"DayUpFrom28FebruaryOfAnOrdinaryYear", FLD_DAY, EV_DATEUP, {0, 0, 0, 2, 28, 1991}, {0, 0, 0, 2, 1, 1991}},
    {"DayUpFrom28FebruaryOf1992", FLD_DAY, EV_DATEUP, {0, 0, 0, 2, 28, 1992}, {0, 0, 0, 2, 29, 1992}},
    {"DayUpFrom28FebruaryOf2000", FLD_DAY, EV_DATEUP, {0, 0, 0, 2, 28, 2000}, {0, 0, 0, 2, 29, 2000}},
    {"DayDownFrom1FebruaryOfALeapYear", FLD_DAY, EV_DATEDOWN, {0, 0, 0, 2, 1, 1992}, {0, 0, 0, 2, 29, 1992}},
    {"DayDownFrom1April", FLD_DAY, EV_DATEDOWN, {0, 0, 0, 4, 1, 1991}, {0, 0, 0, 4, 30, 1991}},
    {"DayUpFrom31December", FLD_DAY, EV_DATEUP, {0, 0, 0, 12, 31, 1991}, {0, 0, 0, 12, 1, 1991}},
    {"MonthUpFrom31JanuaryGives1February", FLD_MONTH, EV_DATEUP, {0, 0, 0, 1, 31, 1991}, {0, 0, 0, 2, 1, 1991}},
    {"MonthUpFromDecember", FLD_MONTH, EV_DATEUP, {0, 0, 0, 12, 5, 1991}, {0, 0, 0, 1, 5, 1991}},
    {"MonthDownFromJanuary", FLD_MONTH, EV_DATEDOWN, {0, 0, 0, 1, 31, 1991}, {0, 0, 0, 12, 31, 1991}},
    {"YearUpFrom29FebruaryGives1February", FLD_YEAR, EV_DATEUP, {0, 0, 0, 2, 29, 1992}, {0, 0, 0, 2, 1, 1993}},
    {"YearUpFrom2079", FLD_YEAR, EV_DATEUP, {0, 0, 0, 6, 15, 2079}, {0, 0, 0, 6, 15, 1980}},
    {"YearDownFrom1980", FLD_YEAR, EV_DATEDOWN, {0, 0, 0, 6, 15, 1980}, {0, 0, 0, 6, 15, 2079}},
    {"DayUpWithATypedMonthOfZero", FLD_DAY, EV_DATEUP, {0, 0, 0, 0, 5, 1991}, {0, 0, 0, 0, 1, 1991}},
};

class Spins : public TimeDlgTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spins, WrapByTheCalendar) {
  const SpinCase& c = GetParam();
  open("iTime=1");
  event(c.field);
  // All six are set because the day's limit depends on month and year, and all six are compared to
  // catch a change in a field the spin should leave alone.
  for (int f = 0; f < 6; f++) asFieldValue[f] = c.before[f];
  event(c.event);
  for (int f = 0; f < 6; f++) EXPECT_EQ(asFieldValue[f], c.after[f]) << "field " << f;
  EXPECT_EQ(sSelField, c.field) << "spinning keeps the selection";
  EXPECT_EQ(dev().alarmCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(TimeDlg, Spins, ::testing::ValuesIn(kSpinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A spin with no field of its group selected selects an end field instead.
TEST_F(TimeDlgTest, ASpinWithoutAFieldOfItsGroupSelectsInsteadOfSpinning) {
  struct Case {
    const char* national;
    SHORT selected;
    SHORT event;
    SHORT expected;
  };
  // iDate gives month-day-year for 0, day-month-year for 1 and year-month-day for 2. Up selects
  // the group's leftmost field, Down its rightmost; the FLD_DAY and FLD_MINUTE rows show that a
  // selection in the other group does not count.
  const Case cases[] = {
      {"iDate=0", FLD_NONE, EV_TIMEUP, FLD_HOUR},     {"iDate=0", FLD_NONE, EV_TIMEDOWN, FLD_SECOND},
      {"iDate=0", FLD_DAY, EV_TIMEUP, FLD_HOUR},      {"iDate=0", FLD_NONE, EV_DATEUP, FLD_MONTH},
      {"iDate=1", FLD_NONE, EV_DATEUP, FLD_DAY},      {"iDate=2", FLD_NONE, EV_DATEUP, FLD_YEAR},
      {"iDate=2", FLD_MINUTE, EV_DATEDOWN, FLD_DAY},  {"iDate=1", FLD_NONE, EV_DATEDOWN, FLD_YEAR},
  };
  for (const Case& c : cases) {
    open(c.national);
    // These values lie away from the ends of their ranges, so an unwanted spin would show as one
    // more or one less.
    asFieldValue[FLD_HOUR] = 7, asFieldValue[FLD_SECOND] = 7;
    asFieldValue[FLD_MONTH] = 7, asFieldValue[FLD_DAY] = 7, asFieldValue[FLD_YEAR] = 2007;
    if (c.selected != FLD_NONE) event(c.selected);
    event(c.event);
    EXPECT_EQ(sSelField, c.expected) << c.national << " event " << c.event;
    EXPECT_EQ(asFieldValue[c.expected], c.expected == FLD_YEAR ? 2007 : 7) << "not spun";
  }
}

// Arrows with nothing selected, on either group box, in every date order.
TEST_F(TimeDlgTest, ArrowsWithNothingSelectedSelectTheGroupsEndFields) {
  struct Case {
    const char* national;
    bool timeGroup;
    USHORT vkey;
    SHORT expected;
  };
  // Up and Right enter the group at its leftmost field, Down and Left at its rightmost. An iDate
  // of 7 gives the same results as 0.
  const Case cases[] = {
      {"iDate=0", true, VK_UP, FLD_HOUR},     {"iDate=0", true, VK_DOWN, FLD_SECOND},
      {"iDate=0", true, VK_LEFT, FLD_SECOND}, {"iDate=0", true, VK_RIGHT, FLD_HOUR},
      {"iDate=0", false, VK_UP, FLD_MONTH},   {"iDate=0", false, VK_DOWN, FLD_YEAR},
      {"iDate=0", false, VK_LEFT, FLD_YEAR},  {"iDate=0", false, VK_RIGHT, FLD_MONTH},
      {"iDate=1", false, VK_UP, FLD_DAY},     {"iDate=1", false, VK_DOWN, FLD_YEAR},
      {"iDate=1", false, VK_LEFT, FLD_YEAR},  {"iDate=1", false, VK_RIGHT, FLD_DAY},
      {"iDate=2", false, VK_UP, FLD_YEAR},    {"iDate=2", false, VK_DOWN, FLD_DAY},
      {"iDate=2", false, VK_LEFT, FLD_DAY},   {"iDate=2", false, VK_RIGHT, FLD_YEAR},
      {"iDate=7", false, VK_UP, FLD_MONTH},   {"iDate=7", false, VK_LEFT, FLD_YEAR},
  };
  for (const Case& c : cases) {
    open(c.national);
    focus(c.timeGroup ? hwndTimeGroup : hwndDateGroup);
    virtualKey(c.vkey);
    EXPECT_EQ(sSelField, c.expected) << c.national << (c.timeGroup ? " time" : " date") << " vkey " << c.vkey;
  }
}

TEST_F(TimeDlgTest, ArrowsRepeatAsOftenAsTheKeyDid) {
  open("iDate=1");
  focus(hwndDateGroup);
  virtualKey(VK_RIGHT, 0);
  EXPECT_EQ(sSelField, FLD_NONE) << "a count of 0 sends nothing";
  virtualKey(VK_RIGHT, 2);
  EXPECT_EQ(sSelField, FLD_MONTH) << "day, then month";
  asFieldValue[FLD_MONTH] = 11;
  // With a field selected, Up spins it instead: 11 goes to 12, 1, then 2.
  virtualKey(VK_UP, 3);
  EXPECT_EQ(asFieldValue[FLD_MONTH], 2);
  virtualKey(VK_LEFT, 4);
  EXPECT_EQ(sSelField, FLD_DAY) << "day, year, month, day";
}

TEST_F(TimeDlgTest, KeysOnAGroupBox) {
  open("iTime=1\niDate=1");
  asFieldValue[FLD_HOUR] = 10;
  asFieldValue[FLD_DAY] = 10;

  // The count of 1 after the letter below also shows that this digit raised no alarm.
  focus(dlg);
  character('5');
  EXPECT_EQ(sSelField, FLD_NONE) << "a digit without a group box's focus does nothing";
  EXPECT_EQ(fTimeChanged, 0);

  focus(hwndTimeGroup);
  character('x');
  EXPECT_EQ(dev().alarmCount(), 1) << "a letter";
  // Where char is signed this value is negative, and it must still be refused as a non-digit.
  character((char)0xB5);
  EXPECT_EQ(dev().alarmCount(), 2) << "a character from 0x80 up is no digit";
  EXPECT_EQ(fTimeChanged, 0);

  // With nothing selected a digit goes to the group's leftmost field.
  character('3');
  EXPECT_EQ(sSelField, FLD_HOUR);
  EXPECT_EQ(asFieldValue[FLD_HOUR], 13);
  EXPECT_EQ(fTimeChanged, 1);
  EXPECT_EQ(fDateChanged, 0);

  // A digit on the date group while a time field is selected: only the
  // date group's leftmost field changes, and the focus follows it.
  focus(hwndDateGroup);
  character('7');
  EXPECT_EQ(sSelField, FLD_DAY);
  EXPECT_EQ(asFieldValue[FLD_DAY], 17);
  EXPECT_EQ(asFieldValue[FLD_HOUR], 13);
  EXPECT_EQ(fDateChanged, 1);
  // Still the two rejections from above: neither accepted digit sounded the alarm.
  EXPECT_EQ(dev().alarmCount(), 2);
}

TEST_F(TimeDlgTest, SelectingAFieldOfTheOtherGroupMovesTheFocusToItsGroupBox) {
  open("iDate=0");
  focus(hwndTimeScroll);
  event(FLD_YEAR);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), hwndDateGroup);
  event(FLD_MONTH);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), hwndDateGroup);
  event(FLD_MINUTE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), hwndTimeGroup);
  // No digit or spin was sent, so selecting a field is enough to mark its group as changed.
  EXPECT_EQ(fTimeChanged, 1);
  EXPECT_EQ(fDateChanged, 1);
  event(EV_DESELECT);
  EXPECT_EQ(sSelField, FLD_NONE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), hwndTimeGroup) << "deselecting leaves the focus";
}

TEST_F(TimeDlgTest, ThePointerSelectsTheFieldUnderItAndDeselectsElsewhere) {
  open("iDate=2");
  for (SHORT f = 0; f < FLD_COUNT; f++) {
    const RECTL& r = rclField[f];
    EXPECT_EQ(TimeDlgHitTest((SHORT)((r.xLeft + r.xRight) / 2), (SHORT)((r.yBottom + r.yTop) / 2)), f);
  }
  EXPECT_EQ(TimeDlgHitTest((SHORT)((rclTimeSep[0].xLeft + rclTimeSep[0].xRight) / 2),
                           (SHORT)((rclTimeSep[0].yBottom + rclTimeSep[0].yTop) / 2)),
            FLD_NONE)
      << "a separator is no field";
  // One pel in from the right and up from the bottom keeps the point within the indicator, as a
  // rectangle's right edge lies outside it.
  EXPECT_EQ(TimeDlgHitTest((SHORT)rclAmPm.xRight - 1, (SHORT)rclAmPm.yBottom + 1), FLD_NONE) << "nor the indicator";

  const RECTL& rYear = rclField[FLD_YEAR];
  WinSendMsg(dlg, WM_BUTTON1DOWN, MPFROM2SHORT(rYear.xLeft + 1, rYear.yBottom + 1), 0);
  EXPECT_EQ(sSelField, FLD_YEAR);
  // A point near the dialog's lower-left corner, outside every field, clears the selection.
  WinSendMsg(dlg, WM_BUTTON1DOWN, MPFROM2SHORT(2, 2), 0);
  EXPECT_EQ(sSelField, FLD_NONE);
}

TEST_F(TimeDlgTest, ScrollArrowsSpinByTheirIdAndIgnoreTheSlider) {
  open("iDate=0");
  asFieldValue[FLD_MINUTE] = 30;
  asFieldValue[FLD_MONTH] = 6;
  event(FLD_MINUTE);
  // mp1 names the scroll bar; mp2 holds the position, then the request. A line and a page request
  // each spin by one, so 30 becomes 32.
  WinSendMsg(dlg, WM_VSCROLL, MPFROMSHORT(IDD_TIMESCROLL), MPFROM2SHORT(2, SB_LINEUP));
  WinSendMsg(dlg, WM_VSCROLL, MPFROMSHORT(IDD_TIMESCROLL), MPFROM2SHORT(2, SB_PAGEUP));
  EXPECT_EQ(asFieldValue[FLD_MINUTE], 32);
  WinSendMsg(dlg, WM_VSCROLL, MPFROMSHORT(IDD_TIMESCROLL), MPFROM2SHORT(3, SB_SLIDERPOSITION));
  WinSendMsg(dlg, WM_VSCROLL, MPFROMSHORT(IDD_TIMESCROLL), MPFROM2SHORT(3, SB_ENDSCROLL));
  EXPECT_EQ(asFieldValue[FLD_MINUTE], 32);
  // The minute is still selected, so this press only moves the selection to the date group.
  WinSendMsg(dlg, WM_VSCROLL, MPFROMSHORT(IDD_DATESCROLL), MPFROM2SHORT(2, SB_LINEDOWN));
  EXPECT_EQ(sSelField, FLD_YEAR) << "the date arrow's first press selects the rightmost date field";
  event(FLD_MONTH);
  WinSendMsg(dlg, WM_VSCROLL, MPFROMSHORT(IDD_DATESCROLL), MPFROM2SHORT(2, SB_PAGEDOWN));
  EXPECT_EQ(asFieldValue[FLD_MONTH], 5);
}

}  // namespace
}  // namespace tavro::timedlgtest
