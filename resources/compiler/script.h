// A resource script and what it compiles to: one blob per resource, each in
// the platform's binary format for its type (platform/res/*_format.h).
//
// Statements (names are numbers or #defined names; flags join with '|'):
//
//   MENU id BEGIN items END
//     MENUITEM "text", id [, style [, attributes]]   style defaults to MIS_TEXT
//     MENUITEM SEPARATOR                             MIS_SEPARATOR, MIA_DISABLED, id 0xFFFF
//     SUBMENU "text", id [, style [, attributes]] BEGIN items END
//                                                    style MIS_TEXT | MIS_SUBMENU
//   ACCELTABLE id BEGIN entries END
//     "c", command, CHAR [, SHIFT] [, CONTROL] [, ALT]      a character key
//     VK_name, command, VIRTUALKEY [, ...]                  a virtual key
//   STRINGTABLE BEGIN id, "text" ... END     bundled by sixteen ids
//   ICON id [HOTSPOT x y] BEGIN rows END
//     one quoted row per line, top row first, all rows as wide as there are
//     rows: ' ' transparent, '#' black, '.' white, '~' inverted
//   HELPTABLE id BEGIN HELPITEM window, subtable, extended-panel ... END
//   HELPSUBTABLE id BEGIN HELPSUBITEM item, panel ... END
//   DIALOG id "title", window-id, x, y, cx, cy, frame-style [, frame-flags]
//   BEGIN
//     CONTROL "text", id, x, y, cx, cy, class, style
//   END                      class: WC_BUTTON, WC_STATIC, WC_SCROLLBAR or
//                            "name"; positions and sizes in dialog units,
//                            the controls relative to the frame, in tab order
//
// Every resource is marked with the code page of the last CODEPAGE
// statement (850 by default).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lexer.h"
#include "platform/res/resources.h"

namespace rcc {

struct Resource {
  tavro::res::Type type;
  std::uint16_t id = 0;
  std::vector<std::uint8_t> blob;
};

// A text a user reads, with the key the loaders look its translation up by
// (platform/res/message_context.h).
struct Message {
  std::string context;
  std::string msgid;    // UTF-8
  std::string comment;  // for the translator: what and where the text is
  std::string file;
  int line = 0;
  bool hasNumber = false;  // the msgid holds "%s" for a version number
};

// Throws ScriptError with file and line on any mistake. With `messages`,
// every text a user reads is also appended there, in script order.
std::vector<Resource> CompileScript(Lexer& lexer, std::vector<Message>* messages = nullptr);

}  // namespace rcc
