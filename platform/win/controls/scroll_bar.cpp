/*
 * Draws a scroll bar, works out which part the pointer is on, and turns presses, drags, timer
 * ticks and keys into scroll messages for the owner. The window words hold what lasts between
 * messages: the range, the position and what is being held. Painting and hit testing both measure
 * the bar through GeometryOf, so what is shown and what is hit agree. The bar does not move its
 * own position when the user scrolls; the owner answers with SBM_SETPOS or SBM_SETSCROLLBAR, and
 * the slider follows at the next paint.
 */
#include "platform/win/controls/scroll_bar.h"

#include <algorithm>

#include "platform/win/controls/control_look.h"
#include "platform/win/desktop.h"
#include "platform/win/focus.h"
#include "platform/win/frame/frame_look.h"
#include "platform/win/paint.h"

namespace tavro::win::controls {

namespace {

constexpr USHORT kRepeatTimer = 1;

// Window words, each a USHORT.
enum Word : SHORT {
  // The values are byte offsets into the window words, so they go up by two.
  kPos = 0,
  kFirst = 2,
  kLast = 4,
  kPart = 6,     // the part held down (Part), 0 for none
  kInside = 8,   // the pointer is still over the part held
  kGrab = 10,    // dragging the slider: where along it the pointer took it
  kTrack = 12,   // dragging the slider: the position it shows
};

enum class Part : USHORT { None, LineUp, LineDown, PageUp, PageDown, Slider };

USHORT CodeOf(Part p) {
  switch (p) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return 0;
  }
}

// The cast to SHORT brings the sign back: -1 is stored as 0xFFFF and reads as -1 again, so ranges
// may run below zero.
SHORT Get(HWND hwnd, Word w) { return static_cast<SHORT>(WinQueryWindowUShort(hwnd, w)); }
void Put(HWND hwnd, Word w, int v) { WinSetWindowUShort(hwnd, w, static_cast<USHORT>(v)); }

// The bar measured along its length: `t` runs from the up (or left) end.
struct Geometry {
  bool vertical = true;
  Rect all;
  int length = 0;     // along
  int thickness = 0;  // across
  int arrow = 0;      // each arrow's length
  int sliderLen = 0;  // 0: no slider fits
  int sliderAt = 0;   // where the slider starts along the bar

  // Window y grows upward but t grows downward on a vertical bar, so the ends swap: with yTop at
  // 100, span(0, 16) covers y from 84 to 100.
  Rect span(int t0, int t1) const {
    return vertical ? Rect{all.xLeft, all.yTop - t1, all.xRight, all.yTop - t0}
                    : Rect{all.xLeft + t0, all.yBottom, all.xLeft + t1, all.yTop};
  }
  // The inverse of span for a single pel: the top row is yTop - 1, and that is t = 0.
  int along(Point p) const { return vertical ? all.yTop - 1 - p.y : p.x - all.xLeft; }
  int shaftLen() const { return length - 2 * arrow; }
};

Geometry GeometryOf(HWND hwnd, int pos) {
  Window* w = Lookup(hwnd);
  Geometry g;
  g.vertical = (w->style & SBS_VERT) != 0;
  g.all = w->bounds();
  g.length = g.vertical ? g.all.height() : g.all.width();
  g.thickness = g.vertical ? g.all.width() : g.all.height();
  // Arrows are square until the bar is too short for two of them, then they share it: 16 thick and
  // 20 long gives two arrows of 10 and no shaft.
  g.arrow = std::max(0, std::min(g.thickness, g.length / 2));
  int shaft = g.shaftLen();
  int first = Get(hwnd, kFirst), last = Get(hwnd, kLast);
  // A disabled bar, an empty range or a shaft under 4 pels leaves no slider, and PartAt then finds
  // no page areas either.
  g.sliderLen = shaft >= 4 && last > first && !(w->style & WS_DISABLED) ? std::min(g.arrow, shaft) : 0;
  int room = shaft - g.sliderLen;
  // A bar 200 long and 16 thick has arrows of 16, a shaft of 168, a slider of 16 and so 152 pels
  // of room; position 50 in 0 to 100 puts the slider at 16 + 76 = 92. The test on the range also
  // keeps the division from a zero divisor.
  g.sliderAt = g.arrow + (last > first ? (std::clamp(pos, first, last) - first) * room / (last - first) : 0);
  return g;
}

// During a drag the slider follows kTrack, since kPos stays as the owner last set it.
int ShownPos(HWND hwnd) {
  return static_cast<Part>(Get(hwnd, kPart)) == Part::Slider ? Get(hwnd, kTrack) : Get(hwnd, kPos);
}

Part PartAt(HWND hwnd, Point p) {
  // Hit testing uses the shown position, so during a drag it matches the slider on the screen. The
  // tests below run from the ends inward and each relies on the ones before it.
  Geometry g = GeometryOf(hwnd, ShownPos(hwnd));
  if (!g.all.contains(p)) return Part::None;
  int t = g.along(p);
  if (t < g.arrow) return Part::LineUp;
  if (t >= g.length - g.arrow) return Part::LineDown;
  if (g.sliderLen == 0) return Part::None;
  if (t < g.sliderAt) return Part::PageUp;
  if (t >= g.sliderAt + g.sliderLen) return Part::PageDown;
  return Part::Slider;
}

// The message is sent, not posted, so the owner runs before this returns. It may set a new
// position or even destroy the bar, and callers that go on using the window must look it up again.
void Tell(HWND hwnd, USHORT code, int pos) {
  Window* w = Lookup(hwnd);
  HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
  if (!w || !owner) return;
  USHORT msg = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  WinSendMsg(owner, msg, MPFROMSHORT(w->id), MPFROM2SHORT(static_cast<SHORT>(pos), code));
}

// --- look ------------------------------------------------------------------

// The arrows and the slider: grey inside a dark outline, raised or, pressed,
// sunk. Returns the face inside the outline.
Rect OutlinedFace(HPS hps, const Rect& r, bool pressed) {
  look::Fill(hps, r, SYSCLR_BUTTONMIDDLE);
  look::Outline(hps, r, SYSCLR_WINDOWFRAME);
  Rect face{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
  if (!face.empty()) look::Bevel(hps, face, !pressed);
  return face;
}

void Arrow(HPS hps, const Geometry& g, const Rect& r, bool towardStart, bool pressed, bool disabled) {
  Rect face = OutlinedFace(hps, r, pressed);
  if (face.empty()) return;
  if (pressed) face = face.offset(1, -1);
  LONG ink = disabled ? SYSCLR_BUTTONDARK : SYSCLR_WINDOWTEXT;
  // A 14 by 14 face gives a triangle of 4 rows; a tiny one still gets 2.
  int rows = std::max(2, std::min(face.width(), face.height()) / 3);
  int cx = face.xLeft + (face.width() - 1) / 2;
  int cy = face.yBottom + (face.height() - 1) / 2;
  if (g.vertical) {
    // Triangle wants the row of the point, so it is moved half the triangle's height from the
    // middle to centre the shape.
    Triangle(hps, cx, towardStart ? cy + rows / 2 : cy - rows / 2, rows, towardStart, ink);
    return;
  }
  // Sideways: columns instead of rows.
  int x = towardStart ? cx - rows / 2 : cx + rows / 2;
  for (int i = 0; i < rows; ++i) {
    int col = towardStart ? x + i : x - i;
    look::Fill(hps, {col, cy - i, col + 1, cy + i + 1}, ink);
  }
}

void Paint(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (!hps) return;
  Window* w = Lookup(hwnd);
  bool disabled = (w->style & WS_DISABLED) != 0;
  Geometry g = GeometryOf(hwnd, ShownPos(hwnd));
  auto held = static_cast<Part>(Get(hwnd, kPart));
  bool inside = Get(hwnd, kInside) != 0;
  // A held part is drawn pressed only while the pointer is over it, so it rises when the pointer
  // slides off and sinks again when it returns.
  auto pressed = [&](Part p) { return held == p && inside; };
  look::Fill(hps, g.all, kControlBackground);
  if (g.arrow > 0) {
    Arrow(hps, g, g.span(0, g.arrow), true, pressed(Part::LineUp), disabled);
    Arrow(hps, g, g.span(g.length - g.arrow, g.length), false, pressed(Part::LineDown), disabled);
  }
  if (g.shaftLen() > 0) {
    Rect shaft = g.span(g.arrow - 1, g.length - g.arrow + 1);  // sharing the arrows' outlines
    look::Fill(hps, shaft, SYSCLR_WINDOW);
    look::Outline(hps, shaft, SYSCLR_WINDOWFRAME);
    if (pressed(Part::PageUp)) look::Fill(hps, g.span(g.arrow, g.sliderAt).intersect(shaft), SYSCLR_BUTTONDARK);
    if (pressed(Part::PageDown))
      look::Fill(hps, g.span(g.sliderAt + g.sliderLen, g.length - g.arrow).intersect(shaft), SYSCLR_BUTTONDARK);
  }
  if (g.sliderLen > 0) {
    Rect face = OutlinedFace(hps, g.span(g.sliderAt, g.sliderAt + g.sliderLen), false);
    if (Desk().focus == hwnd) FocusFrame(hps, {face.xLeft + 1, face.yBottom + 1, face.xRight - 1, face.yTop - 1});
  } else if (Desk().focus == hwnd && g.shaftLen() > 2) {
    // Without a slider to carry the focus frame, it goes inside the empty shaft.
    Rect shaft = g.span(g.arrow + 1, g.length - g.arrow - 1);
    FocusFrame(hps, {shaft.xLeft + 2, shaft.yBottom, shaft.xRight - 2, shaft.yTop});
  }
  WinEndPaint(hps);
}

// --- input -----------------------------------------------------------------

void StopHolding(HWND hwnd) {
  // Ends the repeat and the pressed look. The capture is not released here; ButtonUp does that
  // itself.
  WinStopTimer(Desk().hab, hwnd, kRepeatTimer);
  Put(hwnd, kPart, 0);
  Put(hwnd, kInside, 0);
  InvalidateWindow(hwnd, nullptr, false);
}

MRESULT ButtonDown(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  // The default handling may have led to the window's destruction, so the handle is checked before
  // its words are used.
  if (!Lookup(hwnd)) return MRFROMSHORT(TRUE);
  Point p = PointerPos(mp1);
  Part part = PartAt(hwnd, p);
  if (part == Part::None) return MRFROMSHORT(TRUE);
  // With the capture, moves and the release reach the bar even when the pointer has left it.
  SetCaptureTo(hwnd);
  Put(hwnd, kPart, static_cast<USHORT>(part));
  Put(hwnd, kInside, 1);
  InvalidateWindow(hwnd, nullptr, false);
  if (part == Part::Slider) {
    // Measured from kPos, not ShownPos: kPart already says Slider, but kTrack still holds the
    // value of an earlier drag until it is set below.
    Geometry g = GeometryOf(hwnd, Get(hwnd, kPos));
    // Keeping the offset within the slider stops it from jumping so that its start meets the
    // pointer.
    Put(hwnd, kGrab, g.along(p) - g.sliderAt);
    Put(hwnd, kTrack, Get(hwnd, kPos));
    return MRFROMSHORT(TRUE);
  }
  // The timer starts before the owner is told, so if the owner disables or destroys the bar during
  // the call, WM_ENABLE or WM_DESTROY still finds a timer to stop.
  WinStartTimer(Desk().hab, hwnd, kRepeatTimer, kScrollFirstRepeatMs);
  Tell(hwnd, CodeOf(part), Get(hwnd, kPos));
  return MRFROMSHORT(TRUE);
}

// Dragging the slider: the position under the pointer, within the range.
int TrackedPos(HWND hwnd, Point p) {
  Geometry g = GeometryOf(hwnd, Get(hwnd, kPos));
  int first = Get(hwnd, kFirst), last = Get(hwnd, kLast);
  int room = g.shaftLen() - g.sliderLen;
  // With no room or no range there is nothing to map, and the division below would have a zero
  // divisor.
  if (room <= 0 || last <= first) return Get(hwnd, kPos);
  int at = std::clamp(g.along(p) - Get(hwnd, kGrab) - g.arrow, 0, room);
  // Adding half of room rounds to the nearest position. With 152 pels of room and a range of 0 to
  // 100, at = 77 gives (7700 + 76) / 152 = 51, where plain division would give 50.
  return first + (at * (last - first) + room / 2) / room;
}

MRESULT PointerMoves(HWND hwnd, MPARAM mp1) {
  auto held = static_cast<Part>(Get(hwnd, kPart));
  if (held == Part::None) return MRFROMSHORT(TRUE);
  Point p = PointerPos(mp1);
  if (held == Part::Slider) {
    int pos = TrackedPos(hwnd, p);
    // The owner hears only of changes in position, not of each pointer move. The words are updated
    // first because the owner may act on the bar during Tell.
    if (pos != Get(hwnd, kTrack)) {
      Put(hwnd, kTrack, pos);
      InvalidateWindow(hwnd, nullptr, false);
      Tell(hwnd, SB_SLIDERTRACK, pos);
    }
    return MRFROMSHORT(TRUE);
  }
  bool inside = PartAt(hwnd, p) == held;
  if (inside != (Get(hwnd, kInside) != 0)) {
    Put(hwnd, kInside, inside);
    InvalidateWindow(hwnd, nullptr, false);
  }
  return MRFROMSHORT(TRUE);
}

MRESULT ButtonUp(HWND hwnd) {
  auto held = static_cast<Part>(Get(hwnd, kPart));
  if (held == Part::None) return MRFROMSHORT(TRUE);
  int track = Get(hwnd, kTrack);
  // Clearing kPart makes the bar show kPos again, so the slider falls back to its old place unless
  // the owner sets the position in answer to SB_SLIDERPOSITION.
  StopHolding(hwnd);
  // The capture may have passed to another window meanwhile, and that one must keep it.
  if (Desk().capture == hwnd) SetCaptureTo(0);
  if (held == Part::Slider) Tell(hwnd, SB_SLIDERPOSITION, track);
  // The owner may have destroyed the bar while handling the message before.
  if (Lookup(hwnd)) Tell(hwnd, SB_ENDSCROLL, Get(hwnd, kPos));
  return MRFROMSHORT(TRUE);
}

MRESULT Repeat(HWND hwnd) {
  auto held = static_cast<Part>(Get(hwnd, kPart));
  if (held == Part::None || held == Part::Slider) {
    WinStopTimer(Desk().hab, hwnd, kRepeatTimer);
    return 0;
  }
  // Starting the same timer again replaces the first delay with the repeat interval.
  WinStartTimer(Desk().hab, hwnd, kRepeatTimer, kScrollRepeatMs);
  // Only while the pointer stays on the part: a page request stops once
  // the slider has come to the pointer.
  Point p = Desk().input.pointer;
  // The pointer is kept in desktop coordinates, while PartAt expects them relative to the bar.
  Point origin = DesktopOrigin(hwnd);
  if (PartAt(hwnd, {p.x - origin.x, p.y - origin.y}) == held) Tell(hwnd, CodeOf(held), Get(hwnd, kPos));
  return 0;
}

// Up and Down (Left and Right across) step, Page Up and Page Down page;
// every other key is the owner's.
MRESULT Key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  USHORT vk = SHORT2FROMMP(mp2);
  bool vertical = (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT) != 0;
  USHORT code = 0;
  // The virtual key field means something only when this flag is set. Arrow keys across the bar's
  // direction leave code at 0 and so go to the owner.
  if (flags & KC_VIRTUALKEY) {
    if (vk == (vertical ? VK_UP : VK_LEFT)) code = SB_LINEUP;
    if (vk == (vertical ? VK_DOWN : VK_RIGHT)) code = SB_LINEDOWN;
    if (vk == VK_PAGEUP) code = SB_PAGEUP;
    if (vk == VK_PAGEDOWN) code = SB_PAGEDOWN;
  }
  if (!code || (flags & (KC_ALT | KC_CTRL)))
    return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER, FALSE), WM_CHAR, mp1, mp2);
  // Each key-down message is a step or a page, repeats included; letting the key go ends the
  // scroll.
  Tell(hwnd, (flags & KC_KEYUP) ? SB_ENDSCROLL : code, Get(hwnd, kPos));
  return MRFROMSHORT(TRUE);
}

MRESULT SetScrollBar(HWND hwnd, SHORT pos, SHORT first, SHORT last) {
  // std::clamp needs its lower bound not above the upper one, here and in SBM_SETPOS, so a
  // reversed range is turned round before it is stored.
  if (last < first) std::swap(first, last);
  Put(hwnd, kFirst, first);
  Put(hwnd, kLast, last);
  Put(hwnd, kPos, std::clamp(pos, first, last));
  InvalidateWindow(hwnd, nullptr, false);
  return MRFROMSHORT(TRUE);
}

}  // namespace

MRESULT EXPENTRY ScrollBarProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      return ButtonDown(hwnd, mp1, mp2);
    case WM_MOUSEMOVE:
      return PointerMoves(hwnd, mp1);
    case WM_BUTTON1UP:
      return ButtonUp(hwnd);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == kRepeatTimer) return Repeat(hwnd);
      return 0;
    case WM_CHAR:
      return Key(hwnd, mp1, mp2);
    case WM_SETFOCUS:
      InvalidateWindow(hwnd, nullptr, false);
      return 0;
    case WM_ENABLE:
      // Disabling takes the slider away, so a hold in progress ends here and its timer stops.
      if (!SHORT1FROMMP(mp1) && Get(hwnd, kPart)) StopHolding(hwnd);
      return 0;
    case WM_DESTROY:
      WinStopTimer(Desk().hab, hwnd, kRepeatTimer);
      return 0;
    case WM_QUERYDLGCODE:
      return MRFROMSHORT(DLGC_SCROLLBAR);
    case SBM_SETSCROLLBAR:
      return SetScrollBar(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT1FROMMP(mp2)),
                          static_cast<SHORT>(SHORT2FROMMP(mp2)));
    case SBM_SETPOS:
      // The owner is not told of a position set this way, so it can send this while handling a
      // scroll message without setting off another.
      Put(hwnd, kPos, std::clamp<int>(static_cast<SHORT>(SHORT1FROMMP(mp1)), Get(hwnd, kFirst), Get(hwnd, kLast)));
      InvalidateWindow(hwnd, nullptr, false);
      return MRFROMSHORT(TRUE);
    case SBM_QUERYPOS:
      // During a drag this is still the position last set; the dragged one reaches the owner
      // through SB_SLIDERTRACK.
      return MRFROMSHORT(Get(hwnd, kPos));
    case SBM_QUERYRANGE:
      return MRFROM2SHORT(Get(hwnd, kFirst), Get(hwnd, kLast));
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace tavro::win::controls
