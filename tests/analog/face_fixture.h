// What the program's creation sets up for the analog face, on the headless
// device: a frame with a client of a test class whose window procedure
// routes sizing, painting and ticks as the program's does, the client's
// window DC with the 200 x 200 micro presentation space in hps, the
// resolutions and the default preferences. Helpers map page points through
// the viewport to the client's pels and drive the process-local clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <memory>

#include "analog/analog.h"
#include "face_setup.h"
#include "platform/device/headless.h"

namespace facetest {

// A pel of the client window, PM convention (origin bottom left).
struct Pel {
  int x = 0;
  int y = 0;
};

class FaceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sizes the frame so that the client is exactly cx by cy pels; the
  // layout runs on the WM_SIZE this sends.
  void SizeClient(int cx, int cy);
  void Minimize();
  void Restore();

  // The process-local clock and the time last drawn (hours as hours here;
  // dtLast gets the hour hand's position as the program keeps it).
  void SetClock(int h, int m, int s, int day = 15, int month = 5, int year = 2024);
  void SetLast(int h, int m, int s);

  void Paint();  // invalidates the whole client and lets WM_PAINT through
  void Tick();   // one WM_TIMER through the queue, presented like the real one

  // Page point to the client pel that holds it.
  Pel PageToPel(double x, double y) const;
  // Face point (+y toward 12 o'clock) turned to dial position k.
  static void FaceToPage(double fx, double fy, int k, double& px, double& py);
  std::uint32_t PagePel(double x, double y) const;
  std::uint32_t FacePel(double fx, double fy, int k = 0) const;
  std::uint32_t ClientPel(Pel p) const;
  // True when a pel within `radius` pels of the page point has the colour.
  bool NearPage(double x, double y, std::uint32_t rgb, int radius = 1) const;

  std::vector<std::uint32_t> Snapshot() const;
  // The picture now must be the one a fresh paint of dtLast gives.
  void ExpectSameAsFreshPaint(const char* what);  // the client's pels, bottom row first
  int ClientWidth() const { return cxClient_; }
  int ClientHeight() const { return cyClient_; }

  static std::uint32_t Rgb(LONG clr);  // colour index to 0x00RRGGBB through hps
  static std::uint32_t Inverted(std::uint32_t rgb) { return ~rgb & 0x00FFFFFF; }

  bool WritePng(const char* name) const;

  tavro::device::HeadlessDevice* device_ = nullptr;
  HWND hwndClient_ = 0;
  int cxClient_ = 0;
  int cyClient_ = 0;

 private:
  void QueryClientSize();
  std::unique_ptr<FaceSetup> face_;  // the frame, client and presentation space
};

}  // namespace facetest
