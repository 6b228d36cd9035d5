// What the system services cost per call: the clock's local time (read
// every second), profile queries (the national settings at start and in
// the Date/Time dialog's key handling), the settings write, and the
// country information.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/calendar.h"
#include "pm/pm.h"

namespace {

// A scratch profile for the whole run.
class ScratchProfile {
 public:
  ScratchProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    use("user.ini");
  }
  ~ScratchProfile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void use(const std::string& name) {
    path_ = dir_ / name;
    ::setenv("USER_INI", path_.c_str(), 1);
  }
  void fill(int extraLines) {
    std::ofstream out(path_, std::ios::trunc);
    out << "[PM_National]\niTime=0\niLzero=0\nsDate=/\nsTime=:\ns1159=AM\ns2359=PM\niDate=0\n"
           "[TavroProgram 2.0]\nPreferences=hex:01 00 02 00 0d 00 00 00 05 00 00 00 03 00 00 00 0b 00 00 00\n";
    for (int i = 0; i < extraLines; ++i) out << "[Other " << i / 10 << "]\nkey" << i << "=some value\n";
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

ScratchProfile& Scratch() {
  static ScratchProfile scratch;
  return scratch;
}

void BM_LocalDateTime(benchmark::State& state) {
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  for (auto _ : state) benchmark::DoNotOptimize(tavro::dos::LocalDateTime(now.count()));
}
BENCHMARK(BM_LocalDateTime);

void BM_QueryNationalInt(benchmark::State& state) {
  Scratch().use("int-" + std::to_string(state.range(0)) + ".ini");
  Scratch().fill(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 0));
}
BENCHMARK(BM_QueryNationalInt)->Arg(0)->Arg(1000)->Arg(100000);

void BM_QueryPreferences(benchmark::State& state) {
  Scratch().use("prefs.ini");
  Scratch().fill(0);
  BYTE prefs[46];
  for (auto _ : state) {
    USHORT cb = sizeof prefs;
    benchmark::DoNotOptimize(WinQueryProfileData(0, "TavroProgram 2.0", "Preferences", prefs, &cb));
  }
}
BENCHMARK(BM_QueryPreferences);

// Each write is flushed to disk: this is the cost of WM_SAVEAPPLICATION.
void BM_WritePreferences(benchmark::State& state) {
  Scratch().use("write.ini");
  Scratch().fill(0);
  BYTE prefs[46] = {1, 0, 2, 0};
  for (auto _ : state) {
    prefs[45] = static_cast<BYTE>(prefs[45] + 1);  // a real change every time
    benchmark::DoNotOptimize(WinWriteProfileData(0, "TavroProgram 2.0", "Preferences", prefs, sizeof prefs));
  }
}
BENCHMARK(BM_WritePreferences)->Unit(benchmark::kMicrosecond);

// A profile near the largest the reader takes (16 MiB of entries): the
// first query reads and parses it, every later one only looks at the
// file's identity, until another program changes the file.
void BM_QueryLargeProfile(benchmark::State& state) {
  const bool changedEachTime = state.range(0) != 0;
  Scratch().use("large.ini");
  Scratch().fill(475000);
  const std::string path = std::getenv("USER_INI");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  long second = 1;
  for (auto _ : state) {
    if (changedEachTime) {
      state.PauseTiming();
      timespec times[2] = {{second, 0}, {second, 0}};
      ++second;
      ::utimensat(AT_FDCWD, path.c_str(), times, 0);  // as if another program wrote it
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 0));
  }
}
BENCHMARK(BM_QueryLargeProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CountryInfo(benchmark::State& state) {
  ::setenv("LANG", "en_GB.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_TIME");
  COUNTRYCODE cc{0, 0};
  COUNTRYINFO ci;
  USHORT cb;
  for (auto _ : state) benchmark::DoNotOptimize(DosGetCtryInfo(sizeof ci, &cc, &ci, &cb));
}
BENCHMARK(BM_CountryInfo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
