// What the dialog manager's tests share: the window core's fixture, small
// control classes that answer the dialog manager as the contract with the
// controls asks (WM_QUERYDLGCODE, WM_MATCHMNEMONIC, BM_CLICK, BM_SETDEFAULT,
// keys they do not use go to the owner), templates registered on the fly,
// and a dialog procedure that logs what it gets and runs a script while its
// modal loop waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/res/dialog_format.h"
#include "platform/res/resources.h"
#include "win/win_fixture.h"

namespace tavro::dialogtest {

using wintest::Expect;
using wintest::kOptional;
using wintest::kParams;
using wintest::kPosted;
using wintest::kSent;
using wintest::Seen;

// The test controls' classes.
inline constexpr const char* kPush = "TestPush";      // push button; BS_DEFAULT, BS_HELP as a button's
inline constexpr const char* kRadio = "TestRadio";    // automatic radio button
inline constexpr const char* kLabel = "TestLabel";    // static text that paints its text
inline constexpr const char* kPlain = "TestPlain";    // answers nothing (DLGC 0)

res::DialogItem Item(const char* cls, const char* text, USHORT id, ULONG style, int x, int y, int cx, int cy);
res::DialogTemplate Template(std::vector<res::DialogItem> children, ULONG frameStyle = WS_VISIBLE | FS_DLGBORDER,
                             int x = 10, int y = 10, int cx = 160, int cy = 100, ULONG fcf = 0,
                             const char* title = "");
// Registers the template as the executable's dialog resource `id`.
void Register(USHORT id, const res::DialogTemplate& t);

class DialogTest : public wintest::WinTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The dialog procedure's own answer to a message; handled=false passes it
  // to WinDefDlgProc.
  using Answer = std::function<MRESULT(HWND, USHORT, MPARAM, MPARAM, bool& handled)>;
  void answer(Answer a) { answer_ = std::move(a); }

  // Each step runs when the program would wait with nothing to do; once the
  // script is done the desktop ends, which ends any loop still running.
  void script(std::vector<std::function<void()>> steps);

  USHORT run(USHORT idDlg, HWND owner = HWND_DESKTOP, PVOID params = nullptr);

  HWND dlg() const { return dlg_; }  // the dialog the procedure last saw WM_INITDLG for
  HWND item(USHORT id) const { return WinWindowFromID(dlg_, id); }
  USHORT focusId() const;  // the id of the focus window, 0xFFFF for none
  // The dialog procedure's messages among these.
  std::vector<Seen> seen(std::initializer_list<USHORT> msgs) { return log().only(msgs); }
  void key(device::Key k, std::uint32_t mods = 0) { dev().typeKey(k, 0, mods); }
  void type(char ch, std::uint32_t mods = 0) { dev().typeKey(device::Key::Character, static_cast<unsigned char>(ch), mods); }
  int liveWindows() const;  // windows in the table, the roots not counted

  static MRESULT EXPENTRY DlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

 private:
  Answer answer_;
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
  HWND dlg_ = 0;
  static DialogTest* current_;
};

}  // namespace tavro::dialogtest
