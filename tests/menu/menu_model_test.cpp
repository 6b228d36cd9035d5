// The menu model: finding items, changing attributes with a mask, what can
// be chosen, and item texts taken apart for drawing.
#include <gtest/gtest.h>

#include "platform/win/menu/menu_model.h"

namespace tavro::win {
namespace {

// Checks the menu model as plain data, with no window involved. SampleBar builds a two-pulldown
// bar whose top items share id 1 and whose separator has id 0xFFFF and is disabled; the lookup and
// selection tests each start from a fresh copy. The attribute and text tests call free functions
// that need no model.
MenuModel SampleBar() {
  std::vector<MenuItem> settings = {{MIS_TEXT, 0, 14, "T~oggle\tAlt+F", {}},
                                    {MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, "", {}},
                                    {MIS_TEXT, 0, 17, "E~xit\tAlt+X", {}}};
  std::vector<MenuItem> view = {{MIS_TEXT, 0, 27, "~Time", {}}, {MIS_TEXT, 0, 28, "~Date", {}}};
  return MenuModel({{MIS_TEXT | MIS_SUBMENU, 0, 1, "~Settings", settings},
                    {MIS_TEXT | MIS_SUBMENU, 0, 1, "~View", view}});
}

TEST(MenuModel, FindsTheFirstItemWithTheIdAtTheLevelOrBelow) {
  MenuModel m = SampleBar();
  // Item 27 sits inside the second pulldown, so a search limited to the bar misses it.
  EXPECT_EQ(m.find(27, false), nullptr);
  ASSERT_NE(m.find(27, true), nullptr);
  EXPECT_EQ(m.find(27, true)->text, "~Time");
  // Both bar items carry id 1: the first one answers.
  EXPECT_EQ(m.find(1, false)->text, "~Settings");
  EXPECT_EQ(m.find(99, true), nullptr);
  EXPECT_EQ(m.at(1)->text, "~View");
  EXPECT_EQ(m.at(2), nullptr);
  EXPECT_EQ(m.at(-1), nullptr);
}

TEST(MenuModel, MaskSelectsTheBitsTheValueSets) {
  struct Case {
    USHORT before, mask, value, after;
  };
  // Bits outside the mask come from before, bits inside it from value. Enabling a checked,
  // disabled item: 0x6000 without mask 0x4000 leaves 0x2000, and 0xBFFF adds nothing under that
  // mask, so the result is 0x2000.
  const Case cases[] = {
      {0x0000, MIA_CHECKED, MIA_CHECKED, MIA_CHECKED},           // check
      {MIA_CHECKED, MIA_CHECKED, 0xDFFF, 0x0000},                // uncheck
      {0x0000, MIA_DISABLED, MIA_DISABLED, MIA_DISABLED},        // disable
      {MIA_DISABLED | MIA_CHECKED, MIA_DISABLED, 0xBFFF, MIA_CHECKED},  // enable keeps the check
      {MIA_CHECKED, MIA_DISABLED, MIA_DISABLED, MIA_CHECKED | MIA_DISABLED},
      {MIA_CHECKED, 0, 0xFFFF, MIA_CHECKED},                     // empty mask changes nothing
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyItemAttributes(c.before, c.mask, c.value), c.after);
}

TEST(MenuModel, DisabledItemsSeparatorsAndItemsUnderDisabledSubmenusCannotBeChosen) {
  MenuModel m = SampleBar();
  EXPECT_TRUE(m.isSelectable(14, true));
  EXPECT_FALSE(m.isSelectable(14, false));  // not at the bar level
  EXPECT_FALSE(m.isSelectable(0xFFFF, true));
  // find returns a pointer into the model, so this assignment changes m itself.
  m.find(28, true)->attribute = MIA_DISABLED;
  EXPECT_FALSE(m.isSelectable(28, true));
  EXPECT_TRUE(m.isSelectable(27, true));
  // Item 17 keeps its own attribute of 0 and is refused because of its parent alone. Item 27 stays
  // selectable, although its parent has the same id 1.
  m.find(1, false)->attribute = MIA_DISABLED;  // the Settings pulldown
  EXPECT_FALSE(m.isSelectable(17, true));
  EXPECT_TRUE(m.isSelectable(27, true));
}

TEST(MenuModel, TextSplitsIntoLabelMnemonicAndAccelerator) {
  struct Case {
    const char* text;
    const char* label;
    // Index into the label after the tilde is taken out, or -1 for none: "D~igital" gives 1, the
    // 'i' of "Digital". A tilde with no character after it stays in the label.
    int mnemonic;
    const char* accel;
  };
  const Case cases[] = {
      {"T~oggle Frame Controls\tAlt+F", "Toggle Frame Controls", 1, "Alt+F"},
      {"~Colors...", "Colors...", 0, ""},
      {"D~igital", "Digital", 1, ""},
      {"Plain", "Plain", -1, ""},
      {"Trailing~", "Trailing~", -1, ""},
  };
  for (const auto& c : cases) {
    MenuText t = SplitMenuText(c.text);
    EXPECT_EQ(t.label, c.label);
    EXPECT_EQ(t.mnemonic, c.mnemonic) << c.text;
    EXPECT_EQ(t.accelerator, c.accel);
  }
}

}  // namespace
}  // namespace tavro::win
