/*
 * Filters, merges and removes queued messages for the thread's two queues. Posted messages and
 * input go through the same front-to-back search, so a filter can lift out a later message while
 * earlier ones that don't match keep their places.
 */
#include "platform/win/message_queue.h"

#include <algorithm>

#include "platform/win/desktop.h"

namespace tavro::win {

bool MessageFilter::matches(const QMSG& m) const {
  if (!matchesNumber(m.msg)) return false;
  if (hwnd == 0) return true;
  return m.hwnd == hwnd || IsDescendant(m.hwnd, hwnd);
}

void MessageQueue::pushInput(const QMSG& m) {
  if (m.msg == WM_MOUSEMOVE && !input_.empty() && input_.back().msg == WM_MOUSEMOVE &&
      input_.back().hwnd == m.hwnd) {
    // Only the newest entry is compared, so a click or key between two moves keeps both moves in
    // order.
    input_.back() = m;
    return;
  }
  input_.push_back(m);
}

bool MessageQueue::take(std::deque<QMSG>& q, const MessageFilter& f, bool remove, QMSG& out) {
  auto it = std::find_if(q.begin(), q.end(), [&](const QMSG& m) { return f.matches(m); });
  if (it == q.end()) return false;
  out = *it;
  if (remove) q.erase(it);
  return true;
}

void MessageQueue::forgetWindow(HWND hwnd) {
  // WM_QUIT stays whatever window it was posted to: it ends the loop.
  auto gone = [hwnd](const QMSG& m) { return m.hwnd == hwnd && m.msg != WM_QUIT; };
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(), gone), posted_.end());
  input_.erase(std::remove_if(input_.begin(), input_.end(), gone), input_.end());
}

}  // namespace tavro::win
