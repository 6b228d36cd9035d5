// How deep dialogs may nest: a dialog procedure that opens a dialog from
// every dialog it gets would otherwise recurse until the stack runs out.
#pragma once

#include "pm/types.h"

namespace tavro::win {

inline constexpr int kMaxDialogNesting = 32;

// Counts the dialogs being loaded or run for as long as it lives.
class DialogNesting {
 public:
  DialogNesting() { ++depth_; }
  ~DialogNesting() { --depth_; }
  DialogNesting(const DialogNesting&) = delete;
  DialogNesting& operator=(const DialogNesting&) = delete;
  bool allowed() const { return depth_ <= kMaxDialogNesting; }

 private:
  static inline int depth_ = 0;
};

// The focus for a dialog that has just shown: where WM_INITDLG left it if
// the dialog procedure placed it, else the first tab stop, else the dialog.
void PlaceInitialFocus(HWND dlg);

}  // namespace tavro::win
