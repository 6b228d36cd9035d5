// The binary resource formats: every blob parses back to what was encoded,
// and no prefix or extension of a blob parses at all.
#include <gtest/gtest.h>

#include <functional>

#include "platform/res/accel_format.h"
#include "platform/res/dialog_format.h"
#include "platform/res/help_format.h"
#include "platform/res/icon_format.h"
#include "platform/res/menu_format.h"
#include "platform/res/picture_format.h"
#include "platform/res/string_format.h"
#include "pm/win.h"

namespace tavro::res {
namespace {

// A bar item with a submenu, followed by one without, so that the parser has to return to the
// outer level. The separator has an empty text and the id 0xFFFF, the largest that 16 bits hold.
MenuTemplate SampleMenu() {
  MenuTemplate m;
  MenuTemplateItem bar{MIS_TEXT | MIS_SUBMENU, 0, 1, "~File", {}};
  bar.submenu.push_back({MIS_TEXT, MIA_CHECKED, 10, "~Open\tCtrl+O", {}});
  bar.submenu.push_back({MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, "", {}});
  m.items.push_back(bar);
  m.items.push_back({MIS_TEXT, 0, 11, "~Help", {}});
  return m;
}

// Covers both ways to name a class: by atom with an empty name, or by name with atom 0. The
// negative positions, -30 and -4, come back changed if a coordinate is read as unsigned.
DialogTemplate SampleDialog() {
  DialogTemplate d;
  d.frame = {1, "", WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, 100, 90, -30, 250, 65, "Date & Time"};
  d.children.push_back({3, "", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP, 0, DID_OK, 10, 8, 40, 13, "~Set"});
  d.children.push_back({0, "Swatch", BS_USERBUTTON, 0, 0xFFFF, -4, 0, 0, 0, ""});
  return d;
}

TEST(ResFormats, DialogRoundTrip) {
  DialogTemplate d = SampleDialog();
  auto parsed = ParseDialogTemplate(EncodeDialogTemplate(d));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->codepage, 850);
  ASSERT_EQ(parsed->children.size(), 2u);
  // Index 0 is the frame and index i the child i - 1, so one loop compares all three items field
  // by field.
  for (std::size_t i = 0; i < 3; ++i) {
    const DialogItem& want = i == 0 ? d.frame : d.children[i - 1];
    const DialogItem& got = i == 0 ? parsed->frame : parsed->children[i - 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.classAtom, want.classAtom);
    EXPECT_EQ(got.className, want.className);
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.createFlags, want.createFlags);
    EXPECT_EQ(got.id, want.id);
    // Compared as one list, so a failure prints the position and size together.
    EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}), (std::vector<int>{want.x, want.y, want.cx, want.cy}));
    EXPECT_EQ(got.text, want.text);
  }
  // A public class with a class name as well is no template.
  d.children[0].className = "Extra";
  std::vector<std::uint8_t> blob = EncodeDialogTemplate(d);
  EXPECT_TRUE(ParseDialogTemplate(blob)) << "the encoder writes no name beside an atom";
  // The encoder drops the name when an atom is present, so the contradictory template has to be
  // made by changing a byte of a finished blob.
  std::vector<std::uint8_t> both = EncodeDialogTemplate(SampleDialog());
  both[8 + 2] = 1;  // the frame's cchClass, beside its atom
  EXPECT_FALSE(ParseDialogTemplate(both));
}

TEST(ResFormats, MenuRoundTrip) {
  auto parsed = ParseMenuTemplate(EncodeMenuTemplate(SampleMenu()));
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->items.size(), 2u);
  EXPECT_EQ(parsed->items[0].text, "~File");
  ASSERT_EQ(parsed->items[0].submenu.size(), 2u);
  EXPECT_EQ(parsed->items[0].submenu[0].text, "~Open\tCtrl+O");
  EXPECT_EQ(parsed->items[0].submenu[0].attribute, MIA_CHECKED);
  EXPECT_EQ(parsed->items[0].submenu[1].id, 0xFFFF);
  EXPECT_EQ(parsed->items[1].id, 11);
  EXPECT_TRUE(parsed->items[1].submenu.empty());
}

TEST(ResFormats, MenuNestingBeyondTheLimitIsRejected) {
  MenuTemplate m;
  std::vector<MenuTemplateItem>* level = &m.items;
  // The bound is inclusive, so the loop builds kMaxMenuDepth + 1 nested levels, one more than the
  // limit.
  for (int depth = 0; depth <= kMaxMenuDepth; ++depth) {
    level->push_back({MIS_TEXT | MIS_SUBMENU, 0, 1, "x", {}});
    // Taken after the push, because push_back may move the items of the vector. The outer vector
    // is not changed again, so the pointer stays good for the next round.
    level = &level->back().submenu;
  }
  EXPECT_FALSE(ParseMenuTemplate(EncodeMenuTemplate(m)));
}

TEST(ResFormats, IconPelsRoundTrip) {
  Icon icon = Icon::Blank(32, 32);
  // The two hotspot values differ, so an exchange of x and y would show.
  icon.xHotspot = 3;
  icon.yHotspot = 4;
  // The three pels set here use the three values other than Transparent. They include both ends of
  // the bottom row and a pel in the top row, so errors in bit order or row order show.
  icon.setPel(0, 0, IconPel::Color0);
  icon.setPel(31, 0, IconPel::Color1);
  icon.setPel(7, 31, IconPel::Inverted);
  auto parsed = ParseIcon(EncodeIcon(icon));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->xHotspot, 3);
  EXPECT_EQ(parsed->yHotspot, 4);
  EXPECT_EQ(parsed->pel(0, 0), IconPel::Color0);
  EXPECT_EQ(parsed->pel(31, 0), IconPel::Color1);
  EXPECT_EQ(parsed->pel(7, 31), IconPel::Inverted);
  EXPECT_EQ(parsed->pel(1, 0), IconPel::Transparent);
  // Leftmost pel in the most significant bit, bottom row first.
  EXPECT_EQ(parsed->andMask[0], 0x7F);
  // A row of 32 pels takes 4 bytes. Pel 31 is therefore in byte 3, at the lowest bit, 0x01. In the
  // AND mask above, clearing pel 0 alone turns 0xFF into 0x7F.
  EXPECT_EQ(parsed->xorMask[3], 0x01);
}

// Each format: its blob parses, and so does no blob one byte shorter, one
// byte longer, or cut anywhere in between.
struct FormatCase {
  const char* name;
  std::vector<std::uint8_t> blob;
  // Reduces each parser to yes or no, so formats with different result types fit in one table.
  std::function<bool(std::span<const std::uint8_t>)> parses;
};

TEST(ResFormats, TruncatedOrExtendedBlobsAreRejected) {
  // One sample for each format. They are filled with entries, texts or pels so that cuts fall
  // inside the data as well as inside the headers.
  StringBundle strings;
  strings.idFirst = 288;
  strings.strings[13] = "Date & Time";
  AccelTable accel{850, {{AF_CHAR | AF_ALT, 'f', 14}, {AF_VIRTUALKEY, VK_F1, 2}}};
  HelpTable help{850, {{1, 411, 412}}};
  HelpSubTable sub{850, {{14, 413}, {15, 414}}};
  Icon icon = Icon::Blank(16, 16);
  // Two pictures of different sizes, with 4 pels and 1 pel, so some cuts fall between the pictures
  // and others inside one.
  const PictureImage pictures[] = {{2, 2, {0xFF00FFFF, 0, 0x80FF0000, 0xFF000000}}, {1, 1, {0xFFFFFFFF}}};
  const FormatCase cases[] = {
      {"menu", EncodeMenuTemplate(SampleMenu()), [](auto b) { return ParseMenuTemplate(b).has_value(); }},
      {"accel", EncodeAccelTable(accel), [](auto b) { return ParseAccelTable(b).has_value(); }},
      {"strings", EncodeStringBundle(strings), [](auto b) { return ParseStringBundle(b).has_value(); }},
      {"icon", EncodeIcon(icon), [](auto b) { return ParseIcon(b).has_value(); }},
      {"pictures", EncodePictures(pictures), [](auto b) { return ParsePictures(b).has_value(); }},
      {"help", EncodeHelpTable(help), [](auto b) { return ParseHelpTable(b).has_value(); }},
      {"helpsub", EncodeHelpSubTable(sub), [](auto b) { return ParseHelpSubTable(b).has_value(); }},
      {"dialog", EncodeDialogTemplate(SampleDialog()), [](auto b) { return ParseDialogTemplate(b).has_value(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.parses(c.blob));
    // Starts at 0, so the empty blob must be refused too, and ends one byte short of the whole.
    for (std::size_t n = 0; n < c.blob.size(); ++n)
      EXPECT_FALSE(c.parses(std::span(c.blob).first(n))) << "cut at " << n;
    auto longer = c.blob;
    // The added byte is zero, which could pass for padding; the parsers must still refuse it.
    longer.push_back(0);
    EXPECT_FALSE(c.parses(longer));
  }
}

TEST(ResFormats, StringBundleKeepsIdsAndTexts) {
  StringBundle b;
  b.idFirst = 288;
  // Element 13 of a bundle that starts at 288 is string id 301.
  b.strings[13] = "Date & Time";
  auto parsed = ParseStringBundle(EncodeStringBundle(b));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->idFirst, 288);
  EXPECT_EQ(parsed->strings[13], "Date & Time");
  EXPECT_EQ(parsed->strings[0], "");
  // A bundle spans sixteen ids. 288 is 18 times 16, so 288 to 303 share a bundle, while 287 is the
  // last id of the one before.
  EXPECT_EQ(StringBundleId(288), StringBundleId(303));
  EXPECT_NE(StringBundleId(287), StringBundleId(288));
}

}  // namespace
}  // namespace tavro::res
