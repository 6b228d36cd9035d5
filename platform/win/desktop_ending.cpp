/*
 * Turns an end of the program or a native close request into posted messages, so windows act on
 * them from the queue and not inside the call. Both entry points find the client by its frame
 * control id, and closing the main frame counts as ending the program.
 */
#include "platform/win/desktop_ending.h"

#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/dispatch.h"
#include "platform/win/frame/frame.h"

namespace tavro::win {

namespace {
HWND ClientOf(HWND frame) {
  Window* f = Lookup(frame);
  if (!f) return 0;
  for (HWND c : f->children)
    if (Window* w = Lookup(c); w && w->id == FID_CLIENT) return c;
  return 0;
}

// The client of the first standard frame; without one, the clients of every
// top-level frame.
std::vector<HWND> MainClients() {
  Desktop& d = Desk();
  if (Lookup(d.mainFrame)) {
    HWND client = ClientOf(d.mainFrame);
    // A main frame without a client gets the messages itself.
    return {client ? client : d.mainFrame};
  }
  std::vector<HWND> clients;
  for (HWND top : d.desktopRoot.children)
    if (HWND client = ClientOf(top)) clients.push_back(client);
  return clients;
}
}  // namespace

void DesktopEnding() {
  std::vector<HWND> clients = MainClients();
  if (clients.empty()) {
    // Nobody to ask: the program's loop simply ends.
    PostMessage(0, WM_QUIT, MPVOID, MPVOID);
    return;
  }
  for (HWND top : Desk().desktopRoot.children) SaveNormalPlace(top);
  // Saves are all posted before the first close: two clients give save, save, close, close.
  for (HWND c : clients) PostMessage(c, WM_SAVEAPPLICATION, MPVOID, MPVOID);
  for (HWND c : clients) PostMessage(c, WM_CLOSE, MPVOID, MPVOID);
}

void CloseRequested(HWND top) {
  if (!Lookup(top)) return;
  if (top == Desk().mainFrame) {
    DesktopEnding();
    return;
  }
  HWND client = ClientOf(top);
  PostMessage(client ? client : top, WM_CLOSE, MPVOID, MPVOID);
}

}  // namespace tavro::win
