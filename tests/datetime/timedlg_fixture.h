// The Date/Time dialog's procedure on a window of its own, in process: a
// top-level window of a class whose procedure is TIMEDLGPROC, with the two
// group boxes and the two spin arrows as plain children at the template's
// places, and WM_INITDLG sent to it, so that the real layout, national
// settings and field state are in place without the modal loop.
#pragma once

#include <string>

#include "datetime/timedlg.h"
#include "win/win_fixture.h"

namespace tavro::timedlgtest {

class TimeDlgTest : public wintest::WinTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the national settings ("[PM_National]" lines) to the user
  // profile and (re)opens the dialog: WM_INITDLG, then a first paint.
  void open(const std::string& national);

  // One field event with a presentation space of the dialog.
  void event(SHORT sEvent, SHORT sDigit = 0);
  // A key as the group box hands it to the dialog: a virtual key with a
  // repeat count, or a character.
  void virtualKey(USHORT usVKey, UCHAR ucRepeat = 1);
  void character(char ch);
  void focus(HWND hwnd) { WinSetFocus(HWND_DESKTOP, hwnd); }

  // The pels of a rectangle of the dialog window, row by row.
  std::vector<std::uint32_t> pels(const RECTL& rcl);
  // What the rectangle looks like with this text drawn into it as a field.
  std::vector<std::uint32_t> fieldPicture(const RECTL& rcl, const char* text, bool inverted);

  HWND dlg = 0;

 private:
  std::string profile_;
};

}  // namespace tavro::timedlgtest
