// One native window of the sdl device: the SDL window and its backing image.
#pragma once

#include <SDL.h>

#include "platform/device/backing_image.h"
#include "platform/device/sdl_device.h"

namespace tavro::device {

struct SdlDevice::Window {
  SDL_Window* sdl = nullptr;
  XWindowId xwindow = 0;
  WindowKind kind = WindowKind::Normal;
  Rect rect;             // desktop, PM convention: where we put it or the WM moved it
  bool visible = false;  // what the platform asked for
  bool mapped = false;   // visible and not empty (X has no empty windows)
  BackingImage image;
  SDL_Surface* wrap = nullptr;  // the image as an SDL surface, for blitting

  ~Window() {
    if (wrap) SDL_FreeSurface(wrap);
    if (sdl) SDL_DestroyWindow(sdl);
  }
};

}  // namespace tavro::device
