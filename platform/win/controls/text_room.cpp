// How wide each kind of control must be for its whole text: what a dialog
// whose translated texts are longer than the template's grows by.
#include "platform/win/controls/button.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/controls/controls.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"

namespace tavro::win {

int WidthForText(HWND control, HPS hps) {
  using namespace controls;
  Window* w = Lookup(control);
  if (!w || w->text.empty()) return 0;
  if (w->className == ClassKey(WC_BUTTON)) {
    switch (KindOf(w->style)) {
      case ButtonKind::Push: return PushButtonWidthFor(hps, w->text);
      case ButtonKind::Radio: return RadioButtonWidthFor(hps, w->text);
      case ButtonKind::User: return 0;
    }
  }
  if (w->className == ClassKey(WC_STATIC)) {
    switch (w->style & kStaticKindMask) {
      case SS_TEXT: return (w->style & DT_WORDBREAK) ? 0 : LabelExtent(hps, w->text).cx;
      case SS_GROUPBOX: return GroupBoxWidthFor(hps, w->text);
      default: return 0;
    }
  }
  return 0;
}

}  // namespace tavro::win
