// A client window of a test class on the headless device, for drawing the
// digital readout and reading back its pels; and the process-local clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "tavro.h"

namespace digitaltest {

// A copy of a window's pels, PM rows (0 is the bottom).
struct Image {
  int cx = 0;
  int cy = 0;
  std::vector<std::uint32_t> pels;
  std::uint32_t at(int x, int y) const { return pels[static_cast<size_t>(y) * cx + x]; }
};

// Moves the process-local clock (TAVRO_TIME, set for the whole test
// process) to the given local time, at the start of its second.
bool SetClock(int hours, int minutes, int seconds, int day = 7, int month = 3, int year = 2024);

class DigitalWindow {
 public:
  DigitalWindow(int cx, int cy);
  ~DigitalWindow();
  DigitalWindow(const DigitalWindow&) = delete;
  DigitalWindow& operator=(const DigitalWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  tavro::device::HeadlessDevice& device() { return *device_; }
  void resize(int cx, int cy);
  RECTL client() const;

  void paint() { TavroPaintDigital(hwnd_); }  // a full paint of the readout
  void tick() { TavroDrawDigital(hwnd_); }    // one pass, as a timer tick runs it
  void fill(LONG clr);                        // the whole client in one colour
  std::uint32_t rgb(LONG clr) const;
  Image snap() const;
  bool writePng(const std::string& path) const;

  // Reference drawing: the text centred in the rectangle with the given
  // character box, in the readout's colours; and the box it occupies.
  void fillRect(RECTL rcl, LONG clr);
  void drawText(RECTL rcl, const char* pszText, SIZEF sizfxBox);
  RECTL extent(RECTL rcl, const char* pszText, SIZEF sizfxBox);

 private:
  tavro::device::HeadlessDevice* device_ = nullptr;
  tavro::device::NativeId native_ = 0;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND hwnd_ = 0;
};

}  // namespace digitaltest
