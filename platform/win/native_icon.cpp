#include "platform/win/native_icon.h"

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/res/icon_format.h"
#include "platform/res/picture_format.h"
#include "platform/res/resources.h"
#include "platform/win/desktop.h"

namespace tavro::win {

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The icon's pels at `scale` times its size, 0xAARRGGBB rows top first.
// What lies beneath shows through transparent pels; there is nothing
// beneath to invert, so inverted pels are black.
res::PictureImage Render(const res::Icon& icon, int scale) {
  res::PictureImage image{icon.cx * scale, icon.cy * scale, {}};
  image.argb.resize(static_cast<std::size_t>(image.cx) * image.cy);
  for (int y = 0; y < image.cy; ++y)
    for (int x = 0; x < image.cx; ++x) {
      std::uint32_t p = 0;
      switch (icon.pel(x / scale, (image.cy - 1 - y) / scale)) {
        case res::IconPel::Color0: p = kOpaque | icon.colors[0]; break;
        case res::IconPel::Color1: p = kOpaque | icon.colors[1]; break;
        case res::IconPel::Transparent: p = 0; break;
        case res::IconPel::Inverted: p = kOpaque; break;
      }
      image.argb[static_cast<std::size_t>(y) * image.cx + x] = p;
    }
  return image;
}

bool HasIcon(const Window* w) { return w && w->frame && w->frame->hmod == 0 && w->frame->idResources; }

// The frame whose icon the window shows.
const Window* IconFrame(const Window& w) {
  if (HasIcon(&w)) return &w;
  if (w.owner && !IsRoot(w.owner))
    if (const Window* top = Lookup(TopLevelOf(w.owner)); HasIcon(top)) return top;
  const Window* main = Desk().mainFrame ? Lookup(Desk().mainFrame) : nullptr;
  return HasIcon(main) ? main : nullptr;
}

std::vector<res::PictureImage> ImagesOf(const Window& frame) {
  USHORT id = frame.frame->idResources;
  if (auto pictures = res::ParsePictures(res::Find(res::Type::Picture, id))) return std::move(*pictures);
  std::optional<res::Icon> icon = res::ParseIcon(res::Find(res::Type::Pointer, id));
  if (!icon || icon->cx <= 0 || icon->cy <= 0) return {};
  std::vector<res::PictureImage> images;
  images.push_back(Render(*icon, 2));
  images.push_back(Render(*icon, 1));
  return images;
}
}  // namespace

void SetNativeIcon(const Window& w) {
  const Window* frame = IconFrame(w);
  if (!w.native || !frame) return;
  std::vector<res::PictureImage> images = ImagesOf(*frame);
  if (images.empty()) return;
  // PixelBuffer rows are PM rows (bottom first through row()); storage is top first.
  std::vector<device::PixelBuffer> buffers;
  for (res::PictureImage& image : images)
    buffers.push_back({image.argb.data(), image.cx, image.cy, image.cx * 4});
  CurrentDevice()->setIcon(w.native, buffers);
}

}  // namespace tavro::win
