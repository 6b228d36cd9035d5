/*
 * Compiles a resource script into binary resources in one pass over the lexer's tokens. Each
 * statement reads its id, fills a template structure and encodes it, and the blob joins the result
 * unless its type and id are already taken. Strings are the exception: they gather over the whole
 * script and are bundled at its end. On request the texts met on the way are also recorded for
 * translation. Errors are raised through the lexer with the token they concern.
 */
#include "script.h"

#include <map>
#include <set>

#include "platform/res/accel_format.h"
#include "platform/res/byte_io.h"
#include "platform/res/dialog_format.h"
#include "platform/res/help_format.h"
#include "platform/res/icon_format.h"
#include "platform/res/menu_format.h"
#include "platform/res/message_context.h"
#include "platform/base/cp850.h"
#include "platform/res/string_format.h"
#include "pm/win.h"

namespace rcc {

namespace {

using tavro::res::Type;

// Accepts signed and unsigned 16-bit spellings alike: -1 becomes 0xFFFF, 65535 stays as it is and
// 65536 fails.
std::uint16_t Word(Lexer& lx, long v, const Token& at) {
  if (v < -32768 || v > 0xFFFF) lx.fail(at, "value does not fit 16 bits: " + std::to_string(v));
  return static_cast<std::uint16_t>(v);
}

std::uint16_t ExpectWord(Lexer& lx) {
  // The token is taken before the value is read, so that an error points at the value and not at
  // what follows it.
  Token at = lx.peek();
  return Word(lx, lx.expectValue(), at);
}

class Compiler {
 public:
  Compiler(Lexer& lx, std::vector<Message>* messages) : lx_(lx), messages_(messages) {}

  std::vector<Resource> run() {
    while (lx_.peek().kind != Token::Kind::End) statement();
    // Has to wait for the end of the script, because a later STRINGTABLE may still add to a bundle
    // that an earlier one began.
    flushStrings();
    return std::move(out_);
  }

 private:
  void statement() {
    Token t = lx_.next();
    if (t.kind != Token::Kind::Name) lx_.fail(t, "expected a statement");
    // Menus, accelerators, icons, help tables and dialogs take the code page in force when their
    // statement is read, so CODEPAGE belongs before them.
    if (t.text == "CODEPAGE") codepage_ = ExpectWord(lx_);
    else if (t.text == "MENU") menu();
    else if (t.text == "ACCELTABLE") accelTable();
    else if (t.text == "STRINGTABLE") stringTable();
    else if (t.text == "ICON") icon();
    else if (t.text == "HELPTABLE") helpTable();
    else if (t.text == "HELPSUBTABLE") helpSubTable();
    else if (t.text == "DIALOG") dialog();
    else lx_.fail(t, "unknown statement " + t.text);
  }

  // Texts are in the script's code page; their keys are UTF-8.
  void say(const Token& at, std::string context, const std::string& text, std::string comment) {
    // The code page check below applies only when texts are being collected; a plain compile
    // accepts other code pages. Empty texts are left out, as an empty msgid is the header entry in
    // gettext.
    if (!messages_ || text.empty()) return;
    if (codepage_ != tavro::res::kCodePage850) lx_.fail(at, "texts for translation must be in code page 850");
    tavro::res::MessageKey key = tavro::res::KeyOf(tavro::Utf8FromCp850(text));
    messages_->push_back({std::move(context), key.msgid, std::move(comment), at.file, at.line, !key.number.empty()});
  }

  void add(Type type, std::uint16_t id, std::vector<std::uint8_t> blob, const Token& at) {
    // The key is type and id together, so a menu and a dialog may share a number but two menus may
    // not.
    if (!seen_.insert({static_cast<int>(type), id}).second) lx_.fail(at, "resource defined twice");
    out_.push_back({type, id, std::move(blob)});
  }

  // --- menus ---
  std::vector<tavro::res::MenuTemplateItem> menuItems(std::uint16_t menuId, const std::string& where) {
    std::vector<tavro::res::MenuTemplateItem> items;
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) {
      Token t = lx_.next();
      tavro::res::MenuTemplateItem item;
      // If SEPARATOR does not follow, accept leaves the token in place and the next branch reads
      // it as the item's text.
      if (t.text == "MENUITEM" && lx_.accept("SEPARATOR")) {
        item.style = MIS_SEPARATOR;
        item.attribute = MIA_DISABLED;
        item.id = 0xFFFF;
      } else if (t.text == "MENUITEM" || t.text == "SUBMENU") {
        bool sub = t.text == "SUBMENU";
        Token textAt = lx_.peek();
        // The template keeps the whole text, while the translation key stops at the tab:
        // "Open\tF3" is recorded as "Open". Without a tab, find gives npos and substr takes
        // everything.
        item.text = lx_.expectString();
        // What follows a tab names the accelerator key: it comes from the
        // template as it stands, so no translation can change it.
        say(textAt, tavro::res::MenuContext(menuId), item.text.substr(0, item.text.find('\t')),
            sub ? "menu bar item" : "item of the " + where + " menu");
        lx_.expect(",");
        item.id = ExpectWord(lx_);
        item.style = sub ? MIS_TEXT | MIS_SUBMENU : MIS_TEXT;
        // A style given in the script replaces the default, but a submenu keeps MIS_SUBMENU
        // whatever is written. The first comma is read as the style, so an attribute can be given
        // only after one.
        if (lx_.accept(",")) item.style = ExpectWord(lx_) | (sub ? MIS_SUBMENU : 0);
        if (lx_.accept(",")) item.attribute = ExpectWord(lx_);
        // Submenus nest by recursion under the same menu id, so their texts share its translation
        // context; only the note changes, with "~File" shown as "File".
        if (sub) item.submenu = menuItems(menuId, Plain(item.text));
      } else {
        lx_.fail(t, "expected MENUITEM, SUBMENU or END");
      }
      items.push_back(std::move(item));
    }
    return items;
  }

  void menu() {
    Token at = lx_.peek();
    std::uint16_t id = ExpectWord(lx_);
    tavro::res::MenuTemplate menu;
    menu.codepage = codepage_;
    menu.items = menuItems(id, "");
    add(Type::Menu, id, tavro::res::EncodeMenuTemplate(menu), at);
  }

  // --- accelerators ---
  void accelTable() {
    Token at = lx_.peek();
    std::uint16_t id = ExpectWord(lx_);
    tavro::res::AccelTable table;
    table.codepage = codepage_;
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) {
      tavro::res::AccelEntry e;
      Token keyAt = lx_.peek();
      if (keyAt.kind == Token::Kind::String) {
        std::string key = lx_.expectString();
        if (key.size() != 1) lx_.fail(keyAt, "a character key is one character");
        // The cast keeps bytes above 127 positive: where char is signed, byte 0x84 would otherwise
        // be widened to 0xFF84.
        e.key = static_cast<unsigned char>(key[0]);
      } else {
        e.key = ExpectWord(lx_);
      }
      lx_.expect(",");
      e.cmd = ExpectWord(lx_);
      while (lx_.accept(",")) e.fs |= ExpectWord(lx_);
      // The key's number alone does not say whether it is a character, a virtual key or a scan
      // code, so at least one of these flags is required.
      if (!(e.fs & (AF_CHAR | AF_VIRTUALKEY | AF_SCANCODE))) lx_.fail(keyAt, "say CHAR, VIRTUALKEY or SCANCODE");
      table.entries.push_back(e);
    }
    add(Type::AccelTable, id, tavro::res::EncodeAccelTable(table), at);
  }

  // --- strings: collected over the whole script, then bundled ---
  void stringTable() {
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) {
      Token at = lx_.peek();
      std::uint16_t id = ExpectWord(lx_);
      lx_.expect(",");
      std::string text = lx_.expectString();
      if (text.size() > 255) lx_.fail(at, "a string holds at most 255 bytes");
      // Ids are unique across all STRINGTABLE statements, not just within one.
      if (!strings_.emplace(id, text).second) lx_.fail(at, "string id used twice");
      say(at, tavro::res::StringContext(id), text, "string table");
      // A bundle draws on several lines, so the last string read serves as the place to report for
      // all bundles.
      stringAt_ = at;
    }
  }

  // Spreads the strings over fixed-size bundles: the bundle's number comes from the id, the slot
  // within it from the remainder. Only bundles with at least one string are written, in ascending
  // order.
  void flushStrings() {
    std::map<std::uint16_t, tavro::res::StringBundle> bundles;
    for (const auto& [id, text] : strings_) {
      auto& bundle = bundles[tavro::res::StringBundleId(id)];
      bundle.codepage = codepage_;
      bundle.idFirst = static_cast<std::uint16_t>(tavro::res::StringBundleId(id) * tavro::res::kStringsPerBundle);
      bundle.strings[id % tavro::res::kStringsPerBundle] = text;
    }
    for (const auto& [bundleId, bundle] : bundles)
      add(Type::StringTable, bundleId, tavro::res::EncodeStringBundle(bundle), stringAt_);
  }

  // --- icons ---
  void icon() {
    Token at = lx_.peek();
    std::uint16_t id = ExpectWord(lx_);
    int xHot = 0, yHot = 0;
    bool hotspot = lx_.accept("HOTSPOT");
    if (hotspot) {
      xHot = ExpectWord(lx_);
      yHot = ExpectWord(lx_);
    }
    std::vector<std::string> rows;
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) rows.push_back(lx_.expectString());
    // The number of rows sets both sides of the icon: 32 rows must each hold 32 characters.
    int size = static_cast<int>(rows.size());
    if (size == 0 || size > tavro::res::kMaxIconSize) lx_.fail(at, "an icon has 1 to 256 rows");
    tavro::res::Icon icon = tavro::res::Icon::Blank(size, size);
    icon.codepage = codepage_;
    // Without HOTSPOT the hot spot is the middle, rounded down: 16 for a size of 32 or 33.
    icon.xHotspot = hotspot ? xHot : size / 2;
    icon.yHotspot = hotspot ? yHot : size / 2;
    for (int r = 0; r < size; ++r) {
      if (static_cast<int>(rows[r].size()) != size) lx_.fail(at, "icon row " + std::to_string(r + 1) + " is not square");
      for (int x = 0; x < size; ++x) {
        tavro::res::IconPel pel;
        switch (rows[r][x]) {
          case ' ': pel = tavro::res::IconPel::Transparent; break;
          case '#': pel = tavro::res::IconPel::Color0; break;
          case '.': pel = tavro::res::IconPel::Color1; break;
          case '~': pel = tavro::res::IconPel::Inverted; break;
          // fail does not return, so pel has a value whenever setPel is reached.
          default: lx_.fail(at, std::string("icon pel '") + rows[r][x] + "' is none of ' ', '#', '.', '~'");
        }
        // With 32 rows the first script row goes to y = 31 and the last to y = 0.
        icon.setPel(x, size - 1 - r, pel);  // rows are stored bottom row first
      }
    }
    add(Type::Pointer, id, tavro::res::EncodeIcon(icon), at);
  }

  // --- help tables ---
  void helpTable() {
    Token at = lx_.peek();
    std::uint16_t id = ExpectWord(lx_);
    tavro::res::HelpTable table;
    table.codepage = codepage_;
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) {
      lx_.expect("HELPITEM");
      tavro::res::HelpItem item;
      item.idAppWindow = ExpectWord(lx_);
      lx_.expect(",");
      // The number is stored without a lookup, so the HELPSUBTABLE it names may stand before or
      // after this table.
      item.idSubTable = ExpectWord(lx_);
      lx_.expect(",");
      item.idExtPanel = ExpectWord(lx_);
      table.items.push_back(item);
    }
    add(Type::HelpTable, id, tavro::res::EncodeHelpTable(table), at);
  }

  void helpSubTable() {
    Token at = lx_.peek();
    std::uint16_t id = ExpectWord(lx_);
    tavro::res::HelpSubTable table;
    table.codepage = codepage_;
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) {
      lx_.expect("HELPSUBITEM");
      tavro::res::HelpSubItem item;
      item.idItem = ExpectWord(lx_);
      lx_.expect(",");
      item.idPanel = ExpectWord(lx_);
      table.items.push_back(item);
    }
    add(Type::HelpSubTable, id, tavro::res::EncodeHelpSubTable(table), at);
  }

  // --- dialog templates ---
  std::int16_t Coordinate() {
    Token at = lx_.peek();
    long v = lx_.expectValue();
    // Narrower than Word on purpose of the signed type: 40000 would pass there, but as a signed
    // 16-bit value it would turn into -25536.
    if (v < -32768 || v > 32767) lx_.fail(at, "a dialog coordinate is -32768 to 32767 dialog units");
    return static_cast<std::int16_t>(v);
  }

  std::uint32_t Style() {
    Token at = lx_.peek();
    long v = lx_.expectValue();
    if (v < 0 || v > 0xFFFFFFFFL) lx_.fail(at, "a style does not fit 32 bits");
    return static_cast<std::uint32_t>(v);
  }

  // "text", id, x, y, cx, cy: what the frame and every control begin with.
  void placement(tavro::res::DialogItem& item) {
    Token at = lx_.peek();
    item.text = lx_.expectString();
    if (item.text.size() > kMaxDialogText) lx_.fail(at, "a dialog text holds at most 255 bytes");
    lx_.expect(",");
    item.id = ExpectWord(lx_);
    // The pointers stand in the order the script writes the values, so this list is the syntax and
    // must not be rearranged.
    for (std::int16_t* v : {&item.x, &item.y, &item.cx, &item.cy}) {
      lx_.expect(",");
      *v = Coordinate();
    }
  }

  // A public class by its WC_ name, or a registered class by its name.
  void controlClass(tavro::res::DialogItem& item) {
    struct PublicClass {
      const char* name;
      std::uint16_t atom;
    };
    static constexpr PublicClass kClasses[] = {{"WC_BUTTON", 3}, {"WC_STATIC", 5}, {"WC_SCROLLBAR", 8}};
    Token t = lx_.next();
    // Quotes decide the meaning: WC_BUTTON as a bare name selects the atom, while "WC_BUTTON" in
    // quotes is taken as the name of a registered class.
    if (t.kind == Token::Kind::String) {
      if (t.text.empty()) lx_.fail(t, "a class name is not empty");
      item.className = t.text;
      return;
    }
    for (const PublicClass& c : kClasses)
      if (t.kind == Token::Kind::Name && t.text == c.name) {
        item.classAtom = c.atom;
        return;
      }
    lx_.fail(t, "expected WC_BUTTON, WC_STATIC, WC_SCROLLBAR or a class name in quotes");
  }

  void dialog() {
    Token at = lx_.peek();
    std::uint16_t id = ExpectWord(lx_);
    tavro::res::DialogTemplate dlg;
    dlg.codepage = codepage_;
    dlg.frame.classAtom = 1;  // WC_FRAME
    Token titleAt = lx_.peek();
    placement(dlg.frame);
    say(titleAt, tavro::res::DialogTitleContext(id), dlg.frame.text, "dialog title");
    lx_.expect(",");
    dlg.frame.style = Style();
    if (lx_.accept(",")) dlg.frame.createFlags = Style();
    lx_.expect("BEGIN");
    while (!lx_.accept("END")) {
      lx_.expect("CONTROL");
      tavro::res::DialogItem item;
      // Kept for the translation record, which is made only after the class and style have been
      // read and the lexer has moved on.
      Token textAt = lx_.peek();
      placement(item);
      lx_.expect(",");
      controlClass(item);
      lx_.expect(",");
      item.style = Style();
      // HasWords and ControlKind look at the finished item, so this must follow both controlClass
      // and the style.
      if (tavro::res::HasWords(item))
        say(textAt, tavro::res::DialogControlContext(id, item.cx), item.text, ControlKind(item));
      dlg.children.push_back(std::move(item));
      // Checked as each control is added, so an oversized dialog stops at the first one too many;
      // the error points at the dialog's id.
      if (dlg.children.size() > tavro::res::kMaxDialogItems) lx_.fail(at, "a dialog holds at most 1024 controls");
    }
    std::vector<std::uint8_t> blob = tavro::res::EncodeDialogTemplate(dlg);
    // The template's size is a 16-bit count.
    if (blob.size() > 0xFFFF) lx_.fail(at, "a dialog template holds at most 65535 bytes");
    add(Type::Dialog, id, std::move(blob), at);
  }

  static constexpr std::size_t kMaxDialogText = 255;

  // A menu's name without its mnemonic marker, for the translator's note.
  static std::string Plain(std::string text) {
    std::erase(text, '~');
    return text;
  }

  // Words the translator's note from the class and the low seven bits of the style; higher bits do
  // not affect the choice. The tests run from special to general: a button that is neither a user
  // button nor a push button is called a radio button.
  static std::string ControlKind(const tavro::res::DialogItem& item) {
    std::uint32_t kind = item.style & 0x7F;
    if (item.classAtom == 3 && kind == BS_USERBUTTON) return "colour swatch: not drawn, the name a screen reader says";
    if (item.classAtom == 3 && kind == BS_PUSHBUTTON) return "push button";
    if (item.classAtom == 3) return "radio button";
    if (item.classAtom == 5 && kind == SS_GROUPBOX) return "group box title";
    return "text";
  }

  Lexer& lx_;
  // Null when only the resources are wanted; say then does nothing.
  std::vector<Message>* messages_;
  std::uint16_t codepage_ = tavro::res::kCodePage850;
  std::vector<Resource> out_;
  std::set<std::pair<int, std::uint16_t>> seen_;
  std::map<std::uint16_t, std::string> strings_;
  Token stringAt_;
};

}  // namespace

// Uses a fresh Compiler, so code page, ids and strings do not carry over between calls. It reads
// the lexer to its end. If an error is thrown, messages may already hold the texts met before it.
std::vector<Resource> CompileScript(Lexer& lexer, std::vector<Message>* messages) {
  return Compiler(lexer, messages).run();
}

}  // namespace rcc
