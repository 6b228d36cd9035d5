#include "platform/device/x11_colormap.h"

#include <cstdlib>
#include <iterator>

namespace tavro::device::x11 {
namespace {

// White, black, the six full and seven half-bright ones, pale grey: every
// colour a dialog, a menu or a face is drawn in by default.
constexpr std::uint32_t kSixteen[] = {
    0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
    0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
};

std::uint16_t Wide(std::uint32_t channel) { return static_cast<std::uint16_t>(channel * 0x101); }
std::uint32_t Rgb(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
  return static_cast<std::uint32_t>(r >> 8) << 16 | static_cast<std::uint32_t>(g >> 8) << 8 | (b >> 8);
}

// Every cell of the colormap as it shows now.
std::vector<PaletteCell> Cells(xcb_connection_t* c, xcb_colormap_t colormap, int depth) {
  std::vector<std::uint32_t> pixels(1u << depth);
  for (std::uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = i;
  auto cookie = xcb_query_colors(c, colormap, static_cast<std::uint32_t>(pixels.size()), pixels.data());
  std::vector<PaletteCell> cells;
  if (xcb_query_colors_reply_t* reply = xcb_query_colors_reply(c, cookie, nullptr)) {
    const xcb_rgb_t* rgb = xcb_query_colors_colors(reply);
    for (int i = 0; i < xcb_query_colors_colors_length(reply); ++i)
      cells.push_back({Rgb(rgb[i].red, rgb[i].green, rgb[i].blue), pixels[static_cast<std::size_t>(i)]});
    std::free(reply);
  }
  return cells;
}

}  // namespace

std::vector<PaletteCell> AllocateColors(xcb_connection_t* c, xcb_colormap_t colormap, int depth) {
  xcb_alloc_color_cookie_t cookies[std::size(kSixteen)];
  for (std::size_t i = 0; i < std::size(kSixteen); ++i) {
    const std::uint32_t rgb = kSixteen[i];
    cookies[i] = xcb_alloc_color(c, colormap, Wide(rgb >> 16 & 0xFF), Wide(rgb >> 8 & 0xFF), Wide(rgb & 0xFF));
  }
  std::vector<PaletteCell> out;
  std::vector<std::uint32_t> missing;
  for (std::size_t i = 0; i < std::size(kSixteen); ++i) {
    // The cell shows what the server could give (a static map's nearest):
    // that, not the colour asked for, is what text is matched against.
    if (xcb_alloc_color_reply_t* reply = xcb_alloc_color_reply(c, cookies[i], nullptr)) {
      out.push_back({Rgb(reply->red, reply->green, reply->blue), reply->pixel});
      std::free(reply);
    } else {
      missing.push_back(kSixteen[i]);
    }
  }
  // A deep (DirectColor) map has too many cells to look through.
  if (missing.empty() || depth > 8) return out.empty() ? std::vector<PaletteCell>{{0x000000, 0}} : out;
  // A full colormap: the nearest cells it has stand in.
  PixelFormat format;
  format.kind = PixelFormat::Kind::Palette;
  format.depth = depth;
  format.bitsPerPixel = 8;
  PixelConverter nearest(format);
  std::vector<PaletteCell> cells = Cells(c, colormap, depth);
  nearest.setPalette(cells);
  for (std::uint32_t rgb : missing)
    if (!cells.empty()) {
      std::uint32_t pixel = nearest.pixel(rgb);
      out.push_back({nearest.rgb(pixel), pixel});
    }
  if (out.empty()) out.push_back({0x000000, 0});
  return out;
}

}  // namespace tavro::device::x11
