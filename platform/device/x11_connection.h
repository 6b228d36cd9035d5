// The x11 device's connection to the X server: the screen it draws on, the
// atoms it names, and what it learns from the server and the window manager
// (resolution, whether a manager runs, the work area).
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/device/pixel_format.h"

namespace tavro::device::x11 {

enum class Atom : int {
  WmProtocols, WmDeleteWindow, WmState, WmChangeState, Utf8String,
  NetWmName, NetWmIconName, NetWmPid, NetWmPing, NetWmIcon,
  NetWmState, NetWmStateSkipTaskbar, NetWmStateMaximizedVert, NetWmStateMaximizedHorz,
  NetWmWindowType, NetWmWindowTypeNormal, NetWmWindowTypeDialog, NetWmWindowTypeDropdownMenu,
  MotifWmHints, NetSupportingWmCheck, NetWorkarea, NetCurrentDesktop,
  NetWmStateModal,
  Count
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to the display DISPLAY names; on failure says why.
  bool open(std::string& whyNot);
  bool isOpen() const { return c_ != nullptr; }
  // The connection broke (the server went away).
  bool broken() const { return c_ && xcb_connection_has_error(c_); }

  xcb_connection_t* xcb() const { return c_; }
  int fd() const { return xcb_get_file_descriptor(c_); }
  xcb_window_t root() const { return screen_->root; }
  std::uint8_t depth() const { return screen_->root_depth; }
  xcb_visualid_t visual() const { return screen_->root_visual; }
  // How the screen's pels are laid out, and the drawn pels turned into them.
  const PixelFormat& format() const { return pixels_.format(); }
  PixelConverter& pixels() { return pixels_; }
  // The whole screen, as last read (it changes with RandR).
  Size screenSize() const { return size_; }
  // Reads the screen's size anew, after RandR said it changed.
  void readScreenSize();
  xcb_atom_t atom(Atom a) const { return atoms_[static_cast<int>(a)]; }
  // The largest request the server takes, in bytes.
  std::size_t maxRequestBytes() const { return maxRequestBytes_; }
  bool hasShm() const { return hasShm_; }
  std::uint8_t shmEvent() const { return shmEvent_; }

  // Dots per inch: Xft.dpi in the resource database when set, else the
  // screen's size in millimetres.
  double dpi() const { return dpi_; }

  // Whether an EWMH window manager runs (cached; forget() when the root's
  // properties say it changed).
  bool windowManagerRunning();
  // The work area of the current desktop, PM desktop coordinates; the whole
  // screen without a window manager that publishes one.
  Rect workArea();
  void rootPropertyChanged(xcb_atom_t property);

  // Property helpers.
  void setProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format,
                   const void* data, std::size_t count) const;
  void setCardinals(xcb_window_t w, xcb_atom_t property, std::span<const std::uint32_t> values) const;
  void setAtoms(xcb_window_t w, xcb_atom_t property, std::span<const xcb_atom_t> values) const;
  // A 32-bit property's values (empty when missing or of another type).
  std::vector<std::uint32_t> cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                       std::uint32_t maxCount = 64) const;
  // Sends a client message to the root window, as EWMH asks of clients.
  void sendToRoot(xcb_window_t about, xcb_atom_t type, std::array<std::uint32_t, 5> data) const;

 private:
  double readDpi() const;

  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::array<xcb_atom_t, static_cast<int>(Atom::Count)> atoms_{};
  std::size_t maxRequestBytes_ = 0;
  bool hasShm_ = false;
  std::uint8_t shmEvent_ = 0;
  double dpi_ = 96;
  Size size_;
  PixelConverter pixels_;
  int wmKnown_ = -1;  // -1 unknown, else 0 or 1
  bool workAreaKnown_ = false;
  Rect workArea_;
};

}  // namespace tavro::device::x11
