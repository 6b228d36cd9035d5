// The fuzz targets without libFuzzer: runs every file named, or found in a
// folder named, through the target once. Built this way in ordinary builds
// so that the committed corpus is a regression test of its own.
//
//   -runs=N                 go round the inputs until N runs are done
//   -max_heap_growth_kb=K   then fail if the heap holds more than K KiB
//                           beyond what it held after the first round: what
//                           a run leaves behind adds up over a long fuzzing
//                           session until the fuzzer's memory limit ends it
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/heap_in_use.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> paths;
  long runs = 0;
  long maxGrowthKb = -1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg.starts_with("-runs=")) {
      runs = std::atol(argv[i] + 6);
    } else if (arg.starts_with("-max_heap_growth_kb=")) {
      maxGrowthKb = std::atol(argv[i] + 20);
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    } else {
      paths.emplace_back(arg);
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::vector<char>> inputs;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
  }
  if (inputs.empty()) return 1;
  auto run = [&](std::size_t i) {
    const auto& bytes = inputs[i % inputs.size()];
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) run(i);
  const std::size_t heapAfterFirstRound = tavro::testing::HeapInUse();
  const std::size_t total = std::max<std::size_t>(inputs.size(), static_cast<std::size_t>(std::max(runs, 0L)));
  for (std::size_t i = inputs.size(); i < total; ++i) run(i);
  std::printf("%zu inputs, %zu runs\n", inputs.size(), total);
  if (maxGrowthKb >= 0) {
    const long long grownKb =
        (static_cast<long long>(tavro::testing::HeapInUse()) - static_cast<long long>(heapAfterFirstRound)) / 1024;
    std::printf("the heap grew by %lld KiB after the first round\n", grownKb);
    if (grownKb > maxGrowthKb) return 1;
  }
  return 0;
}
