// A clock runs all day and its dialogs are opened again and again: opening
// and closing each of them many times leaves the heap where it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "support/heap_in_use.h"

namespace tavro {
namespace {

using scenario::Desk;
using scenario::RunTavro;
using scenario::Step;
using testing::HeapInUse;

HWND Dialog() { return WinQueryActiveWindow(HWND_DESKTOP, FALSE); }

TEST(DialogMemory, OpeningAndClosingEachDialogTwoHundredTimesLeavesTheHeapAsItWas) {
  constexpr int kWarmUp = 10;  // the first openings fill what is kept for good (glyphs, resources)
  constexpr int kRounds = 200;
  // Far below what a record of every window made, or any copy kept of a
  // dialog, would cost over 800 openings.
  constexpr std::size_t kBound = 32 * 1024;
  // The dialogs by their mnemonics in the Settings menu: Colors, Tick Marks,
  // Date/Time, About.
  static constexpr char kDialogs[] = {'c', 't', 'd', 'b'};

  static std::size_t before;
  static int opened;
  std::vector<Step> steps;
  auto round = [&] {
    for (char mnemonic : kDialogs) {
      steps.push_back([mnemonic](Desk& d) {
        d.key('s', device::kAlt);
        d.key(mnemonic);
      });
      steps.push_back([](Desk& d) {
        if (Dialog() != d.frame()) ++opened;
        d.device().typeKey(device::Key::Escape);
      });
    }
  };
  for (int i = 0; i < kWarmUp; ++i) round();
  steps.push_back([](Desk& d) {
    EXPECT_EQ(Dialog(), d.frame()) << "every dialog has closed";
    opened = 0;
    before = HeapInUse();
  });
  for (int i = 0; i < kRounds; ++i) round();
  steps.push_back([&](Desk& d) {
    EXPECT_EQ(Dialog(), d.frame()) << "every dialog has closed";
    EXPECT_EQ(opened, kRounds * static_cast<int>(std::size(kDialogs)));
    std::size_t after = HeapInUse();
    EXPECT_LT(after, before + kBound) << "the heap grew by " << static_cast<long long>(after - before) << " bytes";
  });

  auto r = RunTavro({}, steps);
  EXPECT_EQ(r.crash, "");
}

}  // namespace
}  // namespace tavro
