// The analog face on the headless device, for tests, benchmarks and picture
// dumps: what the program's creation sets up (a frame with a client that routes
// sizing, painting and ticks as the program's window does, the window DC,
// the 200 x 200 micro presentation space in hps, resolutions, defaults).
#pragma once

#include <cstdint>

#include "analog/analog.h"
#include "platform/device/headless.h"

namespace facetest {

class FaceSetup {
 public:
  explicit FaceSetup(int cxScreen = 2560, int cyScreen = 2560);
  ~FaceSetup();

  // Other face and tick-mark colours, shaded anew.
  void UseColours(LONG clrFace, LONG clrTickMarks);
  bool SizeClient(int cx, int cy);  // the layout runs on the WM_SIZE this sends
  // The process-local clock; false when it refuses the time.
  bool SetClock(int h, int m, int s, int day = 15, int month = 5, int year = 2024);
  void SetLast(int h, int m, int s);
  void Paint();  // the whole client, through WM_PAINT
  void Tick();   // one WM_TIMER through the queue; damage is presented after it
  bool WritePng(const char* path) const;
  // The client's pel at (x, y), PM convention.
  std::uint32_t Pel(int x, int y) const;

  tavro::device::HeadlessDevice& device() const { return *device_; }
  HWND client() const { return hwndClient_; }
  int width() const { return cx_; }
  int height() const { return cy_; }

 private:
  tavro::device::HeadlessDevice* device_ = nullptr;
  HWND hwndClient_ = 0;
  int cx_ = 0;
  int cy_ = 0;
};

}  // namespace facetest
