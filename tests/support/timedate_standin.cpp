/*
 * Runs a private bus daemon and, if asked, a mock time-date service as child processes, and talks
 * to the mock over short-lived connections. The constructor makes a directory for socket and logs,
 * starts the bus, points the environment variable at it and only then starts the service, which
 * finds the bus through that variable. The first step that fails leaves its reason in error_.
 * After that, tests change what SetTime does by sending the mock new Python code, and read back
 * the calls it has logged. The destructor stops the children before it deletes their directory.
 */
#include "support/timedate_standin.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace tavro::test {

namespace {

constexpr const char* kBusVariable = "DBUS_SYSTEM_BUS_ADDRESS";
constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kObject = "/org/freedesktop/timedate1";
constexpr const char* kMock = "org.freedesktop.DBus.Mock";
// dbusmock is a Debian package: the system's Python has it, another on PATH may not.
constexpr const char* kPython = "/usr/bin/python3";

// The child's output goes to stdoutFd (-1: the log) and its errors to the
// log, kept in the stand-in's directory for a failing test to look at.
pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in the order they were added: descriptor 2 must be the log before the last
  // branch below copies it to 1.
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (stdoutFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  else
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
  std::vector<char*> args;
  // The pointers lead into argv's own strings, which outlive the spawn call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // The path is not searched for on PATH, so callers pass a full one. The child gets the
  // environment as it is at this moment, including a bus address set just before. Failure is a
  // nonzero return, after which pid is set to -1 for the callers' checks.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t& pid) {
  // Besides skipping a child that never started, this keeps -1 away from kill(), where it would
  // mean every process we may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A connection to the stand-in's bus, closed when it goes.
struct Bus {
  // Stays or becomes null when any step of connecting fails, so users test it before making a
  // call.
  sd_bus* bus = nullptr;
  explicit Bus(const std::string& address) {
    if (sd_bus_new(&bus) < 0) return;
    // Address and client mode must be set before the start; as a bus client the connection
    // introduces itself to the daemon, which method calls through a bus need.
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0)
      bus = sd_bus_flush_close_unref(bus);
  }
  ~Bus() { sd_bus_flush_close_unref(bus); }
};

bool HasOwner(sd_bus* bus, const char* name) {
  sd_bus_message* reply = nullptr;
  // sd-bus stores a boolean as an int, so a C++ bool would be too small to read into.
  int owned = 0;
  bool ok = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", nullptr, &reply, "s", name) >= 0 &&
            sd_bus_message_read(reply, "b", &owned) >= 0;
  sd_bus_message_unref(reply);
  return ok && owned;
}

}  // namespace

TimedateStandIn::TimedateStandIn(bool withService, bool ntp) {
  char dirTemplate[] = "/tmp/tavro-timedate-XXXXXX";
  if (!mkdtemp(dirTemplate)) {
    error_ = "no temporary directory";
    return;
  }
  dir_ = dirTemplate;
  // Saved before startBus() overwrites it. The flag tells a variable that was unset from one that
  // was set but empty.
  if (const char* previous = std::getenv(kBusVariable)) previous_ = previous, hadPrevious_ = true;
  if (startBus() && withService) startService(ntp);
}

TimedateStandIn::~TimedateStandIn() {
  // The service goes before the bus it is connected to, and both are reaped before their directory
  // is removed.
  Stop(servicePid_);
  Stop(busPid_);
  if (hadPrevious_)
    setenv(kBusVariable, previous_.c_str(), 1);
  else
    unsetenv(kBusVariable);
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

bool TimedateStandIn::startBus() {
  int fds[2];
  // The comma expression stores the reason and then returns false; the other failures here use the
  // same form.
  if (pipe(fds) != 0) return error_ = "no pipe", false;
  std::string address = "unix:path=" + dir_ + "/bus";
  busPid_ = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address,
                   "--print-address=1"},
                  fds[1], dir_ + "/bus.log");
  // With our copy of the write end closed, a daemon that dies or was never spawned gives end of
  // file below instead of a read that blocks for good.
  close(fds[1]);
  // The daemon prints its address once it listens.
  std::string printed;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') printed += c;
  close(fds[0]);
  if (busPid_ <= 0 || printed.empty()) return error_ = "dbus-daemon did not start", false;
  address_ = printed;
  setenv(kBusVariable, address_.c_str(), 1);
  return true;
}

bool TimedateStandIn::startService(bool ntp) {
  std::string parameters = std::string("{\"NTP\": ") + (ntp ? "true" : "false") + "}";
  servicePid_ = Spawn({kPython, "-m", "dbusmock", "--system", "--template", "timedated", "--parameters", parameters},
                      -1, dir_ + "/service.log");
  if (servicePid_ <= 0) return error_ = "python3-dbusmock did not start", false;
  Bus bus(address_);
  // The service takes its name once Python has loaded; give it ten seconds.
  for (int i = 0; bus.bus && i < 200; i++) {
    // Owning the name is the sign of readiness; a running process alone may still be loading
    // Python.
    if (HasOwner(bus.bus, kService)) return true;
    if (waitpid(servicePid_, nullptr, WNOHANG) == servicePid_) {
      // The child is already reaped, so its id must not reach Stop(), as the system may give it to
      // another process.
      servicePid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return error_ = "the timedated stand-in did not come up on the bus", false;
}

bool TimedateStandIn::replaceSetTime(const std::string& code) {
  // The code becomes the body of SetTime, whose signature xbb is a 64-bit time and two booleans.
  // Returns false if the bus or the mock does not answer.
  Bus bus(address_);
  return bus.bus && sd_bus_call_method(bus.bus, kService, kObject, kMock, "AddMethod", nullptr, nullptr, "sssss",
                                       kService, "SetTime", "xbb", "", code.c_str()) >= 0;
}

bool TimedateStandIn::refuseWith(const std::string& errorName) {
  // The name is pasted into a quoted Python string as it is, so it must contain no quote or
  // backslash.
  return replaceSetTime("raise dbus.exceptions.DBusException('refused', name='" + errorName + "')");
}

bool TimedateStandIn::answerLikeTimedated(int delayMs) {
  // NTP is looked at on each call and before the sleep, so a refusal comes without delay. A
  // delayMs of 1500 becomes time.sleep(1.500000).
  return replaceSetTime(
      "if self.Get('org.freedesktop.timedate1', 'NTP'):\n"
      "    raise dbus.exceptions.DBusException('Automatic time synchronization is enabled', "
      "name='org.freedesktop.timedate1.AutomaticTimeSyncEnabled')\n"
      "time.sleep(" + std::to_string(delayMs / 1000.0) + ")\n");
}

bool TimedateStandIn::ntp() {
  Bus bus(address_);
  // Stays 0 if the property cannot be read, so false also covers a service that does not answer.
  int value = 0;
  if (bus.bus) sd_bus_get_property_trivial(bus.bus, kService, kObject, kService, "NTP", nullptr, 'b', &value);
  return value != 0;
}

namespace {

// The arguments of each logged call of one method, a(tav), read by `read`.
template <typename Read>
void ReadMethodCalls(const std::string& address, const char* method, Read read) {
  Bus bus(address);
  sd_bus_message* reply = nullptr;
  if (!bus.bus || sd_bus_call_method(bus.bus, kService, kObject, kMock, "GetMethodCalls", nullptr, &reply, "s",
                                     method) < 0)
    return;
  if (sd_bus_message_enter_container(reply, 'a', "(tav)") > 0) {
    // Entering returns 0 at the end of the array, which ends the loop.
    while (sd_bus_message_enter_container(reply, 'r', "tav") > 0) {
      std::uint64_t when = 0;
      // The timestamp is not used but has to be read to get to the arguments behind it.
      sd_bus_message_read(reply, "t", &when);
      sd_bus_message_enter_container(reply, 'a', "v");
      // The callback must read every argument, since a container can be left only at its end. The
      // two exits then close the argument array and the struct, in that order.
      read(reply);
      sd_bus_message_exit_container(reply);
      sd_bus_message_exit_container(reply);
    }
  }
  sd_bus_message_unref(reply);
}

}  // namespace

std::vector<std::pair<bool, bool>> TimedateStandIn::setNtpCalls() {
  std::vector<std::pair<bool, bool>> calls;
  ReadMethodCalls(address_, "SetNTP", [&](sd_bus_message* m) {
    // Each argument is a variant holding a boolean, read in the order of the call's parameters.
    int on = 0, interactive = 0;
    sd_bus_message_read(m, "v", "b", &on);
    sd_bus_message_read(m, "v", "b", &interactive);
    calls.push_back({on != 0, interactive != 0});
  });
  return calls;
}

std::vector<SetTimeCall> TimedateStandIn::setTimeCalls() {
  std::vector<SetTimeCall> calls;
  ReadMethodCalls(address_, "SetTime", [&](sd_bus_message* m) {
    SetTimeCall call;
    int relative = 0, interactive = 0;
    sd_bus_message_read(m, "v", "x", &call.usec);
    sd_bus_message_read(m, "v", "b", &relative);
    sd_bus_message_read(m, "v", "b", &interactive);
    call.relative = relative, call.interactive = interactive;
    calls.push_back(call);
  });
  return calls;
}

}  // namespace tavro::test
