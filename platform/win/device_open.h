// Opening the desktop's device on first need (WinInitialize, the loader
// check). Implemented next to CurrentDevice.
#pragma once

#include <string>

namespace tavro {

// Opens the current device unless it is open already; on failure says what
// is missing.
bool OpenCurrentDevice(std::string& whyNot);

}  // namespace tavro
