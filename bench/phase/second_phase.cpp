// When each second reaches the screen, seen from outside: a client of the
// X server that watches windows with the damage extension and stamps every
// update it hears of with the wall clock (CLOCK_REALTIME). An update is a
// burst of damage (one tick's requests); its phase is how far into the wall
// clock's second it came. A wall second with no update is a second the
// screen skipped, one with two or more showed a second twice (a tick that
// lands a hair before the turn of the second draws in the one before).
//
//   second_phase SECONDS LABEL=WINDOW... [--offset-file FILE] [--trace]
//
// Prints, per label: updates, phase p50 / p99 / max in ms, seconds doubled
// and skipped over the whole seconds of the run. --offset-file reads a
// libfaketime timestamp file ("+0.4", "-7200") at every update and measures
// against the clock shifted by it, as the watched process sees it; --trace
// prints each update (label, wall second, phase) as it comes.
#include <poll.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kSecondNs = 1'000'000'000;
// Damage closer than this to the previous damage of a window belongs to
// the same update.
constexpr std::int64_t kBurstNs = 100'000'000;

std::int64_t WallNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * kSecondNs + ts.tv_nsec;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A libfaketime timestamp file's relative offset, in ns ("+0.4", "-7200").
std::int64_t OffsetOf(const char* file) {
  if (!file) return 0;
  FILE* f = std::fopen(file, "r");
  if (!f) return 0;
  char line[64] = {};
  bool got = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  return got ? static_cast<std::int64_t>(std::llround(std::strtod(line, nullptr) * 1e9)) : 0;
}

struct Watched {
  std::string label;
  std::vector<std::int64_t> updates;  // shifted wall ns of each update's first damage
  std::int64_t lastDamage = -kBurstNs;  // none yet
};

// Every window of a client's tree draws: the damage of each goes to its label.
void WatchTree(xcb_connection_t* c, xcb_window_t w, int index, std::map<std::uint32_t, int>& byDamage) {
  xcb_damage_damage_t d = xcb_generate_id(c);
  xcb_damage_create(c, d, w, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  byDamage[d] = index;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr),
                                                                     &std::free);
  if (!tree) return;
  xcb_window_t* kids = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) WatchTree(c, kids[i], index, byDamage);
}

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: second_phase SECONDS LABEL=WINDOW... [--offset-file FILE] [--trace]\n");
    return 2;
  }
  double seconds = std::atof(argv[1]);
  const char* offsetFile = nullptr;
  bool trace = false;
  std::vector<Watched> watched;
  std::vector<xcb_window_t> windows;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--offset-file") && i + 1 < argc) {
      offsetFile = argv[++i];
    } else if (!std::strcmp(argv[i], "--trace")) {
      trace = true;
    } else if (const char* eq = std::strchr(argv[i], '=')) {
      watched.push_back({std::string(argv[i], static_cast<std::size_t>(eq - argv[i])), {}, -kBurstNs});
      windows.push_back(static_cast<xcb_window_t>(std::strtoul(eq + 1, nullptr, 0)));
    }
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return std::fprintf(stderr, "no X display\n"), 1;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (!ext || !ext->present) return std::fprintf(stderr, "the server has no damage extension\n"), 1;
  free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  std::map<std::uint32_t, int> byDamage;
  for (std::size_t i = 0; i < windows.size(); ++i) WatchTree(c, windows[i], static_cast<int>(i), byDamage);
  xcb_flush(c);

  // Whole wall seconds only: from the next turn, for the seconds asked.
  std::int64_t first = (FloorDiv(WallNs(), kSecondNs) + 1) * kSecondNs;
  std::int64_t end = first + static_cast<std::int64_t>(seconds * 1e9);
  const std::uint8_t notify = ext->first_event + XCB_DAMAGE_NOTIFY;
  int fd = xcb_get_file_descriptor(c);
  for (;;) {
    std::int64_t now = WallNs();
    if (now >= end + kBurstNs) break;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>((end + kBurstNs - now) / 1'000'000) + 1);
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      std::int64_t at = WallNs();
      if ((e->response_type & 0x7F) == notify) {
        auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
        auto it = byDamage.find(d->damage);
        if (it != byDamage.end()) {
          Watched& w = watched[static_cast<std::size_t>(it->second)];
          if (at - w.lastDamage > kBurstNs) {
            std::int64_t shifted = at + OffsetOf(offsetFile);
            w.updates.push_back(shifted);
            if (trace) {
              std::int64_t s = FloorDiv(shifted, kSecondNs);
              std::printf("%s %lld %.3f\n", w.label.c_str(), static_cast<long long>(s), Ms(shifted - s * kSecondNs));
              std::fflush(stdout);
            }
          }
          w.lastDamage = at;
        }
      }
      std::free(e);
    }
    xcb_flush(c);
    if (xcb_connection_has_error(c)) break;
  }

  std::printf("%-15s %7s %8s %8s %8s %7s %7s\n", "client", "updates", "p50 ms", "p99 ms", "max ms", "doubled", "skipped");
  for (const Watched& w : watched) {
    std::vector<std::int64_t> phases;
    std::map<std::int64_t, int> perSecond;
    for (std::int64_t t : w.updates) {
      if (t < first || t >= end) continue;
      std::int64_t s = FloorDiv(t, kSecondNs);
      phases.push_back(t - s * kSecondNs);
      ++perSecond[s];
    }
    int doubled = 0, skipped = 0;
    for (std::int64_t s = first / kSecondNs; s < end / kSecondNs; ++s) {
      int n = perSecond.count(s) ? perSecond[s] : 0;
      if (n == 0) ++skipped;
      if (n > 1) doubled += n - 1;
    }
    std::sort(phases.begin(), phases.end());
    auto at = [&](double q) {
      return phases.empty() ? 0.0 : Ms(phases[std::min(phases.size() - 1, static_cast<std::size_t>(q * phases.size()))]);
    };
    std::printf("%-15s %7zu %8.2f %8.2f %8.2f %7d %7d\n", w.label.c_str(), phases.size(), at(0.5), at(0.99),
                phases.empty() ? 0.0 : Ms(phases.back()), doubled, skipped);
  }
  xcb_disconnect(c);
  return 0;
}
