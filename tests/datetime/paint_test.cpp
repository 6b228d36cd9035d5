// What the fields show: the 12- and 24-hour display, the leading-zero rule
// per group and date order, the indicator, the inverted selection, and
// which values the refresh and the repaint take from the clock. A field is
// compared with the same text drawn into the same rectangle.
#include <gtest/gtest.h>

#include <string>

#include "datetime/timedlg_fixture.h"

namespace tavro::timedlgtest {
namespace {

struct PaintCase {
  const char* name;
  const char* national;
  SHORT values[6];         // hour, minute, second, month, day, year
  const char* shown[6];    // the text of each field
  const char* indicator;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

const PaintCase kPaintCases[] = {
    {"SpacePadsTheHourAndTheLeftmostDateField", "iTime=1\niLzero=0\niDate=0",
     {9, 5, 0, 3, 4, 2005}, {" 9", "05", "00", " 3", "04", "05"}, "AM"},
    {"LeadingZerosEverywhere", "iTime=1\niLzero=1\niDate=0",
     {9, 5, 0, 3, 4, 2005}, {"09", "05", "00", "03", "04", "05"}, "AM"},
    {"YearFirstPadsTheYear", "iTime=1\niLzero=0\niDate=2",
     {9, 5, 0, 3, 4, 2005}, {" 9", "05", "00", "03", "04", " 5"}, "AM"},
    {"DayFirstPadsTheDay", "iTime=1\niLzero=0\niDate=1",
     {9, 5, 0, 3, 4, 2005}, {" 9", "05", "00", "03", " 4", "05"}, "AM"},
    {"UnknownOrderIsMonthFirst", "iTime=1\niLzero=0\niDate=7",
     {9, 5, 0, 3, 4, 2005}, {" 9", "05", "00", " 3", "04", "05"}, "AM"},
    {"TwentyFourHourAfternoonStillShowsTheIndicator", "iTime=1\ns2359=pm",
     {15, 30, 0, 12, 31, 1999}, {"15", "30", "00", "12", "31", "99"}, "pm"},
    {"TwelveHourMidnight", "iTime=0\ns1159=AM",
     {0, 0, 0, 1, 1, 1980}, {"12", "00", "00", " 1", "01", "80"}, "AM"},
    {"TwelveHourNoon", "iTime=0\ns2359=PM",
     {12, 0, 0, 1, 1, 1980}, {"12", "00", "00", " 1", "01", "80"}, "PM"},
    {"TwelveHourOneInTheAfternoon", "iTime=0\ns2359=PM",
     {13, 0, 0, 1, 1, 1980}, {" 1", "00", "00", " 1", "01", "80"}, "PM"},
};

class Pictures : public TimeDlgTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(Pictures, FieldsAndIndicator) {
  const PaintCase& c = GetParam();
  open(c.national);
  // Marked changed, the values stay as set through the repaint.
  fTimeChanged = fDateChanged = 1;
  for (int f = 0; f < 6; f++) asFieldValue[f] = c.values[f];
  WinInvalidateRect(dlg, nullptr, TRUE);
  drain();
  std::vector<std::vector<std::uint32_t>> painted;
  for (int f = 0; f < 6; f++) painted.push_back(pels(rclField[f]));
  auto indicator = pels(rclAmPm);
  for (int f = 0; f < 6; f++) EXPECT_EQ(painted[f], fieldPicture(rclField[f], c.shown[f], false)) << "field " << f;
  EXPECT_EQ(indicator, fieldPicture(rclAmPm, c.indicator, false));
}

INSTANTIATE_TEST_SUITE_P(TimeDlg, Pictures, ::testing::ValuesIn(kPaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeDlgTest, TheSelectedFieldShowsInvertedAndTheOldOneNormal) {
  open("iTime=1");
  asFieldValue[FLD_MINUTE] = 42;
  asFieldValue[FLD_SECOND] = 7;
  event(FLD_MINUTE);
  drain();
  EXPECT_EQ(pels(rclField[FLD_MINUTE]), fieldPicture(rclField[FLD_MINUTE], "42", true));
  event(FLD_SECOND);
  drain();
  EXPECT_EQ(pels(rclField[FLD_MINUTE]), fieldPicture(rclField[FLD_MINUTE], "42", false));
  EXPECT_EQ(pels(rclField[FLD_SECOND]), fieldPicture(rclField[FLD_SECOND], "07", true));
}

// TAVRO_TIME starts the clock at 2024-05-17 10:08:30.
TEST_F(TimeDlgTest, TheRefreshFollowsTheClockForEveryPartNotMarkedChanged) {
  open("iTime=1");
  EXPECT_EQ(asFieldValue[FLD_SECOND], 30) << "the first paint reads the clock";
  EXPECT_EQ(asFieldValue[FLD_DAY], 17);
  dev().advance(2000);
  WinSendMsg(dlg, WM_TIMER, MPFROMSHORT(2), 0);
  EXPECT_EQ(asFieldValue[FLD_SECOND], 30) << "another timer's tick changes nothing";
  WinSendMsg(dlg, WM_TIMER, MPFROMSHORT(1), 0);
  EXPECT_EQ(asFieldValue[FLD_SECOND], 32);

  // Editing the date stops only the date.
  event(FLD_DAY);
  event(EV_DATEUP);
  dev().advance(1000);
  WinSendMsg(dlg, WM_TIMER, MPFROMSHORT(1), 0);
  EXPECT_EQ(asFieldValue[FLD_SECOND], 33);
  EXPECT_EQ(asFieldValue[FLD_DAY], 18);
  drain();
  EXPECT_EQ(pels(rclField[FLD_SECOND]), fieldPicture(rclField[FLD_SECOND], "33", false)) << "the tick is drawn";

  // A repaint while a field is selected keeps every value.
  event(FLD_HOUR);
  asFieldValue[FLD_HOUR] = 3;
  dev().advance(1000);
  WinInvalidateRect(dlg, nullptr, TRUE);
  drain();
  EXPECT_EQ(asFieldValue[FLD_HOUR], 3);
  EXPECT_EQ(asFieldValue[FLD_SECOND], 33);

  // With nothing selected it reads the clock for what is not marked changed:
  // nothing, now that both parts are.
  event(EV_DESELECT);
  WinInvalidateRect(dlg, nullptr, TRUE);
  drain();
  EXPECT_EQ(asFieldValue[FLD_HOUR], 3);
  EXPECT_EQ(asFieldValue[FLD_DAY], 18);
}

TEST_F(TimeDlgTest, ARepaintWithNothingSelectedShowsTheClockForAnUntouchedPart) {
  open("iTime=1");
  event(FLD_DAY);
  asFieldValue[FLD_DAY] = 3;
  event(EV_DESELECT);
  dev().advance(5000);
  WinInvalidateRect(dlg, nullptr, TRUE);
  drain();
  EXPECT_EQ(asFieldValue[FLD_SECOND], 35);
  EXPECT_EQ(asFieldValue[FLD_DAY], 3);
}

}  // namespace
}  // namespace tavro::timedlgtest
