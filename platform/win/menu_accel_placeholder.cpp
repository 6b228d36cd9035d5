// Placeholder until menus and accelerator tables land.
#include "platform/win/menu_accel.h"

namespace tavro::win {

void RegisterMenuClass(HAB) {}
bool LoadFrameAccelerators(HWND, HMODULE, USHORT) { return false; }
void ForgetFrameAccelerators(HWND) {}
bool TranslateFrameAccel(HWND, QMSG*) { return false; }

}  // namespace tavro::win
