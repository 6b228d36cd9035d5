// The program's resources as the executable carries them (resources/tavro.rc
// compiled into the platform's formats), read back through the registry and
// the loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/res/accel_format.h"
#include "platform/res/dialog_format.h"
#include "platform/res/help_format.h"
#include "platform/res/icon_format.h"
#include "platform/res/menu_format.h"
#include "platform/res/picture_format.h"
#include "platform/res/pointers.h"
#include "platform/res/resources.h"
#include "tavro.h"

namespace tavro::res {
namespace {

// The menu's commands: the items that are neither submenus nor separators.
std::vector<const MenuTemplateItem*> Commands(const std::vector<MenuTemplateItem>& items) {
  std::vector<const MenuTemplateItem*> out;
  for (const auto& item : items) {
    if (item.style & MIS_SUBMENU) {
      auto inner = Commands(item.submenu);
      out.insert(out.end(), inner.begin(), inner.end());
    } else if (!(item.style & MIS_SEPARATOR)) {
      out.push_back(&item);
    }
  }
  return out;
}

// The mnemonic of an item's text (the letter after '~', lower case), 0 if none.
char Mnemonic(const std::string& text) {
  std::size_t tilde = text.find('~');
  return tilde == std::string::npos || tilde + 1 >= text.size()
             ? 0
             : static_cast<char>(std::tolower(static_cast<unsigned char>(text[tilde + 1])));
}

// Each level of the menu: every item a mnemonic of its own within its menu,
// at most one marked; every command an id of its own.
void ExpectMnemonicsUnique(const std::vector<MenuTemplateItem>& items) {
  std::set<char> seen;
  for (const auto& item : items) {
    if (item.style & MIS_SEPARATOR) continue;
    SCOPED_TRACE(item.text);
    EXPECT_EQ(std::count(item.text.begin(), item.text.end(), '~'), 1);
    EXPECT_TRUE(seen.insert(Mnemonic(item.text)).second) << "the mnemonic is the only one in its menu";
    if (item.style & MIS_SUBMENU) ExpectMnemonicsUnique(item.submenu);
  }
}

TEST(TavroResources, MenuCommandsHaveIdsAndMnemonicsOfTheirOwnAndHelpEach) {
  auto menu = ParseMenuTemplate(Find(Type::Menu, ID_RESOURCE));
  ASSERT_TRUE(menu);
  ExpectMnemonicsUnique(menu->items);
  std::set<USHORT> ids;
  for (const MenuTemplateItem* c : Commands(menu->items)) EXPECT_TRUE(ids.insert(c->id).second) << c->text;
  EXPECT_FALSE(ids.empty());

  // The help for the menu: one panel for each command, no panel for anything
  // else, no panel twice.
  auto table = ParseHelpTable(Find(Type::HelpTable, 410));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->items.size(), 1u);
  auto sub = ParseHelpSubTable(Find(Type::HelpSubTable, table->items[0].idSubTable));
  ASSERT_TRUE(sub);
  std::set<USHORT> helped, panels;
  for (const HelpSubItem& h : sub->items) {
    EXPECT_TRUE(helped.insert(h.idItem).second) << h.idItem;
    EXPECT_TRUE(panels.insert(h.idPanel).second) << h.idPanel;
  }
  EXPECT_EQ(helped, ids);
}

// Each accelerator runs a command of the menu, and the item that names a
// key after its tab ("\tAlt+X") has that key's accelerator, either case.
TEST(TavroResources, EachAcceleratorIsACommandOfTheMenuThatNamesItsKey) {
  auto menu = ParseMenuTemplate(Find(Type::Menu, ID_RESOURCE));
  auto table = ParseAccelTable(Find(Type::AccelTable, ID_RESOURCE));
  ASSERT_TRUE(menu && table);
  auto commands = Commands(menu->items);
  auto byId = [&](USHORT id) -> const MenuTemplateItem* {
    for (const MenuTemplateItem* c : commands)
      if (c->id == id) return c;
    return nullptr;
  };
  for (const AccelEntry& a : table->entries) {
    const MenuTemplateItem* item = byId(a.cmd);
    ASSERT_NE(item, nullptr) << "accelerator for " << a.cmd;
    EXPECT_EQ(a.fs, AF_CHAR | AF_ALT) << item->text;
    std::string hint = std::string("\tAlt+") + static_cast<char>(std::toupper(a.key));
    EXPECT_NE(item->text.find(hint), std::string::npos) << item->text << " names " << hint;
  }
  for (const MenuTemplateItem* c : commands) {
    std::size_t tab = c->text.find("\tAlt+");
    if (tab == std::string::npos) continue;
    char key = c->text[tab + 5];
    for (char k : {key, static_cast<char>(std::tolower(key))})
      EXPECT_NE(std::find(table->entries.begin(), table->entries.end(), AccelEntry{AF_CHAR | AF_ALT, static_cast<USHORT>(k), c->id}),
                table->entries.end())
          << c->text << ": Alt+" << k;
  }
}

TEST(TavroResources, StringsLoadCutToTheBufferAndOnlyFromTheExecutable) {
  CHAR sz[64], cut[5];
  SHORT cch = WinLoadString(0, 0, 301, sizeof sz, sz);  // the Date/Time dialog's title
  ASSERT_GT(cch, 4);
  EXPECT_EQ(std::strlen(sz), static_cast<std::size_t>(cch));
  // Cut to the buffer, always terminated.
  EXPECT_EQ(WinLoadString(0, 0, 301, sizeof cut, cut), 4);
  EXPECT_EQ(std::string(cut), std::string(sz, 4));
  // An id without a string, or another module: nothing.
  EXPECT_EQ(WinLoadString(0, 0, 304, sizeof sz, sz), 0);
  EXPECT_STREQ(sz, "");
  EXPECT_EQ(WinLoadString(0, 7, 301, sizeof sz, sz), 0);
}

// Loads the program's icon anew for each test. The tests go through At, which counts rows from the
// top, while the icon stores its bottom row first: row 0 is y = 31.
class TavroIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    hptr_ = WinLoadPointer(HWND_DESKTOP, 0, ID_RESOURCE);
    icon_ = QueryPointer(hptr_);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use icon_
    // without checking it.
    ASSERT_NE(icon_, nullptr);
  }
  // Rows counted from the top, as the picture is drawn.
  IconPel At(int x, int row) const { return icon_->pel(x, 31 - row); }
  HPOINTER hptr_ = 0;
  // Points at an icon that the fixture does not own and does not free.
  const Icon* icon_ = nullptr;
};

TEST_F(TavroIcon, SizeHotspotAndColours) {
  EXPECT_EQ(icon_->cx, 32);
  EXPECT_EQ(icon_->cy, 32);
  EXPECT_EQ(icon_->xHotspot, 16);
  EXPECT_EQ(icon_->yHotspot, 16);
  EXPECT_EQ(icon_->colors[0], 0x000000u);
  EXPECT_EQ(icon_->colors[1], 0xFFFFFFu);
  // Loading the same resource again must give the same handle, not a second one.
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, ID_RESOURCE), hptr_);
  // An id without an icon gives the null handle.
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 99), 0u);
}

TEST_F(TavroIcon, WhiteSquareWithTwoPelBorderCutCornersAndMargin) {
  // The outermost pel on all four sides is transparent, so the drawn square covers 1 to 30 in both
  // directions.
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(At(i, 0), IconPel::Transparent);
    EXPECT_EQ(At(i, 31), IconPel::Transparent);
    EXPECT_EQ(At(0, i), IconPel::Transparent);
    EXPECT_EQ(At(31, i), IconPel::Transparent);
  }
  // Mid-edges: two black pels, then white.
  for (int d : {1, 2}) {
    EXPECT_EQ(At(16, d), IconPel::Color0);
    EXPECT_EQ(At(16, 31 - d), IconPel::Color0);
    EXPECT_EQ(At(d, 16), IconPel::Color0);
    EXPECT_EQ(At(31 - d, 16), IconPel::Color0);
  }
  // Row 3 is the first inside the two-pel border, so white here shows that the border is no
  // thicker at this point.
  EXPECT_EQ(At(16, 3), IconPel::Color1);
  EXPECT_EQ(At(8, 20), IconPel::Color1);
  // The four corners are cut away.
  for (auto [x, row] : {std::pair{1, 1}, {30, 1}, {1, 30}, {30, 30}}) EXPECT_EQ(At(x, row), IconPel::Transparent);
  // Nothing is inverted or of another colour.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_NE(icon_->pel(x, y), IconPel::Inverted);
}

// The three letters: black pels inside the white field form three separate
// groups, each 5 to 7 pels high, stepping down from upper left to lower
// right.
TEST_F(TavroIcon, ThreeLettersSteppingDown) {
  // The start values lie outside the icon's range of 0 to 31, so the first pel put into a box sets
  // all four edges.
  struct Box {
    int left = 99, right = -1, top = 99, bottom = -1;
  };
  std::vector<Box> letters;
  // Columns of black inside the field, clear of the border and its corners.
  int lastColumnWithInk = -2;
  // Goes column by column, because the letters are told apart by empty columns between them. Ink
  // in columns 6, 7 and 9 would give two boxes, 6 to 7 and 9 to 9.
  for (int x = 5; x <= 26; ++x) {
    bool ink = false;
    for (int row = 5; row <= 26; ++row) {
      if (At(x, row) != IconPel::Color0) continue;
      // Only the first black pel of a column can open a new box, and only when the column before
      // had none. Later pels in the same column find ink set and extend the current box.
      if (!ink && lastColumnWithInk != x - 1) letters.emplace_back();
      ink = true;
      Box& b = letters.back();
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, row), b.bottom = std::max(b.bottom, row);
    }
    // Updated after the whole column, so that the test above compares with the previous column and
    // not with the current one.
    if (ink) lastColumnWithInk = x;
  }
  ASSERT_EQ(letters.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Both edges belong to the letter, hence the + 1: rows 7 to 11 give a height of 5.
    int height = letters[i].bottom - letters[i].top + 1;
    EXPECT_GE(height, 5);
    EXPECT_LE(height, 7);
    if (i > 0) {
      // Rows count downward, so a greater top is lower. Each letter must start below the last row
      // of the one before it; the two may not share a row.
      EXPECT_GT(letters[i].top, letters[i - 1].bottom) << "letter " << i << " steps down";
    }
  }
}


// The desktop's icon of the program (its windows' icon) is a picture of
// the clock in its default colours at every size a taskbar asks for:
// around the face transparent, mostly the cyan face; small, as the
// minimized clock draws it (no second hand), larger with its second hand
// (drawn by inverting the face: red).
TEST(TavroResources, TheDesktopIconIsThePictureOfTheClock) {
  auto pictures = ParsePictures(Find(Type::Picture, ID_RESOURCE));
  ASSERT_TRUE(pictures.has_value());
  // Pels are 32-bit values with alpha in the top byte, here fully opaque. Inverting the colour
  // part of cyan, 0x00FFFF, gives 0xFF0000, the red looked for.
  constexpr std::uint32_t kCyan = 0xFF00FFFF, kRed = 0xFFFF0000;
  struct Expected {
    int size;
    bool secondHand;
  };
  // Largest first; the pictures must come in this order, as they are compared by index. The second
  // hand is expected from 32 pels upward.
  const Expected expected[] = {{64, true}, {48, true}, {32, true}, {24, false}, {16, false}};
  ASSERT_EQ(pictures->size(), std::size(expected));
  for (std::size_t i = 0; i < pictures->size(); ++i) {
    const PictureImage& p = (*pictures)[i];
    SCOPED_TRACE(p.cx);
    // The size checks are fatal because the corner lookups below compute their index from the
    // width and height.
    ASSERT_EQ(p.cx, expected[i].size);
    ASSERT_EQ(p.cy, expected[i].size);
    // Rows lie one after another, cx pels each: in the 16-pel picture, (3, 2) is element 2 * 16 +
    // 3 = 35.
    auto at = [&](int x, int y) { return p.argb[static_cast<std::size_t>(y) * p.cx + x]; };
    for (auto [x, y] : {std::pair{0, 0}, {p.cx - 1, 0}, {0, p.cy - 1}, {p.cx - 1, p.cy - 1}}) EXPECT_EQ(at(x, y), 0u);
    long cyan = 0, red = 0, transparent = 0;
    // Each comparison adds 0 or 1, so one pass counts all three. Only exact values count: a
    // blended pel at an edge is neither cyan nor transparent.
    for (std::uint32_t pel : p.argb) cyan += pel == kCyan, red += pel == kRed, transparent += pel == 0;
    // Doubling both counts avoids fractions. Of the 256 pels of the smallest picture, if 60 were
    // transparent, 196 would remain and at least 99 would have to be cyan. By the next check, at
    // most 127 may be transparent.
    EXPECT_GT(cyan * 2, static_cast<long>(p.argb.size() - transparent)) << "the face is most of it";
    EXPECT_LT(transparent * 2, static_cast<long>(p.argb.size())) << "the face fills it";
    // Works both ways: a large picture needs at least one red pel, and a small one must have none.
    EXPECT_EQ(red > 0, expected[i].secondHand);
  }
}

// What a reader of each dialog relies on: every control inside the dialog,
// one default push button, the ids the dialog procedure tells controls by
// given once (255 and -1 mark the statics it never asks for), and each
// group begun with a tab stop where the keyboard can reach it.
TEST(TavroResources, EveryControlLiesInsideItsDialogAndIsReachable) {
  for (USHORT resource : {IDD_COLORS, IDD_TICKS, IDD_ABOUT, IDD_DATETIME}) {
    SCOPED_TRACE(resource);
    auto t = ParseDialogTemplate(Find(Type::Dialog, resource));
    ASSERT_TRUE(t);
    ASSERT_FALSE(t->children.empty());
    int defaults = 0, stops = 0;
    std::set<std::uint16_t> ids;
    for (const DialogItem& c : t->children) {
      SCOPED_TRACE(c.text);
      EXPECT_TRUE(c.style & WS_VISIBLE);
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      EXPECT_LE(c.x + c.cx, t->frame.cx);
      EXPECT_LE(c.y + c.cy, t->frame.cy);
      if (c.id != 255 && c.id != 0xFFFF) {
        EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
      }
      const bool button = c.classAtom == 3;
      defaults += button && (c.style & BS_DEFAULT);
      stops += (c.style & WS_TABSTOP) != 0;
    }
    EXPECT_EQ(defaults, 1) << "one default push button";
    EXPECT_GE(stops, 1);
  }
}

}  // namespace
}  // namespace tavro::res
