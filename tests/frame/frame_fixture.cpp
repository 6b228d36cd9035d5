/*
 * Opens a standard frame window, sends it pointer and key input through a headless device, and
 * reads back its position, state and pels. SetUp registers the window class that makeFrame names
 * for the client, so it has to run first. click, doubleClick and key inject input and then call
 * drain; drag and keys build a list of actions for feed, which can also serve a program that is
 * waiting in a loop of its own.
 */
#include "frame_fixture.h"

namespace tavro::frametest {

namespace {
MRESULT EXPENTRY WhiteClient(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL r;
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, CLR_WHITE);
    WinEndPaint(hps);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
}  // namespace

void FrameTest::SetUp() {
  WinTest::SetUp();
  ASSERT_TRUE(WinRegisterClass(hab, "White", WhiteClient, CS_SIZEREDRAW, 0));
}

void FrameTest::makeFrame(ULONG flags) {
  frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "White", "Tavro", 0, 0, 0, &client);
  ASSERT_NE(frame, 0u);
  WinSetWindowPos(frame, 0, static_cast<SHORT>(kFrameRect.xLeft), static_cast<SHORT>(kFrameRect.yBottom),
                  static_cast<SHORT>(kFrameRect.width()), static_cast<SHORT>(kFrameRect.height()),
                  SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  drain();
}

Rect FrameTest::rectOf(HWND hwnd) const {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  return Rect::fromOriginSize(swp.x, swp.y, swp.cx, swp.cy);
}

USHORT FrameTest::stateOf(HWND hwnd) const {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  return swp.fs & (SWP_MINIMIZE | SWP_MAXIMIZE);
}

Point FrameTest::at(int x, int y) const {
  Rect r = rectOf(frame);
  return {r.xLeft + x, r.yBottom + y};
}

Point FrameTest::middleOf(HWND hwnd) const {
  // The middle in the window's own coordinates, where its lower-left corner is 0,0;
  // WinMapWindowPoints then adds the window's place on the desktop, however deep it is nested.
  POINTL p{rectOf(hwnd).width() / 2, rectOf(hwnd).height() / 2};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

std::uint32_t FrameTest::pel(int x, int y) const {
  return const_cast<FrameTest*>(this)->dev().pel(win::NativeOf(frame), {x, y});
}

std::uint32_t FrameTest::rgbOf(LONG color) const {
  HPS hps = WinGetPS(HWND_DESKTOP);
  LONG rgb = GpiQueryRGBColor(hps, 0, color);
  WinReleasePS(hps);
  return static_cast<std::uint32_t>(rgb);
}

void FrameTest::dump(const std::string& name) const {
  const char* dir = std::getenv("TAVRO_BINARY_DIR");
  const_cast<FrameTest*>(this)->dev().writePng(win::NativeOf(frame), std::string(dir ? dir : ".") + "/" + name);
}

void FrameTest::click(Point p) {
  dev().click(1, p);
  drain();
}

void FrameTest::doubleClick(Point p) {
  dev().click(1, p);
  dev().click(1, p);
  drain();
}

void FrameTest::feed(std::vector<Action> actions) {
  // The first action now; the others each time the program waits for input
  // (a frame tracking the pointer or the keys runs a loop of its own); what
  // is left when nothing waits, one after another.
  std::size_t next = 0;
  auto step = [&](device::HeadlessDevice& d) {
    if (next >= actions.size()) return false;
    // next moves on before the action runs, so if the action itself ends up waiting for input, the
    // hook continues with the following one.
    actions[next++](d);
    return true;
  };
  dev().setIdleHook(step);
  step(dev());
  drain();
  while (step(dev())) drain();
  // The hook refers to next and actions, which end with this call, so it must not stay set.
  dev().setIdleHook(nullptr);
}

// Four separate actions, so a tracking loop sees the press, the halfway point, the end and the
// release one at a time.
void FrameTest::drag(Point from, Point to) {
  Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  feed({[=](device::HeadlessDevice& d) { d.pressButton(1, from); },
        [=](device::HeadlessDevice& d) { d.movePointer(middle); },
        [=](device::HeadlessDevice& d) { d.movePointer(to); },
        [=](device::HeadlessDevice& d) { d.releaseButton(1, to); }});
}

void FrameTest::keys(std::initializer_list<Stroke> strokes) {
  std::vector<Action> actions;
  for (const Stroke& s : strokes) actions.push_back([s](device::HeadlessDevice& d) { d.typeKey(s.key, s.ch, s.mods); });
  feed(std::move(actions));
}

void FrameTest::key(device::Key k, std::uint32_t ch, std::uint32_t mods) {
  dev().typeKey(k, ch, mods);
  drain();
}

}  // namespace tavro::frametest
