// Every language's menus and dialogs as the loaders make them, on the
// headless device at 96 and 192 dpi: no text wider than its control, every
// control inside its dialog and every dialog on the screen, mnemonics unique
// within each menu, the menu bar and each dialog, and every character in
// some font (no missing-glyph box). The pseudo-translation, 40 % longer
// than English, must lay out as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/case_fold.h"
#include "platform/base/utf8.h"
#include "platform/device/headless.h"
#include "platform/gpi/font.h"
#include "platform/res/catalogue.h"
#include "platform/res/menu_format.h"
#include "platform/res/message_context.h"
#include "platform/res/resource_text.h"
#include "platform/res/resources.h"
#include "platform/win/controls/controls.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dialog/message_box.h"
#include "platform/win/menu/system_menu.h"
#include "tavro.h"
#include "win/win_fixture.h"

namespace tavro {
namespace {

// The tests load the program's dialogs and menus in each configured language plus the
// pseudo-translation, and measure the results. The fixture sets the language first and the
// resolution last, so each text is measured at the dpi of its case. The English templates are
// parsed alongside and paired with the translated items by index, to tell which controls hold
// words and how long the source was. Line breaking is tested apart from the languages, on fixed
// Japanese and English texts.
std::vector<std::string> Languages() {
  std::vector<std::string> out;
  std::istringstream list(TAVRO_LANGUAGES);
  for (std::string lang; list >> lang;) out.push_back(lang);
  out.push_back("pseudo");
  return out;
}

// DecodeUtf8 moves pos past one whole character, so this counts characters and not bytes: "Über"
// gives 4, though it takes 5 bytes.
std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) DecodeUtf8(text, pos);
  return n;
}

// What a text shows: without its mnemonic markers and accelerator text.
std::string Shown(std::string_view text) {
  std::string out;
  // Without a tab, find returns npos and substr takes the whole text. "~Open\tCtrl+O" becomes
  // "Open".
  for (char c : text.substr(0, text.find('\t')))
    if (c != '~') out += c;
  return out;
}

// One case is a language and a resolution in dpi. The language travels in LANGUAGE, while LANG
// stays the same for all of them.
struct TranslatedLayout : wintest::WinTest, ::testing::WithParamInterface<std::tuple<std::string, int>> {
  void SetUp() override {
    // Either of these would outrank LANG, and a value of C would keep LANGUAGE from being heard.
    for (const char* v : {"LC_ALL", "LC_MESSAGES"}) unsetenv(v);
    // Any locale other than C would do here. It only makes LANGUAGE count, which then names the
    // language under test.
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LANGUAGE", std::get<0>(GetParam()).c_str(), 1);
    res::UseCatalogueFolder(TAVRO_LOCALE_DIR);
    wintest::WinTest::SetUp();
    int dpi = std::get<1>(GetParam());
    dev().setResolution(dpi, dpi);
  }
  void TearDown() override {
    // The base fixture is taken down while the language is still in effect. The language is chosen
    // again only after the variables are gone, so later tests do not inherit it.
    wintest::WinTest::TearDown();
    unsetenv("LANGUAGE");
    unsetenv("LANG");
    res::ChooseLanguageAgain();
  }
  bool pseudo() const { return std::get<0>(GetParam()) == "pseudo"; }

  // Every character of the text is in a face.
  void expectDrawable(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      char32_t ch = DecodeUtf8(text, pos);
      // Glyph index 0 is the missing-glyph box of a font.
      EXPECT_NE(gpi::Font::Ui().glyph(ch).index, 0u) << "no font has U+" << std::hex << unsigned(ch) << " of " << text;
    }
  }
  // The mnemonics of a set of texts differ, in any letter case.
  void expectUniqueMnemonics(const std::vector<std::string>& texts, bool each) {
    // Maps each folded mnemonic to the first text that used it. With `each` set, a text without a
    // mnemonic is an error too; otherwise it is passed over.
    std::map<char32_t, std::string> seen;
    for (const std::string& t : texts) {
      // The part after the tab is cut off, so only the label itself can supply a mnemonic.
      char32_t m = FoldCase(MnemonicOf(t.substr(0, t.find('\t'))));
      if (!m) {
        EXPECT_FALSE(each) << "no mnemonic in " << t;
        continue;
      }
      // emplace leaves an existing entry alone, so on a clash `at` points to the earlier text and
      // the message can name both.
      auto [at, fresh] = seen.emplace(m, t);
      EXPECT_TRUE(fresh) << t << " and " << at->second << " share their mnemonic";
    }
  }
};

TEST_P(TranslatedLayout, EveryDialogShowsEveryTextWholeWithUniqueMnemonics) {
  Rect screen{0, 0, static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
              static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))};
  for (USHORT id : {IDD_COLORS, IDD_TICKS, IDD_ABOUT, IDD_DATETIME}) {
    SCOPED_TRACE("dialog " + std::to_string(id));
    // The template is parsed without being localized, so it keeps the English texts to compare
    // with the dialog that WinLoadDlg makes below.
    auto english = res::ParseDialogTemplate(res::Find(res::Type::Dialog, id));
    ASSERT_TRUE(english);
    HWND dlg = WinLoadDlg(HWND_DESKTOP, 0, nullptr, 0, id, nullptr);
    ASSERT_NE(dlg, 0u);
    Rect frame = win::Lookup(dlg)->rect;
    // A rectangle equals its intersection with another only if it lies wholly inside it.
    EXPECT_EQ(frame.intersect(screen), frame) << "the dialog lies on the screen";
    std::vector<std::string> labels;
    HPS hps = WinGetPS(dlg);
    std::vector<HWND> items = win::DialogItems(dlg);
    // The loop indexes the English children by the position of the dialog's items, so a difference
    // in number must end the test here.
    ASSERT_EQ(items.size(), english->children.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      win::Window* w = win::Lookup(items[i]);
      SCOPED_TRACE(w->text);
      EXPECT_LE(win::WidthForText(items[i], hps), w->rect.width()) << "the text is wider than its control";
      if (res::HasWords(english->children[i])) {
        // A control's rectangle is relative to its dialog, so the frame is moved to the origin
        // first: a frame from (100, 50) to (400, 250) becomes (0, 0) to (300, 200).
        EXPECT_EQ(w->rect.intersect(frame.offset(-frame.xLeft, -frame.yBottom)), w->rect) << "the control is inside";
      }
      expectDrawable(w->text);
      labels.push_back(w->text);
      const std::string& source = english->children[i].text;
      if (pseudo() && res::HasWords(english->children[i])) {
        // The ratio 7 to 5 is 1.4, kept in whole numbers. A source of 6 characters gives 42, so 8
        // characters (40) are too few and 9 (45) are enough.
        EXPECT_GE(Characters(Shown(w->text)) * 5, Characters(Shown(source)) * 7) << "40 % longer than " << source;
      }
    }
    WinReleasePS(hps);
    // Dialog items include texts that need no mnemonic, so only clashes count.
    expectUniqueMnemonics(labels, false);
    WinDestroyWindow(dlg);
  }
}

TEST_P(TranslatedLayout, MenusTheSystemMenuAndMessageBoxButtonsHaveUniqueMnemonics) {
  auto menu = res::ParseMenuTemplate(res::Find(res::Type::Menu, ID_RESOURCE));
  ASSERT_TRUE(menu);
  // Localize changes the menu in place, so the English has to be copied before it.
  auto english = *menu;
  res::Localize(*menu, ID_RESOURCE);
  std::vector<std::string> bar;
  for (std::size_t b = 0; b < menu->items.size(); ++b) {
    bar.push_back(menu->items[b].text);
    // Mnemonics are compared within one pulldown, as the same letter may serve in two different
    // menus.
    std::vector<std::string> pulldown;
    for (std::size_t i = 0; i < menu->items[b].submenu.size(); ++i) {
      const std::string& text = menu->items[b].submenu[i].text;
      const std::string& source = english.items[b].submenu[i].text;
      if (text.empty()) continue;  // a separator
      pulldown.push_back(text);
      expectDrawable(Shown(text));
      // The accelerator's name comes from the template, whatever the language.
      std::size_t tab = source.find('\t');
      // Either both texts have an accelerator part or neither has.
      EXPECT_EQ(text.find('\t') == std::string::npos, tab == std::string::npos) << text;
      if (tab != std::string::npos) {
        // Both substrings start at the tab, so the accelerator names must agree byte for byte.
        EXPECT_EQ(text.substr(text.find('\t')), source.substr(tab));
      }
    }
    expectUniqueMnemonics(pulldown, true);
  }
  expectUniqueMnemonics(bar, true);

  std::vector<std::string> system;
  // The model is kept in a variable so that it outlives the loop over its items.
  win::MenuModel systemMenu = win::SystemMenuFor(0);
  for (const win::MenuItem& item : systemMenu.items()[0].submenu)
    if (!item.text.empty()) system.push_back(item.text), expectDrawable(Shown(item.text));
  expectUniqueMnemonics(system, true);

  std::vector<std::string> buttons;
  for (const win::MessageBoxButton& b : win::MessageBoxButtons(MB_YESNOCANCEL))
    buttons.push_back(b.text), expectDrawable(Shown(b.text));
  // A button may go without a mnemonic, but two buttons may not share one.
  expectUniqueMnemonics(buttons, false);
}

using LineBreaks = wintest::WinTest;

TEST_F(LineBreaks, CjkBreaksBetweenCharactersButNeverBeforeClosingPunctuation) {
  HWND w = WinCreateWindow(HWND_DESKTOP, "Quiet", "", WS_VISIBLE, 0, 0, 400, 200, 0, HWND_TOP, 1, nullptr, nullptr);
  HPS hps = WinGetPS(w);
  const std::string ja = "このコンピューターの時計はネットワークから自動的に設定されています。自動設定をオフにしますか？";
  // No line may be wider than a third of the whole text, so at least three lines must come out.
  int width = win::controls::LabelExtent(hps, ja).cx / 3;
  auto lines = win::controls::BreakLines(hps, ja, width);
  EXPECT_GE(lines.size(), 3u);
  std::string joined;
  for (std::string_view line : lines) {
    EXPECT_LE(win::controls::LabelExtent(hps, line).cx, width) << line;
    // rfind with position 0 looks only at the start of the line, so these characters may stand
    // anywhere else in it.
    for (std::string_view bad : {"。", "、", "？", "ー"}) EXPECT_NE(line.rfind(bad, 0), 0u) << "a line starts with " << bad;
    joined += line;
  }
  // The Japanese text has no spaces to drop at a break, so the joined lines must give it back
  // exactly.
  EXPECT_EQ(joined, ja) << "nothing is lost or doubled";
  // Latin text still breaks at spaces only, and they go.
  auto latin = win::controls::BreakLines(hps, "Turn automatic setting off", win::controls::LabelExtent(hps, "Turn automatic").cx);
  // The width is just that of "Turn automatic", so the first break falls after it, and the space
  // there belongs to neither line.
  EXPECT_EQ(latin, (std::vector<std::string_view>{"Turn automatic", "setting off"}));
  WinReleasePS(hps);
  WinDestroyWindow(w);
}

// Test names may hold only letters, digits and underscores, hence a form such as "pseudo_96dpi".
std::string Name(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
  return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param)) + "dpi";
}

// Combine runs every language at both resolutions, since rounding of font and control sizes can
// make a text fit at one and not at the other.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLayout,
                         ::testing::Combine(::testing::ValuesIn(Languages()), ::testing::Values(96, 192)), Name);

}  // namespace
}  // namespace tavro
