// Test support: a plain image to draw into, a presentation space over it,
// and the dial's rotation matrices.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpi/memory_sink.h"
#include "platform/gpi/presentation_space.h"
#include "pm/gpi.h"

namespace tavro::gpi::test {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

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

  // Writes a PNG next to the test binary's build tree, for looking at.
  void writePng(const std::string& name) {
    const char* dir = std::getenv("TAVRO_BINARY_DIR");
    std::string path = std::string(dir ? dir : ".") + "/" + name;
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

// sin(6k degrees) in FIXED, as the clock's face table holds it.
constexpr FIXED kSine[60] = {
    0,      6850,   13625,  20251,  26655,  32767,  38521,  43852,  48702,  53019,
    56755,  59870,  62328,  64103,  65176,  65535,  65176,  64103,  62328,  59870,
    56755,  53019,  48702,  43852,  38521,  32768,  26656,  20251,  13625,  6850,
    0,      -6850,  -13625, -20251, -26655, -32767, -38520, -43851, -48702, -53019,
    -56755, -59870, -62328, -64103, -65176, -65535, -65177, -64103, -62328, -59870,
    -56755, -53019, -48702, -43852, -38521, -32768, -26656, -20252, -13626, -6850,
};

// The rotation to dial position k about the page point (100, 100),
// clockwise from 12 o'clock.
inline MATRIXLF DialMatrix(int k) {
  MATRIXLF m{};
  m.fxM11 = m.fxM22 = kSine[(k + 15) % 60];
  m.fxM12 = kSine[(k + 30) % 60];
  m.fxM21 = kSine[k];
  m.lM31 = m.lM32 = 100;
  m.lM33 = 1;
  return m;
}

inline MATRIXLF Matrix(double m11, double m12, double m21, double m22, LONG m31, LONG m32) {
  MATRIXLF m{};
  m.fxM11 = static_cast<FIXED>(m11 * 65536);
  m.fxM12 = static_cast<FIXED>(m12 * 65536);
  m.fxM21 = static_cast<FIXED>(m21 * 65536);
  m.fxM22 = static_cast<FIXED>(m22 * 65536);
  m.lM31 = m31;
  m.lM32 = m32;
  m.lM33 = 1;
  return m;
}

}  // namespace tavro::gpi::test
