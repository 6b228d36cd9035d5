// A dialog made room for its texts, as it is loaded: a control whose
// (translated) text does not fit grows by what it lacks, the controls to
// its right on the same row move over by as much, a group box around it
// grows with it, and the dialog grows when its controls would pass its
// edge, keeping the template's right margin. English, which the templates
// are laid out for, changes nothing.
#include <algorithm>
#include <set>
#include <vector>

#include "platform/win/controls/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"

namespace tavro::win {

namespace {

struct Placed {
  HWND hwnd;
  Rect r;
};

bool Overlaps(const Rect& a, int bottom, int top) { return a.yBottom < top && a.yTop > bottom; }

// Makes `by` pels of room at `x` in the row [bottom, top): what starts at or
// after x on the row moves right, what spans x and holds the row grows,
// and a box that grows makes the same room along its own rows.
void MakeRoom(std::vector<Placed>& all, int x, int bottom, int top, int by, std::set<HWND>& moved) {
  std::vector<Placed*> grown;
  for (Placed& p : all) {
    if (moved.count(p.hwnd) || !Overlaps(p.r, bottom, top)) continue;
    if (p.r.xLeft >= x) {
      p.r = p.r.offset(by, 0);
      moved.insert(p.hwnd);
    } else if (p.r.xRight >= x && p.r.yBottom <= bottom && p.r.yTop >= top) {
      p.r.xRight += by;
      moved.insert(p.hwnd);
      grown.push_back(&p);
    }
  }
  for (Placed* box : grown) MakeRoom(all, box->r.xRight - by, box->r.yBottom, box->r.yTop, by, moved);
}

}  // namespace

int FitControlsToTexts(HWND dlg, const std::vector<HWND>& controls) {
  Window* frame = Lookup(dlg);
  if (!frame || controls.empty()) return 0;
  std::vector<Placed> all;
  for (HWND c : controls)
    if (Window* w = Lookup(c)) all.push_back({c, w->rect});
  int rightmost = 0;
  for (const Placed& p : all) rightmost = std::max(rightmost, p.r.xRight);
  int margin = std::max(0, frame->rect.width() - rightmost);

  HPS hps = WinGetPS(dlg);
  std::vector<std::pair<HWND, int>> lacking;
  for (const Placed& p : all)
    if (int need = WidthForText(p.hwnd, hps); need > p.r.width()) lacking.push_back({p.hwnd, need - p.r.width()});
  WinReleasePS(hps);
  if (lacking.empty()) return 0;

  for (const auto& [hwnd, by] : lacking) {
    HWND wanted = hwnd;  // clang 14 cannot capture a structured binding
    auto self = std::find_if(all.begin(), all.end(), [&](const Placed& p) { return p.hwnd == wanted; });
    Rect r = self->r;
    std::set<HWND> moved{hwnd};
    self->r.xRight += by;
    MakeRoom(all, r.xRight, r.yBottom, r.yTop, by, moved);
  }
  for (const Placed& p : all)
    if (Lookup(p.hwnd) && p.r != Lookup(p.hwnd)->rect)
      WinSetWindowPos(p.hwnd, 0, static_cast<SHORT>(p.r.xLeft), static_cast<SHORT>(p.r.yBottom),
                      static_cast<SHORT>(p.r.width()), static_cast<SHORT>(p.r.height()), SWP_MOVE | SWP_SIZE);
  int newRight = 0;
  for (const Placed& p : all) newRight = std::max(newRight, p.r.xRight);
  return std::max(0, newRight + margin - frame->rect.width());
}

}  // namespace tavro::win
