// Any client may send the clock's window a ConfigureNotify of its own making
// (the server marks it as sent): the x11 device takes it as a report of the
// window's place only. Whatever size one claims, the face keeps the size
// the server gave it and keeps ticking, and a real resize afterwards is
// followed. The real program on a private X server, judged by the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "e2e/program_on_x.h"
#include "support/x_client.h"
#include "support/x_screen.h"

// Last: its macros (None, Bool, ...) would clash with the headers above.
#include <X11/Xlib.h>

namespace tavro {
namespace {

constexpr std::uint32_t kTitleBlue = 0x000080;  // the active title bar
constexpr std::uint32_t kBlack = 0x000000;      // the bare root window
constexpr std::uint32_t kFaceCyan = 0x00FFFF;   // the default face

// Sends the window a ConfigureNotify that puts it where it is with the size
// given, as another client can; false when the display cannot be reached.
bool SendSyntheticConfigure(const std::string& display, unsigned long window, int width, int height) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  int x = 0, y = 0;
  ::Window child;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.event = window;
  event.xconfigure.window = window;
  event.xconfigure.x = x;
  event.xconfigure.y = y;
  event.xconfigure.width = width;
  event.xconfigure.height = height;
  bool sent = XSendEvent(d, window, False, StructureNotifyMask, &event) != 0;
  XSync(d, False);
  XCloseDisplay(d);
  return sent;
}

class ClockOnX : public test::ProgramOnX {
 protected:
  // The clock at its default place (an eighth of the width in, at the top,
  // a third of the width wide and half the height high), on the screen.
  unsigned long start() {
    ProgramOnX::start();
    left_ = screen_.width / 8;
    width_ = screen_.width / 3;
    height_ = screen_.height / 2;
    EXPECT_TRUE(test::WaitUntil([&] { return pel(left_ + 40, 14) == kTitleBlue; })) << "the clock shows up";
    return test::FindWindowByTitle(display(), "Tavro");
  }

  // The client area inside the frame: the face and the hands.
  std::vector<std::uint32_t> face(int width, int height) {
    test::ScreenImage image;
    EXPECT_TRUE(test::ReadScreen(display(), left_ + 8, 48, width - 16, height - 56, image));
    return image.pels;
  }
  // The bounding box of the face's cyan within the client: the face's size,
  // whatever the hands cover.
  std::array<int, 4> faceBox(int width, int height) {
    std::vector<std::uint32_t> pels = face(width, height);
    const int cx = width - 16, cy = height - 56;
    std::array<int, 4> box{cx, cy, -1, -1};
    for (int y = 0; y < cy && !pels.empty(); ++y)
      for (int x = 0; x < cx; ++x)
        if (pels[static_cast<std::size_t>(y) * cx + x] == kFaceCyan)
          box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
  }
  bool ticks(int width, int height) {
    std::vector<std::uint32_t> before = face(width, height);
    return test::WaitUntil([&] { return face(width, height) != before; });
  }

  int left_ = 0, width_ = 0, height_ = 0;
};

TEST_F(ClockOnX, ASyntheticConfigureNotifyNeverResizesTheFaceAndARealResizeIsFollowed) {
  const struct {
    const char* name;
    int width, height;
  } claims[] = {
      {"0 x 0", 0, 0},
      {"1 x 1", 1, 1},
      {"no width", 0, 300},
      {"no height", 300, 0},
      {"larger than the screen", 4000, 3000},
  };
  int n = 0;
  for (const auto& claim : claims) {
    SCOPED_TRACE(claim.name);
    unsigned long window = start();
    ASSERT_NE(window, 0u);
    const std::array<int, 4> faceBefore = faceBox(width_, height_);
    ASSERT_GT(faceBefore[2] - faceBefore[0], width_ / 2) << "the face fills the client";
    ASSERT_TRUE(SendSyntheticConfigure(display(), window, claim.width, claim.height));
    EXPECT_TRUE(ticks(width_, height_)) << "the face ticks on";
    EXPECT_EQ(faceBox(width_, height_), faceBefore) << "at its size";
    test::WindowPlace place;
    ASSERT_TRUE(test::QueryWindowPlace(display(), window, place));
    EXPECT_EQ(place.width, width_);
    EXPECT_EQ(place.height, height_);
    EXPECT_EQ(pel(left_ + 40, 14), kTitleBlue) << "the frame is drawn as before";

    // A real resize, as a user's tool makes it: the clock takes the new size.
    const int wider = width_ + 160, taller = height_ + 100;
    test::Xdotool(display(), "windowsize " + std::to_string(window) + " " + std::to_string(wider) + " " +
                                         std::to_string(taller));
    EXPECT_TRUE(test::WaitUntil([&] { return pel(left_ + wider - 20, 48 + (taller - 56) / 2) != kBlack; }))
        << "the client fills the new width";
    EXPECT_TRUE(ticks(wider, taller)) << "the face ticks at its new size";
    EXPECT_GT(faceBox(wider, taller)[2], faceBefore[2]) << "the face grows with the client";
    test::Screenshot(display(), "synthetic_configure_" + std::to_string(n++) + ".png");
    test::StopProgram(pid_);
  }
}

}  // namespace
}  // namespace tavro
