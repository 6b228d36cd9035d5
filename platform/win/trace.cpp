/*
 * Writes the message trace to stderr. TraceEnabled tells whether tracing is wanted, and
 * TraceMessage formats one line, taking the name from MessageName or falling back to a number.
 * TraceMessage does not consult the switch itself, so that test is up to its caller.
 */
#include "platform/win/trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pm/win.h"

namespace tavro::win {

namespace {
struct NamedMessage {
  USHORT msg;
  std::string_view name;
};

// #m keeps the constant's spelling while the plain m becomes its value, so number and name cannot
// drift apart.
#define TAVRO_MSG(m) {m, #m}
constexpr NamedMessage kNames[] = {
    TAVRO_MSG(WM_NULL), TAVRO_MSG(WM_CREATE), TAVRO_MSG(WM_DESTROY), TAVRO_MSG(WM_ENABLE),
    TAVRO_MSG(WM_SHOW), TAVRO_MSG(WM_MOVE), TAVRO_MSG(WM_SIZE), TAVRO_MSG(WM_ADJUSTWINDOWPOS),
    TAVRO_MSG(WM_ACTIVATE), TAVRO_MSG(WM_SETFOCUS), TAVRO_MSG(WM_SETSELECTION), TAVRO_MSG(WM_COMMAND),
    TAVRO_MSG(WM_SYSCOMMAND), TAVRO_MSG(WM_HELP), TAVRO_MSG(WM_PAINT), TAVRO_MSG(WM_TIMER),
    TAVRO_MSG(WM_CLOSE), TAVRO_MSG(WM_QUIT), TAVRO_MSG(WM_CONTROL), TAVRO_MSG(WM_VSCROLL),
    TAVRO_MSG(WM_HSCROLL), TAVRO_MSG(WM_INITMENU), TAVRO_MSG(WM_MENUSELECT), TAVRO_MSG(WM_MENUEND),
    TAVRO_MSG(WM_DRAWITEM), TAVRO_MSG(WM_INITDLG), TAVRO_MSG(WM_SAVEAPPLICATION), TAVRO_MSG(WM_UPDATEFRAME),
    TAVRO_MSG(WM_FORMATFRAME), TAVRO_MSG(WM_MINMAXFRAME), TAVRO_MSG(WM_TRACKFRAME),
    TAVRO_MSG(WM_QUERYTRACKINFO), TAVRO_MSG(WM_TRANSLATEACCEL), TAVRO_MSG(WM_ERASEBACKGROUND),
    TAVRO_MSG(WM_MOUSEMOVE), TAVRO_MSG(WM_BUTTON1DOWN), TAVRO_MSG(WM_BUTTON1UP), TAVRO_MSG(WM_BUTTON1DBLCLK),
    TAVRO_MSG(WM_BUTTON2DOWN), TAVRO_MSG(WM_BUTTON2UP), TAVRO_MSG(WM_BUTTON2DBLCLK),
    TAVRO_MSG(WM_BUTTON3DOWN), TAVRO_MSG(WM_BUTTON3UP), TAVRO_MSG(WM_BUTTON3DBLCLK), TAVRO_MSG(WM_CHAR),
    TAVRO_MSG(BM_CLICK), TAVRO_MSG(BM_QUERYCHECKINDEX), TAVRO_MSG(BM_QUERYHILITE), TAVRO_MSG(BM_SETHILITE),
    TAVRO_MSG(BM_QUERYCHECK), TAVRO_MSG(BM_SETCHECK), TAVRO_MSG(BM_SETDEFAULT), TAVRO_MSG(MM_INSERTITEM),
    TAVRO_MSG(MM_DELETEITEM), TAVRO_MSG(MM_QUERYITEM), TAVRO_MSG(MM_SETITEM), TAVRO_MSG(MM_QUERYITEMCOUNT),
    TAVRO_MSG(MM_STARTMENUMODE), TAVRO_MSG(MM_ENDMENUMODE), TAVRO_MSG(MM_REMOVEITEM), TAVRO_MSG(MM_SELECTITEM),
    TAVRO_MSG(MM_QUERYSELITEMID), TAVRO_MSG(MM_QUERYITEMTEXT), TAVRO_MSG(MM_QUERYITEMTEXTLENGTH),
    TAVRO_MSG(MM_SETITEMHANDLE), TAVRO_MSG(MM_SETITEMTEXT), TAVRO_MSG(MM_ITEMPOSITIONFROMID),
    TAVRO_MSG(MM_ITEMIDFROMPOSITION), TAVRO_MSG(MM_QUERYITEMATTR), TAVRO_MSG(MM_SETITEMATTR),
    TAVRO_MSG(MM_ISITEMVALID), TAVRO_MSG(SBM_SETSCROLLBAR), TAVRO_MSG(SBM_SETPOS), TAVRO_MSG(SBM_QUERYPOS),
    TAVRO_MSG(SBM_QUERYRANGE),
};
#undef TAVRO_MSG
}  // namespace

// A linear search in which the first match wins, so if two constants share a number the one listed
// earlier gives the name. The view refers to a string literal and stays valid.
std::string_view MessageName(USHORT msg) {
  for (const auto& n : kNames)
    if (n.msg == msg) return n.name;
  return {};
}

bool TraceEnabled() {
  // The environment is read on the first call only; changing the variable later has no effect.
  // Unset, empty or exactly "0" means off, and any other value turns tracing on.
  static const bool enabled = [] {
    const char* v = std::getenv("TAVRO_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return enabled;
}

void TraceMessage(Delivery how, int depth, HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  std::string_view name = MessageName(msg);
  // Declared outside the branch because `name` may point into it until the line is printed. The
  // longest text, WM_USER+ and five digits, takes 14 bytes with its terminator.
  char number[16];
  if (name.empty()) {
    if (msg >= WM_USER)
      std::snprintf(number, sizeof number, "WM_USER+%u", static_cast<unsigned>(msg - WM_USER));
    else
      std::snprintf(number, sizeof number, "0x%04X", static_cast<unsigned>(msg));
    name = number;
  }
  // The width passed to %*s grows by two for each level of nesting. The name goes through %.*s
  // with its length, since a string_view does not promise a terminator.
  std::fprintf(stderr, "tavro: %*s%s %.*s hwnd=%08lX mp1=%08lX mp2=%08lX\n", depth * 2, "",
               how == Delivery::Sent ? "send" : "dispatch", static_cast<int>(name.size()), name.data(),
               static_cast<unsigned long>(hwnd), static_cast<unsigned long>(ULONGFROMMP(mp1)),
               static_cast<unsigned long>(ULONGFROMMP(mp2)));
}

}  // namespace tavro::win
