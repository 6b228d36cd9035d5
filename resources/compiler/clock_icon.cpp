// tavro_clock_icon: the program's icon for the desktop, a picture of the
// clock itself. The program's own analog face draws it on the headless
// device in the colours a first start gives it, at every size asked for:
//
//   tavro_clock_icon --id id --source out.cpp --sizes 64,48,... --png dir --png-sizes 16,...,256 --name name
//
// writes out.cpp, which registers the pictures at --sizes as resource
// Picture `id` (the windows' icon, _NET_WM_ICON), and dir/<n>x<n>/apps/
// <name>.png at each of --png-sizes for the icon theme. Up to 24 pels the
// face is drawn as the minimized clock draws it (no second hand, the
// minor tick marks as preferred while minimized); larger, as the window
// draws it. What lies around the face is transparent: the face is drawn
// on two backgrounds and the pels that differ are the background's.
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "emit.h"
#include "face_setup.h"
#include "platform/res/picture_format.h"

namespace {

namespace fs = std::filesystem;
using tavro::res::PictureImage;

constexpr int kLargestMinimized = 24;  // the minimized clock's look up to this size
// The time the pictures show: the hands apart, neither over the other nor
// over the second hand.
constexpr int kHour = 10, kMinute = 9, kSecond = 36;

// The client's pels as 0xFF000000 | 0x00RRGGBB, rows top first.
std::vector<std::uint32_t> Draw(facetest::FaceSetup& face, int size, LONG clrBackground) {
  prefs.clrBackground = clrBackground;
  DeriveShades();
  if (!face.SizeClient(size, size)) throw rcc::ScriptError("the face cannot be made " + std::to_string(size) + " pels");
  // The layout read the frame's state; a minimized clock is drawn so.
  fMinimized = size <= kLargestMinimized;
  face.SetLast(kHour, kMinute, kSecond);
  face.Paint();
  std::vector<std::uint32_t> pels;
  pels.reserve(static_cast<std::size_t>(size) * size);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) pels.push_back(0xFF000000u | face.Pel(x, y));
  return pels;
}

PictureImage Picture(facetest::FaceSetup& face, int size) {
  LONG clrBackground = prefs.clrBackground;
  std::vector<std::uint32_t> other = Draw(face, size, clrBackground == CLR_BLACK ? CLR_WHITE : CLR_BLACK);
  PictureImage image{size, size, Draw(face, size, clrBackground)};
  for (std::size_t i = 0; i < image.argb.size(); ++i)
    if (image.argb[i] != other[i]) image.argb[i] = 0;
  return image;
}

void WritePng(const PictureImage& image, const fs::path& file) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.cx, image.cy);
  bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.cy; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      // Every pel is opaque or transparent: premultiplied is the same.
      for (int x = 0; x < image.cx; ++x) row[x] = image.argb[static_cast<std::size_t>(y) * image.cx + x];
    }
    cairo_surface_mark_dirty(surface);
    ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_destroy(surface);
  if (!ok) throw rcc::ScriptError(file.string() + ": cannot write");
}

std::vector<int> Sizes(const std::string& list) {
  std::vector<int> sizes;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ','))
    if (int size = std::atoi(item.c_str()); size > 0 && size <= tavro::res::kMaxPictureSize)
      sizes.push_back(size);
    else
      return {};
  return sizes;
}

int Usage() {
  std::cerr << "usage: tavro_clock_icon --id id --source out.cpp --sizes n,... --png dir --png-sizes n,..."
               " --name name\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string source, pngDir, name;
  long id = -1;
  std::vector<int> sizes, pngSizes;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--id") id = std::strtol(value.c_str(), nullptr, 0);
    else if (arg == "--source") source = value;
    else if (arg == "--sizes") sizes = Sizes(value);
    else if (arg == "--png") pngDir = value;
    else if (arg == "--png-sizes") pngSizes = Sizes(value);
    else if (arg == "--name") name = value;
    else return Usage();
  }
  if (argc % 2 == 0 || id < 1 || id > 0xFFFF || source.empty() || sizes.empty() || pngDir.empty() ||
      pngSizes.empty() || name.empty() || sizes.size() > tavro::res::kMaxPictureImages)
    return Usage();
  // The colours of a first start: the program's defaults, from a profile
  // that cannot exist.
  setenv("USER_INI", "/dev/null/no-profile.ini", 1);
  try {
    facetest::FaceSetup face(1024, 1024);
    TavroRestorePreferences(hwndFrame);
    std::vector<PictureImage> images;
    for (int size : sizes) images.push_back(Picture(face, size));
    rcc::Resource pictures{tavro::res::Type::Picture, static_cast<std::uint16_t>(id),
                           tavro::res::EncodePictures(images)};
    rcc::WriteFileWhole(source, rcc::EmitRegistrations("tavro_clock_icon", "the analog face", {&pictures, 1}));
    for (int size : pngSizes) {
      std::string edge = std::to_string(size);
      fs::path folder = fs::path(pngDir) / (edge + "x" + edge) / "apps";
      fs::create_directories(folder);
      WritePng(Picture(face, size), folder / (name + ".png"));
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
