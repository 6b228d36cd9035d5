/*
 * Drives the analog face on a headless device and reads back the pels it paints. Set-up builds the
 * frame, client and presentation space, then fixes colours, size and time, so each test starts
 * from the same state. Sampling helpers chain from face point to page point to client pel, using
 * the global viewport that the layout leaves behind.
 */
#include "face_fixture.h"

#include <cmath>
#include <memory>

#include "platform/win/win_internal.h"

namespace facetest {

// The set-up's clock is the process-local one (TAVRO_TIME), so that setting
// it never reaches the machine's.
void FaceTest::SetUp() {
  face_ = std::make_unique<FaceSetup>(2400, 1800);
  device_ = &face_->device();
  hwndClient_ = face_->client();
  ASSERT_NE(hwndFrame, 0u);
  ASSERT_NE(hwndClient_, 0u);
  ASSERT_NE(hps, 0u);
  // Colours whose companions are all distinct colours of the sixteen, so
  // that every bevel shows; the default face's light companion is the face
  // colour itself.
  face_->UseColours(CLR_PALEGRAY, CLR_DARKGRAY);
  SizeClient(402, 402);
  SetClock(10, 15, 0);
  // The time last drawn equals the clock, so no time has passed until a test moves one of them.
  SetLast(10, 15, 0);
}

// device_ and hwndClient_ were obtained from face_ and are not cleared, so nothing may use them
// after this.
void FaceTest::TearDown() { face_.reset(); }

void FaceTest::SizeClient(int cx, int cy) {
  // A failed ASSERT returns from this helper only: the calling test runs on, with the old
  // cxClient_ and cyClient_.
  ASSERT_TRUE(face_->SizeClient(cx, cy));
  cxClient_ = face_->width();
  cyClient_ = face_->height();
}

void FaceTest::Minimize() {
  WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  // Read back from the window, since the test does not choose the minimized size.
  QueryClientSize();
}

void FaceTest::Restore() {
  WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_RESTORE);
  QueryClientSize();
}

void FaceTest::QueryClientSize() {
  RECTL rcl = {};
  WinQueryWindowRect(hwndClient_, &rcl);
  cxClient_ = rcl.xRight - rcl.xLeft;
  cyClient_ = rcl.yTop - rcl.yBottom;
}

void FaceTest::SetClock(int h, int m, int s, int day, int month, int year) {
  ASSERT_TRUE(face_->SetClock(h, m, s, day, month, year));
}

void FaceTest::SetLast(int h, int m, int s) { face_->SetLast(h, m, s); }

void FaceTest::Paint() {
  WinInvalidateRect(hwndClient_, nullptr, FALSE);
  // Sends WM_PAINT at once, not through the queue, so the pels can be read on return.
  WinUpdateWindow(hwndClient_);
}

void FaceTest::Tick() { face_->Tick(); }

Pel FaceTest::PageToPel(double x, double y) const {
  double cx = rclViewport.xRight - rclViewport.xLeft;
  double cy = rclViewport.yTop - rclViewport.yBottom;
  // Device coordinates name pel centres: the pel nearest to the point.
  return {(int)std::lround(rclViewport.xLeft + x * cx / 200.0),
          (int)std::lround(rclViewport.yBottom + y * cy / 200.0)};
}

void FaceTest::FaceToPage(double fx, double fy, int k, double& px, double& py) {
  // Six degrees clockwise per position: (0, 85) at k = 15 turns by 90 degrees to page point (185,
  // 100).
  double theta = k * 6.0 * M_PI / 180.0;
  px = 100.0 + fx * std::cos(theta) + fy * std::sin(theta);
  py = 100.0 - fx * std::sin(theta) + fy * std::cos(theta);
}

std::uint32_t FaceTest::ClientPel(Pel p) const {
  tavro::win::DrawTarget target;
  // The failure value has its top byte set, which the mask below clears in real pels, so it never
  // equals a colour.
  if (!tavro::win::QueryDrawTarget(hwndClient_, target)) return 0xFF000000u;
  if (p.x < 0 || p.y < 0 || p.x >= target.size.cx || p.y >= target.size.cy) return 0xFF000000u;
  return target.buffer.at(target.origin.x + p.x, target.origin.y + p.y) & 0x00FFFFFF;
}

std::uint32_t FaceTest::PagePel(double x, double y) const { return ClientPel(PageToPel(x, y)); }

std::uint32_t FaceTest::FacePel(double fx, double fy, int k) const {
  double px, py;
  FaceToPage(fx, fy, k, px, py);
  return PagePel(px, py);
}

bool FaceTest::NearPage(double x, double y, std::uint32_t rgb, int radius) const {
  Pel c = PageToPel(x, y);
  for (int dy = -radius; dy <= radius; dy++)
    for (int dx = -radius; dx <= radius; dx++)
      if (ClientPel({c.x + dx, c.y + dy}) == rgb) return true;
  return false;
}

std::vector<std::uint32_t> FaceTest::Snapshot() const {
  std::vector<std::uint32_t> pels;
  // Widened first, so the product is not computed in int.
  pels.reserve((size_t)cxClient_ * cyClient_);
  for (int y = 0; y < cyClient_; y++)
    for (int x = 0; x < cxClient_; x++) pels.push_back(ClientPel({x, y}));
  return pels;
}

void FaceTest::ExpectSameAsFreshPaint(const char* what) {
  // Must be taken before Paint(), which overwrites the picture under test.
  std::vector<std::uint32_t> before = Snapshot();
  Paint();
  std::vector<std::uint32_t> painted = Snapshot();
  ASSERT_EQ(before.size(), painted.size());
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < before.size(); i++)
    if (before[i] != painted[i] && differing++ == 0) first = i;
  // Undoes the row-by-row index: at width 402, index 805 is x 1, y 2.
  EXPECT_EQ(differing, 0u) << what << ": first at x " << first % cxClient_ << " y " << first / cxClient_;
}

// Masked like ClientPel(), so the two compare directly.
std::uint32_t FaceTest::Rgb(LONG clr) { return (std::uint32_t)GpiQueryRGBColor(hps, 0, clr) & 0x00FFFFFF; }

bool FaceTest::WritePng(const char* name) const { return face_->WritePng(name); }

}  // namespace facetest
