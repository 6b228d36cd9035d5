// Test support: a plain image to draw into, a presentation space over it,
// and the dial's rotation matrices.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dial.h"
#include "platform/gpi/memory_sink.h"
#include "platform/gpi/presentation_space.h"
#include "pm/gpi.h"

namespace tavro::gpi::test {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Where the tests put pictures to look at: the build tree under ctest,
// else the temporary directory.
inline std::string PngPath(const std::string& name) {
  const char* dir = std::getenv("TAVRO_BINARY_DIR");
  return (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / name;
}

// An image in the devices' layout: 0x00RRGGBB, rows top first, read in PM
// coordinates.
struct Picture {
  Picture(int width, int height, std::uint32_t fill = kWhite)
      : width(width), height(height), pels(static_cast<std::size_t>(width) * height, fill) {}

  device::PixelBuffer buffer() { return {pels.data(), width, height, width * 4}; }
  std::uint32_t at(int x, int y) const { return pels[static_cast<std::size_t>(height - 1 - y) * width + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // Every pel that differs from `before`, in PM coordinates.
  std::vector<Point> changedFrom(const Picture& before) const {
    std::vector<Point> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != before.at(x, y)) out.push_back({x, y});
    return out;
  }

  // Writes a PNG into the build tree, for looking at.
  void writePng(const std::string& name) {
    std::string path = PngPath(name);
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pels.data()),
                                                             CAIRO_FORMAT_RGB24, width, height, width * 4);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
  }

  int width, height;
  std::vector<std::uint32_t> pels;
};

inline Rect BoundsOf(const std::vector<Point>& pels) {
  Rect r;
  for (Point p : pels) r = r.unite({p.x, p.y, p.x + 1, p.y + 1});
  return r;
}

// A micro space in arbitrary units over the picture, like the clock's.
inline std::unique_ptr<PresentationSpace> MicroPs(Picture& picture, int page, MemorySink** sink = nullptr) {
  PsConfig config;
  config.kind = PsKind::Micro;
  config.page = {page, page};
  config.defaultCharBox = {MAKEFIXED(10, 0), MAKEFIXED(12, 0)};
  auto owned = std::make_unique<MemorySink>(picture.buffer());
  if (sink) *sink = owned.get();
  return std::make_unique<PresentationSpace>(config, std::move(owned));
}

// A space in pels, like a cache space.
inline std::unique_ptr<PresentationSpace> PelsPs(Picture& picture, MemorySink** sink = nullptr) {
  PsConfig config;
  config.kind = PsKind::Cache;
  config.page = {picture.width, picture.height};
  config.defaultCharBox = {MAKEFIXED(13, 0), MAKEFIXED(13, 0)};
  auto owned = std::make_unique<MemorySink>(picture.buffer());
  if (sink) *sink = owned.get();
  return std::make_unique<PresentationSpace>(config, std::move(owned));
}

}  // namespace tavro::gpi::test
