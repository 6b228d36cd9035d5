// How a frame looks on the headless device: a grey sizing border with a dark
// outline, the title bar in the active title colour with the title, the
// system menu and min/max buttons; a minimized frame is the client alone.
// Dumps PNGs into the build tree for a look.
#include <cstdlib>
#include <string>

#include "platform/win/win_internal.h"
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

MRESULT EXPENTRY WhiteClient(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, 0, &r);
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, CLR_WHITE);
    WinEndPaint(hps);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class FrameLook : public WinTest {
 protected:
  std::uint32_t rgbOf(LONG color) {
    HPS hps = WinGetPS(HWND_DESKTOP);
    LONG rgb = GpiQueryRGBColor(hps, 0, color);
    WinReleasePS(hps);
    return static_cast<std::uint32_t>(rgb);
  }
  void dump(device::NativeId native, const char* name) {
    const char* dir = std::getenv("TAVRO_BINARY_DIR");
    dev().writePng(native, std::string(dir ? dir : ".") + "/" + name);
  }
};

TEST_F(FrameLook, BorderTitleBarButtonsAndClient) {
  ASSERT_TRUE(WinRegisterClass(hab, "White", WhiteClient, CS_SIZEREDRAW, 0));
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "White", "Tavro", 0, 0, 0, &client);
  WinSetWindowPos(frame, 0, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  drain();
  device::NativeId native = win::NativeOf(frame);
  dump(native, "win_frame.png");
  int b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
  int title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  EXPECT_EQ(dev().pel(native, {0, 100}), rgbOf(SYSCLR_WINDOWFRAME)) << "outline";
  EXPECT_EQ(dev().pel(native, {2, 100}), rgbOf(SYSCLR_ACTIVEBORDER)) << "border";
  EXPECT_EQ(dev().pel(native, {150, 50}), 0xFFFFFFu) << "client";
  // The title bar: its colour at its left end, where no text is.
  SWP bar;
  WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &bar);
  EXPECT_EQ(dev().pel(native, {bar.x + 2, 200 - b - title / 2}), rgbOf(SYSCLR_ACTIVETITLE));
  // The title's text is in the middle of the bar.
  int textPels = 0;
  for (int x = bar.x; x < bar.x + bar.cx; ++x)
    for (int y = bar.y + 1; y < bar.y + bar.cy; ++y)  // above the row's dark bottom line
      if (dev().pel(native, {x, y}) != rgbOf(SYSCLR_ACTIVETITLE)) {
        ++textPels;
        EXPECT_NEAR(x, bar.x + bar.cx / 2, 40);
      }
  EXPECT_GT(textPels, 20);

  // Inactive, the title bar changes colour.
  HWND other = logger(HWND_DESKTOP, 600, 100, 50, 50);
  WinSetActiveWindow(HWND_DESKTOP, other);
  drain();
  EXPECT_EQ(dev().pel(native, {bar.x + 2, 200 - b - title / 2}), rgbOf(SYSCLR_INACTIVETITLE));

  // Minimized: the client alone fills the icon.
  WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  drain();
  native = win::NativeOf(frame);
  dump(native, "win_frame_icon.png");
  int icon = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  for (Point p : {Point{0, 0}, Point{icon - 1, icon - 1}, Point{icon / 2, icon / 2}})
    EXPECT_EQ(dev().pel(native, p), 0xFFFFFFu);
}

// A finer screen scales the frame controls by its resolution in quarter
// steps: at 192 dpi the title bar, buttons, menu bar and borders are twice
// their 96-dpi size; a screen a little finer than 96 dpi changes nothing.
TEST_F(FrameLook, FrameControlsFollowTheScreensResolution) {
  ASSERT_TRUE(WinRegisterClass(hab, "White", WhiteClient, CS_SIZEREDRAW, 0));
  struct Case {
    int dpi, titleBar, sizeBorder, border;
  };
  for (Case c : {Case{96, 20, 4, 1}, Case{100, 20, 4, 1}, Case{144, 30, 6, 2}, Case{192, 40, 8, 2}}) {
    SCOPED_TRACE(c.dpi);
    int pelsPerMetre = static_cast<int>(c.dpi / 0.0254 + 0.5);
    dev().setResolution(pelsPerMetre, pelsPerMetre);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), c.titleBar);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), c.titleBar);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON), c.titleBar);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), c.sizeBorder);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), c.border);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXICON), 64) << "the icon is the clock, not a control";
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "White", "Tavro", 0, 0, 0, &client);
    WinSetWindowPos(frame, 0, 100, 100, 400, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    drain();
    SWP bar, minmax;
    WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &bar);
    WinQueryWindowPos(WinWindowFromID(frame, FID_MINMAX), &minmax);
    EXPECT_EQ(bar.cy, c.titleBar);
    EXPECT_EQ(minmax.cy, c.titleBar);
    EXPECT_EQ(bar.y + bar.cy, 300 - c.sizeBorder) << "under the sizing border";
    if (c.dpi == 192) dump(win::NativeOf(frame), "win_frame_192dpi.png");
    WinDestroyWindow(frame);
    drain();
  }
}

}  // namespace
}  // namespace tavro::wintest
