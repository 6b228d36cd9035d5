// One native window's backing image for the x11 device. The pels live in a
// MIT-SHM segment that the server reads directly, so presenting copies
// nothing on our side: the damaged rectangles become the clip of one
// ShmPutImage of the box round them, two requests however many there are.
// Where the server cannot share memory (a remote display) the pels live on
// the heap and go over the wire with PutImage, a request per rectangle.
// A screen that lays its pels out otherwise than the drawing's 0x00RRGGBB
// words (16 bits, 10 a channel, colormap cells) shares a copy in its own
// layout instead, into which each put converts just the rectangles it sends.
#pragma once

#include <xcb/xcb.h>
#include <xcb/shm.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/device/device.h"
#include "platform/device/x11_connection.h"

namespace tavro::device::x11 {

// A rectangle in native terms: origin at the top left, y down.
struct NativeRect {
  int x = 0, y = 0, width = 0, height = 0;
  long area() const { return static_cast<long>(width) * height; }
};

class WindowImage {
 public:
  // A shared put copying more pels than this (a full repaint of a large window)
  // asks for a completion event, and drawing waits for it, so that the
  // server never shows a frame half drawn over. Smaller puts (every tick)
  // are read by the server long before the next drawing begins, and
  // whatever it read is presented again after anything drawn over it: they
  // ask for nothing back, so a tick wakes the process once.
  static constexpr long kTrackedPels = 1L << 20;

  explicit WindowImage(Connection& c) : c_(c) {}
  ~WindowImage() { release(); }
  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  // Gives the image this size, keeping the overlapping content anchored at
  // the top left; new pels are neutral (0).
  void resize(Size size);
  Size size() const { return {width_, height_}; }
  bool allocated() const { return pels_ != nullptr; }
  PixelBuffer buffer() const;
  bool shared() const { return seg_ != 0; }

  // Copies the rectangles (already clipped to the image) to the window;
  // with shared memory this sets the clip of `gc`.
  void put(xcb_window_t window, xcb_gcontext_t gc, std::span<const NativeRect> rects);
  // The pels the server was asked to copy since the image was made.
  long pelsSent() const { return pelsSent_; }
  // While true the server may still be reading the segment: wait for its
  // completion events before drawing.
  bool serverReading() const { return pending_ > 0; }
  // Takes a completion event; true when it was this image's.
  bool completed(const xcb_shm_completion_event_t& e);

  // No shared memory from now on (a remote display, or a failed attach).
  static void disableSharing() { sharingBroken_ = true; }

 private:
  // A zeroed segment the server shares, or null (seg 0).
  void* share(std::size_t bytes, xcb_shm_seg_t& seg);
  bool native() const { return c_.format().isNative(); }
  void convert(const NativeRect& r, std::uint8_t* out, int stride);
  void release();
  void putPlain(xcb_window_t window, xcb_gcontext_t gc, const NativeRect& r);

  Connection& c_;
  std::uint32_t* pels_ = nullptr;  // rows top first, stride = width
  int width_ = 0;
  int height_ = 0;
  void* shared_ = nullptr;  // what the server reads: the pels, or their converted copy
  xcb_shm_seg_t seg_ = 0;   // 0: nothing shared, the pels on the heap
  int pending_ = 0;        // shared puts whose completion has not come back
  long pelsSent_ = 0;
  std::vector<std::uint8_t> packed_;  // one PutImage's rows, reused
  std::vector<xcb_rectangle_t> clip_;  // one shared put's clip, reused
  static inline bool sharingBroken_ = false;
};

}  // namespace tavro::device::x11
