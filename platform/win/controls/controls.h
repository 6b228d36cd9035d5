// The dialog controls' window classes: buttons (WC_BUTTON), static text,
// group boxes and icons (WC_STATIC) and scroll bars (WC_SCROLLBAR). They
// draw themselves in the classic look with the system font and tell their
// owner what the user did.
#pragma once

namespace tavro::win {

void RegisterControlClasses();

}  // namespace tavro::win
