// The damage list: whatever is added stays covered (what is presented is
// never less than what was drawn), thin lines stay close to their pels
// rather than growing into the boxes around them, and a list that fills up
// still covers everything, coarsened along the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/win/damage_list.h"

namespace tavro::win {
namespace {

using Pels = std::vector<Point>;

// The pels of a line, one step at a time along its longer axis, as a line
// is drawn.
Pels Line(Point a, Point b) {
  Pels pels;
  int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i <= steps; ++i) {
    double t = steps ? static_cast<double>(i) / steps : 0;
    pels.push_back({a.x + static_cast<int>(std::lround((b.x - a.x) * t)),
                    a.y + static_cast<int>(std::lround((b.y - a.y) * t))});
  }
  return pels;
}

void AddPels(DamageList& list, const Pels& pels) {
  for (Point p : pels) list.add({p.x, p.y, p.x + 1, p.y + 1});
}

long Area(const DamageList& list) {
  long area = 0;
  for (const Rect& r : list.rects()) area += static_cast<long>(r.width()) * r.height();
  return area;
}

bool Covered(const DamageList& list, Point p) {
  for (const Rect& r : list.rects())
    if (r.contains(p)) return true;
  return false;
}

struct LineCase {
  const char* what;
  std::vector<std::pair<Point, Point>> lines;
};

const LineCase kLines[] = {
    {"steep", {{{100, 100}, {110, 300}}}},
    {"diagonal", {{{100, 100}, {300, 300}}}},
    {"shallow", {{{100, 100}, {400, 130}}}},
    {"a second hand's erase and draw", {{{200, 180}, {230, 420}}, {{200, 180}, {255, 415}}}},
    {"crossing", {{{0, 0}, {300, 300}}, {{0, 300}, {300, 0}}}},
};

TEST(DamageList, LinesStayCoveredAndCloseToTheirPels) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.what);
    DamageList list;
    std::set<std::pair<int, int>> drawn;
    for (auto [a, b] : c.lines) {
      Pels pels = Line(a, b);
      AddPels(list, pels);
      for (Point p : pels) drawn.insert({p.x, p.y});
    }
    for (auto [x, y] : drawn) ASSERT_TRUE(Covered(list, {x, y})) << x << "," << y;
    // Merges keep each rectangle at least half drawn.
    EXPECT_LE(Area(list), 2 * static_cast<long>(drawn.size()) + 64);
    EXPECT_LT(list.rects().size(), drawn.size()) << "neighbours are merged";
  }
}

TEST(DamageList, APaintsBackgroundHoldsWhatIsDrawnOnIt) {
  DamageList list;
  list.add({0, 0, 300, 200});
  AddPels(list, Line({10, 10}, {290, 190}));
  list.add({50, 50, 60, 60});
  ASSERT_EQ(list.rects().size(), 1u);
  EXPECT_EQ(list.rects()[0], (Rect{0, 0, 300, 200}));
}

TEST(DamageList, AFullListStillCoversEverything) {
  DamageList list;
  // Scattered pels, none a neighbour of another: one rectangle each until
  // the list is full.
  Pels pels;
  for (int i = 0; i < static_cast<int>(DamageList::kCapacity) + 10; ++i) pels.push_back({(i % 40) * 7, (i / 40) * 7});
  AddPels(list, pels);
  EXPECT_LE(list.rects().size(), DamageList::kCapacity);
  for (Point p : pels) ASSERT_TRUE(Covered(list, p)) << p.x << "," << p.y;
  list.clear();
  EXPECT_TRUE(list.empty());
}

// A large minute's disc and ring: in every row a run at either edge, more
// runs than the list holds. Coarsened, each edge still stacks on itself;
// the row between them stays out.
TEST(DamageList, AFullListCoarsensAlongTheDrawing) {
  DamageList list;
  long drawn = 0;
  for (int y = 0; y < 2000; ++y) {
    int inset = y % 7;  // edges that wander a little, as an arc does
    list.add({inset, y, inset + 3, y + 1});
    list.add({1000 - inset, y, 1003 - inset, y + 1});
    drawn += 6;
  }
  EXPECT_LE(list.rects().size(), DamageList::kCapacity);
  for (int y = 0; y < 2000; ++y) {
    int inset = y % 7;
    ASSERT_TRUE(Covered(list, {inset, y}) && Covered(list, {1002 - inset, y})) << y;
  }
  EXPECT_FALSE(Covered(list, {500, 1000}));
  EXPECT_LE(Area(list), 16 * drawn);
}

}  // namespace
}  // namespace tavro::win
