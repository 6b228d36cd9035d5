// Reading pels back from an X server, as a person looking at the screen
// would see them: the root window's contents in native coordinates (origin
// at the top left of the screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavro::test {

struct ScreenImage {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint32_t> pels;  // 0x00RRGGBB, rows top first
  std::uint32_t at(int screenX, int screenY) const {
    return pels[static_cast<std::size_t>(screenY - y) * width + (screenX - x)];
  }
};

// The screen size of the default screen; {0, 0} when there is no server.
struct ScreenSize {
  int width = 0, height = 0;
};
ScreenSize QueryScreenSize(const std::string& display);

// False when the server cannot be reached or the area is off the screen.
bool ReadScreen(const std::string& display, int x, int y, int width, int height, ScreenImage& out);

}  // namespace tavro::test
