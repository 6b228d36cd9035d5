#include "platform/device/x11_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/device/backing_image.h"

namespace tavro::device::x11 {

void* WindowImage::share(std::size_t bytes, xcb_shm_seg_t& seg) {
  seg = 0;
  if (!c_.hasShm() || sharingBroken_) return nullptr;
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* at = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (at == reinterpret_cast<void*>(-1)) {
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    return nullptr;
  }
  xcb_shm_seg_t s = xcb_generate_id(c_.xcb());
  // Checked once per image: a server on another machine refuses here.
  xcb_generic_error_t* error = xcb_request_check(c_.xcb(), xcb_shm_attach_checked(c_.xcb(), s, id, 1));
  shmctl(id, IPC_RMID, nullptr);  // gone once both sides let go
  if (error) {
    std::free(error);
    shmdt(at);
    disableSharing();
    return nullptr;
  }
  seg = s;
  std::memset(at, 0, bytes);  // fresh segments are zero already; be sure
  return at;
}

void WindowImage::release() {
  if (seg_) {
    // Requests run in order: the server is done with every put of this
    // segment before it detaches.
    xcb_shm_detach(c_.xcb(), seg_);
    shmdt(shared_);
  }
  if (pels_ != shared_) std::free(pels_);
  pels_ = nullptr;
  shared_ = nullptr;
  seg_ = 0;
  pending_ = 0;
  width_ = height_ = 0;
}

void WindowImage::resize(Size size) {
  size = ClampWindowSize(size);
  if (pels_ && size.cx == width_ && size.cy == height_) return;
  if (size.cx <= 0 || size.cy <= 0) {
    release();
    return;
  }
  const std::size_t count = static_cast<std::size_t>(size.cx) * size.cy;
  xcb_shm_seg_t seg;
  void* shared = native() ? share(count * sizeof(std::uint32_t), seg)
                          : share(static_cast<std::size_t>(c_.format().stride(size.cx)) * size.cy, seg);
  auto* pels = native() && shared ? static_cast<std::uint32_t*>(shared)
                                  : static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
  if (!pels) {  // out of memory: keep what there is
    if (seg) xcb_shm_detach(c_.xcb(), seg), shmdt(shared);
    return;
  }
  int rows = std::min(height_, size.cy), cols = std::min(width_, size.cx);
  for (int r = 0; r < rows; ++r)  // rows run top first: top-left anchoring
    std::memcpy(pels + static_cast<std::size_t>(r) * size.cx, pels_ + static_cast<std::size_t>(r) * width_,
                static_cast<std::size_t>(cols) * sizeof(std::uint32_t));
  release();
  pels_ = pels;
  shared_ = shared;
  seg_ = seg;
  width_ = size.cx;
  height_ = size.cy;
}

PixelBuffer WindowImage::buffer() const {
  if (!pels_) return {};
  return {pels_, width_, height_, width_ * static_cast<int>(sizeof(std::uint32_t))};
}

// The rectangle's pels in the screen's layout, at `out` (its top left) with
// rows `stride` bytes apart.
void WindowImage::convert(const NativeRect& r, std::uint8_t* out, int stride) {
  PixelConverter& pixels = c_.pixels();
  for (int row = 0; row < r.height; ++row)
    pixels.convertRow(pels_ + static_cast<std::size_t>(r.y + row) * width_ + r.x, r.width,
                      out + static_cast<std::ptrdiff_t>(row) * stride);
}

void WindowImage::put(xcb_window_t window, xcb_gcontext_t gc, std::span<const NativeRect> rects) {
  if (!pels_) return;
  if (!seg_) {
    // The gc may carry the clip of a shared put made before sharing broke.
    const std::uint32_t none = XCB_NONE;
    xcb_change_gc(c_.xcb(), gc, XCB_GC_CLIP_MASK, &none);
    for (const NativeRect& r : rects)
      if (r.width > 0 && r.height > 0) putPlain(window, gc, r);
    return;
  }
  clip_.clear();
  int left = width_, top = height_, right = 0, bottom = 0;
  long pels = 0;
  const bool convert = !native();
  const int stride = convert ? c_.format().stride(width_) : 0;
  const int bytesPerPel = c_.format().bitsPerPixel / 8;
  for (const NativeRect& r : rects) {
    if (r.width <= 0 || r.height <= 0) continue;
    clip_.push_back({static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                     static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height)});
    left = std::min(left, r.x), top = std::min(top, r.y);
    right = std::max(right, r.x + r.width), bottom = std::max(bottom, r.y + r.height);
    pels += r.area();
    if (convert)
      this->convert(r, static_cast<std::uint8_t*>(shared_) + static_cast<std::ptrdiff_t>(r.y) * stride +
                           static_cast<std::ptrdiff_t>(r.x) * bytesPerPel,
                    stride);
  }
  if (clip_.empty()) return;
  pelsSent_ += pels;
  xcb_set_clip_rectangles(c_.xcb(), XCB_CLIP_ORDERING_UNSORTED, gc, 0, 0, static_cast<std::uint32_t>(clip_.size()),
                          clip_.data());
  const NativeRect box{left, top, right - left, bottom - top};
  // What the server copies decides, not the box: a minute's centre disc
  // and date window are far apart but few pels.
  const bool track = pels > kTrackedPels;
  xcb_shm_put_image(c_.xcb(), window, gc, static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_),
                    static_cast<std::uint16_t>(box.x), static_cast<std::uint16_t>(box.y),
                    static_cast<std::uint16_t>(box.width), static_cast<std::uint16_t>(box.height),
                    static_cast<std::int16_t>(box.x), static_cast<std::int16_t>(box.y), c_.depth(),
                    XCB_IMAGE_FORMAT_Z_PIXMAP, track ? 1 : 0, seg_, 0);
  if (track) ++pending_;
}

// Rows are packed (a sub-rectangle of a wider image is not contiguous),
// converted to the screen's layout where it has another, and sent in bands
// that fit the server's request limit.
void WindowImage::putPlain(xcb_window_t window, xcb_gcontext_t gc, const NativeRect& r) {
  pelsSent_ += r.area();
  constexpr std::size_t kHeader = 24;  // a PutImage request before its data
  const bool convert = !native();
  const std::size_t rowBytes = convert ? static_cast<std::size_t>(c_.format().stride(r.width))
                                       : static_cast<std::size_t>(r.width) * sizeof(std::uint32_t);
  int band = static_cast<int>(std::max<std::size_t>(1, (c_.maxRequestBytes() - kHeader) / rowBytes));
  for (int top = r.y; top < r.y + r.height; top += band) {
    int rows = std::min(band, r.y + r.height - top);
    const std::uint8_t* data;
    if (!convert && r.x == 0 && r.width == width_) {
      data = reinterpret_cast<const std::uint8_t*>(pels_ + static_cast<std::size_t>(top) * width_);
    } else {
      packed_.resize(static_cast<std::size_t>(rows) * rowBytes);
      if (convert) {
        this->convert({r.x, top, r.width, rows}, packed_.data(), static_cast<int>(rowBytes));
      } else {
        for (int i = 0; i < rows; ++i)
          std::memcpy(&packed_[static_cast<std::size_t>(i) * rowBytes],
                      pels_ + static_cast<std::size_t>(top + i) * width_ + r.x, rowBytes);
      }
      data = packed_.data();
    }
    xcb_put_image(c_.xcb(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<std::uint16_t>(r.width),
                  static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(top), 0,
                  c_.depth(), static_cast<std::uint32_t>(rows * rowBytes), data);
  }
}

bool WindowImage::completed(const xcb_shm_completion_event_t& e) {
  if (!seg_ || e.shmseg != seg_) return false;
  if (pending_ > 0) --pending_;
  return true;
}

}  // namespace tavro::device::x11
