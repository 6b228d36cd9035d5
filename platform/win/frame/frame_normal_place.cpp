// A frame that ends maximized or minimized comes back so from the program's
// own record, which holds only the place of that state. The normal place it
// restores to is kept beside it, in the desktop's own section of the user
// profile under the client's class, and taken again by the first maximize
// or minimize of a frame of that class before it shows.
#include <array>

#include "platform/platform.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame.h"
#include "pm/shl.h"

namespace tavro::win {

namespace {
constexpr char kSection[] = "PM_NormalPlaces";

std::string KeyOf(HWND frame) {
  Window* client = Lookup(FrameChild(frame, FID_CLIENT));
  return client ? client->className : std::string();
}
}  // namespace

void SaveNormalPlace(HWND frame) {
  Window* f = Lookup(frame);
  std::string key = KeyOf(frame);
  if (!f || !f->frame || key.empty()) return;
  const Rect& r = f->frame->restoreRect;
  if ((f->style & (WS_MAXIMIZED | WS_MINIMIZED)) && !r.empty()) {
    std::array<LONG, 4> place{r.xLeft, r.yBottom, r.width(), r.height()};
    WinWriteProfileData(0, kSection, key.c_str(), place.data(), sizeof place);
    return;
  }
  USHORT size = 0;
  if (WinQueryProfileData(0, kSection, key.c_str(), nullptr, &size))  // a normal frame: nothing to keep
    WinWriteProfileData(0, kSection, key.c_str(), nullptr, 0);
}

Rect SavedNormalPlace(HWND frame) {
  std::string key = KeyOf(frame);
  std::array<LONG, 4> place{};
  USHORT size = sizeof place;
  if (key.empty() || !WinQueryProfileData(0, kSection, key.c_str(), place.data(), &size) || size != sizeof place ||
      place[2] <= 0 || place[3] <= 0)
    return {};
  return Rect::fromOriginSize(place[0], place[1], place[2], place[3]);
}

}  // namespace tavro::win
