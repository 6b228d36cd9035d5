// The real program on screens of other depths than 24 bits: 16 and 15 bits
// (TrueColor, 16 bits a pel), 30 bits (10 a channel) and 8 bits (a
// PseudoColor colormap), with shared memory and without. Each starts,
// shows the colours of a run at 24 bits beside it as near as its screen
// can show them, ticks, opens the Colors dialog, and shows the digital
// readout. Screenshots of each are left for a look (depth-N-*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/desktop_view.h"
#include "e2e/e2e_support.h"
#include "support/xvfb.h"

// Last: its macros (None, Bool, ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavro {
namespace {

using test::Describe;
using test::Place;
using test::XWindowId;

constexpr std::uint32_t kYellow = 0xFFFF00;  // a swatch of the Colors dialog
constexpr int kScreenW = 1024, kScreenH = 768;

// The sixteen colours a colormap screen is given.
constexpr std::uint32_t kSixteen[] = {0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
                                      0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC};

long Distance(std::uint32_t a, std::uint32_t b) {
  long d = 0;
  for (int shift : {16, 8, 0}) {
    long c = static_cast<long>(a >> shift & 0xFF) - static_cast<long>(b >> shift & 0xFF);
    d += c * c;
  }
  return d;
}

// What a screen of any depth shows: the default visual's layout, and the
// colours of its pels read back through the default colormap (on a
// true-colour screen that is the identity the masks give).
struct Screen {
  int depth = 0;
  bool palette = false;
  int bits[3] = {8, 8, 8};  // red, green, blue on a true-colour screen
  std::vector<std::uint32_t> pels;  // 0x00RRGGBB, rows top first

  static bool Read(const std::string& display, Screen& out) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Visual* v = DefaultVisual(d, DefaultScreen(d));
    out.depth = DefaultDepth(d, DefaultScreen(d));
    out.palette = v->c_class != TrueColor && v->c_class != DirectColor;
    out.bits[0] = std::popcount(v->red_mask), out.bits[1] = std::popcount(v->green_mask);
    out.bits[2] = std::popcount(v->blue_mask);
    XSync(d, False);
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, kScreenW, kScreenH, AllPlanes, ZPixmap);
    if (!image) {
      XCloseDisplay(d);
      return false;
    }
    std::map<unsigned long, std::uint32_t> colours;
    out.pels.assign(static_cast<std::size_t>(kScreenW) * kScreenH, 0);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        unsigned long pixel = XGetPixel(image, x, y);
        auto known = colours.find(pixel);
        if (known == colours.end()) {
          XColor c{};
          c.pixel = pixel;
          XQueryColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
          auto eight = [](unsigned short v) { return (static_cast<std::uint32_t>(v) * 255 + 32767) / 65535; };
          known = colours.emplace(pixel, eight(c.red) << 16 | eight(c.green) << 8 | eight(c.blue)).first;
        }
        out.pels[static_cast<std::size_t>(y) * kScreenW + x] = known->second;
      }
    XDestroyImage(image);
    XCloseDisplay(d);
    return true;
  }

  std::uint32_t at(int x, int y) const { return pels[static_cast<std::size_t>(y) * kScreenW + x]; }
  int count(std::uint32_t rgb) const { return static_cast<int>(std::count(pels.begin(), pels.end(), rgb)); }

  // Whether `shown` is what this screen shows best for `drawn`: each
  // channel within half a step of its mask (and the widening back), or
  // the nearest of the sixteen colours.
  bool nearest(std::uint32_t drawn, std::uint32_t shown) const {
    if (palette) {
      long best = LONG_MAX;
      for (std::uint32_t c : kSixteen) best = std::min(best, Distance(drawn, c));
      return Distance(drawn, shown) == best && std::find(std::begin(kSixteen), std::end(kSixteen), shown) != std::end(kSixteen);
    }
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c, steps = (1 << bits[c]) - 1;
      const int tolerance = 255 / (2 * steps) + 1;
      if (std::abs(static_cast<int>(drawn >> shift & 0xFF) - static_cast<int>(shown >> shift & 0xFF)) > tolerance)
        return false;
    }
    return true;
  }
};

// How many pels of `deep` are not the nearest to the 24-bit run's, with the
// first of them described.
int Mismatches(const Screen& truth, const Screen& deep, std::string& first) {
  int n = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (!deep.nearest(truth.at(x, y), deep.at(x, y)) && n++ == 0) {
        std::ostringstream s;
        s << std::hex << "at " << std::dec << x << "," << y << std::hex << ": 0x" << truth.at(x, y) << " shown as 0x"
          << deep.at(x, y);
        first = s.str();
      }
  return n;
}

// The profile with the frame there, in the digital mode when asked.
std::string Profile(const Place& at, bool digital) {
  std::string text = test::ProfileWithFrame(at.x, at.y, at.width, at.height);
  if (digital) {
    // The mode word: 0x11 analog, 0x21 digital (time only).
    std::size_t mode = text.find("hex:") + 4 + 26 * 3;
    text.replace(mode, 2, "21");
  }
  return text;
}

struct ScreenKind {
  int depth;
  bool shared;  // MIT-SHM; without it the pels go over the wire, as to a remote display
};

class Depths : public ::testing::TestWithParam<ScreenKind> {
 protected:
  static void SetUpTestSuite() { truth_ = new test::XServer; }
  static void TearDownTestSuite() {
    delete truth_;
    truth_ = nullptr;
  }
  static test::XServer* truth_;  // 24 bits
};

test::XServer* Depths::truth_ = nullptr;

TEST_P(Depths, StartsShowsTheColoursOf24BitsTicksAndOpensTheColorsDialog) {
  const int depth = GetParam().depth;
  ASSERT_TRUE(truth_->ok()) << truth_->error();
  std::vector<std::string> arguments = {"-screen", "0",
                                        std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x" + std::to_string(depth)};
  if (!GetParam().shared) arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
  test::XServer server(test::WindowManager{}, arguments);
  ASSERT_TRUE(server.ok()) << server.error();
  test::DesktopRun run(server.display(), "depths-e2e"), reference(truth_->display(), "depths-e2e-24");
  ASSERT_TRUE(run.ok() && reference.ok());

  Screen deep, truth;
  ASSERT_TRUE(Screen::Read(server.display(), deep));
  ASSERT_EQ(deep.depth, depth) << "the server's screen";
  const std::string tag = "depth-" + std::to_string(depth) + (GetParam().shared ? "-" : "-unshared-");

  // Both screens alike (the same time on both clocks, between two ticks).
  std::string first;
  int wrong = 0;
  auto alike = [&](const char* what) {
    bool same = test::WaitLong([&] {
      if (!Screen::Read(truth_->display(), truth) || !Screen::Read(server.display(), deep)) return false;
      wrong = Mismatches(truth, deep, first);
      return wrong == 0;
    });
    if (!same) ADD_FAILURE() << what << ": " << wrong << " pels not the nearest the screen has, the first " << first;
    return same;
  };

  for (bool digital : {false, true}) {
    SCOPED_TRACE(digital ? "digital" : "analog");
    const Place at{100, 60, 341, 384, true};
    XWindowId main = run.start(Profile(at, digital));
    ASSERT_NE(main, 0u) << "it starts at depth " << depth;
    XWindowId truthMain = reference.start(Profile(at, digital));
    ASSERT_NE(truthMain, 0u);
    EXPECT_TRUE(run.placedAt(main, at)) << Describe(run.view().place(main));
    if (!alike(digital ? "the digital readout" : "the face")) return;
    test::Screenshot(server.display(), tag + (digital ? "digital.png" : "face.png"));
    if (depth == 16 && GetParam().shared)
      test::Screenshot(truth_->display(), std::string("depth-24-") + (digital ? "digital.png" : "face.png"));

    // It ticks: the window changes within a couple of seconds.
    const std::vector<std::uint32_t> before = deep.pels;
    EXPECT_TRUE(test::WaitLong([&] { return Screen::Read(server.display(), deep) && deep.pels != before; }))
        << "it ticks";

    if (!digital) {
      // Settings > Colors...: the dialog, its swatches in their colours.
      run.xdo("key alt+s c");
      reference.xdo("key alt+s c");
      EXPECT_TRUE(test::WaitLong([&] { return Screen::Read(server.display(), deep) && deep.count(kYellow) > 50; }))
          << "the Colors dialog shows its Yellow swatch";
      EXPECT_TRUE(alike("the Colors dialog"));
      test::Screenshot(server.display(), tag + "colors.png");
      if (depth == 16 && GetParam().shared) test::Screenshot(truth_->display(), "depth-24-colors.png");
      run.xdo("key Escape");
      reference.xdo("key Escape");
      EXPECT_TRUE(test::WaitLong([&] { return Screen::Read(server.display(), deep) && deep.count(kYellow) == 0; }))
          << "the dialog closes";
    }
    EXPECT_TRUE(run.closeAndWait(main)) << "it ends normally";
    EXPECT_TRUE(reference.closeAndWait(truthMain));
  }
}

// Another client has taken every free cell of an 8-bit screen's colormap
// (read-write, a grey ramp in them): the clock still starts, drawn in the
// nearest colours the map has (the server's own cells among them).
TEST(FullColormap, TheClockStartsInTheNearestColoursTheMapHas) {
  test::XServer server(test::WindowManager{}, {"-screen", "0", "1024x768x8"});
  ASSERT_TRUE(server.ok()) << server.error();
  Display* d = XOpenDisplay(server.display().c_str());
  ASSERT_NE(d, nullptr);
  Colormap map = DefaultColormap(d, DefaultScreen(d));
  std::vector<unsigned long> cells;
  unsigned long pixel = 0;
  while (XAllocColorCells(d, map, False, nullptr, 0, &pixel, 1)) cells.push_back(pixel);
  ASSERT_GT(cells.size(), 100u) << "the map had room to take";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    XColor c{};
    c.pixel = cells[i];
    c.red = c.green = c.blue = static_cast<unsigned short>(i * 65535 / (cells.size() - 1));
    c.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(d, map, &c);
  }
  XSync(d, False);
  // The nearest to the background's dark cyan among every cell the map now
  // holds (the server's own ones and the ramp).
  std::uint32_t nearDarkCyan = 0;
  for (unsigned long p = 0; p < 256; ++p) {
    XColor c{};
    c.pixel = p;
    XQueryColor(d, map, &c);
    const std::uint32_t rgb = (c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8);
    if (Distance(rgb, test::kBackground) < Distance(nearDarkCyan, test::kBackground)) nearDarkCyan = rgb;
  }
  ASSERT_NE(nearDarkCyan, test::kBackground) << "no dark cyan cell left to take";

  test::DesktopRun run(server.display(), "full-colormap-e2e");
  ASSERT_TRUE(run.ok());
  const Place at{100, 60, 341, 384, true};
  XWindowId main = run.start(Profile(at, false));
  ASSERT_NE(main, 0u) << "it starts";
  Screen screen;
  EXPECT_TRUE(test::WaitLong([&] { return Screen::Read(server.display(), screen) && screen.count(nearDarkCyan) > 5000; }))
      << "the background in the colour nearest its dark cyan, 0x" << std::hex << nearDarkCyan;
  test::Screenshot(server.display(), "depth-8-full-colormap.png");
  EXPECT_TRUE(run.closeAndWait(main));
  XCloseDisplay(d);
}

INSTANTIATE_TEST_SUITE_P(Screens, Depths,
                         ::testing::Values(ScreenKind{16, true}, ScreenKind{15, true}, ScreenKind{30, true},
                                           ScreenKind{8, true}, ScreenKind{16, false}, ScreenKind{8, false}),
                         [](const auto& info) {
                           return "Depth" + std::to_string(info.param.depth) + (info.param.shared ? "" : "Unshared");
                         });

}  // namespace
}  // namespace tavro
