// What the window core tells the bridge, turned into the events a screen
// reader listens for. Events go out only once the registry knows the
// program; the face's text changes once a minute, so the tick sends at
// most one event a minute.
#include <algorithm>

#include "platform/a11y/a11y.h"
#include "platform/a11y/bridge.h"

namespace tavro::a11y {

namespace {
constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";
constexpr const char* kEventWindow = "org.a11y.atspi.Event.Window";

bool Listed(const win::AccessibleRef& ref) {
  return ref.hwnd && win::DescribeAccessible(ref).role != win::AccessibleRole::None;
}
}  // namespace

void Bridge::focusMoves(const win::AccessibleRef& to) {
  if (to == focus_) return;
  if (Listed(focus_)) stateChanged(focus_, "focused", false);
  focus_ = Listed(to) ? to : win::AccessibleRef{};
  if (focus_.hwnd) stateChanged(focus_, "focused", true);
}

void Bridge::activeMoves(const win::AccessibleRef& to) {
  if (to == active_) return;
  if (Listed(active_)) {
    emit(active_, kEventWindow, "Deactivate", "", 0, 0, nullptr, "");
    stateChanged(active_, "active", false);
  }
  active_ = Listed(to) ? to : win::AccessibleRef{};
  if (active_.hwnd) {
    emit(active_, kEventWindow, "Activate", "", 0, 0, nullptr, "");
    stateChanged(active_, "active", true);
  }
}

// The frames and dialogs a reader was told of: one that goes, hidden or
// destroyed outright, is taken back even when it can no longer be described.
void Bridge::topLevelChanged(HWND hwnd, bool shown) {
  win::AccessibleRef ref{hwnd};
  auto told = std::find(shownTops_.begin(), shownTops_.end(), hwnd);
  if (shown == (told != shownTops_.end())) return;
  if (shown) {
    if (!Listed(ref)) return;
    auto children = win::AccessibleChildren({HWND_DESKTOP});
    auto at = std::find(children.begin(), children.end(), ref);
    shownTops_.push_back(hwnd);
    int index = at == children.end() ? -1 : static_cast<int>(at - children.begin());
    emit({HWND_DESKTOP}, kEventObject, "ChildrenChanged", "add", index, 0, &ref);
    emit(ref, kEventWindow, "Create", "", 0, 0, nullptr, "");
    return;
  }
  int index = static_cast<int>(told - shownTops_.begin());
  shownTops_.erase(told);
  emit({HWND_DESKTOP}, kEventObject, "ChildrenChanged", "remove", index, 0, &ref);
  emit(ref, kEventWindow, "Destroy", "", 0, 0, nullptr, "");
}

void Bridge::notify(HWND hwnd, Change change, int detail) {
  if (!embedded_) return;
  switch (change) {
    case Change::Shown:
    case Change::Hidden:
      topLevelChanged(hwnd, change == Change::Shown);
      return;
    case Change::Destroyed:
      topLevelChanged(hwnd, false);
      if (focus_.hwnd == hwnd) focus_ = {};
      if (active_.hwnd == hwnd) active_ = {};
      return;
    case Change::Focused:
      focusMoves({hwnd});
      return;
    case Change::Activated:
      activeMoves({hwnd});
      return;
    case Change::MenuOpened:
    case Change::MenuClosed:
      // The system menu's pulldown belongs to no menu bar item.
      if (Listed({hwnd, detail})) stateChanged({hwnd, detail}, "expanded", change == Change::MenuOpened);
      return;
    case Change::MenuHighlight:
      focusMoves({hwnd, detail / 256, detail % 256 - 1});
      return;
    case Change::Checked:
      if (Listed({hwnd})) stateChanged({hwnd}, "checked", win::DescribeAccessible({hwnd}).checked);
      return;
    case Change::ItemAttributes:
      if (win::AccessibleRef item = win::AccessibleMenuItem(hwnd, static_cast<USHORT>(detail)); Listed(item)) {
        win::AccessibleFacts f = win::DescribeAccessible(item);
        stateChanged(item, "checked", f.checked);
        stateChanged(item, "enabled", f.enabled);
        stateChanged(item, "sensitive", f.enabled);
      }
      return;
    case Change::Text:
      if (Listed({hwnd})) {
        std::string name = AccessibleName(win::DescribeAccessible({hwnd}).text);
        emit({hwnd}, kEventObject, "PropertyChange", "accessible-name", 0, 0, nullptr, name.c_str());
      }
      return;
  }
}

// The window core's calls.
void Start() { TheBridge().start(); }
void Stop() { TheBridge().stop(); }
void Notify(HWND hwnd, Change change, int detail) { TheBridge().notify(hwnd, change, detail); }
void Service() { TheBridge().service(); }

}  // namespace tavro::a11y
