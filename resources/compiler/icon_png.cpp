// tavro_icon_png: the program's icon resource as PNG files for a desktop's
// icon theme, so that the resource script holds the one picture of it.
//
//   tavro_icon_png script.rc --icon id --name name -o dir [-I dir]... size...
//
// writes dir/<size>x<size>/apps/<name>.png for every size. Each pel of a
// PNG is the area-weighted mean of the icon pels it covers (integer
// enlargements stay crisp); transparent and inverted icon pels are
// transparent.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "lexer.h"
#include "platform/res/icon_format.h"
#include "script.h"

namespace {

namespace fs = std::filesystem;

// How much of each source pel along one axis a target pel covers.
struct Share {
  int source;
  double weight;
};

std::vector<std::vector<Share>> Shares(int from, int to) {
  std::vector<std::vector<Share>> shares(to);
  for (int t = 0; t < to; ++t) {
    double begin = static_cast<double>(t) * from / to, end = static_cast<double>(t + 1) * from / to;
    for (int s = static_cast<int>(begin); s < from && s < end; ++s) {
      double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
      if (overlap > 1e-9) shares[t].push_back({s, overlap * to / from});
    }
  }
  return shares;
}

// 0xAARRGGBB, not premultiplied; y counted from the top row.
std::uint32_t Argb(const tavro::res::Icon& icon, int x, int yFromTop) {
  switch (icon.pel(x, icon.cy - 1 - yFromTop)) {
    case tavro::res::IconPel::Color0: return 0xFF000000 | icon.colors[0];
    case tavro::res::IconPel::Color1: return 0xFF000000 | icon.colors[1];
    default: return 0;
  }
}

bool WritePng(const tavro::res::Icon& icon, int size, const fs::path& file) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  auto across = Shares(icon.cx, size), down = Shares(icon.cy, size);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < size; ++x) {
      double sum[4] = {};  // premultiplied a, r, g, b, as cairo keeps them
      for (const Share& v : down[y])
        for (const Share& h : across[x]) {
          std::uint32_t p = Argb(icon, h.source, v.source);
          double w = v.weight * h.weight, a = (p >> 24) / 255.0;
          sum[0] += w * a;
          for (int c = 1; c < 4; ++c) sum[c] += w * a * ((p >> (8 * (3 - c))) & 0xFF) / 255.0;
        }
      std::uint32_t pel = 0;
      for (int c = 0; c < 4; ++c)
        pel = pel << 8 | static_cast<std::uint32_t>(std::clamp(sum[c], 0.0, 1.0) * 255.0 + 0.5);
      row[x] = pel;
    }
  }
  cairo_surface_mark_dirty(surface);
  bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

int Usage() {
  std::cerr << "usage: tavro_icon_png script.rc --icon id --name name -o dir [-I dir]... size...\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string script, name, output;
  long id = -1;
  std::vector<std::string> includeDirs;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "-o" && hasValue) output = argv[++i];
    else if (arg == "-I" && hasValue) includeDirs.push_back(argv[++i]);
    else if (arg == "--icon" && hasValue) id = std::strtol(argv[++i], nullptr, 0);
    else if (arg == "--name" && hasValue) name = argv[++i];
    else if (script.empty()) script = arg;
    else if (int size = std::atoi(arg.c_str()); size > 0 && size <= 1024) sizes.push_back(size);
    else return Usage();
  }
  if (script.empty() || name.empty() || output.empty() || id < 0 || sizes.empty()) return Usage();
  try {
    rcc::Lexer lexer(script, includeDirs);
    for (const rcc::Resource& r : rcc::CompileScript(lexer)) {
      if (r.type != tavro::res::Type::Pointer || r.id != id) continue;
      auto icon = tavro::res::ParseIcon(r.blob);
      if (!icon) throw rcc::ScriptError("icon " + std::to_string(id) + " does not decode");
      for (int size : sizes) {
        std::string edge = std::to_string(size);
        fs::path folder = fs::path(output) / (edge + "x" + edge) / "apps";
        fs::create_directories(folder);
        if (!WritePng(*icon, size, folder / (name + ".png")))
          throw rcc::ScriptError((folder / (name + ".png")).string() + ": cannot write");
      }
      return 0;
    }
    throw rcc::ScriptError(script + ": no icon " + std::to_string(id));
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
