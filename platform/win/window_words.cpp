// Window words: the class's bytes per window, and the built-in words (id,
// style, procedure, queue) at negative indices.
#include <cstring>

#include "platform/base/error.h"
#include "platform/win/desktop.h"

using namespace tavro;
using namespace tavro::win;

namespace {
// The class's words at a non-negative index, n bytes; null when out of range.
std::uint8_t* Words(Window& w, SHORT index, std::size_t n) {
  // The sign is tested first because the cast would turn a negative index into a huge one. With 8
  // bytes of words a 2-byte value fits at index 6 (6 + 2 = 8) but not at 7.
  if (index < 0 || static_cast<std::size_t>(index) + n > w.words.size()) {
    SetLastError(PMERR_PARAMETER_OUT_OF_RANGE);
    return nullptr;
  }
  return w.words.data() + index;
}

// Zero stands for failure as well as for a stored zero.
template <class T>
T Read(HWND hwnd, SHORT index) {
  Window* w = FindWindow(hwnd);
  if (!w) return T{};
  T value{};
  // Copied bytewise, since an index need not suit the alignment of T.
  if (std::uint8_t* p = Words(*w, index, sizeof(T))) std::memcpy(&value, p, sizeof(T));
  return value;
}

template <class T>
BOOL Write(HWND hwnd, SHORT index, T value) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  std::uint8_t* p = Words(*w, index, sizeof(T));
  if (!p) return FALSE;
  std::memcpy(p, &value, sizeof(T));
  return TRUE;
}
}  // namespace

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, SHORT index) {
  if (index == QWS_ID) {
    Window* w = FindWindow(hwnd);
    return w ? w->id : 0;
  }
  return Read<USHORT>(hwnd, index);
}

BOOL APIENTRY WinSetWindowUShort(HWND hwnd, SHORT index, USHORT us) {
  if (index == QWS_ID) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    w->id = us;
    return TRUE;
  }
  return Write<USHORT>(hwnd, index, us);
}

ULONG APIENTRY WinQueryWindowULong(HWND hwnd, SHORT index) {
  if (index == QWL_STYLE) {
    Window* w = FindWindow(hwnd);
    return w ? w->style : 0;
  }
  // Every valid window reports the desktop's one queue.
  if (index == QWL_HMQ) return FindWindow(hwnd) ? Desk().hmq : 0;
  return Read<ULONG>(hwnd, index);
}

// A new style is stored as given: no message is sent and nothing is redrawn. QWL_HMQ has no case
// here and, being negative, fails in Words.
BOOL APIENTRY WinSetWindowULong(HWND hwnd, SHORT index, ULONG ul) {
  if (index == QWL_STYLE) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    w->style = ul;
    return TRUE;
  }
  return Write<ULONG>(hwnd, index, ul);
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, SHORT index) {
  if (index == QWP_PFNWP) {
    Window* w = FindWindow(hwnd);
    return w ? reinterpret_cast<PVOID>(w->proc) : nullptr;
  }
  return Read<PVOID>(hwnd, index);
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, SHORT index, PVOID p) {
  if (index == QWP_PFNWP) {
    Window* w = FindWindow(hwnd);
    // A null procedure is refused, so that proc keeps pointing to something callable.
    if (!w || !p) return w ? (SetLastError(PMERR_INVALID_PARAMETER), FALSE) : FALSE;
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  return Write<PVOID>(hwnd, index, p);
}

// The old procedure is returned so that the new one can pass on what it does not handle; null
// means failure.
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  Window* w = FindWindow(hwnd);
  if (!w) return nullptr;
  if (!pfnwp) return SetLastError(PMERR_INVALID_PARAMETER), nullptr;
  PFNWP old = w->proc;
  w->proc = pfnwp;
  return old;
}
