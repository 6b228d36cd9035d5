// Dumps every dialog control in each of its states as PNG files into the
// directory given (default: the current one), each at 1:1 and enlarged
// four times for judging single pels: one sheet of all states without the
// focus, and one small picture per control holding the focus.
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/headless.h"
#include "platform/platform.h"
#include "pm/pm.h"

namespace {

using tavro::Point;
using tavro::device::HeadlessDevice;

constexpr int kScale = 4;
HeadlessDevice* gDevice = nullptr;
HAB gHab = 0;

// The owner draws its user buttons as colour swatches: solid while checked,
// a frame round the window colour while not, a dark line while pressed.
MRESULT EXPENTRY SheetProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, 0, nullptr);
      RECTL all;
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);
      WinEndPaint(hps);
      return 0;
    }
    case WM_CONTROL:
      if (SHORT2FROMMP(mp1) == BN_PAINT) {
        auto* ub = static_cast<PUSERBUTTON>(PVOIDFROMMP(mp2));
        RECTL r;
        WinQueryWindowRect(ub->hwnd, &r);
        WinInflateRect(gHab, &r, -1, -1);
        WinFillRect(ub->hps, &r, (ub->fsState & BDS_DISABLED) ? CLR_DARKGRAY : CLR_RED);
        if (!WinSendMsg(ub->hwnd, BM_QUERYCHECK, MPVOID, MPVOID)) {
          WinInflateRect(gHab, &r, -4, -4);
          WinFillRect(ub->hps, &r, SYSCLR_WINDOW);
        }
        if (ub->fsState & BDS_HILITED) {
          WinQueryWindowRect(ub->hwnd, &r);
          r.yTop = r.yBottom + 1;
          WinFillRect(ub->hps, &r, CLR_BLACK);
        }
      }
      return 0;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

void Pump() {
  QMSG q;
  for (int n = 0; n < 10000 && WinPeekMsg(gHab, &q, 0, 0, 0, PM_REMOVE); ++n) WinDispatchMsg(gHab, &q);
}

bool WriteScaled(HWND sheet, const std::string& path) {
  SWP swp;
  WinQueryWindowPos(sheet, &swp);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, swp.cx * kScale, swp.cy * kScale);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < swp.cy * kScale; ++y)
    for (int x = 0; x < swp.cx * kScale; ++x)
      data[y * stride + x] = gDevice->desktopPel({swp.x + x / kScale, swp.y + swp.cy - 1 - y / kScale});
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

struct Picture {
  std::string name;
  HWND sheet;
};

HWND Sheet(int x, int y, int cx, int cy) {
  return WinCreateWindow(HWND_DESKTOP, "Sheet", "", WS_VISIBLE, static_cast<SHORT>(x), static_cast<SHORT>(y),
                         static_cast<SHORT>(cx), static_cast<SHORT>(cy), 0, HWND_TOP, 0, nullptr, nullptr);
}

HWND Add(HWND sheet, PCSZ cls, PCSZ text, ULONG style, int x, int y, int cx, int cy) {
  static USHORT id = 100;
  return WinCreateWindow(sheet, cls, text, style | WS_VISIBLE, static_cast<SHORT>(x), static_cast<SHORT>(y),
                         static_cast<SHORT>(cx), static_cast<SHORT>(cy), sheet, HWND_BOTTOM, id++, nullptr, nullptr);
}

// Rows from the top: push buttons, radio buttons, user buttons, statics,
// group boxes and the icon, scroll bars.
HWND AllStates() {
  HWND s = Sheet(0, 0, 660, 400);
  int x = 10;
  // Push buttons: plain, default, pressed, disabled, disabled default.
  Add(s, WC_BUTTON, "~Set", BS_PUSHBUTTON, x, 350, 80, 28);
  Add(s, WC_BUTTON, "OK", BS_PUSHBUTTON | BS_DEFAULT, x + 90, 350, 80, 28);
  WinSendMsg(Add(s, WC_BUTTON, "Cancel", BS_PUSHBUTTON, x + 180, 350, 80, 28), BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID);
  Add(s, WC_BUTTON, "Help", BS_PUSHBUTTON | BS_HELP | WS_DISABLED, x + 270, 350, 80, 28);
  Add(s, WC_BUTTON, "Ok", BS_PUSHBUTTON | BS_DEFAULT | WS_DISABLED, x + 360, 350, 80, 28);
  Add(s, WC_BUTTON, "A much too long label", BS_PUSHBUTTON, x + 450, 350, 80, 28);
  // Radio buttons: unchecked, checked, pressed, disabled, disabled checked.
  Add(s, WC_BUTTON, "~Background", BS_AUTORADIOBUTTON | WS_GROUP, x, 310, 120, 20);
  WinSendMsg(Add(s, WC_BUTTON, "~Face", BS_AUTORADIOBUTTON, x + 130, 310, 120, 20), BM_SETCHECK, MPFROMSHORT(TRUE),
             MPVOID);
  WinSendMsg(Add(s, WC_BUTTON, "Tick Marks", BS_AUTORADIOBUTTON, x + 260, 310, 120, 20), BM_SETHILITE,
             MPFROMSHORT(TRUE), MPVOID);
  Add(s, WC_BUTTON, "Never", BS_AUTORADIOBUTTON | WS_DISABLED | WS_GROUP, x + 390, 310, 120, 20);
  WinSendMsg(Add(s, WC_BUTTON, "Always", BS_AUTORADIOBUTTON | WS_DISABLED, x + 520, 310, 120, 20), BM_SETCHECK,
             MPFROMSHORT(TRUE), MPVOID);
  // User buttons: unchecked, checked, pressed, disabled.
  Add(s, WC_BUTTON, "Red", BS_USERBUTTON | WS_GROUP, x, 280, 30, 20);
  WinSendMsg(Add(s, WC_BUTTON, "Red", BS_USERBUTTON, x + 40, 280, 30, 20), BM_SETCHECK, MPFROMSHORT(TRUE), MPVOID);
  WinSendMsg(Add(s, WC_BUTTON, "Red", BS_USERBUTTON, x + 80, 280, 30, 20), BM_SETHILITE, MPFROMSHORT(TRUE), MPVOID);
  Add(s, WC_BUTTON, "Red", BS_USERBUTTON | WS_DISABLED, x + 120, 280, 30, 20);
  // Static text: left, centred, right, too long, broken into lines, disabled.
  Add(s, WC_STATIC, "Left", SS_TEXT, x, 250, 150, 20);
  Add(s, WC_STATIC, "Tavro Color Preferences", SS_TEXT | DT_CENTER | DT_VCENTER, x + 160, 250, 200, 20);
  Add(s, WC_STATIC, "Right", SS_TEXT | DT_RIGHT, x + 370, 250, 120, 20);
  Add(s, WC_STATIC, "This text is far too long for its control", SS_TEXT, x, 225, 150, 20);
  Add(s, WC_STATIC, "Broken at the spaces into lines that fit", SS_TEXT | DT_WORDBREAK, x + 160, 190, 150, 55);
  Add(s, WC_STATIC, "Disabled", SS_TEXT | WS_DISABLED, x + 370, 225, 120, 20);
  // Group boxes: captioned, empty caption, disabled; the icon.
  Add(s, WC_STATIC, "Time", SS_GROUPBOX, x, 110, 150, 70);
  Add(s, WC_STATIC, "", SS_GROUPBOX, x + 160, 110, 150, 70);
  Add(s, WC_STATIC, "Date", SS_GROUPBOX | WS_DISABLED, x + 320, 110, 150, 70);
  Add(s, WC_STATIC, "#1", SS_ICON, x + 490, 120, 0, 0);
  // Scroll bars: in the middle, at the top, disabled, long, across.
  auto bar = [&](ULONG style, int bx, int by, int cx, int cy, SHORT pos) {
    HWND h = Add(s, WC_SCROLLBAR, "", style, bx, by, cx, cy);
    WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(pos), MPFROM2SHORT(1, 3));
    return h;
  };
  bar(SBS_VERT, x, 20, 16, 44, 2);
  bar(SBS_VERT, x + 30, 20, 16, 44, 1);
  bar(SBS_VERT | WS_DISABLED, x + 60, 20, 16, 44, 2);
  bar(SBS_VERT, x + 90, 10, 16, 90, 3);
  bar(SBS_HORZ, x + 120, 20, 160, 16, 2);
  return s;
}

// One control holding the focus on a small sheet of its own.
HWND Focused(int y, PCSZ cls, PCSZ text, ULONG style, int cx, int cy) {
  HWND s = Sheet(700, y, cx + 20, cy + 20);
  HWND c = Add(s, cls, text, style, 10, 10, cx, cy);
  if (WinQueryWindowULong(c, QWL_STYLE) & BS_AUTORADIOBUTTON)
    WinSendMsg(c, BM_SETCHECK, MPFROMSHORT(TRUE), MPVOID);
  WinSetFocus(HWND_DESKTOP, c);
  Pump();
  return s;
}

// A scroll bar with the pointer held down on one of its parts, at a point
// of the bar (from its lower left).
HWND Held(int y, Point at) {
  HWND s = Sheet(700, y, 36, 110);
  HWND bar = Add(s, WC_SCROLLBAR, "", SBS_VERT, 10, 10, 16, 90);
  WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(1), MPFROM2SHORT(1, 3));
  Pump();
  gDevice->pressButton(1, {700 + 10 + at.x, y + 10 + at.y});
  Pump();
  return s;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string dir = argc > 1 ? argv[1] : ".";
  auto device = std::make_unique<HeadlessDevice>(tavro::Size{1024, 768}, 3780);
  gDevice = device.get();
  tavro::InstallDevice(std::move(device));
  gHab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(gHab, 0);
  WinRegisterClass(gHab, "Sheet", SheetProc, 0, 0);

  std::vector<Picture> pictures;
  pictures.push_back({"controls", AllStates()});
  Pump();
  // Focus pictures are taken one by one: only one window has the focus.
  struct FocusCase {
    const char* name;
    PCSZ cls, text;
    ULONG style;
    int cx, cy;
  };
  const FocusCase focusCases[] = {
      {"focus_push", WC_BUTTON, "~Set", BS_PUSHBUTTON | BS_DEFAULT, 80, 28},
      {"focus_radio", WC_BUTTON, "~Background", BS_AUTORADIOBUTTON, 120, 20},
      {"focus_group", WC_STATIC, "Time", SS_GROUPBOX | WS_TABSTOP, 120, 60},
      {"focus_scroll", WC_SCROLLBAR, "", SBS_VERT, 16, 44},
  };
  int failures = 0;
  auto dump = [&](const std::string& name, HWND sheet) {
    for (bool big : {false, true}) {
      std::string path = dir + "/" + name + (big ? "_x4" : "") + ".png";
      bool ok = big ? WriteScaled(sheet, path) : gDevice->writePng(gDevice->windows().back(), path);
      if (!ok) failures++;
      std::printf("%s\n", path.c_str());
    }
  };
  dump("controls", pictures[0].sheet);
  int y = 600;
  for (const FocusCase& c : focusCases) {
    HWND sheet = Focused(y, c.cls, c.text, c.style, c.cx, c.cy);
    dump(c.name, sheet);
    WinDestroyWindow(sheet);
    Pump();
  }
  // Held down: the lower arrow, and the shaft below the slider.
  const std::pair<const char*, Point> heldCases[] = {{"held_arrow", {8, 4}}, {"held_shaft", {8, 30}}};
  for (const auto& [name, at] : heldCases) {
    HWND sheet = Held(400, at);
    dump(name, sheet);
    gDevice->releaseButton(1, {700 + 10 + at.x, 400 + 10 + at.y});
    Pump();
    WinDestroyWindow(sheet);
    Pump();
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(gHab);
  return failures ? 1 : 0;
}
