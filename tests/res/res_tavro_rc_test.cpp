// The program's resources as the executable carries them (resources/tavro.rc
// compiled into the platform's formats), read back through the registry and
// the loaders.
#include <gtest/gtest.h>

#include <string>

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

// One row of the menu after flattening; level keeps the nesting that the flat list would otherwise
// lose.
struct ExpectedItem {
  int level;  // 0 bar, 1 submenu
  USHORT style;
  USHORT attribute;
  USHORT id;
  const char* text;
};

// Each bar item comes directly before the items of its submenu. Both bar items have id 1, so an
// item is identified by its place in the table and not by its id.
constexpr ExpectedItem kMenu[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, 1, "~Settings"},
    {1, MIS_TEXT, 0, 14, "T~oggle Frame Controls\tAlt+F"},
    {1, MIS_TEXT, 0, 15, "~Colors..."},
    {1, MIS_TEXT, 0, 16, "~Tick Marks..."},
    {1, MIS_TEXT, 0, 26, "~Date/Time..."},
    {1, MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, ""},
    {1, MIS_TEXT, 0, 17, "E~xit\tAlt+X"},
    {1, MIS_TEXT, 0, 18, "A~bout Tavro..."},
    {0, MIS_TEXT | MIS_SUBMENU, 0, 1, "~View"},
    {1, MIS_TEXT, 0, 27, "~Time"},
    {1, MIS_TEXT, 0, 28, "~Date"},
    {1, MIS_SEPARATOR, MIA_DISABLED, 0xFFFF, ""},
    {1, MIS_TEXT, 0, 29, "~Analog"},
    {1, MIS_TEXT, 0, 30, "D~igital"},
};

TEST(TavroResources, MenuOneHasItsItemsInTemplateOrder) {
  auto menu = ParseMenuTemplate(Find(Type::Menu, ID_RESOURCE));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->codepage, 850);
  // Holds pointers into the parsed menu, so menu must stay alive and unchanged while flat is in
  // use.
  std::vector<std::pair<int, const MenuTemplateItem*>> flat;
  for (const auto& bar : menu->items) {
    flat.push_back({0, &bar});
    for (const auto& sub : bar.submenu) {
      // The flat list goes two levels deep. A third level would not appear in it, so its absence
      // is checked here.
      EXPECT_TRUE(sub.submenu.empty());
      flat.push_back({1, &sub});
    }
  }
  // Fatal on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(flat.size(), std::size(kMenu));
  for (std::size_t i = 0; i < flat.size(); ++i) {
    SCOPED_TRACE(kMenu[i].text);
    const auto& [level, item] = flat[i];
    EXPECT_EQ(level, kMenu[i].level);
    EXPECT_EQ(item->style, kMenu[i].style);
    EXPECT_EQ(item->attribute, kMenu[i].attribute);
    EXPECT_EQ(item->id, kMenu[i].id);
    EXPECT_EQ(item->text, kMenu[i].text);
  }
}

TEST(TavroResources, AcceleratorTableOne) {
  auto table = ParseAccelTable(Find(Type::AccelTable, ID_RESOURCE));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->codepage, 850);
  // A character accelerator distinguishes upper and lower case, so each letter is listed twice to
  // work with Shift or Caps Lock as well. The comparison also fixes the order.
  const std::vector<AccelEntry> expected = {
      {AF_CHAR | AF_ALT, 'f', IDM_TOGGLECONTROLS},
      {AF_CHAR | AF_ALT, 'F', IDM_TOGGLECONTROLS},
      {AF_CHAR | AF_ALT, 'x', IDM_EXIT},
      {AF_CHAR | AF_ALT, 'X', IDM_EXIT},
  };
  EXPECT_EQ(table->entries, expected);
  // The entries above are compared through the named flags; this line fixes the number those names
  // stand for.
  EXPECT_EQ(AF_CHAR | AF_ALT, 0x0021);
}

TEST(TavroResources, StringTableBundle288To303) {
  CHAR sz[64];
  // Walks the sixteen ids of one bundle, of which only 301 has a text.
  for (USHORT id = 288; id <= 303; ++id) {
    SHORT cch = WinLoadString(0, 0, id, sizeof sz, sz);
    if (id == 301) {
      // The returned length leaves out the terminating null: 11 characters, 12 bytes in the
      // buffer.
      EXPECT_EQ(cch, 11);
      EXPECT_STREQ(sz, "Date & Time");
    } else {
      // An id without a text gives length 0 and an empty string. The buffer must be written even
      // then, or the text of 301 would still be there for id 302.
      EXPECT_EQ(cch, 0) << id;
      EXPECT_STREQ(sz, "") << id;
    }
  }
  // Cut to the buffer, always terminated.
  EXPECT_EQ(WinLoadString(0, 0, 301, 5, sz), 4);
  // With room for 5 bytes, 4 characters and the null fit, so "Date & Time" is cut to "Date".
  EXPECT_STREQ(sz, "Date");
  // Outside the bundle, or from a module other than the executable: nothing.
  EXPECT_EQ(WinLoadString(0, 0, 287, sizeof sz, sz), 0);
  // 287 and 304 are the neighbours of the bundle on either side.
  EXPECT_EQ(WinLoadString(0, 0, 304, sizeof sz, sz), 0);
  // Uses the id that does have a text, so only the module handle 7 can be the reason for the empty
  // result.
  EXPECT_EQ(WinLoadString(0, 7, 301, sizeof sz, sz), 0);
}

TEST(TavroResources, HelpTables) {
  auto table = ParseHelpTable(Find(Type::HelpTable, 410));
  ASSERT_TRUE(table);
  // The 411 in this item is the id of the subtable looked up next.
  EXPECT_EQ(table->items, (std::vector<HelpItem>{{1, 411, 412}}));
  auto sub = ParseHelpSubTable(Find(Type::HelpSubTable, 411));
  ASSERT_TRUE(sub);
  // The first number of each pair is a command id from the menu, in the same order as in kMenu and
  // without the separators. The second runs on from 413 to 422. A new menu command with help needs
  // an entry here too.
  EXPECT_EQ(sub->items, (std::vector<HelpSubItem>{{14, 413},
                                                  {15, 414},
                                                  {16, 415},
                                                  {26, 416},
                                                  {17, 417},
                                                  {18, 418},
                                                  {27, 419},
                                                  {28, 420},
                                                  {29, 421},
                                                  {30, 422}}));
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


// The dialog templates: frame and children in template order. Every child
// is WS_VISIBLE; the class is the public class's atom (3 button, 5 static,
// 8 scroll bar).
struct ExpectedControl {
  std::uint16_t atom;
  const char* text;
  ULONG style;  // without WS_VISIBLE
  std::int16_t x, y, cx, cy;
  std::uint16_t id;
};

// The fields stand in the order of the initializers in kDialogs, which name none of them. A field
// moved here would silently shift values of the same type.
struct ExpectedDialog {
  USHORT resource;
  const char* text;
  ULONG style;
  ULONG createFlags;
  std::uint16_t id;
  std::int16_t x, y, cx, cy;
  std::vector<ExpectedControl> children;
};

constexpr std::uint16_t kButton = 3, kStatic = 5, kScrollBar = 8;
constexpr ULONG kDefaultPush = BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP;
constexpr ULONG kTitle = SS_TEXT | DT_CENTER | DT_VCENTER | WS_GROUP;
constexpr ULONG kLine = SS_TEXT | DT_CENTER | WS_GROUP;
// The frame style of the colours and tick mark dialogs. The other two write theirs out because
// they differ: neither has FS_NOBYTEALIGN, and the about box lacks WS_VISIBLE too.
constexpr ULONG kOwnedFrame = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER | FS_NOBYTEALIGN;

// Gives 25 controls: nine listed one by one, then two rows of eight colour buttons whose positions
// are computed. The order of the calls is the template order that the test compares.
std::vector<ExpectedControl> ColorsChildren() {
  std::vector<ExpectedControl> c = {
      {kButton, "OK", kDefaultPush, 25, 10, 35, 15, 1},
      {kButton, "Cancel", BS_PUSHBUTTON, 70, 10, 50, 15, 2},
      {kStatic, "Tavro Color Preferences", kTitle, 15, 140, 170, 10, 255},
      {kStatic, "Parts of the Tavro", SS_GROUPBOX | WS_GROUP, 15, 80, 170, 55, 255},
      {kButton, "Background", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 115, 100, 10, 0x101},
      {kButton, "Face", BS_AUTORADIOBUTTON, 20, 105, 100, 10, 0x102},
      {kButton, "Tick Marks", BS_AUTORADIOBUTTON, 20, 95, 100, 10, 0x103},
      {kButton, "Minute Hand", BS_AUTORADIOBUTTON, 20, 85, 100, 10, 0x104},
      {kStatic, "GPI Colors", SS_GROUPBOX | WS_GROUP, 15, 35, 170, 40, 255},
  };
  struct Swatch {
    const char* text;
    std::uint16_t id;
  };
  // Listed from left to right. The ids do not follow the position, so each is given beside its
  // name.
  const Swatch top[] = {{"Red", 10}, {"Yellow", 14}, {"Green", 12}, {"Cyan", 13},
                        {"Blue", 9}, {"Pink", 11},   {"PaleGray", 23}, {"White", 6}};
  const Swatch bottom[] = {{"DarkRed", 18},  {"Brown", 22},    {"DarkGreen", 20}, {"DarkCyan", 21},
                           {"DarkBlue", 17}, {"DarkPink", 19}, {"DarkGray", 16},  {"Black", 7}};
  // The buttons start 20 units apart and are 15 wide, which leaves gaps of 5. The last starts at
  // 20 + 20 * 7 = 160 and ends at 175, inside the group box that reaches to 185. Only the first
  // carries WS_GROUP and WS_TABSTOP.
  for (int i = 0; i < 8; ++i)
    c.push_back({kButton, top[i].text, static_cast<ULONG>(BS_USERBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)), static_cast<std::int16_t>(20 + 20 * i),
                 55, 15, 10, top[i].id});
  // None of the lower row has WS_GROUP, so these buttons continue the group begun by the first
  // button of the upper row, and the arrow keys can move through all sixteen.
  for (int i = 0; i < 8; ++i)
    c.push_back({kButton, bottom[i].text, BS_USERBUTTON, static_cast<std::int16_t>(20 + 20 * i), 40, 15, 10, bottom[i].id});
  return c;
}

// Built before main runs, since the child lists are vectors. The constants it uses are constexpr
// and so ready by then. In the tick mark dialog the group boxes have the ids 256 and 512, that is
// 0x100 and 0x200, and their buttons add 1, 2 or 4. The labels repeat there, so the ids tell the
// two sets apart.
const ExpectedDialog kDialogs[] = {
    {IDD_COLORS, "", kOwnedFrame, 0, 11, 90, -30, 200, 160, ColorsChildren()},
    {IDD_TICKS,
     "",
     kOwnedFrame,
     0,
     12,
     90,
     -30,
     200,
     160,
     {
         {kButton, "OK", kDefaultPush, 25, 10, 35, 15, 1},
         {kButton, "Cancel", BS_PUSHBUTTON, 70, 10, 50, 15, 2},
         {kStatic, "Tavro Tick Mark Preferences", kTitle, 15, 140, 170, 10, 255},
         {kStatic, "Draw Major Tick Marks", SS_GROUPBOX | WS_GROUP, 15, 90, 170, 45, 256},
         {kButton, "Always", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 35, 115, 100, 10, 0x101},
         {kButton, "Except When Iconic", BS_AUTORADIOBUTTON, 35, 105, 100, 10, 0x102},
         {kButton, "Never", BS_AUTORADIOBUTTON, 35, 95, 100, 10, 0x104},
         {kStatic, "Draw Minor Tick Marks", SS_GROUPBOX | WS_GROUP, 15, 35, 170, 45, 512},
         {kButton, "Always", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 35, 60, 100, 10, 0x201},
         {kButton, "Except When Iconic", BS_AUTORADIOBUTTON, 35, 50, 100, 10, 0x202},
         {kButton, "Never", BS_AUTORADIOBUTTON, 35, 40, 100, 10, 0x204},
     }},
    {IDD_ABOUT,
     "",
     WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     0,
     0,
     10,
     60,
     160,
     75,
     {
         {kStatic, "OS/2 Presentation Manager", kLine, 10, 60, 140, 10, 0xFFFF},
         {kStatic, "Tavro Application", kLine, 10, 50, 140, 10, 0xFFFF},
         {kStatic, "#1", SS_ICON, 8, 40, 0, 0, 0xFFFF},
         {kStatic, "Version 1.0", kLine, 10, 30, 140, 10, 0xFFFF},
         {kStatic, "(C) 2026 The Tavro Authors", kLine, 10, 20, 140, 10, 0xFFFF},
         {kButton, "Ok", kDefaultPush, 64, 4, 32, 14, 1},
     }},
    {IDD_DATETIME,
     "Date & Time",
     WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR,
     0,
     100,
     100,
     250,
     65,
     {
         {kButton, "~Set", kDefaultPush, 10, 8, 40, 13, DID_OK},
         {kButton, "Cancel", BS_PUSHBUTTON, 62, 8, 40, 13, DID_CANCEL},
         {kButton, "Help", BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, 114, 8, 40, 13, 8},
         {kStatic, "Time", SS_GROUPBOX | WS_TABSTOP | WS_GROUP, 30, 25, 76, 26, 201},
         {kScrollBar, "", SBS_VERT | WS_GROUP, 98, 25, 8, 22, 202},
         {kStatic, "Date", SS_GROUPBOX | WS_TABSTOP | WS_GROUP, 144, 25, 60, 26, 203},
         {kScrollBar, "", SBS_VERT | WS_GROUP, 196, 25, 8, 22, 204},
     }},
};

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

TEST(TavroResources, DialogTemplatesHaveTheirFramesAndControlsInTemplateOrder) {
  for (const ExpectedDialog& e : kDialogs) {
    SCOPED_TRACE(e.resource);
    auto t = ParseDialogTemplate(Find(Type::Dialog, e.resource));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->codepage, 850);
    // Atom 1 is the public frame class, so each template describes a frame window with the
    // controls as its children.
    EXPECT_EQ(t->frame.classAtom, 1);
    EXPECT_EQ(t->frame.text, e.text);
    EXPECT_EQ(t->frame.style, e.style);
    EXPECT_EQ(t->frame.createFlags, e.createFlags);
    EXPECT_EQ(t->frame.id, e.id);
    EXPECT_EQ((std::vector<int>{t->frame.x, t->frame.y, t->frame.cx, t->frame.cy}),
              (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    // Fatal, because the loop indexes both lists. A missing or added control stops the test here
    // and does not report each later control as wrong.
    ASSERT_EQ(t->children.size(), e.children.size());
    for (std::size_t i = 0; i < e.children.size(); ++i) {
      const DialogItem& got = t->children[i];
      const ExpectedControl& want = e.children[i];
      // Adds the label to the dialog's resource id from the outer trace, so a failure names both.
      SCOPED_TRACE(want.text);
      EXPECT_EQ(got.classAtom, want.atom);
      EXPECT_EQ(got.text, want.text);
      // WS_VISIBLE is added to the expected style, so a control that lacks it fails here.
      EXPECT_EQ(got.style, want.style | WS_VISIBLE);
      EXPECT_EQ(got.createFlags, 0u);
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}), (std::vector<int>{want.x, want.y, want.cx, want.cy}));
    }
  }
}

}  // namespace
}  // namespace tavro::res
