#include "platform/win/controls/controls.h"

#include "platform/win/controls/button.h"
#include "platform/win/desktop.h"

namespace tavro::win {

void RegisterControlClasses() {
  auto& classes = Desk().classes;
  classes.add({ClassKey(WC_BUTTON), controls::ButtonProc, 0, controls::kButtonWords});
}

}  // namespace tavro::win
