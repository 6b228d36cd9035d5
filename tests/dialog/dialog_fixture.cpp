/*
 * Supplies the window procedures, template builders and scripted idle hook with which dialog tests
 * drive a real modal loop on a headless device. A test registers a template, sets its script and
 * answer, then calls run(), which blocks in WinDlgBox. Whenever the device goes idle, the hook
 * runs one step, and messages reaching the dialog pass through DlgProc, which logs them before
 * anything answers. The static current_ links that plain callback to the running fixture, so it
 * must be set before a dialog opens and only one fixture can be active at a time.
 */
#include "dialog/dialog_fixture.h"

#include <cctype>
#include <cstring>
#include <map>

#include "platform/res/resources.h"
#include "platform/win/desktop.h"

namespace tavro::dialogtest {

DialogTest* DialogTest::current_ = nullptr;

namespace {

// Window word 0: the default emphasis (push button) or the check (radio).
USHORT Flag(HWND hwnd) { return WinQueryWindowUShort(hwnd, 0); }
void SetFlag(HWND hwnd, USHORT v) { WinSetWindowUShort(hwnd, 0, v); }

// Only the first tilde counts, and case is ignored: "Sa~ve" matches both v and V. A tilde that
// ends the text matches nothing. The unsigned char cast matters because tolower is undefined for
// negative values.
bool MatchesMnemonic(HWND hwnd, MPARAM mp1) {
  char text[256];
  WinQueryWindowText(hwnd, sizeof text, text);
  const char* tilde = std::strchr(text, '~');
  return tilde && tilde[1] &&
         std::tolower(static_cast<unsigned char>(tilde[1])) == std::tolower(SHORT1FROMMP(mp1) & 0xFF);
}

USHORT IdOf(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }
HWND OwnerOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_OWNER, FALSE); }

MRESULT EXPENTRY PushProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      SetFlag(hwnd, (static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2))->flStyle & BS_DEFAULT) ? 1 : 0);
      return 0;
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | (Flag(hwnd) ? DLGC_DEFAULT : 0));
    case BM_SETDEFAULT:
      SetFlag(hwnd, SHORT1FROMMP(mp1) ? 1 : 0);
      return MRFROMSHORT(TRUE);
    case WM_MATCHMNEMONIC:
      return MRFROMSHORT(MatchesMnemonic(hwnd, mp1));
    case BM_CLICK: {
      bool help = WinQueryWindowULong(hwnd, QWL_STYLE) & BS_HELP;
      // Posted, not sent, so the owner handles the command only after BM_CLICK has returned.
      WinPostMsg(OwnerOf(hwnd), help ? WM_HELP : WM_COMMAND, MPFROMSHORT(IdOf(hwnd)),
                 MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
      return 0;
    }
    case WM_CHAR:
      return WinSendMsg(OwnerOf(hwnd), msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Checks itself and clears the other radio buttons of its WS_GROUP group.
void CheckInGroup(HWND hwnd) {
  HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
  std::vector<HWND> group;
  // Walks the siblings in z-order, starting a new list at each WS_GROUP window until the finished
  // list holds hwnd. With A(group), B, C(group), D and a click on D, reaching C drops {A, B} and
  // the walk ends with {C, D}. A click on B stops at C with {A, B}.
  for (HWND c = WinQueryWindow(parent, QW_TOP, FALSE); c; c = WinQueryWindow(c, QW_NEXT, FALSE)) {
    if (WinQueryWindowULong(c, QWL_STYLE) & WS_GROUP) {
      bool ours = false;
      for (HWND g : group) ours = ours || g == hwnd;
      if (ours) break;
      group.clear();
    }
    group.push_back(c);
  }
  char cls[32];
  for (HWND g : group) {
    WinQueryClassName(g, sizeof cls, cls);
    // The class test keeps the write off windows such as labels, which are registered without the
    // extra bytes that hold the flag.
    if (std::string(cls) == kRadio) SetFlag(g, g == hwnd);
  }
}

MRESULT EXPENTRY RadioProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
    case BM_QUERYCHECK:
      return MRFROMSHORT(Flag(hwnd));
    case BM_SETCHECK:
      // Changes this button alone; clearing the rest of the group happens only on BM_CLICK.
      SetFlag(hwnd, SHORT1FROMMP(mp1));
      return 0;
    case WM_MATCHMNEMONIC:
      return MRFROMSHORT(MatchesMnemonic(hwnd, mp1));
    case BM_CLICK:
      CheckInGroup(hwnd);
      // Sent after the flags have changed, so an owner that queries the check while handling
      // BN_CLICKED sees the new state.
      WinSendMsg(OwnerOf(hwnd), WM_CONTROL, MPFROM2SHORT(IdOf(hwnd), BN_CLICKED), MPFROMHWND(hwnd));
      return 0;
    case WM_CHAR:
      return WinSendMsg(OwnerOf(hwnd), msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

MRESULT EXPENTRY LabelProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC:
      return MRFROMSHORT(MatchesMnemonic(hwnd, mp1));
    case WM_PAINT: {
      RECTL r;
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      WinQueryWindowRect(hwnd, &r);
      char text[256];
      WinQueryWindowText(hwnd, sizeof text, text);
      WinDrawText(hps, -1, text, &r, CLR_BLACK, CLR_WHITE, DT_LEFT | DT_VCENTER | DT_ERASERECT);
      WinEndPaint(hps);
      return 0;
    }
    case WM_CHAR:
      return WinSendMsg(OwnerOf(hwnd), msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Keeps the encoded templates for the life of the process. Map nodes do not move, so adding
// another id leaves earlier blobs where they are.
std::map<USHORT, std::vector<std::uint8_t>>& Blobs() {
  static std::map<USHORT, std::vector<std::uint8_t>> blobs;
  return blobs;
}

}  // namespace

// Positions and sizes are narrowed to 16 bits, so they must lie within -32768 to 32767.
res::DialogItem Item(const char* cls, const char* text, USHORT id, ULONG style, int x, int y, int cx, int cy) {
  res::DialogItem item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = style;
  item.x = static_cast<std::int16_t>(x);
  item.y = static_cast<std::int16_t>(y);
  item.cx = static_cast<std::int16_t>(cx);
  item.cy = static_cast<std::int16_t>(cy);
  return item;
}

res::DialogTemplate Template(std::vector<res::DialogItem> children, ULONG frameStyle, int x, int y, int cx, int cy,
                             ULONG fcf, const char* title) {
  res::DialogTemplate t;
  t.frame.classAtom = 1;
  t.frame.text = title;
  t.frame.style = frameStyle;
  t.frame.createFlags = fcf;
  t.frame.x = static_cast<std::int16_t>(x);
  t.frame.y = static_cast<std::int16_t>(y);
  t.frame.cx = static_cast<std::int16_t>(cx);
  t.frame.cy = static_cast<std::int16_t>(cy);
  t.children = std::move(children);
  return t;
}

// Registering an id again overwrites its stored blob.
void Register(USHORT id, const res::DialogTemplate& t) {
  auto& blob = Blobs()[id];
  blob = res::EncodeDialogTemplate(t);
  res::Register(res::Type::Dialog, id, blob);
}

void DialogTest::SetUp() {
  WinTest::SetUp();
  current_ = this;
  // The last argument reserves window bytes: two hold the USHORT that Flag and SetFlag use. Label
  // and plain windows have none, so those helpers must not be used on them.
  ASSERT_TRUE(WinRegisterClass(hab, kPush, PushProc, 0, 2));
  ASSERT_TRUE(WinRegisterClass(hab, kRadio, RadioProc, 0, 2));
  ASSERT_TRUE(WinRegisterClass(hab, kLabel, LabelProc, 0, 0));
  ASSERT_TRUE(WinRegisterClass(hab, kPlain, WinDefWindowProc, 0, 0));
  dev().setIdleHook([this](device::HeadlessDevice& d) {
    if (next_ >= steps_.size()) {
      // Nothing more to do: the desktop ends, and every loop with it.
      d.requestTerminate();
      return true;
    }
    // Copied, and the index advanced, before the call: a step may replace steps_ through script(),
    // or open a nested loop whose idle calls must go on to the next step instead of repeating this
    // one.
    auto step = steps_[next_++];
    step();
    // The wait returns to the queue, which the step may have changed
    // without the device seeing it (a dismissal, a posted message).
    device::Event wake;
    wake.timeMs = d.nowMs();
    d.postEvent(wake);
    return true;
  });
}

void DialogTest::TearDown() {
  // The hook captures this, so it is removed before the fixture goes away.
  dev().setIdleHook(nullptr);
  current_ = nullptr;
  WinTest::TearDown();
}

// Rewinds to the first step. With two steps, the third idle call ends the desktop; an empty script
// ends it at the first.
void DialogTest::script(std::vector<std::function<void()>> steps) {
  steps_ = std::move(steps);
  next_ = 0;
}

// Returns only when the modal loop ends, so script() and answer() have to be called beforehand.
USHORT DialogTest::run(USHORT idDlg, HWND owner, PVOID params) {
  return WinDlgBox(HWND_DESKTOP, owner, DlgProc, 0, idDlg, params);
}

USHORT DialogTest::focusId() const {
  HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
  return f ? IdOf(f) : 0xFFFF;
}

// Visits both trees depth first with an explicit stack, so nested children count as well as
// top-level windows.
int DialogTest::liveWindows() const {
  int n = 0;
  for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
    std::vector<HWND> todo{root};
    while (!todo.empty()) {
      HWND h = todo.back();
      todo.pop_back();
      if (h != root) ++n;
      for (HWND c = WinQueryWindow(h, QW_TOP, FALSE); c; c = WinQueryWindow(c, QW_NEXT, FALSE)) todo.push_back(c);
    }
  }
  return n;
}

MRESULT EXPENTRY DialogTest::DlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  DialogTest* t = current_;
  if (!t) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  t->WinTest::log().add({hwnd, msg, WinInSendMsg(t->hab) != FALSE, ULONGFROMMP(mp1), ULONGFROMMP(mp2)});
  // Recorded before the answer runs, so dlg() and item() already work inside a WM_INITDLG answer.
  // A later dialog replaces the handle.
  if (msg == WM_INITDLG) t->dlg_ = hwnd;
  if (t->answer_) {
    bool handled = true;
    // The copy keeps the callable alive if it installs another answer while running. Because
    // handled starts true, an answer must clear it to reach WinDefDlgProc, and its own result is
    // then dropped.
    Answer a = t->answer_;
    MRESULT r = a(hwnd, msg, mp1, mp2, handled);
    if (handled) return r;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace tavro::dialogtest
