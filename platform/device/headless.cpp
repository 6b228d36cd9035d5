/*
 * Simulates a desktop in memory, so that a program can run against it without a display. Test
 * input goes through deliverPointer and deliverKey, which pick the target window, into the
 * pending_ queue, and waitEventNs hands it out in order. Time is the counter nowNs_, which moves
 * when a test advances it or a wait runs out; the wall clock is computed from it. Window calls
 * keep windows_, stacking_, focus_ and capture_ in step with each other, and the read-back calls
 * look at the same state. Calls on an unknown window id do nothing or return an empty result.
 */
#include "platform/device/headless.h"

#include <png.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/device/backing_image.h"

namespace tavro::device {

// Held through a unique_ptr in windows_, so the pointer that state() hands out stays good while
// other windows come and go, until destroyWindow is called for this one.
struct HeadlessDevice::Window {
  WindowState state;
  BackingImage image;
  BackingImage screen;  // what has been presented, when the test keeps it
};

HeadlessDevice::HeadlessDevice(Size screen, int pelsPerMetre)
    : screen_(screen), resX_(pelsPerMetre), resY_(pelsPerMetre) {
  // A whole second, so that the wall clock's seconds turn over at whole
  // seconds of the virtual clock, as tests expect of a fresh device.
  constexpr std::int64_t kSecondNs = 1'000'000'000;
  wallBase_ = SystemWallNs() / kSecondNs * kSecondNs;
}

HeadlessDevice::~HeadlessDevice() = default;

// Fails only after failOpen gave a reason; whyNot is left alone on success.
bool HeadlessDevice::open(std::string& whyNot) {
  if (openFailure_.empty()) return true;
  whyNot = openFailure_;
  return false;
}

HeadlessDevice::Window* HeadlessDevice::find(NativeId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

const HeadlessDevice::Window* HeadlessDevice::find(NativeId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

// --- windows ---

NativeId HeadlessDevice::createWindow(const WindowSpec& spec) {
  // Ids start at 1 and are not reused, which leaves 0 free to mean "no window" in capture_, focus_
  // and the result of topmostAt.
  NativeId id = nextId_++;
  auto w = std::make_unique<Window>();
  w->state.rect = ClampWindowRect(spec.rect);
  w->state.kind = spec.kind;
  w->state.title = spec.title;
  w->state.visible = spec.visible;
  w->state.inTaskbar = spec.kind == WindowKind::Normal;
  w->image.resize({w->state.rect.width(), w->state.rect.height()});
  windows_.emplace(id, std::move(w));
  // A new window goes on top, even a hidden one. It must be in windows_ and marked visible before
  // setFocus, which looks it up and checks both visibility and kind.
  stacking_.push_back(id);
  if (spec.visible) setFocus(id);
  return id;
}

void HeadlessDevice::destroyWindow(NativeId id) {
  if (!windows_.erase(id)) return;
  // Each id in stacking_ must have an entry in windows_: topmostAt and focusTopmostNormal use the
  // looked-up window without a null check. So the id leaves the stack before the focus is passed
  // on below.
  std::erase(stacking_, id);
  // Events still queued for the window die with it, as a native system
  // drops events for a window it no longer knows.
  std::erase_if(pending_, [id](const Event& e) { return e.window == id; });
  if (capture_ == id) capture_ = 0;
  if (focus_ == id) focusTopmostNormal();
}

void HeadlessDevice::setWindowRect(NativeId id, const Rect& desktopRect) {
  Window* w = find(id);
  if (!w) return;
  w->state.rect = ClampWindowRect(desktopRect);
  w->image.resize({w->state.rect.width(), w->state.rect.height()});
}

void HeadlessDevice::showWindow(NativeId id, bool visible) {
  Window* w = find(id);
  // Showing a window that is already visible stops here, so it does not take the focus again.
  if (!w || w->state.visible == visible) return;
  // The state changes before the focus does, since setFocus and focusTopmostNormal both read it.
  // The place in stacking_ stays, so a window shown again appears where it was in the stack.
  w->state.visible = visible;
  if (visible) {
    setFocus(id);  // a window manager focuses a window it maps
    return;
  }
  if (capture_ == id) capture_ = 0;  // an unmapped window loses its grab
  if (focus_ == id) focusTopmostNormal();
}

void HeadlessDevice::raiseWindow(NativeId id) {
  if (!find(id)) return;
  std::erase(stacking_, id);
  stacking_.push_back(id);
  // A hidden window or a popup rises too, but setFocus then leaves the focus where it was.
  setFocus(id);
}

void HeadlessDevice::setTitle(NativeId id, std::string_view utf8) {
  if (Window* w = find(id)) w->state.title = utf8;
}

void HeadlessDevice::setOwner(NativeId id, NativeId owner) {
  if (Window* w = find(id)) w->state.owner = owner;
}

void HeadlessDevice::setModal(NativeId id, bool modal) {
  if (Window* w = find(id)) w->state.modal = modal;
}

void HeadlessDevice::setIcon(NativeId id, std::span<const PixelBuffer> images) {
  Window* w = find(id);
  if (!w) return;
  w->state.iconSizes.clear();
  for (const PixelBuffer& b : images) w->state.iconSizes.push_back({b.width, b.height});
}

void HeadlessDevice::setTaskbarVisible(NativeId id, bool visible) {
  if (Window* w = find(id)) w->state.inTaskbar = visible;
}

PixelBuffer HeadlessDevice::backing(NativeId id) {
  Window* w = find(id);
  return w ? w->image.buffer() : PixelBuffer{};
}

void HeadlessDevice::present(NativeId id, const Rect& damage) {
  Window* w = find(id);
  if (!w) return;
  // Clipping to the image keeps the row copies below inside both buffers, and damage wholly
  // outside the window counts as nothing presented.
  Rect r = w->image.clip(damage);
  if (r.empty()) return;
  if (keepPresented_) presented_.emplace_back(id, r);
  // Counts area, overlaps included: presenting a 10 by 4 rectangle twice adds 80. Widened before
  // the multiplication so that the product is not computed in int.
  presentedPels_ += static_cast<long>(r.width()) * r.height();
  if (!keepScreen_) return;
  // A resized window shows what it showed, anchored like the image.
  w->screen.resize(w->image.size());
  PixelBuffer from = w->image.buffer(), to = w->screen.buffer();
  // Rectangles are half open: yBottom is copied, yTop is not. The image and the screen share one
  // size after the resize, so the same row and column offsets serve both.
  for (int y = r.yBottom; y < r.yTop; ++y)
    std::memcpy(to.row(y) + r.xLeft, from.row(y) + r.xLeft, static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t));
}

PixelBuffer HeadlessDevice::screen(NativeId id) const {
  const Window* w = find(id);
  return w ? w->screen.buffer() : PixelBuffer{};
}

void HeadlessDevice::capturePointer(NativeId id, bool capture) {
  if (capture) {
    // A later capture replaces an earlier one, while a release counts only from the window that
    // holds the capture. A window letting go late therefore cannot take it from its successor.
    if (find(id)) capture_ = id;
  } else if (capture_ == id) {
    capture_ = 0;
  }
}

// --- focus ---

// Only visible Normal windows take the keyboard focus; a popup (a pulldown
// menu) leaves it where it is.
void HeadlessDevice::setFocus(NativeId id) {
  // Queues no FocusIn or FocusOut: a focus moved by creating, showing, raising, hiding or
  // destroying a window is silent, unlike the click in deliverPointer.
  const Window* w = find(id);
  if (w && w->state.visible && w->state.kind == WindowKind::Normal) focus_ = id;
}

void HeadlessDevice::focusTopmostNormal() {
  // Cleared first, so that the focus ends at 0 when no visible Normal window is left; deliverKey
  // then drops the keys.
  focus_ = 0;
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const Window* w = find(*it);
    if (w->state.visible && w->state.kind == WindowKind::Normal) {
      focus_ = *it;
      return;
    }
  }
}

// --- events ---

void HeadlessDevice::queue(Event e) {
  // Stamps the virtual time of queueing, not of delivery. postEvent bypasses this and keeps the
  // time its caller set.
  e.timeMs = nowMs();
  pending_.push_back(e);
}

bool HeadlessDevice::waitEvent(Event& out, std::uint64_t deadlineMs) {
  // UINT64_MAX means "no deadline" in both units and has to pass unscaled, since multiplying it
  // would wrap round to some ordinary deadline.
  return waitEventNs(out, deadlineMs == UINT64_MAX ? UINT64_MAX : deadlineMs * kNsPerMs);
}

// Each turn of the loop tries the sources in a fixed order: queued events, a terminate request,
// ready descriptors, then the deadline. Only when all have nothing does it wait on descriptors or
// call the idle hook, and after either it starts again from the top, so whatever arrived meanwhile
// is seen before the deadline is judged.
bool HeadlessDevice::waitEventNs(Event& out, std::uint64_t deadlineNs) {
  for (;;) {
    if (!pending_.empty()) {
      out = pending_.front();
      pending_.pop_front();
      return true;
    }
    // Comes after the queue, so events already pending are still delivered before the program
    // hears Terminate. The flag is cleared, so one request gives one event.
    if (terminate_) {
      terminate_ = 0;
      out = Event{};
      out.kind = EventKind::Terminate;
      out.timeMs = nowMs();
      return true;
    }
    if (watched_.any() && watchedReady(0)) return descriptorReady(out);
    // A deadline at or before the present, such as 0, makes the call a mere check that neither
    // blocks nor runs the idle hook.
    if (deadlineNs <= nowNs_) return false;
    if (watched_.any()) {
      // A second of real time at most, so that timers keep their turn.
      std::uint64_t wait = std::min<std::uint64_t>(deadlineNs - nowNs_, 1000 * kNsPerMs);
      auto start = std::chrono::steady_clock::now();
      // Rounded up to whole milliseconds, as poll counts them: 1,500,000 ns waits 2 ms. Rounding
      // down would turn a wait below 1 ms into no wait at all.
      bool ready = watchedReady(static_cast<int>((wait + kNsPerMs - 1) / kNsPerMs));
      auto spent = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
      // On an answer the clock moves by the real time spent, capped at wait so that it cannot pass
      // the deadline; on a timeout it moves by exactly wait, whatever poll overslept.
      nowNs_ += ready ? std::min<std::uint64_t>(static_cast<std::uint64_t>(spent.count()), wait) : wait;
      if (ready) return descriptorReady(out);
      continue;
    }
    if (idle_) {
      // A hook that reports progress but changed nothing the wait can see
      // would spin forever: treat it as having nothing more to do.
      std::uint64_t before = nowNs_;
      std::size_t queued = pending_.size();
      // The hook may queue input, advance the clock or request termination; any of these sends the
      // loop round again. Otherwise the wait ends below.
      if (idle_(*this) && (nowNs_ != before || pending_.size() != queued || terminate_)) continue;
    }
    if (deadlineNs == UINT64_MAX) {
      out = Event{};
      out.kind = EventKind::Terminate;
      out.timeMs = nowMs();
      return true;
    }
    // Lands exactly on the deadline, so a timer due then runs at its own time and no real time
    // passes.
    nowNs_ = deadlineNs;
    return false;
  }
}

// --- the wall clock ---

std::int64_t HeadlessDevice::wallNs() {
  // Virtual time since the last rebase, plus the slew on it. Dividing first keeps the product
  // small and counts the slew in whole milliseconds: 1 s at 500 ppm gives 1000 * 500 = 500,000 ns
  // extra.
  auto elapsed = static_cast<std::int64_t>(nowNs_ - wallMonoBase_);
  return wallBase_ + elapsed + elapsed / 1'000'000 * slewPpm_;
}

void HeadlessDevice::rebaseWall() {
  // wallNs reads both bases, so the new wall base must be computed before wallMonoBase_ moves.
  wallBase_ = wallNs();
  wallMonoBase_ = nowNs_;
}

void HeadlessDevice::clockChanged() {
  Event e;
  e.kind = EventKind::ClockChanged;
  queue(e);
}

void HeadlessDevice::setWallClock(std::int64_t ns, bool notify) {
  wallBase_ = ns;
  wallMonoBase_ = nowNs_;
  if (notify) clockChanged();
}

void HeadlessDevice::stepWallClock(std::int64_t deltaNs, bool notify) { setWallClock(wallNs() + deltaNs, notify); }

void HeadlessDevice::slewWallClock(int ppm) {
  // Fixes the time gathered at the old rate first; otherwise the new rate would apply backwards to
  // all time since the last rebase and the wall clock would jump.
  rebaseWall();
  slewPpm_ = ppm;
}

// Only the wall clock moves; nowNs_ stands still, so monotonic deadlines are as far off after the
// resume as before.
void HeadlessDevice::suspend(std::uint64_t ms) { stepWallClock(static_cast<std::int64_t>(ms * kNsPerMs), true); }

void HeadlessDevice::setTimeZone(const char* tz) {
  if (tz)
    ::setenv("TZ", tz, 1);
  else
    ::unsetenv("TZ");
  clockChanged();
}

// Sets a flag and nothing else, as a signal handler may do; waitEventNs turns it into an event
// later.
void HeadlessDevice::requestTerminate() { terminate_ = 1; }

bool HeadlessDevice::watchedReady(int timeoutMs) {
  pollfd fds[WatchedDescriptors::kCount];
  nfds_t n = watched_.appendTo(fds);
  return poll(fds, n, timeoutMs) > 0 && AnyReady(fds, n);
}

bool HeadlessDevice::descriptorReady(Event& out) {
  out = Event{};
  out.kind = EventKind::Descriptor;
  out.timeMs = nowMs();
  return true;
}

void HeadlessDevice::deliverPointer(EventKind kind, int button, Point desktop) {
  // A capturing window gets the event wherever the pointer is. With no window under the point the
  // target is 0, which find does not know.
  NativeId target = capture_ ? capture_ : topmostAt(desktop);
  const Window* w = find(target);
  if (!w) return;  // on the bare desktop: nobody hears it
  if (kind == EventKind::ButtonDown && target != focus_ && w->state.visible &&
      w->state.kind == WindowKind::Normal) {
    // Click to focus, as a window manager does: the focus moves first.
    if (focus_) {
      // The queue order is FocusOut, FocusIn, then the ButtonDown itself. The window gets the
      // focus but is not raised.
      Event out;
      out.kind = EventKind::FocusOut;
      out.window = focus_;
      queue(out);
    }
    focus_ = target;
    Event in;
    in.kind = EventKind::FocusIn;
    in.window = target;
    queue(in);
  }
  Event e;
  e.kind = kind;
  e.window = target;
  e.button = button;
  e.desktopPos = desktop;
  // Window coordinates count from the lower left corner: with xLeft 100 and yBottom 50, desktop
  // (130, 70) becomes (30, 20). Under capture they can be negative or beyond the window's size.
  e.pos = {desktop.x - w->state.rect.xLeft, desktop.y - w->state.rect.yBottom};
  queue(e);
}

void HeadlessDevice::movePointer(Point desktop) {
  deliverPointer(EventKind::PointerMove, 0, desktop);
}
void HeadlessDevice::pressButton(int button, Point desktop) {
  deliverPointer(EventKind::ButtonDown, button, desktop);
}
void HeadlessDevice::releaseButton(int button, Point desktop) {
  deliverPointer(EventKind::ButtonUp, button, desktop);
}
void HeadlessDevice::click(int button, Point desktop) {
  pressButton(button, desktop);
  releaseButton(button, desktop);
}

void HeadlessDevice::deliverKey(EventKind kind, Key key, std::uint32_t ch, std::uint32_t mods) {
  if (!focus_) return;  // no focused window: the keys go to another program
  Event e;
  e.kind = kind;
  e.window = focus_;
  e.key = key;
  e.ch = ch;
  e.mods = mods;
  queue(e);
}

void HeadlessDevice::keyDown(Key key, std::uint32_t ch, std::uint32_t mods) {
  deliverKey(EventKind::KeyDown, key, ch, mods);
}
void HeadlessDevice::keyUp(Key key, std::uint32_t ch, std::uint32_t mods) {
  deliverKey(EventKind::KeyUp, key, ch, mods);
}
void HeadlessDevice::typeKey(Key key, std::uint32_t ch, std::uint32_t mods) {
  keyDown(key, ch, mods);
  keyUp(key, ch, mods);
}

void HeadlessDevice::requestClose(NativeId id) {
  if (!find(id)) return;
  Event e;
  e.kind = EventKind::CloseRequest;
  e.window = id;
  queue(e);
}

// --- read-back ---

std::vector<NativeId> HeadlessDevice::windows() const {
  std::vector<NativeId> ids;
  for (const auto& [id, w] : windows_) ids.push_back(id);  // ids grow: creation order
  return ids;
}

const HeadlessDevice::WindowState* HeadlessDevice::state(NativeId id) const {
  const Window* w = find(id);
  return w ? &w->state : nullptr;
}

NativeId HeadlessDevice::topmostAt(Point desktop) const {
  // Walks from the top of the stack down. Popups count like any other window; hidden ones let the
  // point through.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const Window* w = find(*it);
    if (w->state.visible && w->state.rect.contains(desktop)) return *it;
  }
  return 0;
}

std::uint32_t HeadlessDevice::pel(NativeId id, Point inWindow) const {
  const Window* w = find(id);
  return w ? w->image.at(inWindow) : 0;
}

std::uint32_t HeadlessDevice::desktopPel(Point desktop) const {
  NativeId id = topmostAt(desktop);
  const Window* w = find(id);
  if (!w) return 0;
  return w->image.at({desktop.x - w->state.rect.xLeft, desktop.y - w->state.rect.yBottom});
}

bool HeadlessDevice::writePng(NativeId id, const std::string& path) const {
  const Window* w = find(id);
  if (!w) return false;
  PixelBuffer b = w->image.buffer();
  if (!b.valid()) return false;
  // 8-bit RGB rows, top first, from the 0x00RRGGBB pels.
  std::vector<png_byte> rgb(static_cast<std::size_t>(b.width) * b.height * 3);
  png_byte* out = rgb.data();
  // Row 0 of the buffer is the bottom row, while PNG stores the top row first, hence the walk
  // downwards.
  for (int y = b.height - 1; y >= 0; --y) {
    const std::uint32_t* row = b.row(y);
    for (int x = 0; x < b.width; ++x) {
      *out++ = static_cast<png_byte>(row[x] >> 16);
      *out++ = static_cast<png_byte>(row[x] >> 8);
      *out++ = static_cast<png_byte>(row[x]);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(b.width);
  image.height = static_cast<png_uint_32>(b.height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are packed without padding, as they were filled
  // above.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

std::vector<std::pair<NativeId, Rect>> HeadlessDevice::takePresented() {
  std::vector<std::pair<NativeId, Rect>> out;
  // Swapping empties the list in the same step, so the next call returns only later rectangles.
  // presentedPels_ runs on.
  out.swap(presented_);
  return out;
}

std::vector<Rect> HeadlessDevice::monitors() const {
  if (monitors_.empty()) return Device::monitors();
  return monitors_;
}

void HeadlessDevice::setMonitors(std::vector<Rect> monitors) {
  monitors_ = std::move(monitors);
  // The first monitor is the primary one and sets the screen size. An empty list leaves screen_ at
  // its last size, and monitors() falls back to the base class.
  if (!monitors_.empty()) screen_ = {monitors_.front().width(), monitors_.front().height()};
  Event e;
  e.kind = EventKind::DisplayChanged;
  queue(e);
}

}  // namespace tavro::device
