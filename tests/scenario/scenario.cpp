/*
 * Runs the whole program in a forked child under a script and carries what happened back to the
 * calling test. RunTavro writes the profile, forks and reads a pipe until the child's end closes;
 * RunChild installs a headless device whose idle hook runs one step per call, then enters
 * TavroMain. Assertion failures gather in Child and go out as a text report, which ReadReport
 * turns into failures of the parent test. Desk works on the program's own global handles, so its
 * calls make sense only inside a step.
 */
#include "scenario/scenario.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"

namespace tavro::scenario {

namespace fs = std::filesystem;

// --- Desk ---

HWND Desk::client() const { return WinWindowFromID(hwndFrame, FID_CLIENT); }

SWP Desk::framePos() const {
  SWP swp{};
  WinQueryWindowPos(hwndFrame, &swp);
  return swp;
}

Rect Desk::clientRect() const {
  // The query answers in the client's own coordinates, so both corners are mapped to the desktop;
  // y grows upwards, which pairs bottom with left and top with right.
  RECTL r;
  WinQueryWindowRect(client(), &r);
  POINTL corners[2] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
  WinMapWindowPoints(client(), HWND_DESKTOP, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

Rect Desk::nativeRect() const {
  for (auto id : device_.windows()) {
    const auto* s = device_.state(id);
    if (s && s->kind == device::WindowKind::Normal && s->title == "Tavro") return s->rect;
  }
  return {};
}

USHORT Desk::menuAttr(USHORT id, USHORT mask) const {
  return SHORT1FROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
}

MRESULT Desk::send(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) { return WinSendMsg(hwnd, msg, mp1, mp2); }

void Desk::command(USHORT id) { send(client(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE)); }

BOOL Desk::saveApplication() { return static_cast<BOOL>(LONGFROMMR(send(client(), WM_SAVEAPPLICATION))); }

void Desk::key(char ch, std::uint32_t mods) {
  // Going through unsigned char keeps a character above 0x7F from being sign-extended into a huge
  // key code.
  device_.typeKey(device::Key::Character, static_cast<unsigned char>(ch), mods);
}

void Desk::click(Point desktop) { device_.click(1, desktop); }

void Desk::doubleClick(Point desktop) {
  device_.click(1, desktop);
  device_.click(1, desktop);
}

void Desk::drag(Point from, Point to) {
  device_.pressButton(1, from);
  // A stop halfway gives the program a move before the final one: a drag from (100, 100) to (200,
  // 140) passes (150, 120).
  device_.movePointer({(from.x + to.x) / 2, (from.y + to.y) / 2});
  device_.movePointer(to);
  device_.releaseButton(1, to);
}

// Steps run in the forked child, so getpid() names that child and the test runner is not
// signalled.
void Desk::terminate() { ::kill(::getpid(), SIGTERM); }

Point Desk::clientPoint(int x, int y) const {
  POINTL p{x, y};
  WinMapWindowPoints(client(), HWND_DESKTOP, &p, 1);
  return {p.x, p.y};
}

Point Desk::pagePoint(int x, int y) const {
  RECTL vp{};
  GpiQueryPageViewport(hps, &vp);
  // Multiplying before dividing keeps the integer result exact to a pel: in a viewport 300 pels
  // wide, page x 50 lies 50 * 300 / 200 = 75 pels from its left edge.
  return clientPoint(vp.xLeft + x * (vp.xRight - vp.xLeft) / 200, vp.yBottom + y * (vp.yTop - vp.yBottom) / 200);
}

Point Desk::clientCentre() const {
  Rect r = clientRect();
  return {(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
}

bool Desk::png(const std::string& path) const {
  for (auto id : device_.windows()) {
    const auto* s = device_.state(id);
    if (s && s->title == "Tavro") return device_.writePng(id, path);
  }
  return false;
}

// --- records ---

PREFERENCES SavedRecord(USHORT usDispMode, const SWP& swp) {
  // Zeroed first, so that fields not set below, such as ulReserved and fControlsHidden, are stored
  // as 0.
  PREFERENCES p{};
  p.usMajorTickPref = TICKS_ALWAYS;
  p.usMinorTickPref = TICKS_NOTICONIC;
  p.clrBackground = CLR_DARKCYAN;
  p.clrFace = CLR_CYAN;
  p.clrTickMarks = CLR_PINK;
  p.clrMinuteHand = CLR_DARKPINK;
  p.usDispMode = usDispMode;
  p.swp = swp;
  return p;
}

std::vector<std::uint8_t> Bytes(const PREFERENCES& p) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(&p);
  return {b, b + sizeof p};
}

PREFERENCES Record(const std::vector<std::uint8_t>& bytes) {
  PREFERENCES p{};
  // Bytes beyond the size of the record are dropped, so a longer entry cannot write past p.
  std::memcpy(&p, bytes.data(), std::min(bytes.size(), sizeof p));
  return p;
}

namespace {

constexpr char kApp[] = "TavroProgram 2.0";

std::string HexLine(const std::vector<std::uint8_t>& bytes) {
  std::string s = "Preferences=hex:";
  // Room for a space, two digits and the terminating null. The bytes 1 and 171 give
  // "Preferences=hex:01 ab".
  char buf[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", bytes[i]);
    s += buf;
  }
  return s + "\n";
}

// A file that does not exist reads as an empty string; Result relies on this for a run that left
// no profile.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// --- the child's side ---

// The report travels through a pipe as lines; each failure message is
// length-prefixed so that it may hold anything.
class Report {
 public:
  explicit Report(int fd) : fd_(fd) {}
  void line(const std::string& s) { write(s + "\n"); }
  void failure(const ::testing::TestPartResult& r) {
    std::string message = r.message();
    line("FAIL");
    // A missing file name still takes a line, because ReadReport expects exactly three lines
    // between FAIL and the message.
    line(r.file_name() ? r.file_name() : "");
    line(std::to_string(r.line_number()));
    line(std::to_string(message.size()));
    write(message);
  }

 private:
  void write(const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
      // A pipe may accept only part of the data, so the loop goes on from where the last write
      // stopped.
      ssize_t n = ::write(fd_, s.data() + done, s.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  int fd_;
};

struct Child {
  Report report;
  ::testing::TestPartResultArray failures;
  int stepsRun = 0;

  // EXIT goes last because it makes ReadReport clear the crash text: a child that dies before this
  // point leaves that text standing. The program's result travels in the report, as the process
  // itself exits with 0.
  [[noreturn]] void finish(int exitCode) {
    report.line("STEPS " + std::to_string(stepsRun));
    for (int i = 0; i < failures.size(); ++i) report.failure(failures.GetTestPartResult(i));
    report.line("EXIT " + std::to_string(exitCode));
    // _exit does not flush stdio, so text still buffered would be lost without this.
    std::fflush(nullptr);
    ::_exit(0);
  }
};

[[noreturn]] void RunChild(const Setup& setup, const std::vector<Step>& steps, int fd, const fs::path& dir) {
  ::alarm(60);  // a hung program ends the child, and the parent says so
  // Without its stderr file the run could not be judged: the parent reports
  // the abort.
  if (!std::freopen((dir / "stderr.txt").c_str(), "w", stderr)) ::abort();
  ::setenv("USER_INI", (dir / "user.ini").c_str(), 1);
  ::setenv("TAVRO_TIME", setup.time.c_str(), 1);
  ::setenv("TZ", setup.zone.c_str(), 1);
  ::tzset();
  ::setenv("TAVRO_DEVICE", "headless", 1);

  // Made before the reporter below, which collects into its failures, and before the idle hook,
  // which refers to it.
  Child child{Report(fd), {}, 0};
  ::testing::ScopedFakeTestPartResultReporter intercept(
      ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &child.failures);

  auto owned = std::make_unique<device::HeadlessDevice>(setup.screen);
  device::HeadlessDevice& dev = *owned;
  if (!setup.deviceFailure.empty()) dev.failOpen(setup.deviceFailure);
  if (setup.keepScreen) dev.keepScreen();
  std::size_t next = 0;
  dev.setIdleHook([&](device::HeadlessDevice& d) {
    // Checked before running a step, so a script of two steps ends the child at the third idle
    // call, after the program has dealt with what the second step caused.
    if (next == steps.size()) child.finish(kStillRunning);
    Desk desk(d);
    steps[next++](desk);
    // Counted only once the step has returned; a step in which the process dies is not included.
    ++child.stepsRun;
    return true;
  });
  InstallDevice(std::move(owned));

  if (setup.beforeStart) setup.beforeStart();
  std::vector<std::string> args = {"tavro"};
  args.insert(args.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> argv;
  // Pointers are taken only when args is complete, since adding a string could move the earlier
  // ones.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = TavroMain(static_cast<int>(args.size()), argv.data());
  if (setup.afterEnd) setup.afterEnd(rc);
  child.finish(rc);
}

// --- the parent's side ---

void ReadReport(int fd, Result& result) {
  std::string all;
  char buf[4096];
  // Ends when no write end of the pipe is open any more, which is why RunTavro closes its own copy
  // first.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) all.append(buf, static_cast<std::size_t>(n));
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("STEPS ", 0) == 0) {
      result.stepsRun = std::stoi(line.substr(6));
    } else if (line.rfind("EXIT ", 0) == 0) {
      result.exitCode = std::stoi(line.substr(5));
      result.crash.clear();
    } else if (line == "FAIL") {
      std::string file, lineNo, size;
      std::getline(in, file);
      std::getline(in, lineNo);
      std::getline(in, size);
      std::string message(std::stoul(size), '\0');
      // Reads by length, not by line, so a message may contain newlines or even text such as "EXIT
      // 0".
      in.read(message.data(), static_cast<std::streamsize>(message.size()));
      ADD_FAILURE_AT(file.c_str(), std::stoi(lineNo)) << "in the program's run:\n" << message;
    }
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Result::storedPreferences() const {
  std::istringstream in(profile);
  bool inApp = false;
  for (std::string line; std::getline(in, line);) {
    // Each section header switches the flag, so a Preferences line under another application is
    // passed over.
    if (!line.empty() && line[0] == '[') inApp = line == std::string("[") + kApp + "]";
    if (!inApp || line.rfind("Preferences=hex:", 0) != 0) continue;
    std::vector<std::uint8_t> bytes;
    // 16 is the length of "Preferences=hex:"; the rest is split at spaces, so "01 ab" gives the
    // bytes 1 and 171.
    std::istringstream hex(line.substr(16));
    for (std::string pair; hex >> pair;) bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
    return bytes;
  }
  return std::nullopt;
}

Result RunTavro(const Setup& setup, const std::vector<Step>& steps) {
  char tmpl[] = "/tmp/tavro-scenario-XXXXXX";
  fs::path dir = ::mkdtemp(tmpl);
  std::string profile = setup.profileExtra;
  if (setup.preferences) profile += std::string("[") + kApp + "]\n" + HexLine(*setup.preferences);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the fork. With no content, no file is made.
  if (!profile.empty()) std::ofstream(dir / "user.ini") << profile;

  int fds[2];
  if (::pipe(fds) != 0) ADD_FAILURE() << "no pipe";
  // Otherwise output still buffered here would be copied by the fork and could appear twice.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(setup, steps, fds[1], dir);
  }
  ::close(fds[1]);
  Result result;
  result.profileBefore = profile;
  result.crash = "ended without a report";
  // Read before waiting: a child with a report larger than the pipe holds would block in write and
  // never end.
  ReadReport(fds[0], result);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    result.crash = sig == SIGALRM ? "hung (no end within 60 s)" : std::string("killed by signal ") + ::strsignal(sig);
  }
  // A script cut short is a failure of the run, unless the test expects the
  // program to end before it is done.
  if (!setup.endsEarly && result.stepsRun != static_cast<int>(steps.size()))
    ADD_FAILURE() << "the program ended after " << result.stepsRun << " of its " << steps.size() << " steps"
                  << (result.crash.empty() ? "" : ": " + result.crash);
  // Both files must be read before their directory is removed.
  result.stderrText = ReadAll(dir / "stderr.txt");
  result.profile = ReadAll(dir / "user.ini");
  fs::remove_all(dir);
  return result;
}

}  // namespace tavro::scenario
