// The resource script's texts as a gettext template (.pot), for the
// translators; po/CMakeLists.txt joins it with the platform's own texts.
#pragma once

#include <span>
#include <string>

#include "script.h"

namespace rcc {

// One entry per context and text, in script order, references relative to
// `root`.
std::string PotText(std::span<const Message> messages, const std::string& root);

}  // namespace rcc
