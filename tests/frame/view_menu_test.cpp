// The View menu as the user works it, by pointer or by keys: after each
// sequence of choices the display mode, the marks and the disabled states
// are as the rules say, the open pulldown shows them, and a disabled item
// chosen anyway changes nothing.
#include <gtest/gtest.h>

#include "program_menus.h"

namespace tavro::frametest {
namespace {

using scenario::Bytes;
using scenario::Desk;
using scenario::RunTavro;

PREFERENCES WithMode(USHORT usDispMode) { return scenario::SavedRecord(usDispMode, {0, 384, 341, 384, 128, 0, 0}); }

enum class By { Keys, Pointer };

// One choice in the View pulldown: its item and its mnemonic.
struct Choice {
  int item;
  char mnemonic;
};
constexpr Choice kTime{kTimeItem, 't'}, kDate{kDateItem, 'd'}, kAnalog{kAnalogItem, 'a'},
    kDigital{kDigitalItem, 'i'};

// The steps that make a choice: Alt+V and the mnemonic, or a click on View
// and, once its pulldown is open, a click on the item.
void AddChoice(std::vector<scenario::Step>& steps, Choice c, By by) {
  if (by == By::Keys) {
    steps.push_back([c](Desk& d) {
      d.key('v', device::kAlt);
      d.key(c.mnemonic);
    });
    return;
  }
  steps.push_back([](Desk& d) { d.click(BarItem(kViewMenu)); });
  steps.push_back([c](Desk& d) {
    d.advance(1000);  // no double click with the click before
    d.click(PulldownItem(d, kViewMenu, c.item));
  });
}

constexpr USHORT T = DM_TIME, D = DM_DATE, A = DM_ANALOG, G = DM_DIGITAL;

struct ViewCase {
  const char* what;
  USHORT startMode;
  std::vector<Choice> choices;
  By by;
  USHORT mode;  // afterwards
  bool timeChecked, timeDisabled, dateChecked, dateDisabled;
};

TEST(ViewMenu, ChoicesByKeysAndByPointerKeepTheMarksInStep) {
  const ViewCase cases[] = {
      {"analog: Time checked and disabled, and choosing it does nothing", A | T, {kTime}, By::Keys, A | T, true, true,
       false, false},
      {"analog, Time by pointer does nothing either", A | T, {kTime}, By::Pointer, A | T, true, true, false, false},
      {"analog, Digital: Time stays disabled without the date", A | T, {kDigital}, By::Pointer, G | T, true, true,
       false, false},
      {"analog with date, Digital: Time enabled", A | T | D, {kDigital}, By::Keys, G | T | D, true, false, true,
       false},
      {"digital both, Time: the time goes and Date is disabled", G | T | D, {kTime}, By::Pointer, G | D, false, false,
       true, true},
      {"digital date only, Date is disabled and stays on", G | D, {kDate}, By::Keys, G | D, false, false, true, true},
      {"digital both, Time twice: both back, Date enabled", G | T | D, {kTime, kTime}, By::Keys, G | T | D, true,
       false, true, false},
      {"digital time only, Analog, Date, Digital: the date stays, Time enabled", G | T,
       {kAnalog, kDate, kDigital}, By::Pointer, G | T | D, true, false, true, false},
      {"the same by keys", G | T, {kAnalog, kDate, kDigital}, By::Keys, G | T | D, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<scenario::Step> steps;
    for (Choice choice : c.choices) AddChoice(steps, choice, c.by);
    steps.push_back([&](Desk& d) {
      // A disabled choice leaves the pulldown open; Esc backs out of it.
      d.device().typeKey(device::Key::Escape);
      d.device().typeKey(device::Key::Escape);
      EXPECT_EQ(prefs.usDispMode, c.mode);
      EXPECT_EQ(d.checked(IDM_TIME), c.timeChecked);
      EXPECT_EQ(d.disabled(IDM_TIME), c.timeDisabled);
      EXPECT_EQ(d.checked(IDM_DATE), c.dateChecked);
      EXPECT_EQ(d.disabled(IDM_DATE), c.dateDisabled);
      EXPECT_EQ(d.checked(IDM_ANALOG), (c.mode & A) != 0);
      EXPECT_EQ(d.checked(IDM_DIGITAL), (c.mode & G) != 0);
      d.advance(1000);
      d.click(BarItem(kViewMenu));
    });
    steps.push_back([&](Desk& d) {
      // The open pulldown shows the same.
      ItemLook time = LookOf(d, kViewMenu, kTimeItem), date = LookOf(d, kViewMenu, kDateItem);
      EXPECT_EQ(time.checkMark, c.timeChecked);
      EXPECT_EQ(time.greyed, c.timeDisabled);
      EXPECT_EQ(date.checkMark, c.dateChecked);
      EXPECT_EQ(date.greyed, c.dateDisabled);
      EXPECT_EQ(LookOf(d, kViewMenu, kAnalogItem).checkMark, (c.mode & A) != 0);
      EXPECT_EQ(LookOf(d, kViewMenu, kDigitalItem).checkMark, (c.mode & G) != 0);
    });
    auto r = RunTavro({.preferences = Bytes(WithMode(c.startMode))}, steps);
    EXPECT_EQ(r.crash, "");
  }
}

}  // namespace
}  // namespace tavro::frametest
