// What the build's resource tools write: a C++ source file that registers
// resource blobs with the executable's resource table at load time, written
// whole or not at all.
#pragma once

#include <span>
#include <string>

#include "script.h"

namespace rcc {

// The source text; `origin` names what it was made from.
std::string EmitRegistrations(const std::string& generator, const std::string& origin,
                              std::span<const Resource> resources);
// Writes through a temporary file renamed over `path`; throws ScriptError.
void WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace rcc
