// The thread's message queue: messages posted by the program and input
// turned into messages, each kept in arrival order. WM_PAINT and WM_TIMER are
// not stored: the pump makes them when nothing else is due.
#pragma once

#include <deque>

#include "platform/win/message_filter.h"
#include "pm/win.h"

namespace tavro::win {

class MessageQueue {
 public:
  void post(const QMSG& m) { posted_.push_back(m); }
  // A pointer move replaces a move still waiting for the same window, so a
  // busy pointer cannot flood the queue.
  void pushInput(const QMSG& m);
  // Input that comes before everything waiting (a press handed on).
  void pushInputFront(const QMSG& m) { input_.push_front(m); }

  bool takePosted(const MessageFilter& f, bool remove, QMSG& out) { return take(posted_, f, remove, out); }
  bool takeInput(const MessageFilter& f, bool remove, QMSG& out) { return take(input_, f, remove, out); }
  bool anyPosted() const { return !posted_.empty(); }
  bool anyInput() const { return !input_.empty(); }

  // Messages for a window that is gone are dropped.
  void forgetWindow(HWND hwnd);
  void clear() {
    posted_.clear();
    input_.clear();
  }

 private:
  static bool take(std::deque<QMSG>& q, const MessageFilter& f, bool remove, QMSG& out);
  std::deque<QMSG> posted_;
  std::deque<QMSG> input_;
};

}  // namespace tavro::win
