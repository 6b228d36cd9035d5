#include "platform/win/native_icon.h"

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/res/icon_format.h"
#include "platform/res/resources.h"

namespace tavro::win {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The icon's pels at `scale` times its size, 0xAARRGGBB rows top first.
// What lies beneath shows through transparent pels; there is nothing
// beneath to invert, so inverted pels are black.
std::vector<std::uint32_t> Render(const res::Icon& icon, int scale) {
  int cx = icon.cx * scale, cy = icon.cy * scale;
  std::vector<std::uint32_t> pels(static_cast<std::size_t>(cx) * cy);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      std::uint32_t p = 0;
      switch (icon.pel(x / scale, (cy - 1 - y) / scale)) {
        case res::IconPel::Color0: p = kOpaque | icon.colors[0]; break;
        case res::IconPel::Color1: p = kOpaque | icon.colors[1]; break;
        case res::IconPel::Transparent: p = 0; break;
        case res::IconPel::Inverted: p = kOpaque; break;
      }
      pels[static_cast<std::size_t>(y) * cx + x] = p;
    }
  return pels;
}
}  // namespace

void SetNativeIcon(const Window& frame) {
  if (!frame.frame || !frame.native || frame.frame->hmod != 0 || !frame.frame->idResources) return;
  std::optional<res::Icon> icon = res::ParseIcon(res::Find(res::Type::Pointer, frame.frame->idResources));
  if (!icon || icon->cx <= 0 || icon->cy <= 0) return;
  std::vector<std::uint32_t> large = Render(*icon, 2), small = Render(*icon, 1);
  // PixelBuffer rows are PM rows (bottom first through row()); storage is top first.
  const device::PixelBuffer images[] = {
      {large.data(), icon->cx * 2, icon->cy * 2, icon->cx * 2 * 4},
      {small.data(), icon->cx, icon->cy, icon->cx * 4},
  };
  CurrentDevice()->setIcon(frame.native, images);
}

}  // namespace tavro::win
