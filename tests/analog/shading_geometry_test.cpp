// Shading companions, the sine table and the rotation for a dial position.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "face_fixture.h"

namespace facetest {
namespace {

// The pairs stand on both sides of each clamp. Darken takes 80 off and stops at 0, so 80 gives 0
// and 81 gives 1. Lighten adds 64 and stops at 255, so 190 gives 254 and 191 gives 255.
TEST(Shading, DarkenAndLightenAtTheirEdges) {
  const int kDarken[][2] = {{0, 0}, {80, 0}, {81, 1}, {175, 95}, {255, 175}};
  for (auto [in, out] : kDarken) EXPECT_EQ(Darken((BYTE)in), out) << in;
  const int kLighten[][2] = {{0, 64}, {190, 254}, {191, 255}, {255, 255}};
  for (auto [in, out] : kLighten) EXPECT_EQ(Lighten((BYTE)in), out) << in;
}

class ShadingTest : public FaceTest {
 protected:
  // The oracle: each channel darkened by 80 or lightened by 64 (as the edges
  // above show), then the nearest of the sixteen colours by the sum of the
  // squared channel differences, found here by a search of our own.
  static std::uint32_t Shifted(std::uint32_t rgb, int by) {
    std::uint32_t out = 0;
    // Each channel is shifted as a signed int and clamped before it is packed again, so a dark
    // channel stops at 0 instead of borrowing from its neighbour.
    for (int shift : {16, 8, 0}) out |= static_cast<std::uint32_t>(std::clamp(static_cast<int>(rgb >> shift & 0xFF) + by, 0, 255)) << shift;
    return out;
  }
  std::uint32_t Rgb(LONG clr) const { return static_cast<std::uint32_t>(GpiQueryRGBColor(hps, 0, clr)) & 0xFFFFFF; }
  std::uint32_t NearestRgb(std::uint32_t rgb) const {
    std::uint32_t best = 0;
    long bestDistance = -1;
    // White and black have indices below CLR_BLUE, outside this range, so they are tried beside
    // each colour; the repeats change nothing.
    for (LONG clr = CLR_BLUE; clr <= CLR_PALEGRAY; ++clr)
      for (LONG c : {clr, LONG{CLR_WHITE}, LONG{CLR_BLACK}}) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
          long d = static_cast<long>(Rgb(c) >> shift & 0xFF) - static_cast<long>(rgb >> shift & 0xFF);
          distance += d * d;
        }
        // A distance of -1 means nothing has been found yet. The strict comparison keeps the first
        // of two equally near colours.
        if (bestDistance < 0 || distance < bestDistance) best = Rgb(c), bestDistance = distance;
      }
    return best;
  }
  // Colours are compared by RGB value, not by index, so two indices that show the same colour
  // count as equal.
  void ExpectCompanionsOf(const SHADES& shd) const {
    SCOPED_TRACE(shd.clrBase);
    EXPECT_EQ(Rgb(shd.clrDark), NearestRgb(Shifted(Rgb(shd.clrBase), -80)));
    EXPECT_EQ(Rgb(shd.clrLight), NearestRgb(Shifted(Rgb(shd.clrBase), 64)));
  }
};

TEST_F(ShadingTest, CompanionsAreTheNearestColoursToDarkAndLightRgb) {
  for (LONG clr = CLR_WHITE; clr <= CLR_PALEGRAY; ++clr) {
    if (clr == CLR_BACKGROUND || clr == CLR_NEUTRAL) continue;
    // Just the base is filled in: ShadeRecord must work out both companions from it and leave the
    // base as it was.
    SHADES shd = {0, 0, clr};
    ShadeRecord(&shd);
    EXPECT_EQ(shd.clrBase, clr);
    ExpectCompanionsOf(shd);
  }
}

TEST_F(ShadingTest, DefaultFaceHasNoLighterCompanionAmongSixteenColours) {
  // Cyan lightened is (64, 255, 255), nearest to cyan itself: the face's
  // light bevels take the face colour, the dark ones show.
  prefs.clrFace = CLR_CYAN;
  // Cyan darkened by 80 is (0, 175, 175). Cyan itself is then 80 away in two channels, a squared
  // distance of 12800, and dark cyan is nearer.
  DeriveShades();
  EXPECT_EQ(shdFace.clrLight, CLR_CYAN);
  EXPECT_EQ(shdFace.clrDark, CLR_DARKCYAN);
}

// The four parts get four different colours, so a preference copied into the wrong record shows
// up.
TEST_F(ShadingTest, DeriveShadesCopiesThePartColours) {
  prefs.clrFace = CLR_YELLOW;
  prefs.clrBackground = CLR_BLUE;
  prefs.clrMinuteHand = CLR_RED;
  prefs.clrTickMarks = CLR_PALEGRAY;
  DeriveShades();
  EXPECT_EQ(shdFace.clrBase, CLR_YELLOW);
  EXPECT_EQ(shdBackground.clrBase, CLR_BLUE);
  EXPECT_EQ(shdHands.clrBase, CLR_RED);
  EXPECT_EQ(shdTicks.clrBase, CLR_PALEGRAY);
  for (const SHADES* shd : {&shdFace, &shdBackground, &shdHands, &shdTicks}) ExpectCompanionsOf(*shd);
}

// Entries are sines scaled by 65536. The tolerance of 1.5 admits 65535 for a sine of exactly 1,
// the value the rotation matrices below hold.
TEST(Geometry, SineTableIsTheSineOfSixDegreeSteps) {
  for (int k = 0; k < 60; k++) {
    double exact = std::sin(k * 6.0 * M_PI / 180.0) * 65536.0;
    EXPECT_LE(std::fabs(afxSine[k] - exact), 1.5) << "k = " << k;
  }
}

class RotationTest : public FaceTest {};

TEST_F(RotationTest, PositionTurnsClockwiseAboutTheFaceCentre) {
  struct Case {
    USHORT usPos;
    FIXED m11, m12, m21;
    POINTL ptlTip;  // where (0, 50) lands on the page
  };
  const Case kCases[] = {
      {0, 65535, 0, 0, {100, 150}},
      {15, 0, -65535, 65535, {150, 100}},
      {30, -65535, 0, 0, {100, 50}},
      {45, 0, 65535, -65535, {50, 100}},
      {60 + 15, 0, -65535, 65535, {150, 100}},  // past the dial: wraps
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.usPos);
    MATRIXLF matlf = {};
    SetRotation(hps, &matlf, c.usPos);
    EXPECT_EQ(matlf.fxM11, c.m11);
    EXPECT_EQ(matlf.fxM22, c.m11);
    EXPECT_EQ(matlf.fxM12, c.m12);
    EXPECT_EQ(matlf.fxM21, c.m21);
    EXPECT_EQ(matlf.lM31, 100);
    EXPECT_EQ(matlf.lM32, 100);
    EXPECT_EQ(matlf.lM33, 1);
    MATRIXLF matlfSet = {};
    // The matrix must reach the presentation space as well as the caller's structure, so it is
    // read back and compared whole.
    GpiQueryModelTransformMatrix(hps, 9, &matlfSet);
    EXPECT_EQ(std::memcmp(&matlfSet, &matlf, sizeof matlf), 0);
    // Points are row vectors, so x takes M11 and M21, and y takes M12 and M22. At position 15, 50
    // * 65535 / 65536 is just under 50; rounding makes it 50, and the centre's 100 brings x to
    // 150.
    long x = std::lround((0 * (double)matlf.fxM11 + 50 * (double)matlf.fxM21) / 65536.0) + matlf.lM31;
    long y = std::lround((0 * (double)matlf.fxM12 + 50 * (double)matlf.fxM22) / 65536.0) + matlf.lM32;
    EXPECT_EQ(x, c.ptlTip.x);
    EXPECT_EQ(y, c.ptlTip.y);
  }
}

// The hour modulo 12 gives five positions an hour, and each full twelve minutes adds one: 15:47 is
// 3 * 5 + 3 = 18, and 23:59 is 11 * 5 + 4 = 59.
TEST(HourHand, PositionMovesOneStepEveryTwelveMinutes) {
  const int kCases[][3] = {{0, 0, 0}, {12, 0, 0}, {11, 59, 59}, {23, 59, 59}, {6, 11, 30},
                           {6, 12, 31}, {13, 30, 7}, {15, 47, 18}};
  for (auto [h, m, pos] : kCases) EXPECT_EQ(HourHandPosition((UCHAR)h, (UCHAR)m), pos) << h << ":" << m;
}

}  // namespace
}  // namespace facetest
