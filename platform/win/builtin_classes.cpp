/*
 * Runs the frame, menu and control registrations in turn; only the menu one is handed the anchor
 * block.
 */
#include "platform/win/builtin_classes.h"

#include "platform/win/controls/controls.h"
#include "platform/win/frame/frame.h"
#include "platform/win/menu/menu_accel.h"

namespace tavro::win {

void RegisterBuiltinClasses(HAB hab) {
  RegisterFrameControlClasses();
  RegisterMenuClass(hab);
  RegisterControlClasses();
}

}  // namespace tavro::win
