// The desktop conventions the x11 device sets on its windows itself: ICCCM
// (class, names, client machine, protocols, size and window manager hints,
// transient-for) and EWMH (UTF-8 names, pid, window type, icon, state), and
// Motif's hint for no decorations: the platform draws PM's frame.
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/device/x11_window.h"

namespace tavro::device {
namespace {

using x11::Atom;

constexpr char kClass[] = "tavro\0Tavro";  // instance and class, each null-terminated
constexpr char kProgramName[] = "Tavro";  // the class, as a name

// ICCCM's WM_NORMAL_HINTS record and flags.
enum : std::uint32_t {
  kUSPosition = 1, kUSSize = 2, kPPosition = 4, kPSize = 8, kPMinSize = 16, kPWinGravity = 512,
};
struct SizeHints {
  std::uint32_t flags = 0;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  std::int32_t widthInc = 0, heightInc = 0;
  std::int32_t minAspectNum = 0, minAspectDen = 0, maxAspectNum = 0, maxAspectDen = 0;
  std::int32_t baseWidth = 0, baseHeight = 0;
  std::uint32_t winGravity = 0;
};
static_assert(sizeof(SizeHints) == 18 * 4);

// ICCCM's WM_HINTS: the input model and the initial state.
enum : std::uint32_t { kInputHint = 1, kStateHint = 2 };
enum : std::uint32_t { kNormalState = 1, kIconicState = 3 };

// Latin-1 for the ICCCM STRING properties; what it cannot hold becomes '?'.
std::string Latin1FromUtf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out += '?';
      ++i;
      continue;
    }
    if (extra > 0) {
      cp = c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    out += cp < 0x100 ? static_cast<char>(cp) : '?';
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

void X11Device::setConventions(Window& w, const WindowSpec& spec) {
  xcb_window_t id = w.xid;
  x_.setProperty(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, kClass, sizeof kClass);
  std::uint32_t pid = static_cast<std::uint32_t>(getpid());
  x_.setCardinals(id, x_.atom(Atom::NetWmPid), std::span(&pid, 1));
  std::string host = HostName();
  if (!host.empty()) x_.setProperty(id, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, host.data(), host.size());
  const xcb_atom_t protocols[] = {x_.atom(Atom::WmDeleteWindow), x_.atom(Atom::NetWmPing)};
  x_.setAtoms(id, x_.atom(Atom::WmProtocols), protocols);
  // Flags: decorations only; decorations: none.
  const std::uint32_t motif[5] = {2, 0, 0, 0, 0};
  x_.setProperty(id, x_.atom(Atom::MotifWmHints), x_.atom(Atom::MotifWmHints), 32, motif, 5);
  setOwnership(w);
  if (w.kind == WindowKind::Popup) {
    xcb_atom_t skip = x_.atom(Atom::NetWmStateSkipTaskbar);
    x_.setAtoms(id, x_.atom(Atom::NetWmState), std::span(&skip, 1));
  }
  setNames(w, spec.title);
}

// Pulldowns and dialogs belong to their frame, never to the root (which
// some taskbars take for "no owner" and others skip); the window type says
// which they are.
void X11Device::setOwnership(Window& w) {
  xcb_atom_t type = x_.atom(w.kind == WindowKind::Popup ? Atom::NetWmWindowTypeDropdownMenu
                            : w.owner                   ? Atom::NetWmWindowTypeDialog
                                                        : Atom::NetWmWindowTypeNormal);
  x_.setAtoms(w.xid, x_.atom(Atom::NetWmWindowType), std::span(&type, 1));
  if (w.owner) {
    xcb_window_t owner = w.owner;
    x_.setProperty(w.xid, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, &owner, 1);
  } else {
    xcb_delete_property(xcb(), w.xid, XCB_ATOM_WM_TRANSIENT_FOR);
  }
}

void X11Device::setOwner(NativeId id, NativeId owner) {
  Window* w = find(id);
  if (!w || owner == id) return;
  NativeId now = find(owner) ? owner : 0;
  if (now == w->owner) return;
  w->owner = now;
  setOwnership(*w);
}

void X11Device::setModal(NativeId id, bool modal) {
  Window* w = find(id);
  if (!w || w->kind == WindowKind::Popup || w->modal == modal) return;
  w->modal = modal;
  sendState(*w, modal, x_.atom(Atom::NetWmStateModal));
}

// A frame or dialog without a title of its own goes by the program's name,
// so that a taskbar or a window list never shows a blank; a pulldown is
// listed nowhere and keeps none.
void X11Device::setNames(Window& w, std::string_view title) {
  bool listed = w.kind != WindowKind::Popup;
  std::string_view utf8 = title.empty() && listed ? std::string_view(kProgramName) : title;
  std::string latin1 = Latin1FromUtf8(utf8);
  x_.setProperty(w.xid, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, latin1.data(), latin1.size());
  x_.setProperty(w.xid, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, latin1.data(), latin1.size());
  xcb_atom_t utf8Type = x_.atom(Atom::Utf8String);
  x_.setProperty(w.xid, x_.atom(Atom::NetWmName), utf8Type, 8, utf8.data(), utf8.size());
  x_.setProperty(w.xid, x_.atom(Atom::NetWmIconName), utf8Type, 8, utf8.data(), utf8.size());
}

// The place and size are the program's (restored from its profile), so a
// window manager keeps them; static gravity makes the position the
// client's own, whatever frame the manager puts around it. No maximum size:
// managers may resize and maximize it.
void X11Device::setNormalHints(Window& w) {
  x11::NativeRect n = nativeRect(w.rect);
  SizeHints h;
  h.flags = kPPosition | kPSize | kPMinSize | kPWinGravity;
  h.x = n.x, h.y = n.y, h.width = n.width, h.height = n.height;
  h.minWidth = std::max(1, w.minSize.cx);
  h.minHeight = std::max(1, w.minSize.cy);
  h.winGravity = XCB_GRAVITY_STATIC;
  x_.setProperty(w.xid, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, &h, sizeof h / 4);
}

void X11Device::setWmHints(Window& w, bool iconic) {
  // flags, input, initial_state, icon_pixmap, icon_window, icon_x, icon_y, icon_mask, window_group
  const std::uint32_t hints[9] = {kInputHint | kStateHint, 1, iconic ? kIconicState : kNormalState, 0, 0, 0, 0, 0, 0};
  x_.setProperty(w.xid, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints, 9);
}

// While iconified, the client drawn at icon size is the window's icon.
// A window-sized image is no icon: the frame has not shrunk to its icon yet.
void X11Device::setLiveIcon(Window& w) {
  constexpr int kLargestIcon = 256;
  PixelBuffer b = w.image.buffer();
  if (!b.valid() || b.width > kLargestIcon || b.height > kLargestIcon) return;
  std::vector<std::uint32_t>& data = iconScratch_;
  data.clear();
  data.push_back(static_cast<std::uint32_t>(b.width));
  data.push_back(static_cast<std::uint32_t>(b.height));
  for (int y = b.height - 1; y >= 0; --y)
    for (int x = 0; x < b.width; ++x) data.push_back(b.row(y)[x] | 0xFF000000u);
  x_.setCardinals(w.xid, x_.atom(Atom::NetWmIcon), data);
}

}  // namespace tavro::device
