// The icon static: the icon resource its text names ("#1" is icon 1), or
// with SS_SYSICON the system icon (SPTR_*) it names, centred in the
// control at the display's scale (192 dpi: twice its size); the control
// takes that size when it was made without one. Transparent pels show the
// dialog's grey.
#include <charconv>

#include "platform/res/pointers.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/sysvalues.h"

namespace tavro::win::controls {

namespace {

const res::Icon* IconOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w || w->text.size() < 2 || w->text[0] != '#') return nullptr;
  unsigned id = 0;
  const char* end = w->text.data() + w->text.size();
  auto [ptr, ec] = std::from_chars(w->text.data() + 1, end, id);
  if (ec != std::errc() || ptr != end || id == 0 || id > 0xFFFF) return nullptr;
  // SS_SYSICON names one of the desktop's own icons (SPTR_*).
  HPOINTER hptr = (w->style & kStaticKindMask) == SS_SYSICON
                      ? WinQuerySysPointer(HWND_DESKTOP, static_cast<SHORT>(id), FALSE)
                      : WinLoadPointer(HWND_DESKTOP, 0, static_cast<USHORT>(id));
  return hptr ? res::QueryPointer(hptr) : nullptr;
}

// The icon on this display: scaled as the frame's metrics are, each icon
// pel a block of whole pels.
Size ShownSize(const res::Icon& icon) {
  return {static_cast<int>(DisplayPels(icon.cx)), static_cast<int>(DisplayPels(icon.cy))};
}

// One icon row's pels as runs of the same kind, over the shown rows
// [y0, y1); a run covers the shown columns its icon pels map to.
void PaintRow(HPS hps, const res::Icon& icon, int row, Size shown, Point origin, int y0, int y1,
              const LONG colors[2]) {
  int x = 0;
  while (x < icon.cx) {
    res::IconPel kind = icon.pel(x, row);
    int end = x + 1;
    while (end < icon.cx && icon.pel(end, row) == kind) ++end;
    RECTL rcl{origin.x + x * shown.cx / icon.cx, origin.y + y0, origin.x + end * shown.cx / icon.cx, origin.y + y1};
    switch (kind) {
      case res::IconPel::Color0: WinFillRect(hps, &rcl, colors[0]); break;
      case res::IconPel::Color1: WinFillRect(hps, &rcl, colors[1]); break;
      case res::IconPel::Inverted: WinInvertRect(hps, &rcl); break;
      case res::IconPel::Transparent: break;
    }
    x = end;
  }
}

}  // namespace

void SizeIconStatic(HWND hwnd) {
  Window* w = Lookup(hwnd);
  const res::Icon* icon = IconOf(hwnd);
  if (!w || !icon || (w->rect.width() > 0 && w->rect.height() > 0)) return;
  Size shown = ShownSize(*icon);
  WinSetWindowPos(hwnd, 0, 0, 0, static_cast<SHORT>(shown.cx), static_cast<SHORT>(shown.cy), SWP_SIZE);
}

void PaintIcon(HWND hwnd, HPS hps) {
  Window* w = Lookup(hwnd);
  Rect all = w->bounds();
  look::Fill(hps, all, kControlBackground);
  const res::Icon* icon = IconOf(hwnd);
  if (!icon) return;
  Size shown = ShownSize(*icon);
  Point origin{(all.width() - shown.cx) / 2, (all.height() - shown.cy) / 2};
  const LONG colors[2] = {GpiQueryColorIndex(hps, 0, static_cast<LONG>(icon->colors[0])),
                          GpiQueryColorIndex(hps, 0, static_cast<LONG>(icon->colors[1]))};
  for (int row = 0; row < icon->cy; ++row) {
    int y0 = row * shown.cy / icon->cy, y1 = (row + 1) * shown.cy / icon->cy;
    if (y1 > y0) PaintRow(hps, *icon, row, shown, origin, y0, y1, colors);
  }
}

}  // namespace tavro::win::controls
